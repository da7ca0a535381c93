// SPDX-License-Identifier: MIT
#include "toolkit/qt_platform.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <utility>

namespace orvi {

WindowRegistry& WindowRegistry::Instance() {
  static WindowRegistry registry;
  return registry;
}

WindowHandle WindowRegistry::Register(QObject* window) {
  const WindowHandle h = next_++;
  windows_[h] = window;
  return h;
}

void WindowRegistry::Unregister(WindowHandle handle) { windows_.erase(handle); }

bool WindowRegistry::IsAlive(WindowHandle handle) const {
  auto it = windows_.find(handle);
  return it != windows_.end() && !it->second.isNull();
}

QObject* WindowRegistry::Window(WindowHandle handle) const {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : it->second.data();
}

std::vector<OwedPaints::Debt>& OwedPaints::Debts() {
  static std::vector<Debt> debts;
  return debts;
}

void OwedPaints::Owe(QObject* view, std::function<void()> paint) {
  // The event loop pays before it sleeps, for drawing done outside the engine.
  static QMetaObject::Connection beforeSleep;
  if (!beforeSleep) {
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) {
      beforeSleep = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, &SendAll);
    }
  }
  for (const Debt& d : Debts()) {
    if (d.view == view) return;
  }
  Debts().push_back({view, std::move(paint)});
}

void OwedPaints::Forget(QObject* view) {
  auto& debts = Debts();
  debts.erase(std::remove_if(debts.begin(), debts.end(),
                             [view](const Debt& d) { return d.view.isNull() || d.view == view; }),
              debts.end());
}

void OwedPaints::SendAll() {
  if (Debts().empty()) return;
  // A paint may draw and so owe again: that is sent at the next time round.
  std::vector<Debt> due;
  due.swap(Debts());
  for (Debt& d : due) {
    if (!d.view.isNull()) d.paint();
  }
}

QtEnginePlatform::QtEnginePlatform() {
  wake_.setSingleShot(true);
  wake_.setTimerType(Qt::PreciseTimer);
}

std::uint32_t QtEnginePlatform::TickCount() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(ms);
}

bool QtEnginePlatform::IsWindow(WindowHandle window) {
  return WindowRegistry::Instance().IsAlive(window);
}

void QtEnginePlatform::Yield() {
  OwedPaints::SendAll();
  // Spared once only: events that came in since the wait are handled at the next
  // yield or wait, a figure later at most.
  if (std::exchange(justWaited_, false)) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEnginePlatform::WaitForEvents(std::uint32_t timeoutMs) {
  OwedPaints::SendAll();
  // The timer only exists to wake the blocking wait at the deadline.
  wake_.start(static_cast<int>(timeoutMs));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  wake_.stop();
  justWaited_ = true;
}

std::uint64_t QtEnginePlatform::ClockSeed() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace orvi
