// SPDX-License-Identifier: MIT
#include "idle/awake_requests.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <vector>

#include "idle/dbus_relay.h"
#include "rules/inhibitions.h"

namespace orvi {

namespace {

// Tells the idle watcher whether programs on the session bus want the desktop awake, and when that
// ends. OpenAwakeRequests settles the role once: with the name taken, requests arrive in
// handleMessage and are kept in list_ by cookie and caller; otherwise Inhibited asks the
// power-management service instead. GNOME's session manager is asked in both roles. A request goes
// by UnInhibit or with its caller's connection, and both ways meet in Ended, which reports through
// Held once the list is empty.
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
// Programs call either path, as desktops have offered both.
const QString kPaths[] = {QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("/ScreenSaver")};
const QString kSession = QStringLiteral("org.gnome.SessionManager");
const QString kSessionPath = QStringLiteral("/org/gnome/SessionManager");
const QString kPowerInhibit = QStringLiteral("org.freedesktop.PowerManagement.Inhibit");
const QString kPowerInhibitPath = QStringLiteral("/org/freedesktop/PowerManagement/Inhibit");
// Stays unsigned: Qt derives the D-Bus type from the C++ type, and IsInhibited takes a u, not an
// i.
constexpr unsigned kGnomeInhibitIdle = 8;
constexpr int kAskMs = 1000;

// Serves introspection alone: handleMessage matches names and signatures by hand, so a method
// changed here must change there too.
const char kIntrospection[] = R"(<interface name="org.freedesktop.ScreenSaver">
  <method name="Inhibit">
   <arg name="application_name" type="s" direction="in"/>
   <arg name="reason_for_inhibit" type="s" direction="in"/>
   <arg name="cookie" type="u" direction="out"/>
  </method>
  <method name="UnInhibit">
   <arg name="cookie" type="u" direction="in"/>
  </method>
  <method name="SimulateUserActivity"/>
  <method name="GetActive">
   <arg type="b" direction="out"/>
  </method>
 </interface>
)";

class DesktopAwakeRequests final : public AwakeRequests, public QDBusVirtualObject {
 public:
  // The relayed signals lead to Held(false) with their content unread; Inhibited asks afresh when
  // the wait runs out.
  DesktopAwakeRequests(QDBusConnection bus, bool ownService)
      : bus_(std::move(bus)), relay_([this](const QDBusMessage&) { Held(false); }) {
    callers_.setConnection(bus_);
    callers_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    if (ownService) {
      for (const QString& path : kPaths) bus_.registerVirtualObject(path, this);
      QObject::connect(&callers_, &QDBusServiceWatcher::serviceUnregistered, &callers_,
                       [this](const QString& name) { CallerLeft(name); });
    } else {
      // Asked only when the wait runs out; once such an inhibition ends, the wait
      // starts again.
      bus_.connect(kPowerInhibit, kPowerInhibitPath, kPowerInhibit,
                   QStringLiteral("HasInhibitChanged"), &relay_, SLOT(Receive(QDBusMessage)));
    }
    // Followed in both roles, because Inhibited asks the session manager in both.
    bus_.connect(kSession, kSessionPath, kSession, QStringLiteral("InhibitorRemoved"), &relay_,
                 SLOT(Receive(QDBusMessage)));
    ownService_ = ownService;
  }

  // The session-bus connection is shared and outlives this object, so the paths and the name are
  // given back by hand, while the members that handleMessage uses still exist.
  ~DesktopAwakeRequests() override {
    if (!ownService_) return;
    for (const QString& path : kPaths) bus_.unregisterObject(path);
    bus_.unregisterService(kScreenSaver);
  }

  // The own list goes first as it needs no bus call. Each question after it may block for up to
  // kAskMs, so two unanswered ones take about 2 seconds.
  bool Inhibited() override {
    if (!list_.empty()) return true;
    if (Asks(kSession, kSessionPath, kSession, QStringLiteral("IsInhibited"),
             {QVariant::fromValue(kGnomeInhibitIdle)})) {
      return true;
    }
    return !ownService_ &&
           Asks(kPowerInhibit, kPowerInhibitPath, kPowerInhibit, QStringLiteral("HasInhibit"), {});
  }

  void SetSaverActive(bool active) override { saverActive_ = active; }

