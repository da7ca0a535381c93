// SPDX-License-Identifier: MIT
// The settings dialog: the five settings with a live preview of the figures. Each
// control changes the module state at once, so the preview follows; only OK
// writes the settings store.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "host/level_bar.h"
#include "rules/dialog_model.h"
#include "rules/dialog_placement.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orvi {

class StepTimer;
class SurfaceView;

// The Linux desktop's dialog, on Qt widgets: its controls bound to the dialog's
// model, which says what each change does.
class QtConfigDialog : public QDialog {
 public:
  // The controls, by the names the settings rules use.
  struct Controls {
    SurfaceView* PreviewPic = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* SpeedLbl = nullptr;
    LevelBar* SpeedScrl = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CompList = nullptr;
    QCheckBox* BackOpt = nullptr;
    QCheckBox* ConnectOpt = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* ClrInterval = nullptr;
    QLabel* LinesLbl = nullptr;
    LevelBar* LinesScrl = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* ClrNever = nullptr;
    QLabel* Credits = nullptr;
  };

  // services.state is the program's module state, which the preview's engine reads.
  QtConfigDialog(const EngineServices& services, PanelWindows& panel);
  ~QtConfigDialog() override;

  // Reads the stored settings into the controls, takes its place and shows itself.
  void Load();
  // OK, Cancel and the close box end here; the preview draws no further step.
  void Unload();
  bool unloaded() const { return unloaded_; }
  void OnUnload(std::function<void()> handler) { onUnload_ = std::move(handler); }
  // A second start of the program asks for this.
  void BringToFront();

  const Controls& controls() const { return c_; }

 protected:
  bool event(QEvent* e) override;
  // Moves the controls off each other where the desktop's fonts need more room
  // than the layout in twips gives them.
  void FitToFonts();
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Esc and the close box: unload without saving.
  void reject() override;

 private:
  void Build();
  void Connect();
  void RunPreview();
  // Stores the choices; false, with the user told why, when they were not kept.
  bool Save();

  EngineServices services_;
  PanelWindows& panel_;
  Controls c_;
  class Bindings;  // the controls as the model moves them
  std::unique_ptr<Bindings> bindings_;
  DialogModel model_;
  WindowHandle panelWindow_ = 0;
  bool panelDisabled_ = false;
  bool engineStarted_ = false;
  std::unique_ptr<StepTimer> preview_;
  bool unloaded_ = false;
  std::function<void()> onUnload_;
};

}  // namespace orvi
