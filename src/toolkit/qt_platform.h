// SPDX-License-Identifier: MIT
// The engine's platform on Qt: a 32-bit millisecond tick of a monotonic clock and
// window handles for the program's own windows. The toolkit's windows run their
// drawing a step at a time from the event loop (host/step_timer.h) and never yield
// or wait here; the layer-shell saver still runs the blocking loop over this yield
// and wait.
#pragma once

#include <QObject>
#include <QPointer>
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
  std::uint32_t TickCount() override;
  bool IsWindow(WindowHandle window) override;
  std::uint64_t ClockSeed() override;
};

}  // namespace orvi
