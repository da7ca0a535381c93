// SPDX-License-Identifier: MIT
// The engine's platform on Qt: a 32-bit millisecond tick of a monotonic clock, the
// yield to pending events, a wait that blocks in the event loop until an event or a
// deadline, and window handles for the program's own windows.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <unordered_map>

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
};

}  // namespace orvi
