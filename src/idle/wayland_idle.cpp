// SPDX-License-Identifier: MIT
#include "idle/wayland_idle.h"

#include <wayland-client.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client.h"
#include "kde-idle-client.h"

namespace orvi {

namespace {

// Binds the compositor's seat and idle protocol, then waits on the Wayland socket for the idle
// event. OpenWaylandIdle() collects the globals in one roundtrip and hands them, with the display,
// to WaylandIdle, which from then on owns and destroys them. Qt's socket notifier wakes
// ReadAndDispatch(), whose dispatch runs the listeners that call Idle(). An error on the
// connection goes through Break(), which reports the loss once.
struct Globals {
  wl_seat* seat = nullptr;
  ext_idle_notifier_v1* notifier = nullptr;
  org_kde_kwin_idle* kdeIdle = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto* g = static_cast<Globals*>(data);
  // With several seats the first one announced is kept, and idleness is measured on that one
  // alone.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g->seat) {
    g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
    // Bound at version 1, so the compositor sends no events that a listener with just the idled
    // and resumed handlers lacks.
    g->notifier = static_cast<ext_idle_notifier_v1*>(
        wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
  } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
    g->kdeIdle = static_cast<org_kde_kwin_idle*>(
        wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

class WaylandIdle final : public IdleSource {
 public:
  WaylandIdle(wl_display* display, Globals globals, std::chrono::seconds wait)
      : display_(display),
        g_(globals),
        timeoutMs_(static_cast<std::uint32_t>(wait.count() * 1000)) {
    // Only one of the two is used: the other is given back at once.
    if (g_.notifier && g_.kdeIdle) {
      org_kde_kwin_idle_destroy(g_.kdeIdle);
      g_.kdeIdle = nullptr;
    }
    // The request is flushed here, before the socket notifier exists, which is why Break() tests
    // notifier_ for null.
    Watch();
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { ReadAndDispatch(); });
  }

  ~WaylandIdle() override {
    // The order matters: the notifier goes first so that nothing watches the descriptor once it is
    // closed, then the notification, then the objects it was made from. The display comes last, as
    // every proxy needs it.
    notifier_.reset();
    Unwatch();
    if (g_.notifier) ext_idle_notifier_v1_destroy(g_.notifier);
    if (g_.kdeIdle) org_kde_kwin_idle_destroy(g_.kdeIdle);
    if (g_.seat) wl_seat_destroy(g_.seat);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }

  std::string name() const override {
    return g_.notifier ? "the compositor's ext-idle-notify-v1"
                       : "the compositor's org_kde_kwin_idle";
  }

  // A new notification counts its timeout from its creation.
  void Restart() override {
    Unwatch();
    Watch();
  }

 private:
  // Exactly one of notification_ and timeout_ is set afterwards. The constructor has dropped the
  // KDE object if both were offered, and OpenWaylandIdle() refuses when neither is, so the else
  // branch has a kdeIdle to use.
  void Watch() {
    if (g_.notifier) {
      notification_ = ext_idle_notifier_v1_get_idle_notification(g_.notifier, timeoutMs_, g_.seat);
      // Static because libwayland keeps the pointer to the listener and does not copy it. The
      // second handler, for the user's return, is empty but must be there: an event without a
      // handler aborts the program.
      static const ext_idle_notification_v1_listener listener = {
          [](void* data, ext_idle_notification_v1*) { static_cast<WaylandIdle*>(data)->Idle(); },
          [](void*, ext_idle_notification_v1*) {}};
      ext_idle_notification_v1_add_listener(notification_, &listener, this);
    } else {
      timeout_ = org_kde_kwin_idle_get_idle_timeout(g_.kdeIdle, g_.seat, timeoutMs_);
      static const org_kde_kwin_idle_timeout_listener listener = {
          [](void* data, org_kde_kwin_idle_timeout*) { static_cast<WaylandIdle*>(data)->Idle(); },
          [](void*, org_kde_kwin_idle_timeout*) {}};
      org_kde_kwin_idle_timeout_add_listener(timeout_, &listener, this);
    }
    Flush();
  }

  // Both pointers are cleared, so Watch() can follow at once and a second call destroys nothing
  // twice.
  void Unwatch() {
    if (notification_) ext_idle_notification_v1_destroy(notification_);
    if (timeout_) org_kde_kwin_idle_timeout_release(timeout_);
    notification_ = nullptr;
    timeout_ = nullptr;
    Flush();
  }

  void Flush() {
    // EAGAIN means the socket is full for now: the requests stay in libwayland's buffer and go out
    // with a later flush. Other errors mean the connection is lost.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) Break();
  }

  void ReadAndDispatch() {
    if (broken_) return;
    // Reading may be announced only while the queue is empty; a non-zero result means events are
    // still waiting, so they are dispatched and the announcement is tried again.
    while (wl_display_prepare_read(display_) != 0) {
      if (wl_display_dispatch_pending(display_) < 0) return Break();
    }
    // This ends the announced read, on failure too, and just queues the events; the dispatch after
    // it runs the listeners.
    if (wl_display_read_events(display_) < 0) return Break();
    if (wl_display_dispatch_pending(display_) < 0) return Break();
    // Listeners may have made requests, such as a new notification, that would otherwise sit in
    // the buffer.
    Flush();
  }

  void Break() {
    if (broken_) return;
    broken_ = true;
    // A closed socket stays readable, so an enabled notifier would wake the event loop without
    // end.
    if (notifier_) notifier_->setEnabled(false);
    Lost();
  }

  wl_display* display_;
  Globals g_;
  std::uint32_t timeoutMs_;
  ext_idle_notification_v1* notification_ = nullptr;
  org_kde_kwin_idle_timeout* timeout_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<IdleSource> OpenWaylandIdle(std::chrono::seconds wait, std::string& why) {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // An empty WAYLAND_DISPLAY is treated like an unset one.
  if (!name || !*name) {
    why = "no Wayland compositor (WAYLAND_DISPLAY is not set)";
    return nullptr;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    why = "cannot connect to the Wayland compositor";
    return nullptr;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  // The listener writes into a local variable, so the registry must be destroyed before this
  // function returns, as both ways out do.
  wl_registry_add_listener(registry, &kRegistry, &globals);
  // The roundtrip returns once the compositor has answered the registry request, so the globals it
  // has at that moment are all in by then.
  if (wl_display_roundtrip(display) < 0 || !globals.seat ||
      (!globals.notifier && !globals.kdeIdle)) {
    why = globals.seat ? "the Wayland compositor offers no idle protocol"
                       : "the Wayland compositor has no seat";
    if (globals.notifier) ext_idle_notifier_v1_destroy(globals.notifier);
    if (globals.kdeIdle) org_kde_kwin_idle_destroy(globals.kdeIdle);
    if (globals.seat) wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return nullptr;
  }
  // Nothing more is announced that the watcher would use.
  wl_registry_destroy(registry);
  return std::make_unique<WaylandIdle>(display, globals, wait);
}

}  // namespace orvi
