// SPDX-License-Identifier: MIT
#include "host/config_dialog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "figures/figure_table.h"
#include "host/surface_view.h"
#include "posix/settings_file.h"
#include "settings/settings.h"
#include "support/fake_panel.h"
#include "toolkit/qt_platform.h"

namespace orvi {
namespace {

// Draws repeat a fixed list, so a random style or colour is known in advance; with
// an empty list they come from a real generator, as the engine needs.
class FixedRandom final : public RandomSource {
 public:
  // Handed out in turn and then from the start again, so this one value answers each call. The
  // RandomMiddle row of VarietyTest expects style 2 for it.
  std::vector<double> draws{0.3};
  // The empty list is tested first because the index is taken modulo the list's size. next_ runs
  // on when a test replaces the list, so after earlier calls a new list need not begin at its
  // first value.
  double Next() override { return draws.empty() ? real_.Next() : draws[next_++ % draws.size()]; }
  // Seeds the real generator alone; the fixed list and its position stay as they are.
  void Seed(std::uint64_t seed) override { real_.Seed(seed); }

 private:
  std::size_t next_ = 0;
  Mt64Random real_;
};

// The real platform, counting the engine runs (each seeds once from the clock).
class CountingPlatform final : public EnginePlatform {
 public:
  // Goes up in ClockSeed, so it counts engines started, not engines still running.
  int runs = 0;
  std::uint32_t TickCount() override { return real_.TickCount(); }
  // The real answer is kept because a test asks through this whether the preview's window is gone
  // after unloading.
  bool IsWindow(WindowHandle window) override { return real_.IsWindow(window); }
  std::uint64_t ClockSeed() override {
    ++runs;
    return 1;
  }

 private:
  QtEnginePlatform real_;
};

// One write as it reached WatchedStore::Set. The defaulted comparison lets a test compare the
// whole list of writes, order included.
struct StoreWrite {
  std::string section, key, text;
  bool operator==(const StoreWrite&) const = default;
};
// Lets a failed expectation print a write readably, for example orvi/Speed="9".
std::ostream& operator<<(std::ostream& os, const StoreWrite& w) {
  return os << w.section << "/" << w.key << "=\"" << w.text << "\"";
}

// The per-user settings file in a folder of the test's own, with every write noted.
class WatchedStore final : public SettingsStore {
 public:
  explicit WatchedStore(const std::string& base) : file(base) {}
  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override {
    return file.Get(app, section, key);
  }
  WriteResult Set(std::string_view app, std::string_view section, std::string_view key,
                  std::string_view text) override {
    // Noted before the write is tried, so a write that the file refuses is in the list as well.
    // The views are copied into strings because the list outlives the call.
    writes.push_back({std::string(section), std::string(key), std::string(text)});
    return file.Set(app, section, key, text);
  }
  // Public so that a test can seed or read the settings without the access showing up in writes.
  SettingsFile file;
  std::vector<StoreWrite> writes;
};

// True when each pixel has the given colour. The mask drops the top byte, which is alpha in a
// QRgb, so only red, green and blue count. An image without pixels passes.
bool Uniform(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFFu) != (colour & 0xFFFFFFu)) return false;
    }
  }
  return true;
}

