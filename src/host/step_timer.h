// SPDX-License-Identifier: MIT
// A drawing run by the toolkit's event loop: one precise single-shot timer starts
// it and then calls each step when the last one says it is due. Between steps the
// event loop handles input and paints; nothing here waits or handles events itself.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "engine/engine.h"

namespace orvi {

class DrawClock;
class SurfaceView;

class StepTimer final : public QObject {
 public:
  // Draws on the view's surface, which shows what each step touched once after it.
  // The drawing stops the moment the view's window counts as gone.
  StepTimer(SurfaceView& view, std::int16_t divisor, EngineServices& services);

  // Reads the settings and draws the background now; the first figure follows at
  // once, from the event loop. A second call does nothing.
  void Start();
  // No further step: the window is gone or the drawing is no longer wanted.
  void Stop();
  // Runs once when the drawing stops of itself, its window gone.
  void SetOnStopped(std::function<void()> onStopped) { onStopped_ = std::move(onStopped); }
  // Each step is clocked by this from now on (the draw clock's builds only).
  void SetClock(DrawClock* clock) { clock_ = clock; }

  bool started() const { return started_; }
  bool running() const { return started_ && !stopped_; }
  std::int16_t divisor() const { return divisor_; }

 private:
  void StepWhenDue();
  void Stopped();

  SurfaceView& view_;
  std::int16_t divisor_;
  Drawing drawing_;
  EnginePlatform& platform_;
  std::function<void()> onStopped_;
  DrawClock* clock_ = nullptr;
  QTimer timer_;
  StepResult last_{};
  bool started_ = false;
  bool stopped_ = false;
};

}  // namespace orvi
