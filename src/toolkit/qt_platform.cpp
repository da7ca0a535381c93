// SPDX-License-Identifier: MIT
#include "toolkit/qt_platform.h"

#include <chrono>

namespace orvi {

// Hands out numbered handles for QObjects, held through QPointers in one shared registry, and
// answers the engine's window checks from it and its time queries from the standard clocks.
WindowRegistry& WindowRegistry::Instance() {
  static WindowRegistry registry;
  return registry;
}

WindowHandle WindowRegistry::Register(QObject* window) {
  // Unregister leaves the counter alone, so an old handle does not pass to a later window.
  const WindowHandle h = next_++;
  windows_[h] = window;
  return h;
}

void WindowRegistry::Unregister(WindowHandle handle) { windows_.erase(handle); }

bool WindowRegistry::IsAlive(WindowHandle handle) const {
  auto it = windows_.find(handle);
  // A destroyed object's entry stays, with a null pointer, until Unregister.
  return it != windows_.end() && !it->second.isNull();
}

QObject* WindowRegistry::Window(WindowHandle handle) const {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : it->second.data();
}

std::uint32_t QtEnginePlatform::TickCount() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Keeps the low 32 bits, so 4294967296 ms (about 49.7 days) reads as 0.
  return static_cast<std::uint32_t>(ms);
}

bool QtEnginePlatform::IsWindow(WindowHandle window) {
  return WindowRegistry::Instance().IsAlive(window);
}

std::uint64_t QtEnginePlatform::ClockSeed() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace orvi
