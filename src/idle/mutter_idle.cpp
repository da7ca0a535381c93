// SPDX-License-Identifier: MIT
#include "idle/mutter_idle.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <cstdint>

#include "idle/dbus_relay.h"

namespace orvi {

namespace {

// Turns the idle monitor's D-Bus signals into Idle() and Lost() calls. An idle watch is registered
// at the wait; when its id comes back in WatchFired, a user-active watch is added and Idle() runs.
// When the user returns, the idle watch is registered again at the plain wait. The two stored ids
// tie each signal to its watch, and losing the service's owner on the bus ends in Lost().
const QString kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString kInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");

class MutterIdle final : public IdleSource {
 public:
  MutterIdle(QDBusConnection bus, std::chrono::seconds wait)
      : bus_(std::move(bus)),
        waitMs_(static_cast<quint64>(wait.count()) * 1000),
        relay_([this](const QDBusMessage& m) { Fired(m); }),
        owner_(kService, bus_, QDBusServiceWatcher::WatchForUnregistration) {
    // Connected before the first watch is added, so a signal that comes early still has a
    // receiver.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("WatchFired"), &relay_,
                 SLOT(Receive(QDBusMessage)));
    QObject::connect(&owner_, &QDBusServiceWatcher::serviceUnregistered, &relay_,
                     [this] { Lost(); });
    AddIdleWatch(waitMs_);
  }

  ~MutterIdle() override {
    Remove(idleWatch_);
    Remove(activeWatch_);
  }

  std::string name() const override {
    return "GNOME's idle monitor (org.gnome.Mutter.IdleMonitor)";
  }

  // The monitor counts from the last input: the wait from now is the idle time
  // so far and the wait, until the user comes back.
  void Restart() override {
    // With a wait of 600 s and the user already away for 600 s, the new watch is set at 1,200,000
    // ms. If the idle time cannot be had it counts as 0.
    const QDBusReply<quint64> idle = Call(QStringLiteral("GetIdletime"), {});
    AddIdleWatch((idle.isValid() ? idle.value() : 0) + waitMs_);
    AddActiveWatch();
  }

 private:
  QDBusMessage Call(const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(args);
    return bus_.call(call, QDBus::Block, 2000);
  }

  // Zero means no watch, so a second call does nothing.
  void Remove(std::uint32_t& watch) {
    if (watch != 0) Call(QStringLiteral("RemoveWatch"), {QVariant::fromValue(watch)});
    watch = 0;
  }

  void AddIdleWatch(quint64 intervalMs) {
    Remove(idleWatch_);
    const QDBusReply<std::uint32_t> id =
        Call(QStringLiteral("AddIdleWatch"), {QVariant::fromValue(intervalMs)});
    // On a failed call the id stays 0, which Fired() ignores.
    if (id.isValid()) idleWatch_ = id.value();
  }

  void AddActiveWatch() {
    if (activeWatch_ != 0) return;
    const QDBusReply<std::uint32_t> id = Call(QStringLiteral("AddUserActiveWatch"), {});
    if (id.isValid()) activeWatch_ = id.value();
  }

  void Fired(const QDBusMessage& message) {
    if (message.arguments().isEmpty()) return;
    const std::uint32_t id = message.arguments().front().toUInt();
    // Must come before the comparisons: an unset watch is 0 too and would match.
    if (id == 0) return;
    if (id == activeWatch_) {
      // A user-active watch fires once. Back at the keys: the next idle period is
      // the plain wait again.
      activeWatch_ = 0;
      AddIdleWatch(waitMs_);
    } else if (id == idleWatch_) {
      // Needed because Restart() may have stretched the idle watch, and the user's return is what
      // sets it back to the plain wait.
      AddActiveWatch();
      Idle();
    }
  }

  QDBusConnection bus_;
  quint64 waitMs_;
  DBusRelay relay_;
  QDBusServiceWatcher owner_;
  std::uint32_t idleWatch_ = 0;
  std::uint32_t activeWatch_ = 0;
};

}  // namespace

std::unique_ptr<IdleSource> OpenMutterIdle(std::chrono::seconds wait, std::string& why) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    why = "no session bus";
    return nullptr;
  }
  if (!bus.interface()->isServiceRegistered(kService)) {
    why = "no GNOME idle monitor on the session bus";
    return nullptr;
  }
  return std::make_unique<MutterIdle>(bus, wait);
}

}  // namespace orvi
