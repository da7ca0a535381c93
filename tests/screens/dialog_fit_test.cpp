// SPDX-License-Identifier: MIT
// The settings dialog under the desktop's own fonts: no control is cut off by
// the dialog's edge or by another control, and none is smaller than its text.
// Run at the screen's own scale and again at twice it (QT_SCALE_FACTOR=2).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "figures/figure_table.h"
#include "host/config_dialog.h"
#include "host/level_bar.h"
#include "host/surface_view.h"
#include "settings/memory_store.h"
#include "toolkit/qt_platform.h"

namespace orvi {
namespace {

// Builds the configuration dialog over an in-memory store and a panel that is never found, loads
// it, and measures its controls. One helper checks that the controls lie inside an area and do not
// overlap, first for the dialog's own children, then for those of the frame. A last pass compares
// sizes with what the current font and style ask for. The runtime folder is a temporary one for as
// long as the platform and the dialog live.
class NoPanel final : public PanelWindows {
 public:
  WindowHandle FindPanel() override { return 0; }
  std::optional<Placement> PlacementOf(WindowHandle) override { return std::nullopt; }
  void Enable(WindowHandle, bool) override {}
};

using Named = std::vector<std::pair<const char*, QWidget*>>;

// geometry() is relative to the parent, so the widgets of one list must be siblings and the area
// must be in their parent's coordinates. Edges may touch: a control 100 wide at x 0 ends at 99 and
// does not intersect one that starts at 100.
void ExpectApartAndInside(const Named& widgets, const QRect& inside, const char* where) {
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const QRect a = widgets[i].second->geometry();
    EXPECT_TRUE(inside.contains(a)) << widgets[i].first << " " << a.x() << "," << a.y() << " "
                                    << a.width() << "x" << a.height() << " leaves " << where;
    // Starts after i, so each pair is looked at once: 66 pairs for the dialog's 12 controls, 10
    // for the frame's 5.
    for (std::size_t j = i + 1; j < widgets.size(); ++j) {
      EXPECT_FALSE(a.intersects(widgets[j].second->geometry()))
          << widgets[i].first << " overlaps " << widgets[j].first;
    }
  }
}

TEST(DialogFit, NoControlIsCutOffOrCoveredAndAllLieInside) {
  QTemporaryDir runtime;
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  // Set before the platform and the dialog exist, so whatever they look up there during their life
  // is the temporary folder. The block below destroys both before the old value returns.
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  {
    QtEnginePlatform platform;
    MemoryStore store;
    ModuleState state{};
    Mt64Random random(1);
    CurveControls curve{};
    EngineServices services{platform, store, state, random, curve, StandardFigures()};
    NoPanel panel;
    // Comes after the services and the panel it is given, so it is destroyed before them.
    QtConfigDialog dialog(services, panel);
    dialog.Load();  // fills the list and the credits; the preview's engine waits for events
    const QtConfigDialog::Controls& c = dialog.controls();

    ExpectApartAndInside({{"PreviewPic", c.PreviewPic},
                          {"OKBtn", c.OKBtn},
                          {"CancelBtn", c.CancelBtn},
                          {"Label1", c.Label1},
                          {"SpeedLbl", c.SpeedLbl},
                          {"SpeedScrl", c.SpeedScrl},
                          {"Label2", c.Label2},
                          {"CompList", c.CompList},
                          {"BackOpt", c.BackOpt},
                          {"ConnectOpt", c.ConnectOpt},
                          {"Frame1", c.Frame1},
                          {"Credits", c.Credits}},
                         dialog.rect(), "the dialog");
    // Only the top edge comes from the contents rectangle, which begins below the group box's
    // title. The sides and the bottom stay those of the whole frame, so a control may not cover
    // the title but may come near the other edges.
    QRect frameInside = c.Frame1->rect();
    frameInside.setTop(c.Frame1->contentsRect().top());
    ExpectApartAndInside({{"ClrInterval", c.ClrInterval},
                          {"LinesLbl", c.LinesLbl},
                          {"LinesScrl", c.LinesScrl},
                          {"Label3", c.Label3},
                          {"ClrNever", c.ClrNever}},
                         frameInside, "the Clear Screen frame");

    // Big enough for what they show.
    for (const auto& [name, w] : Named{{"OKBtn", c.OKBtn},
                                       {"CancelBtn", c.CancelBtn},
                                       {"Label1", c.Label1},
                                       {"Label2", c.Label2},
                                       {"Label3", c.Label3},
                                       {"CompList", c.CompList},
                                       {"BackOpt", c.BackOpt},
                                       {"ConnectOpt", c.ConnectOpt},
                                       {"ClrInterval", c.ClrInterval},
                                       {"ClrNever", c.ClrNever}}) {
      // The hint follows the font and style in use, so no pixel sizes are written here. The two
      // number labels and the scroll bars are not in this list.
      EXPECT_GE(w->width(), w->sizeHint().width()) << name << " is cut off at the side";
      EXPECT_GE(w->height(), w->sizeHint().height()) << name << " is cut off at the bottom";
    }
    // Measured with a fixed text instead of the number on show, so the result does not depend on
    // the loaded setting. The contents rectangle leaves out the label's own border.
    const QFontMetrics m(c.LinesLbl->font());
    EXPECT_GE(c.LinesLbl->contentsRect().width(), m.horizontalAdvance(QStringLiteral("320 ")));
    // The height a wrapped text needs depends on its width, so it is asked for at the width the
    // label really has.
    EXPECT_GE(c.Credits->height(), c.Credits->heightForWidth(c.Credits->width()));
    dialog.Unload();
  }
  qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
}  // namespace orvi
