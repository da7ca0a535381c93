// SPDX-License-Identifier: MIT
// Other clients' windows on X11, and what the program asks of the server about
// them. Every call is harmless where there is no X11 display (the offscreen
// platform of tests): windows then do not exist.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>

namespace orvi {

// True when the program talks to an X11 server.
bool HasX11Display();
// Whether the toolkit's window buffers are memory shared with the X server (a local
// server with MIT-SHM): the server then reads a flushed region straight from the
// buffer, where otherwise only regions painted through the toolkit are sent.
bool X11BuffersShared();
// Whether the memory at the address is mapped from a file or shared-memory object
// (where the toolkit's shared window buffers live) rather than the heap: a buffer
// the toolkit could not share with the server is ordinary heap memory.
bool InSharedMapping(const void* address);
// Before the toolkit starts: whether an X11 server answers at $DISPLAY, and whether
// it has the screen that the name asks for (":1.7" asks for screen 7).
struct X11Reach {
  bool server = false;
  bool screen = false;
  int screenNumber = 0;
};
X11Reach ReachX11Display();

// Whether the id names a window of any client on the display.
bool X11WindowExists(std::uint32_t window);
// The size of the window's inside, without its border.
std::optional<QSize> X11WindowSize(std::uint32_t window);
std::uint32_t X11RootWindow();
// Asks to be told (through the native event filters) when the window changes size
// or is destroyed. Never call it for the root window: that would take the
// toolkit's own event selection on it.
void WatchX11Window(std::uint32_t window);

// Tells of a window's new size and of its destruction, from the X server's events
// as they arrive; the toolkit notices neither for another client's window.
class X11WindowWatcher : public QAbstractNativeEventFilter {
 public:
  X11WindowWatcher(std::uint32_t window, std::function<void(QSize)> onResized,
                   std::function<void()> onDestroyed);
  ~X11WindowWatcher() override;
  X11WindowWatcher(const X11WindowWatcher&) = delete;
  X11WindowWatcher& operator=(const X11WindowWatcher&) = delete;

  // Also count this window's destruction (a child that dies with the watched one).
  void AlsoWatchDestruction(std::uint32_t window) { alsoWatched_ = window; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::uint32_t window_;
  std::uint32_t alsoWatched_ = 0;
  std::function<void(QSize)> onResized_;
  std::function<void()> onDestroyed_;
  bool destroyed_ = false;
};

// Stops the toolkit's reports of X errors: once a window is known to be gone, the
// toolkit's own clean-up of it can only fail.
void QuietX11Errors();

}  // namespace orvi
