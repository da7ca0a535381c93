// SPDX-License-Identifier: MIT
// orviSvr, the full-screen saver: it covers the primary screen (plain black
// windows cover every other one), hides the cursor, starts over a copy of the
// desktop and runs the engine on itself; a key, a button or the fourth mouse move
// closes it, after the password check where the system asks for one.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/surface.h"
#include "host/single_instance.h"
#include "host/surface_view.h"
#include "rules/saver_rules.h"
#include "rules/saver_session.h"

namespace orvi {

class SaverWindow;

// A black window over a screen that the saver does not draw on; its input is the
// saver's input.
class CoverWindow : public QWidget {
 public:
  CoverWindow(SaverWindow& saver, const QRect& geometry);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  SaverWindow& saver_;
};

class SaverWindow : public SurfaceView {
 public:
  // Runs the engine on the surface until its window is gone.
  using EngineRun = std::function<void(Surface& surface, std::int16_t divisor)>;

  SaverWindow(SaverSystem& system, EngineRun run);
  ~SaverWindow() override;

  // The load sequence; the window shows itself at its end.
  void Load();
  // Runs once the window has unloaded and the engine has returned.
  void SetOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }

  // The input rules, also reached from the cover windows.
  void OnKey();
  void OnButton();
  void OnMouseMove();
  // The activation handler: the engine's one run on this window.
  void Activate();
  // The unload sequence without asking (the program is being ended).
  void Unload();

  bool passwordCase() const { return session_.passwordCase(); }
  std::int16_t moveCount() const { return session_.moveCount(); }
  SaverState state() const { return session_.state(); }
  bool unloaded() const { return IsUnloaded(session_.state()); }
  bool finished() const { return session_.state() == SaverState::Finished; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  // The session's window-system side: this thread's events and the X cursor.
  class Desk final : public SaverDesk {
   public:
    void YieldOnce() override;
    int ShowCursor(bool show) override;
  };

  void RequestUnload();
  void CopyDesktop();
  void GrabInput();
  void Finish();

  SaverSystem& system_;
  EngineRun run_;
  std::function<void()> onFinished_;
  std::unique_ptr<InstanceBeacon> beacon_;
  std::vector<std::unique_ptr<CoverWindow>> covers_;

  Desk desk_;
  SaverSession session_{system_, desk_};
  int grabTries_ = 0;
};

}  // namespace orvi