// Converts channel by channel, so the result does not depend on how Color packs its bytes.
QRgb ToQRgb(Color c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// Gives each test a settings folder, store, module state and panel of its own, and a dialog built
// on them. A test first seeds the store with Stored and sets random_ and panel_, then calls Open,
// and after that works the controls and reads state_, store_ or panel_ to see the effect.
class ConfigDialogTest : public ::testing::Test {
 protected:
  ConfigDialogTest() : store_(dir_.path().toStdString()) {}
  // Destroying an open dialog still calls the panel to enable it again, so the dialog goes while
  // the members it was built on exist.
  ~ConfigDialogTest() override { dialog_.reset(); }

  // Writes past the watching store, so seeding leaves writes empty. The load sees the text only if
  // this comes before Open.
  void Stored(std::string_view key, std::string_view text) {
    store_.file.Set(kAppName, kSectionName, key, text);
  }
  std::optional<std::string> StoredText(std::string_view key) {
    return store_.file.Get(kAppName, kSectionName, key);
  }
  // The file as it lies on disk, for comparing before and after. A file that cannot be opened
  // reads as empty, so a test that relies on the comparison should first see that the bytes hold
  // something.
  QByteArray FileBytes() {
    QFile f(QString::fromStdString(store_.file.PathFor(kAppName)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Loads the dialog the way start-up does. Events are not pumped, so its
  // activation (and with it the preview's engine) waits until a test asks for it.
  QtConfigDialog& Open() {
    dialog_ = std::make_unique<QtConfigDialog>(services_, panel_);
    dialog_->Load();
    return *dialog_;
  }
  // Needs Open first, since dialog_ is null until then. It still works after the dialog has
  // unloaded, because unloading leaves the object in place.
  const QtConfigDialog::Controls& c() const { return dialog_->controls(); }
  ImageSurface& preview() { return c().PreviewPic->surface(); }

  // Scribbles on the preview so that a clear shows.
  void Scribble() {
    preview().SetDrawWidth(5);
    // The two diagonals differ in colour, so whatever single colour the background has, at least
    // one of them stands out from it.
    preview().Line(0, 0, 475, 475, Rgb(255, 255, 255));
    preview().Line(0, 475, 475, 0, Rgb(1, 2, 3));
    // A failed assertion here returns from this helper alone; the calling test goes on.
    ASSERT_FALSE(Uniform(preview().image(), ToQRgb(preview().BackColor())));
  }

  // sendEvent delivers at once, so the effect can be checked on the next line, and the widget
  // needs neither the focus nor an active window. The text goes along with the key code as it
  // would from a keyboard.
  void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
  }

  // A click on the bar's upper arrow.
  void ClickUpperArrow(LevelBar* bar) {
    // The option repeats the bar's own range, position and steps, so the style works out the
    // arrow's place as it would for the bar itself.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    opt.subControls = QStyle::SC_All;
    const QRect top =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSubLine, bar);
    // A style may draw scroll bars without arrows. The click would then land nowhere and the
    // caller's failure would mislead.
    ASSERT_TRUE(top.isValid());
    // Some styles put both arrows at one end; this makes sure that the one found is in the upper
    // half.
    ASSERT_LT(top.center().y(), bar->height() / 2);
    const QPointF at = top.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    // A scroll bar repeats its step by a timer while an arrow is held down. Without the release,
    // later event handling could step the bar again.
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
  }

  // Pumps events (the preview's engine runs nested inside) until the dialog has
  // unloaded or the time is up.
  void PumpUntilUnloaded(int timeoutMs) {
    // The clock is read between passes. A pass in which the engine runs does not come back until
    // the engine returns, so the wait can outlast timeoutMs. The caller has to check unloaded()
    // itself, since running out of time is not reported.
    QElapsedTimer clock;
    clock.start();
    while (!dialog_->unloaded() && clock.elapsed() < timeoutMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
  }

  // Declared first because store_ is built from its path, and so destroyed last, which removes the
  // folder once nothing uses it.
  QTemporaryDir dir_;
  WatchedStore store_;
  ModuleState state_{};
  FixedRandom random_;
  CurveControls curve_{};
  CountingPlatform platform_;
  FakePanel panel_;
  // Built from the members above, so it must stay below them: members are initialised in the order
  // of declaration.
  EngineServices services_{platform_, store_, state_, random_, curve_, StandardFigures()};
  std::unique_ptr<QtConfigDialog> dialog_;
};

// ---- Load -------------------------------------------------------------------------

struct LoadCase {
  // Also becomes the end of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  // Keys left out here are missing from the store when the dialog loads.
  std::map<std::string, std::string> stored;
  // What the dialog shows.
  int speed;
  bool black, connected, never;
  // The count is followed by a space, as in "60 "; the label is empty when the preview is never
  // cleared.
  const char* linesLabel;
  // Position in the style list, counted from 0 and so one less than the stored number: Style "1"
  // shows position 0.
  int variety;
  // What the store holds afterwards; keys not named must be as they were.
  std::map<std::string, std::optional<std::string>> after;
};

// GoogleTest finds this by argument type and prints the name in place of the object's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ConfigDialogLoadTest : public ConfigDialogTest,
                             public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ConfigDialogLoadTest, ControlsShowTheStoredTextsAfterTheirRepairs) {
  const LoadCase& p = GetParam();
  for (const auto& [key, text] : p.stored) Stored(key, text);
  Open();
  EXPECT_EQ(c().SpeedScrl->Value(), p.speed);
  EXPECT_EQ(c().SpeedLbl->text().toStdString(), std::to_string(p.speed));
  EXPECT_EQ(c().BackOpt->isChecked(), p.black);
  EXPECT_EQ(c().ConnectOpt->isChecked(), p.connected);
  EXPECT_EQ(c().ClrNever->isChecked(), p.never);
  EXPECT_EQ(c().ClrInterval->isChecked(), !p.never);
  EXPECT_EQ(c().LinesScrl->isEnabled(), !p.never);
  EXPECT_EQ(c().LinesLbl->isEnabled(), !p.never);
  EXPECT_EQ(c().LinesLbl->text().toStdString(), p.linesLabel);
  EXPECT_EQ(c().CompList->currentIndex(), p.variety);
  // A missing key reads as nullopt, so a row can demand that a key is still absent after the load.
  for (const auto& [key, text] : p.after) EXPECT_EQ(StoredText(key), text) << key;
  // Reading never writes a key that is missing, nor one that is valid.
  for (const auto& w : store_.writes) {
    // A row with an empty last field allows no write at all. StyleRoundsToRandom, for example,
    // shows the fifth style while its "4.6" has to stay in the store unrounded.
    EXPECT_TRUE(p.after.count(w.key)) << "unexpected write " << w;
  }
}

// After the stored texts a row gives speed, black, connected, never, label, list position and the
// store afterwards. Rounding and repair are different things: "60.4" is accepted and shown as 60,
// while "64.9" is replaced by "60". The repaired texts match what an empty store shows: speed 5,
// coloured background, connected lines, 60 and position 1. Style "4.6" gives 4.6 - 1 = 3.6, which
// rounds to position 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigDialogLoadTest,
    ::testing::Values(
        LoadCase{"EmptyStoreGivesDefaults",
                 {},
                 5,
                 false,
                 true,
                 false,
                 "60 ",
                 1,
                 {{"Speed", std::nullopt}, {"ClearFreq", std::nullopt}, {"Style", std::nullopt}}},
        // The bar already stands at 60 and raises no change, yet the label shows it.
        LoadCase{"InitialCountStillLabelled",
                 {{"ClearFreq", "060"}},
                 5,
                 false,
                 true,
                 false,
                 "60 ",
                 1,
                 {}},
        LoadCase{"NeverFromThreeZeros",
                 {{"ClearFreq", "000"}, {"Speed", "7"}},
                 7,
                 false,
                 true,
                 true,
                 "",
                 1,
                 {}},
        // Not "000", yet the engine never clears for them either.
        LoadCase{"NeverFromPlainZero", {{"ClearFreq", "0"}}, 5, false, true, true, "", 1, {}},
        LoadCase{"NeverFromZeroPointFour", {{"ClearFreq", "0.4"}}, 5, false, true, true, "", 1, {}},
        LoadCase{"CountRounded",
                 {{"ClearFreq", "60.4"}, {"Style", "1"}},
                 5,
                 false,
                 true,
                 false,
                 "60 ",
                 0,
                 {}},
        LoadCase{"HighestCount",
                 {{"ClearFreq", "320"}, {"Background", "1"}, {"Connected", "0"}},
                 5,
                 true,
                 false,
                 false,
                 "320 ",
                 1,
                 {}},
        LoadCase{"InvalidTextsRepaired",
                 {{"Speed", "10"},
                  {"Background", "1x"},
                  {"Connected", "2"},
                  {"ClearFreq", "64.9"},
                  {"Style", "6"}},
                 5,
                 false,
                 true,
                 false,
                 "60 ",
                 1,
                 {{"Speed", "5"},
                  {"Background", "0"},
                  {"Connected", "1"},
                  {"ClearFreq", "60"},
                  {"Style", "2"}}},
        // Half-way styles: 2.5 - 1 = 1.5 goes to the even position 2.
        LoadCase{"HalfStyleShowsFocused", {{"Style", "2.5"}}, 5, false, true, false, "60 ", 2, {}},
        LoadCase{"StyleRoundsToRandom",
                 {{"Style", "4.6"}, {"Speed", "9"}},
                 9,
                 false,
                 true,
                 false,
                 "60 ",
                 4,
                 {}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(ConfigDialogTest, LoadBringsTheModuleStateInLineWithTheControls) {
  Stored("Speed", "7");
  Stored("Background", "1");
  Stored("Connected", "0");
  Stored("ClearFreq", "120");
  Stored("Style", "1");
  Open();
  // The delay for speed 7. Other tests here expect 786 at speed 6 and 2801 at speed 1: the higher
  // the speed, the shorter the delay.
  EXPECT_EQ(state_.FigureDelay, 569);
  EXPECT_TRUE(state_.BlackBackground);
  EXPECT_FALSE(state_.ConnectedLines);
  EXPECT_EQ(state_.ClearAfter, 120);
  // The first entry counts as a choice too.
  EXPECT_EQ(state_.CurrentStyle, 1);
  EXPECT_FALSE(state_.RandomStyle);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(dialog_->windowTitle(), "Orvi Configure");
  EXPECT_EQ(c().PreviewPic->surface().image().size(), QSize(160, 120));
}

// ---- Placement over the display panel ---------------------------------------------

TEST_F(ConfigDialogTest, WithoutAPanelTheDialogStaysHomeAndDisablesNothing) {
  Open();
  EXPECT_EQ(dialog_->pos(), QPoint(4, 4));
  dialog_->Unload();
  // Checked after Unload, so it also covers the way out: a panel that was not disabled must not be
  // enabled either.
  EXPECT_TRUE(panel_.enables.empty());
}

TEST_F(ConfigDialogTest, APanelIsDisabledWhileOpenAndTheDialogSitsOverIt) {
  panel_.found = 77;
  // Left 100, top 50, right 500 and bottom 450, then a caption height of 18, all in pixels.
  panel_.placement = PanelWindows::Placement{{100, 50, 500, 450}, 18};
  Open();
  // Centred on the panel, by the dialog's width with or without the frame,
  // whichever the platform knew before showing it.
  const auto centred = [](int widthPixels) {
    // 600 is the panel's left plus right, 100 + 500, so half of 600 minus the width is the centred
    // left edge. It is computed in twips, 15 to the pixel, to round as twips do: a width of 300
    // gives (9000 - 4500) / 2 = 2250 twips, which is 150 pixels. An odd width gives a half twip,
    // which nearbyint takes to the even number.
    return PixelsFromTwips(static_cast<int>(std::nearbyint((600 * 15 - widthPixels * 15) / 2.0)));
  };
  const int x = dialog_->pos().x();
  EXPECT_TRUE(x == centred(dialog_->width()) || x == centred(dialog_->frameGeometry().width()))
      << x;
  // The caption's 18 and the panel's top of 50 both count, so the dialog's top is expected at 103.
  EXPECT_EQ(dialog_->pos().y(), 18 + 50 + 35);
  ASSERT_EQ(panel_.enables.size(), 1u);
  EXPECT_EQ(panel_.enables[0], std::make_pair(WindowHandle{77}, false));
  c().CancelBtn->click();
  ASSERT_EQ(panel_.enables.size(), 2u);
  EXPECT_EQ(panel_.enables[1], std::make_pair(WindowHandle{77}, true));
}

TEST_F(ConfigDialogTest, AnUnreadablePlacementKeepsTheDialogHomeButStillDisablesThePanel) {
  panel_.found = 77;
  // The panel is found but has been given no placement, which splits the two effects: disabling
  // needs the handle alone, moving needs the placement as well.
  Open();
  EXPECT_EQ(dialog_->pos(), QPoint(4, 4));
  ASSERT_EQ(panel_.enables.size(), 1u);
  EXPECT_FALSE(panel_.enables[0].second);
  dialog_.reset();  // however it goes, the panel comes back
  ASSERT_EQ(panel_.enables.size(), 2u);
  EXPECT_TRUE(panel_.enables[1].second);
}

// ---- The bars ----------------------------------------------------------------------

struct SpeedKeyCase {
  const char* name;
  int key;
  const char* text;
  // The speed expected after the key. The store is empty, so the bar starts at 5.
  int speed;
};

void PrintTo(const SpeedKeyCase& c, std::ostream* os) { *os << c.name; }

class SpeedKeyTest : public ConfigDialogTest, public ::testing::WithParamInterface<SpeedKeyCase> {};

TEST_P(SpeedKeyTest, DigitsOneToNineSetTheSpeed) {
  const SpeedKeyCase& p = GetParam();
  Open();
  state_.FigureDelay = -1;  // shows whether a change was raised
  Key(c().SpeedScrl, p.key, QString::fromUtf8(p.text));
  EXPECT_EQ(c().SpeedScrl->Value(), p.speed);
  EXPECT_EQ(c().SpeedLbl->text().toStdString(), std::to_string(p.speed));
  // An expected 5 means that the bar did not move, so the -1 must still be there. With "7" the
  // delay must have become the one for speed 7.
  EXPECT_EQ(state_.FigureDelay, p.speed == 5 ? -1 : DelayForSpeed(p.speed));
}

INSTANTIATE_TEST_SUITE_P(Keys, SpeedKeyTest,
                         ::testing::Values(SpeedKeyCase{"Seven", Qt::Key_7, "7", 7},
                                           SpeedKeyCase{"One", Qt::Key_1, "1", 1},
                                           SpeedKeyCase{"Nine", Qt::Key_9, "9", 9},
                                           SpeedKeyCase{"ZeroChangesNothing", Qt::Key_0, "0", 5},
                                           SpeedKeyCase{"FiveIsNoChange", Qt::Key_5, "5", 5},
                                           SpeedKeyCase{"LetterChangesNothing", Qt::Key_A, "a", 5},
                                           SpeedKeyCase{"UpRaises", Qt::Key_Up, "", 6},
                                           SpeedKeyCase{"DownLowers", Qt::Key_Down, "", 4}),
                         [](const ::testing::TestParamInfo<SpeedKeyCase>& info) {
                           return info.param.name;
                         });

TEST_F(ConfigDialogTest, SpeedBarHasNineAtTheTopAndOneAtTheBottom) {
  Open();
  ClickUpperArrow(c().SpeedScrl);
  EXPECT_EQ(c().SpeedScrl->Value(), 6);
  EXPECT_EQ(state_.FigureDelay, 786);
  // The bar's own value grows downward, against the speed: its minimum is the top end and stands
  // for 9, its maximum stands for 1. setValue takes the bar's position, Value() gives the setting.
  c().SpeedScrl->setValue(c().SpeedScrl->minimum());  // the top end
  EXPECT_EQ(c().SpeedScrl->Value(), 9);
  EXPECT_EQ(c().SpeedLbl->text(), "9");
  c().SpeedScrl->setValue(c().SpeedScrl->maximum());
  EXPECT_EQ(c().SpeedScrl->Value(), 1);
  EXPECT_EQ(state_.FigureDelay, 2801);
}

TEST_F(ConfigDialogTest, CountBarStepsByTenUpwardAndByAHundredAPage) {
  Open();
  ClickUpperArrow(c().LinesScrl);
  // The empty store starts the count at 60, so the arrow and the keys go 60, 70, 80, then 180 by a
  // page, then 170.
  EXPECT_EQ(c().LinesScrl->Value(), 70);
  EXPECT_EQ(c().LinesLbl->text(), "70 ");
  EXPECT_EQ(state_.ClearAfter, 70);
  Key(c().LinesScrl, Qt::Key_Up);
  EXPECT_EQ(c().LinesScrl->Value(), 80);
  Key(c().LinesScrl, Qt::Key_PageUp);
  EXPECT_EQ(c().LinesScrl->Value(), 180);
  Key(c().LinesScrl, Qt::Key_Down);
  EXPECT_EQ(state_.ClearAfter, 170);
  // Every position of the bar is a count the store accepts back.
  for (int pos = c().LinesScrl->minimum(); pos <= c().LinesScrl->maximum(); ++pos) {
    c().LinesScrl->setValue(pos);
    EXPECT_EQ(state_.ClearAfter % 10, 0);
    // The text is tested without leading zeros, "10" for example, although OK writes that count as
    // "010".
    EXPECT_TRUE(IsValidText(SettingKey::ClearFreq, std::to_string(state_.ClearAfter)));
  }
  c().LinesScrl->setValue(c().LinesScrl->minimum());
  EXPECT_EQ(c().LinesScrl->Value(), 320);
  c().LinesScrl->setValue(c().LinesScrl->maximum());
  EXPECT_EQ(c().LinesScrl->Value(), 10);
}

TEST_F(ConfigDialogTest, ABarsLabelTakesTheHighlightWhileTheBarHasTheFocus) {
  Open();
  for (auto [bar, label] :
       {std::pair{c().SpeedScrl, c().SpeedLbl}, std::pair{c().LinesScrl, c().LinesLbl}}) {
    EXPECT_EQ(label->backgroundRole(), QPalette::Base);
    // Sent straight to the bar, because asking for the focus would depend on the window being
    // active, and no events are pumped here.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(bar, &in);
    EXPECT_EQ(label->backgroundRole(), QPalette::Highlight);
    EXPECT_EQ(label->foregroundRole(), QPalette::HighlightedText);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(bar, &out);
    EXPECT_EQ(label->backgroundRole(), QPalette::Base);
    EXPECT_EQ(label->foregroundRole(), QPalette::Text);
  }
}

// ---- Each control's effect on the module state and the preview --------------------

TEST_F(ConfigDialogTest, NeverAndAfterSwitchTheCountAndClearThePreview) {
  // Not the default 60, so the 90 expected further down can only come from the bar, which must
  // keep its count while Never is chosen.
  Stored("ClearFreq", "90");
  Open();
  Scribble();
  c().ClrNever->click();
  EXPECT_EQ(state_.ClearAfter, 0);
  EXPECT_FALSE(c().LinesScrl->isEnabled());
  EXPECT_FALSE(c().LinesLbl->isEnabled());
  EXPECT_TRUE(Uniform(preview().image(), ToQRgb(preview().BackColor())));
  // The first click has already wiped the preview, so it needs new marks for the second clear to
  // show.
  Scribble();
  c().ClrInterval->click();
  EXPECT_EQ(state_.ClearAfter, 90);
  EXPECT_TRUE(c().LinesScrl->isEnabled());
  EXPECT_TRUE(Uniform(preview().image(), ToQRgb(preview().BackColor())));
}

TEST_F(ConfigDialogTest, ConnectedLinesFollowsItsBoxAndClearsThePreview) {
  Open();
  Scribble();
  // The box starts ticked, as the store is empty, so the first click turns connected lines off.
  c().ConnectOpt->click();
  EXPECT_FALSE(state_.ConnectedLines);
  EXPECT_TRUE(Uniform(preview().image(), ToQRgb(preview().BackColor())));
  Scribble();
  c().ConnectOpt->click();
  EXPECT_TRUE(state_.ConnectedLines);
  EXPECT_TRUE(Uniform(preview().image(), ToQRgb(preview().BackColor())));
}

TEST_F(ConfigDialogTest, BlackBackgroundPaintsBlackAndClearingItPaintsARandomColour) {
  // A draw times 256 gives a channel: 0.5 gives 128. The list keeps turning from Open onward, so
  // the colour expected at the end also requires that the draws before it came in multiples of
  // three; one extra draw would make red 64.
  random_.draws = {0.5, 0.25, 0.75};  // 128, 64, 192
  Open();
  Scribble();
  c().BackOpt->click();
  EXPECT_TRUE(state_.BlackBackground);
  EXPECT_TRUE(Uniform(preview().image(), qRgb(0, 0, 0)));
  Scribble();
  c().BackOpt->click();
  EXPECT_FALSE(state_.BlackBackground);
  EXPECT_EQ(preview().BackColor(), Rgb(128, 64, 192));
  EXPECT_TRUE(Uniform(preview().image(), qRgb(128, 64, 192)));
}

struct VarietyCase {
  const char* name;
  int position;
  double draw;
  // From 1 to 4 even when Random is chosen, because Random picks one of the four real styles. The
  // rows fit 1 plus the whole part of four times the draw: 0.3 gives 1.2 and so style 2, 0.99
  // gives 3.96 and so style 4.
  std::int32_t style;
  bool random;
};

void PrintTo(const VarietyCase& c, std::ostream* os) { *os << c.name; }

class VarietyTest : public ConfigDialogTest, public ::testing::WithParamInterface<VarietyCase> {};

TEST_P(VarietyTest, ChoosingAStyleSetsItAtOnceAndClearsThePreview) {
  const VarietyCase& p = GetParam();
  Stored("Style", p.position == 2 ? "1" : "3");  // so the choice is a change
  // Set before Open, so that the load draws from this value too.
  random_.draws = {p.draw};
  Open();
  Scribble();
  c().CompList->setCurrentIndex(p.position);
  EXPECT_EQ(state_.CurrentStyle, p.style);
  EXPECT_EQ(state_.RandomStyle, p.random);
  EXPECT_TRUE(Uniform(preview().image(), ToQRgb(preview().BackColor())));
  c().OKBtn->click();
  // The position is saved, not the style drawn: Random is stored as "5" whichever style is
  // current.
  EXPECT_EQ(StoredText("Style"), std::to_string(p.position + 1));
}

// The fixed styles get a draw of 0.9, which would give style 4 if it were used; Eclectic and
// Focused would show such a mix-up.
INSTANTIATE_TEST_SUITE_P(Styles, VarietyTest,
                         ::testing::Values(VarietyCase{"Eclectic", 0, 0.9, 1, false},
                                           VarietyCase{"Focused", 2, 0.9, 3, false},
                                           VarietyCase{"Stylized", 3, 0.9, 4, false},
                                           VarietyCase{"RandomLow", 4, 0.0, 1, true},
                                           VarietyCase{"RandomMiddle", 4, 0.3, 2, true},
                                           VarietyCase{"RandomHigh", 4, 0.99, 4, true}),
                         [](const ::testing::TestParamInfo<VarietyCase>& info) {
                           return info.param.name;
                         });

TEST_F(ConfigDialogTest, TheStyleListCannotBeTypedIntoAndHoldsTheFiveStylesInOrder) {
  Open();
  EXPECT_FALSE(c().CompList->isEditable());
  QStringList names;
  for (int i = 0; i < c().CompList->count(); ++i) names << c().CompList->itemText(i);
  // The order matters beyond the looks, since the stored number is the position plus one; moving
  // an entry would change what existing settings mean.
  EXPECT_EQ(names, QStringList({"Eclectic", "Coherent", "Focused", "Stylized", "Random"}));
}

// ---- OK, Cancel and the close box --------------------------------------------------

TEST_F(ConfigDialogTest, OkWritesTheFiveKeysInOrderUnderTheLowerCaseSection) {
  Open();
  // Drops whatever the load may have written, so the list holds the writes made from here on.
  store_.writes.clear();
  c().ClrNever->click();
  Key(c().SpeedScrl, Qt::Key_9, "9");
  c().BackOpt->click();
  c().OKBtn->click();
  // Connected and Style are expected although nobody touched them: OK writes all five settings,
  // changed or not. Never is written as "000".
  const std::vector<StoreWrite> expected = {{"orvi", "Speed", "9"},
                                            {"orvi", "Connected", "1"},
                                            {"orvi", "ClearFreq", "000"},
                                            {"orvi", "Background", "1"},
                                            {"orvi", "Style", "2"}};
  EXPECT_EQ(store_.writes, expected);
  EXPECT_TRUE(dialog_->unloaded());
  EXPECT_FALSE(dialog_->isVisible());
  // The same section as the one the engine reads.
  EXPECT_EQ(StoredText("ClearFreq"), "000");
  EXPECT_EQ(StoredText("Speed"), "9");
}

TEST_F(ConfigDialogTest, OkWritesTheCountWithThreeDigits) {
  Stored("ClearFreq", "000");
  Open();
  c().ClrInterval->click();
  Key(c().LinesScrl, Qt::Key_Down);
  Key(c().LinesScrl, Qt::Key_Down);
  Key(c().LinesScrl, Qt::Key_Down);
  Key(c().LinesScrl, Qt::Key_Down);
  Key(c().LinesScrl, Qt::Key_Down);  // at the bottom end already
  c().OKBtn->click();
  EXPECT_EQ(StoredText("ClearFreq"), "010");
}

// The ways out of the dialog that must not save.
enum class Leave { CancelButton, EscapeKey, CloseBox };

void PrintTo(Leave leave, std::ostream* os) {
  *os << (leave == Leave::CancelButton ? "CancelButton"
          : leave == Leave::EscapeKey  ? "EscapeKey"
                                       : "CloseBox");
}

class LeaveWithoutSavingTest : public ConfigDialogTest,
                               public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveWithoutSavingTest, StoreStaysAsTheLoadsRepairsLeftIt) {
  Stored("Speed", "0");  // repaired to "5" by the load
  Stored("ClearFreq", "000");
  Stored("Style", "4");
  Open();
  const QByteArray afterLoad = FileBytes();
  // Shows that the repair had reached the disk when the bytes were taken, and also that the file
  // could be read at all, since FileBytes gives nothing on failure.
  ASSERT_TRUE(afterLoad.contains("Speed=5"));
  // The load's repair of Speed was a write too; without this the check for no writes would fail.
  store_.writes.clear();
  Key(c().SpeedScrl, Qt::Key_8, "8");
  c().ClrInterval->click();
  c().ConnectOpt->click();
  c().CompList->setCurrentIndex(0);
  switch (GetParam()) {
    case Leave::CancelButton:
      c().CancelBtn->click();
      break;
    case Leave::EscapeKey:
      // The key goes to the dialog itself, because QDialog is what turns Escape into a rejection.
      Key(dialog_.get(), Qt::Key_Escape);
      break;
    case Leave::CloseBox:
      EXPECT_TRUE(dialog_->close());
      break;
  }
  EXPECT_TRUE(dialog_->unloaded());
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_FALSE(platform_.IsWindow(c().PreviewPic->handle()));
  EXPECT_TRUE(store_.writes.empty());
  // The list shows writes made through the watching store's Set; the bytes would also show a
  // change that came by another way.
  EXPECT_EQ(FileBytes(), afterLoad);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveWithoutSavingTest,
                         ::testing::Values(Leave::CancelButton, Leave::EscapeKey, Leave::CloseBox));

TEST_F(ConfigDialogTest, EnterPressesOk) {
  Open();
  // Return reaches OK by way of the dialog's default button, so without this the key below would
  // prove nothing.
  ASSERT_TRUE(c().OKBtn->isDefault());
  Key(c().SpeedScrl, Qt::Key_3, "3");
  Key(dialog_.get(), Qt::Key_Return);
  EXPECT_TRUE(dialog_->unloaded());
  EXPECT_EQ(StoredText("Speed"), "3");
}

// Another process that takes a file's lock and keeps it until it is killed.
class LockHolder {
 public:
  // Returns once the child has the lock or has failed to get it. The child never leaves this
  // constructor: it ends in _exit or waits to be killed.
  explicit LockHolder(const std::string& path) {
    int ready[2];
    // Leaves pid_ at -1 and held_ false, so the caller's check of held() fails and the destructor
    // has nothing to do.
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // The lock file may not exist yet, hence O_CREAT.
      const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT, 0600);
      // _exit rather than exit, because the child is a copy of the test process and must not run
      // its exit handlers or flush its buffers a second time.
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      // Sent after flock has succeeded, so the byte means that the lock is held.
      [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child reports. If the child ends without the lock, read returns 0 and held_
    // stays false; that depends on the parent having closed its own write end first, since
    // otherwise the pipe would never reach its end.
    held_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  // Tells whether the lock was obtained at construction; Release does not reset it.
  bool held() const { return held_; }
  void Release() {
    // Makes a second call harmless, as when the destructor follows an explicit Release. It also
    // keeps -1 away from kill, which would take it as every process it may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // The child has been waited for by now, so its descriptor is closed and the lock is free when
    // the caller goes on.
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

// The parameter picks the ending: true presses OK again, false cancels.
class OkNotSavedTest : public ConfigDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OkNotSavedTest, SaysWhyAndKeepsTheDialogWithTheChoicesForOkAgainOrCancel) {
  const bool okAgain = GetParam();
  Stored("Speed", "4");
  Open();
  const QByteArray afterLoad = FileBytes();
  Key(c().SpeedScrl, Qt::Key_9, "9");
  c().ClrNever->click();
  // Taken after Stored and Open, which have to reach the settings file before the lock blocks
  // writers.
  LockHolder stuck(store_.file.PathFor(kAppName) + ".lock");
  ASSERT_TRUE(stuck.held());
  // Makes OK give up after 50 milliseconds, so the test does not sit out the usual wait.
  store_.file.SetLockTimeout(std::chrono::milliseconds(50));
  c().OKBtn->click();

  EXPECT_FALSE(dialog_->unloaded());
  EXPECT_TRUE(dialog_->isVisible());
  // The click has returned while the box is still showing, so the box must not block its caller; a
  // box run by exec would hang the test here.
  auto* box = dialog_->findChild<QMessageBox*>("notSaved");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(box->text().contains("could not be saved")) << box->text().toStdString();
  // The reason comes from the store's refusal, so the user learns what stood in the way and not
  // just that saving failed.
  EXPECT_TRUE(box->text().contains("holds the lock")) << box->text().toStdString();
  EXPECT_EQ(c().SpeedScrl->Value(), 9);
  EXPECT_TRUE(c().ClrNever->isChecked());
  // Not one of the five settings may have been saved, not even the two that were changed.
  EXPECT_EQ(FileBytes(), afterLoad);
  box->accept();

  stuck.Release();
  if (okAgain) {
    // Nothing is entered again before this click, so the values read back prove that the dialog
    // kept the choices.
    c().OKBtn->click();
    EXPECT_TRUE(dialog_->unloaded());
    EXPECT_EQ(StoredText("Speed"), "9");
    EXPECT_EQ(StoredText("ClearFreq"), "000");
  } else {
    c().CancelBtn->click();
    EXPECT_TRUE(dialog_->unloaded());
    EXPECT_EQ(FileBytes(), afterLoad);
  }
}

INSTANTIATE_TEST_SUITE_P(ThenOkAgainOrCancel, OkNotSavedTest, ::testing::Bool());

// ---- The preview's engine ----------------------------------------------------------

TEST_F(ConfigDialogTest, ActivationRunsOneEngineOnThePreviewUntilTheDialogUnloads) {
  Stored("Speed", "9");
  Stored("Background", "1");
  // Must come before Open, so that no fixed draw is handed out; Next then goes to the real
  // generator.
  random_.draws.clear();
  Open();
  // A copy of its own, so later drawing on the surface cannot alter what it is compared with.
  const QImage before = preview().image().copy();
  bool drew = false;
  bool controlsAnswered = false;
  int runsWhileOpen = 0;
  // Fires from inside the engine's nested run, as nothing else handles events by then. The results
  // are kept in variables and checked after the pump.
  QTimer::singleShot(1500, dialog_.get(), [&] {
    // Compared before ClrNever is clicked, because that click clears the preview.
    drew = preview().image() != before;
    // A control works while the engine runs, and the engine sees the change.
    c().ClrNever->click();
    controlsAnswered = state_.ClearAfter == 0;
    // A second activation, as when the user comes back to the window, must not start another
    // engine beside the first.
    QEvent again(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dialog_.get(), &again);
    // The 300 milliseconds give a wrongly started second engine time to ask for its seed and be
    // counted.
    QTimer::singleShot(300, dialog_.get(), [&] {
      runsWhileOpen = platform_.runs;
      c().CancelBtn->click();
    });
  });
  // The timers cancel the dialog after about 1.8 seconds; the ten seconds are an upper bound for a
  // slow machine.
  PumpUntilUnloaded(10000);
  ASSERT_TRUE(dialog_->unloaded());
  // Back here means the engine has returned: it ran nested in the pump above.
  EXPECT_EQ(runsWhileOpen, 1);
  // Counted again after unloading, to show that leaving the dialog did not start another run.
  EXPECT_EQ(platform_.runs, 1);
  EXPECT_TRUE(drew);
  EXPECT_TRUE(controlsAnswered);
  // Brought to the front after it unloaded, it stays gone.
  dialog_->BringToFront();
  // A request that arrives late must not show a dialog whose preview window no longer exists.
  EXPECT_FALSE(dialog_->isVisible());
}

}  // namespace
}  // namespace orvi
