// SPDX-License-Identifier: MIT
// The engine's platform on Qt: a 32-bit millisecond tick of a monotonic clock, the
// yield to pending events, a wait that blocks in the event loop until an event or a
// deadline, and window handles for the program's own windows. The engine yields
// straight after each wait; the wait has just handled every event, so that one
// yield only sends what is owed and takes no second pass of the event loop.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/platform.h"

namespace orvi {

// Handles for the program's own windows. A window counts as gone once it is
// unregistered (its unload ran) or its object is destroyed, whichever comes first;
// the object itself may live on until the engine has returned.
class WindowRegistry {
 public:
  static WindowRegistry& Instance();
  WindowHandle Register(QObject* window);
  void Unregister(WindowHandle handle);
  bool IsAlive(WindowHandle handle) const;
  QObject* Window(WindowHandle handle) const;

 private:
  std::unordered_map<WindowHandle, QPointer<QObject>> windows_;
  WindowHandle next_ = 1;
};

// Paints owed to the screen for what the drawing touched. A view owes one from
// its first drawing call after its last paint; the engine's yield and its wait
// send them all before they handle events, and so does the event loop whenever it
// is about to sleep. Unlike a queued event, a debt wakes nothing: a figure costs
// one pass of the event loop, not two.
class OwedPaints {
 public:
  // `paint` runs once, at the next sending; a view owes at most one paint.
  static void Owe(QObject* view, std::function<void()> paint);
  // The view is going away: what it owes is dropped.
  static void Forget(QObject* view);
  static void SendAll();

 private:
  struct Debt {
    QPointer<QObject> view;
    std::function<void()> paint;
  };
  static std::vector<Debt>& Debts();
};

class QtEnginePlatform : public EnginePlatform {
 public:
  QtEnginePlatform();
  std::uint32_t TickCount() override;
  bool IsWindow(WindowHandle window) override;
  void Yield() override;
  void WaitForEvents(std::uint32_t timeoutMs) override;
  std::uint64_t ClockSeed() override;

 private:
  QTimer wake_;
  // A wait has run and no yield since.
  bool justWaited_ = false;
};

}  // namespace orvi
