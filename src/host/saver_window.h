// SPDX-License-Identifier: MIT
// orviSvr, the full-screen saver: it covers the primary screen (plain black
// windows cover every other one), hides the cursor, starts over a copy of the
// desktop and draws on itself a step at a time from the event loop; a key, a
// button or the fourth mouse move closes it, after the password check where the
// system asks for one.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "host/step_timer.h"
#include "host/surface_view.h"
#include "rules/saver_rules.h"
#include "rules/saver_session.h"
#include "session/single_instance.h"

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
  // The drawing runs on `services` once the window is activated.
  SaverWindow(SaverSystem& system, EngineServices& services);
  ~SaverWindow() override;

  // The load sequence; the window shows itself at its end.
  void Load();
  // Runs once the window has unloaded.
  void SetOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }
  // The drawing's steps are clocked by this (the draw clock's builds only).
  void SetDrawClock(DrawClock* clock) { clock_ = clock; }
  // The desktop's picture that start-up asked for; the window starts over it
  // rather than asking the server again. Call before Load.
  void UseDesktopPrefetch(DesktopPrefetch* prefetch) { prefetch_ = prefetch; }

  // The input rules, also reached from the cover windows.
  void OnKey();
  void OnButton();
  void OnMouseMove();
  // The activation handler: starts the window's one drawing.
  void Activate();
  // The unload sequence without asking (the program is being ended).
  void Unload();

  bool passwordCase() const { return session_.passwordCase(); }
  std::int16_t moveCount() const { return session_.moveCount(); }
  SaverState state() const { return session_.state(); }
  bool unloaded() const { return IsUnloaded(session_.state()); }
  bool finished() const { return session_.state() == SaverState::Finished; }
  // The drawing, once the activation has started it.
  const StepTimer* steps() const { return steps_.get(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  // The session's window-system side: the X cursor.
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
  EngineServices& services_;
  DrawClock* clock_ = nullptr;
  DesktopPrefetch* prefetch_ = nullptr;
  std::unique_ptr<StepTimer> steps_;
  std::function<void()> onFinished_;
  std::unique_ptr<InstanceBeacon> beacon_;
  std::vector<std::unique_ptr<CoverWindow>> covers_;

  Desk desk_;
  SaverSession session_{system_, desk_};
  int grabTries_ = 0;
};

}  // namespace orvi