  QString introspect(const QString&) const override { return QString::fromUtf8(kIntrospection); }

  // False hands the message back to Qt, as for a call that names another interface or none; true
  // means that a reply was sent here.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage || message.interface() != kScreenSaver) {
      return false;
    }
    const QString& member = message.member();
    const QList<QVariant> args = message.arguments();
    // The sender's unique connection name, which both the ownership of cookies and the watch for
    // its leaving rest on.
    const QString caller = message.service();
    if (member == QLatin1String("Inhibit") && message.signature() == QLatin1String("ss")) {
      const bool first = list_.empty();
      const std::uint32_t cookie = list_.Add(caller.toStdString());
      Follow(caller);
      connection.send(message.createReply(QVariant::fromValue(cookie)));
      // Follow may have found the caller gone and emptied the list again, with Held(false) already
      // sent; Held(true) after that would hold the wait for nobody.
      if (first && !list_.empty()) Held(true);
      return true;
    }
    // The signature match guarantees one unsigned argument, so args.front() exists.
    if (member == QLatin1String("UnInhibit") && message.signature() == QLatin1String("u")) {
      // A caller takes back only its own: a cookie is no key to another's request.
      const bool removed = list_.Remove(args.front().toUInt(), caller.toStdString());
      connection.send(message.createReply());
      if (removed) Ended(caller);
      return true;
    }
    if (member == QLatin1String("SimulateUserActivity") && message.signature().isEmpty()) {
      connection.send(message.createReply());
      Activity();
      return true;
    }
    if (member == QLatin1String("GetActive") && message.signature().isEmpty()) {
      connection.send(message.createReply(QVariant::fromValue(saverActive_)));
      return true;
    }
    // A known name with other arguments ends here too: Inhibit with a single string has the
    // signature "s", not "ss".
    connection.send(message.createErrorReply(QDBusError::UnknownMethod,
                                             QStringLiteral("No such method with this signature")));
    return true;
  }

 private:
  // A missing service, an error, a timeout or a reply that is no boolean all count as "not
  // inhibited".
  bool Asks(const QString& service, const QString& path, const QString& interface,
            const QString& method, const QVariantList& args) {
    if (!bus_.interface()->isServiceRegistered(service)) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    const QDBusReply<bool> reply = bus_.call(call, QDBus::Block, kAskMs);
    return reply.isValid() && reply.value();
  }

  // An inhibition lasts no longer than its caller's connection.
  void Follow(const QString& caller) {
    // One watch serves all requests of a caller.
    if (callers_.watchedServices().contains(caller)) return;
    callers_.addWatchedService(caller);
    // Gone before the watch was in place: its requests end now.
    if (!bus_.interface()->isServiceRegistered(caller)) CallerLeft(caller);
  }

  void CallerLeft(const QString& caller) {
    if (list_.RemoveSender(caller.toStdString()) > 0) Ended(caller);
    callers_.removeWatchedService(caller);
  }

  // Call only after a removal. Of a caller's two cookies, the first given back keeps the watch and
  // reports nothing; the second drops the watch and, if nobody else holds one, sends Held(false).
  void Ended(const QString& caller) {
    if (!list_.HoldsSender(caller.toStdString())) callers_.removeWatchedService(caller);
    if (list_.empty()) Held(false);
  }

  QDBusConnection bus_;
  QDBusServiceWatcher callers_;
  DBusRelay relay_;
  InhibitionList list_;
  bool ownService_ = false;
  bool saverActive_ = false;
};

}  // namespace

std::unique_ptr<AwakeRequests> OpenAwakeRequests(std::string& note) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return nullptr;
  QDBusConnectionInterface* names = bus.interface();
  bool own = false;
  if (!names->isServiceRegistered(kScreenSaver)) {
    own = bus.registerService(kScreenSaver);
    // Another program may take the name between the check and the registration; that is the
    // ordinary asking role and needs no note.
    if (!own && !names->isServiceRegistered(kScreenSaver)) {
      note =
          "cannot take the name org.freedesktop.ScreenSaver on the session bus, so "
          "programs cannot ask it to keep the desktop awake";
    }
  }
  return std::make_unique<DesktopAwakeRequests>(bus, own);
}

}  // namespace orvi
