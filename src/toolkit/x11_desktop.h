// SPDX-License-Identifier: MIT
// The desktop around the program's windows on X11: other clients' windows, the
// root window's picture, the server's own screen saver and the cursor. Every call
// is harmless where there is no X11 display (the offscreen platform of tests):
// windows then do not exist, the picture is empty and the flags do nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

struct xcb_connection_t;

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

// The screen's picture in the rectangle (pixels of the virtual desktop); a null
// image where the display refuses it.
QImage GrabDesktop(const QRect& area);
// Before the toolkit starts: asks the X server at $DISPLAY for the whole desktop's
// picture on a connection of its own, so that the server copies it while the
// toolkit loads. The next GrabDesktop takes that picture rather than asking again.
void PrefetchDesktop();

// Whether pictures can be shared with the X server and shown from there
// (X11SharedPicture): a local server with MIT-SHM 1.2, which takes memory as a
// file descriptor, and the toolkit not told to keep away from shared memory.
bool X11SharesPictures();

// A picture in memory shared with the X server, shown in windows through a
// connection of its own. The server reads a shown part straight from the picture:
// a window shown this way needs no buffer of the toolkit's, and a part of it costs
// one request. Pixels drawn after a part was shown may already reach the screen
// with it; the next showing of that part sends them anyway.
class X11SharedPicture {
 public:
  // A picture of the size, all its bytes zero (black to the server); null where
  // the display cannot share one.
  static std::unique_ptr<X11SharedPicture> Make(QSize size);
  // The desktop that PrefetchDesktop asked for, when the server wrote it into
  // shared memory and the area is the whole of it; null otherwise, and GrabDesktop
  // still has it then.
  static std::unique_ptr<X11SharedPicture> TakePrefetchedDesktop(const QRect& area);
  ~X11SharedPicture();
  X11SharedPicture(const X11SharedPicture&) = delete;
  X11SharedPicture& operator=(const X11SharedPicture&) = delete;

  // The pixels, as RGB32: what is drawn here is what a showing sends.
  QImage& image() { return image_; }
  // Whether the window has its screen's depth, and the screen pixels laid out as
  // the picture's, as a showing needs; asked of the server once for a window.
  bool Fits(std::uint32_t window);
  // Shows the parts of the picture (in its pixels) at the same place in the
  // window that last fitted; parts may overlap.
  void Show(std::uint32_t window, std::span<const QRect> parts);

 private:
  X11SharedPicture(xcb_connection_t* connection, std::uint32_t segment, void* memory, QSize size);

  xcb_connection_t* connection_;
  std::uint32_t segment_;
  void* memory_;
  QImage image_;
  std::uint32_t gc_ = 0;
  std::uint32_t fittingWindow_ = 0;
  std::uint32_t root_ = 0;
  std::uint8_t depth_ = 0;
  static constexpr unsigned kShowingsPerRead = 64;
  unsigned shown_ = 0;
};

// While suspended, the X server's own screen saver and power saving stay off; the
// server ends the suspension by itself should this client vanish.
void SuspendServerScreenSaver(bool suspend);

// The cursor's display count: it shows while the count is 0 or more. Each call
// moves the count by one and returns the new count.
int ShowCursor(bool show);
int CursorDisplayCount();
// Call when the pointer enters one of the program's windows. On Wayland the
// toolkit sends no cursor to a window that the pointer enters while the cursor is
// hidden, so the compositor goes on showing its own there; a change made after
// the enter is sent.
void KeepCursorHiddenOnEnter();

}  // namespace orvi
