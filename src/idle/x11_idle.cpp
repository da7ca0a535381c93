// SPDX-License-Identifier: MIT
#include "idle/x11_idle.h"

#include <sys/socket.h>

#include <QSocketNotifier>
#include <cstdlib>

#include "cli/quote.h"

// Xlib's macros (Bool, Status, None) come after every Qt header.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace orvi {

namespace {

// Another client's screen-saver window, or a window gone while it is looked at,
// is no reason for Xlib to end the program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool HasProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type,
                                     &format, &items, &after, &data);
  if (data) XFree(data);
  return got == Success && type != None;
}

class X11Idle final : public IdleSource {
 public:
  X11Idle(Display* display, int eventBase, std::chrono::seconds wait)
      : display_(display), eventBase_(eventBase) {
    XGetScreenSaver(display_, &saved_.timeout, &saved_.interval, &saved_.blanking,
                    &saved_.exposures);
    // The server's timer at our wait, never blanking by itself: it maps an
    // input-only window of ours instead, which shows nothing, so the desktop stays
    // as it is until the saver covers it.
    XSetScreenSaver(display_, static_cast<int>(wait.count()), 0, DontPreferBlanking,
                    AllowExposures);
    for (int s = 0; s < ScreenCount(display_); ++s) {
      Window root = RootWindow(display_, s);
      XSetWindowAttributes none{};
      XScreenSaverSetAttributes(display_, root, 0, 0, DisplayWidth(display_, s),
                                DisplayHeight(display_, s), 0, 0, InputOnly, nullptr, 0, &none);
      XScreenSaverSelectInput(display_, root, ScreenSaverNotifyMask);
    }
    XFlush(display_);
    notifier_ =
        std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { ReadEvents(); });
  }

  ~X11Idle() override {
    notifier_.reset();
    for (int s = 0; s < ScreenCount(display_); ++s) {
      XScreenSaverUnsetAttributes(display_, RootWindow(display_, s));
    }
    // The user's own settings come back, the server's blanking among them.
    XSetScreenSaver(display_, saved_.timeout, saved_.interval, saved_.blanking, saved_.exposures);
    if (held_) XScreenSaverSuspend(display_, False);
    XCloseDisplay(display_);
  }

  std::string name() const override {
    return "the X server's screen-saver timer on " + Quoted(DisplayString(display_));
  }

  void Restart() override {
    XResetScreenSaver(display_);
    XFlush(display_);
  }

  void Hold(bool held) override {
    if (held == held_) return;
    held_ = held;
    // Suspended, the server's timer does not run out; let go, it counts from now.
    XScreenSaverSuspend(display_, held ? True : False);
    XFlush(display_);
  }

 private:
  void ReadEvents() {
    if (!Alive()) return;
    bool idle = false;
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == eventBase_ + ScreenSaverNotify) {
        const auto& notify = reinterpret_cast<const XScreenSaverNotifyEvent&>(event);
        if (notify.state == ScreenSaverOn) idle = true;
      }
    }
    if (!idle) return;
    // Take the server's screen saver straight off again: the saver covers the
    // screen now, and if it does not start, the next wait begins.
    Restart();
    Idle();
  }

  // XPending reads from the socket, and on a closed one Xlib's I/O error handler
  // ends the program: ask the socket first.
  bool Alive() {
    char byte = 0;
    if (::recv(ConnectionNumber(display_), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
      notifier_->setEnabled(false);
      Lost();
      return false;
    }
    return true;
  }

  struct Saved {
    int timeout = 0;
    int interval = 0;
    int blanking = DefaultBlanking;
    int exposures = DefaultExposures;
  };
  Display* display_;
  int eventBase_;
  Saved saved_;
  bool held_ = false;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

std::unique_ptr<IdleSource> OpenX11Idle(std::chrono::seconds wait, std::string& why) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    why = "no X display (DISPLAY is not set)";
    return nullptr;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    why = "cannot open the display " + Quoted(name);
    return nullptr;
  }
  XSetErrorHandler(IgnoreXError);
  int eventBase = 0;
  int errorBase = 0;
  if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
    why = "the display " + Quoted(name) + " has no MIT-SCREEN-SAVER extension";
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<X11Idle>(display, eventBase, wait);
}

bool XScreenSaverDaemonRuns() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  // The daemon marks a window of its own, a child of the root (older ones the root
  // itself), with its version.
  const Atom version = XInternAtom(display, "_SCREENSAVER_VERSION", False);
  bool runs = false;
  for (int s = 0; s < ScreenCount(display) && !runs; ++s) {
    Window root = RootWindow(display, s);
    runs = HasProperty(display, root, version);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!runs && XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && !runs; ++i) {
        runs = HasProperty(display, children[i], version);
      }
    }
    if (children) XFree(children);
  }
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return runs;
}

}  // namespace orvi
