// SPDX-License-Identifier: MIT
// orvi-test-hold-awake: asks the desktop to stay awake as a video player does, for
// the idle watcher's end-to-end tests, and holds it until its input ends:
//   orvi-test-hold-awake x11          suspends the X server's screen saver
//   orvi-test-hold-awake dbus PATH    org.freedesktop.ScreenSaver.Inhibit on PATH;
//                                     the line "release" takes it back with UnInhibit
// It prints "held" once the request is made and "released" after an UnInhibit.
//   orvi-test-hold-awake gnome        a stand-in for GNOME's session manager on the
//                                     bus, whose IsInhibited says the session is
//                                     kept from idling; "release" ends that, with
//                                     the InhibitorRemoved signal
//   orvi-test-hold-awake settings     prints the X server's screen-saver settings
//                                     (timeout, interval, blanking, exposures)
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

const QString kSession = QStringLiteral("org.gnome.SessionManager");
const QString kSessionPath = QStringLiteral("/org/gnome/SessionManager");
constexpr unsigned kInhibitIdle = 8;

// Answers IsInhibited as gnome-session does while a program holds an idle
// inhibition.
class SessionManager final : public QDBusVirtualObject {
 public:
  bool idleInhibited = true;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != kSession || message.member() != QLatin1String("IsInhibited")) {
      return false;
    }
    const unsigned flags = message.arguments().value(0).toUInt();
    connection.send(message.createReply(idleInhibited && (flags & kInhibitIdle) != 0));
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool x11 = argc == 2 && std::strcmp(argv[1], "x11") == 0;
  const bool dbus = argc == 3 && std::strcmp(argv[1], "dbus") == 0;
  const bool gnome = argc == 2 && std::strcmp(argv[1], "gnome") == 0;
  if (argc == 2 && std::strcmp(argv[1], "settings") == 0) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
    std::printf("%d %d %d %d\n", timeout, interval, blanking, exposures);
    XCloseDisplay(display);
    return 0;
  }
  if (!x11 && !dbus && !gnome) {
    std::fprintf(stderr, "usage: orvi-test-hold-awake x11 | dbus PATH | gnome | settings\n");
    return 2;
  }
  int one = 1;
  QCoreApplication app(one, argv);
  Display* display = nullptr;
  std::uint32_t cookie = 0;
  const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
  const QString path = dbus ? QString::fromUtf8(argv[2]) : QString();
  SessionManager session;
  if (gnome) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(kSessionPath, &session) || !bus.registerService(kSession)) {
      std::fprintf(stderr, "orvi-test-hold-awake: cannot stand in for the session manager\n");
      return 1;
    }
  } else if (x11) {
    display = XOpenDisplay(nullptr);
    if (!display) {
      std::fprintf(stderr, "orvi-test-hold-awake: no X display\n");
      return 1;
    }
    XScreenSaverSuspend(display, True);
    XSync(display, False);
  } else {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, "Inhibit");
    call.setArguments({QStringLiteral("orvi-test"), QStringLiteral("a test plays a video")});
    const QDBusReply<std::uint32_t> reply = QDBusConnection::sessionBus().call(call);
    if (!reply.isValid()) {
      std::fprintf(stderr, "orvi-test-hold-awake: %s\n", qPrintable(reply.error().message()));
      return 1;
    }
    cookie = reply.value();
  }
  std::printf("held\n");
  std::fflush(stdout);

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      QCoreApplication::quit();
      return;
    }
    pending.append(buffer, static_cast<std::size_t>(n));
    if (pending.find("release\n") != std::string::npos && gnome) {
      session.idleInhibited = false;
      QDBusMessage removed =
          QDBusMessage::createSignal(kSessionPath, kSession, QStringLiteral("InhibitorRemoved"));
      removed << QVariant::fromValue(QDBusObjectPath(kSessionPath + QStringLiteral("/Inhibitor1")));
      QDBusConnection::sessionBus().send(removed);
      pending.clear();
      std::printf("released\n");
      std::fflush(stdout);
    }
    if (pending.find("release\n") != std::string::npos && cookie != 0) {
      QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, "UnInhibit");
      call.setArguments({QVariant::fromValue(cookie)});
      QDBusConnection::sessionBus().call(call);
      cookie = 0;
      pending.clear();
      std::printf("released\n");
      std::fflush(stdout);
    }
  });
  const int status = QCoreApplication::exec();
  if (display) XCloseDisplay(display);
  return status;
}
