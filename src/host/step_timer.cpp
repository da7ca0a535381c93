// SPDX-License-Identifier: MIT
#include "host/step_timer.h"

#include <QPointer>
#include <utility>

#include "host/draw_clock.h"
#include "host/surface_view.h"

namespace orvi {

StepTimer::StepTimer(SurfaceView& view, std::int16_t divisor, EngineServices& services)
    : view_(view),
      divisor_(divisor),
      drawing_(view.surface(), divisor, services),
      platform_(services.platform) {
  timer_.setSingleShot(true);
  // A coarse timer may fire 5 % late, which at speed 9 is a figure in twenty.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { StepWhenDue(); });
  // Gone between two steps, the window has no step more; the view may outlive this.
  view.SetOnGone([self = QPointer<StepTimer>(this)] {
    if (self && self->started_) self->Stopped();
  });
}

void StepTimer::Start() {
  if (started_) return;
  started_ = true;
  drawing_.Start();
  view_.RepaintTouched();
  if (!drawing_.WindowExists()) {
    Stopped();
    return;
  }
  // The first figure is due at once; the last step's due time is now.
  last_ = StepResult{false, platform_.TickCount(), 0};
  timer_.start(0);
}

void StepTimer::Stop() {
  stopped_ = true;
  timer_.stop();
}

void StepTimer::StepWhenDue() {
  if (stopped_) return;
  if (!drawing_.WindowExists()) {
    Stopped();
    return;
  }
  // The timer rounds to whole milliseconds and may come a little early: wait the
  // rest rather than draw before the figure is due.
  if (const std::uint32_t left = last_.RemainingMs(platform_.TickCount()); left > 0) {
    timer_.start(static_cast<int>(left));
    return;
  }
  last_ = clock_ ? clock_->Step(drawing_) : drawing_.Step();
  if (last_.windowGone) {
    Stopped();
    return;
  }
  view_.RepaintTouched();
  timer_.start(static_cast<int>(last_.RemainingMs(platform_.TickCount())));
}

void StepTimer::Stopped() {
  if (stopped_) return;
  Stop();
  if (onStopped_) onStopped_();
}

}  // namespace orvi
