// SPDX-License-Identifier: MIT
#include "wayland/wayland_connection.h"

#include <unistd.h>
#include <wayland-client.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// The protocol has an argument called namespace.
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
#include "single-pixel-buffer-v1-client.h"
#include "viewporter-client.h"

namespace orvi {

namespace {

// The highest version of each interface that this code works with. Bind asks for the lower of this
// and what the compositor offers, so raising one means giving every event of the newer version a
// function in its listener first.
constexpr std::uint32_t kCompositorVersion = 4;  // damage_buffer
constexpr std::uint32_t kOutputVersion = 4;      // name
constexpr std::uint32_t kSeatVersion = 5;        // pointer frames
constexpr std::uint32_t kLayerShellVersion = 4;

// A version above the offered one would be a protocol error, and one above the highest known here
// could bring events with no function to call. With a highest of 4, an offer of 6 is bound at 4
// and an offer of 3 at 3.
template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t version, std::uint32_t highest) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(version, highest)));
}

}  // namespace

// One seat and its input devices; a device is null while the seat lacks that capability. The
// listeners get a raw pointer to this object as their data, so it must stay at one address for as
// long as its proxies live.
struct WaylandConnection::Seat {
  WaylandConnection* connection = nullptr;
  std::uint32_t global = 0;
  wl_seat* seat = nullptr;
  wl_pointer* pointer = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_touch* touch = nullptr;
  // Where the pointer was last seen on a surface of ours: an event that does not
  // move it (the compositor re-sending the position when a surface appears under
  // it) is no movement.
  wl_fixed_t x = 0, y = 0;

  // The devices came from the seat, so they are released before it. These are requests to the
  // compositor, so the display must still be open when a seat is destroyed.
  ~Seat() {
    if (pointer) wl_pointer_release(pointer);
    if (keyboard) wl_keyboard_release(keyboard);
    if (touch) wl_touch_release(touch);
    if (seat) wl_seat_release(seat);
  }
};

// The listeners: every event of the versions bound has its function, since the
// library calls them without looking.
struct WaylandCallbacks {
  // Registry.
  static void Global(void* data, wl_registry*, uint32_t name, const char* interface,
                     uint32_t version) {
    // Runs for the globals present at the start and for those that appear later, so an output
    // plugged in afterwards takes the same path through AddOutput. Interfaces not named here are
    // ignored.
    auto* c = static_cast<WaylandConnection*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
      c->compositorVersion_ = std::min(version, kCompositorVersion);
      c->compositor_ = Bind<wl_compositor>(c->registry_, name, &wl_compositor_interface, version,
                                           kCompositorVersion);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
      c->shm_ = Bind<wl_shm>(c->registry_, name, &wl_shm_interface, version, 1);
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
      // Kept because the destructor has to know whether the bound version has a destroy request.
      c->layerShellVersion_ = std::min(version, kLayerShellVersion);
      c->layerShell_ = Bind<zwlr_layer_shell_v1>(c->registry_, name, &zwlr_layer_shell_v1_interface,
                                                 version, kLayerShellVersion);
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
      c->viewporter_ =
          Bind<wp_viewporter>(c->registry_, name, &wp_viewporter_interface, version, 1);
    } else if (std::strcmp(interface, wp_single_pixel_buffer_manager_v1_interface.name) == 0) {
      c->singlePixel_ = Bind<wp_single_pixel_buffer_manager_v1>(
          c->registry_, name, &wp_single_pixel_buffer_manager_v1_interface, version, 1);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
      c->AddOutput(name, version);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
      c->AddSeat(name, version);
    }
  }

  static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
    // Only the number of the global is given, not its interface, so the outputs are searched first
    // and then the seats. A number found in neither is ignored.
    auto* c = static_cast<WaylandConnection*>(data);
    auto& outputs = c->outputs_;
    auto out = std::find_if(outputs.begin(), outputs.end(),
                            [name](const auto& o) { return o->global == name; });
    if (out != outputs.end()) {
      // Taken out of the list before the event, so a handler that walks the outputs no longer
      // finds it, while the object itself lives on: LayerSaver::OutputGone finds the cover by its
      // address.
      std::unique_ptr<WaylandOutput> gone = std::move(*out);
      outputs.erase(out);
      // An output that never became ready was never reported, so its going is not reported either.
      // The proxy is let go only after the handler has removed what stood on the output.
      if (gone->ready && c->events_) c->events_->OutputGone(*gone);
      if (wl_output_get_version(gone->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(gone->output);
      } else {
        wl_output_destroy(gone->output);
      }
      return;
    }
    auto& seats = c->seats_;
    seats.erase(std::remove_if(seats.begin(), seats.end(),
                               [name](const auto& s) { return s->global == name; }),
                seats.end());
  }

  // Output.
  static void Geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                       const char*, int32_t) {}
  // Geometry and mode are not needed: a cover takes its size from the configure event of its layer
  // surface.
  static void Mode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
  static void Done(void* data, wl_output*) {
    auto* out = static_cast<WaylandOutput*>(data);
    out->connection->OutputDone(*out);
  }
  // Only noted here; OutputDone puts it in force, since an output's properties count together once
  // the done event arrives. The lower bound of 1 keeps later divisions by the scale valid.
  static void Scale(void* data, wl_output*, int32_t factor) {
    static_cast<WaylandOutput*>(data)->pendingScale = std::max(1, factor);
  }
  static void Name(void* data, wl_output*, const char* name) {
    static_cast<WaylandOutput*>(data)->name = name ? name : "";
  }
  static void Description(void*, wl_output*, const char*) {}

  // Seat.
  static void Capabilities(void* data, wl_seat* seat, uint32_t caps) {
    // The event carries the full set each time, not the change, so each bit is compared with the
    // device held. Going from pointer and keyboard (1 | 2 = 3) to keyboard alone (2) releases the
    // pointer and leaves the keyboard as it is. Setting the pointer to null lets the device be
    // fetched anew if the capability returns, and keeps ~Seat from releasing it twice.
    auto* s = static_cast<WaylandConnection::Seat*>(data);
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !s->pointer) {
      s->pointer = wl_seat_get_pointer(seat);
      wl_pointer_add_listener(s->pointer, &kPointer, s);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && s->pointer) {
      wl_pointer_release(s->pointer);
      s->pointer = nullptr;
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !s->keyboard) {
      s->keyboard = wl_seat_get_keyboard(seat);
      wl_keyboard_add_listener(s->keyboard, &kKeyboard, s);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && s->keyboard) {
      wl_keyboard_release(s->keyboard);
      s->keyboard = nullptr;
    }
    if ((caps & WL_SEAT_CAPABILITY_TOUCH) && !s->touch) {
      s->touch = wl_seat_get_touch(seat);
      wl_touch_add_listener(s->touch, &kTouch, s);
    } else if (!(caps & WL_SEAT_CAPABILITY_TOUCH) && s->touch) {
      wl_touch_release(s->touch);
      s->touch = nullptr;
    }
  }
  static void SeatName(void*, wl_seat*, const char*) {}

  // Looked up at each event rather than stored, because the receiver can change: LayerSaver sets
  // it to null in its destructor. Callers must therefore check the result.
  static WaylandEvents* Events(void* seat) {
    return static_cast<WaylandConnection::Seat*>(seat)->connection->events_;
  }

  // Pointer: hidden over every surface of ours, which are the only ones it enters.
  static void Enter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface*, wl_fixed_t x,
                    wl_fixed_t y) {
    auto* s = static_cast<WaylandConnection::Seat*>(data);
    // A null surface hides the cursor. The request needs the serial of this enter event, so it has
    // to be made again at every entry.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    // The entry position is only a starting point and is not reported. Entering at (100, 50) and
    // then getting a motion to (100, 50) counts as nothing; a motion to (101, 50) is the first
    // movement.
    s->x = x;
    s->y = y;
  }
  static void Leave(void*, wl_pointer*, uint32_t, wl_surface*) {}
  static void Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* s = static_cast<WaylandConnection::Seat*>(data);
    // An exact comparison of fixed-point values, so a change of 1/256 already counts. Tolerance
    // for small jolts is left to the receiver, which counts the calls.
    if (x == s->x && y == s->y) return;
    s->x = x;
    s->y = y;
    if (WaylandEvents* e = Events(data)) e->PointerMoved();
  }
  static void Button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    // Only the press counts, so letting go of a button that was already down does not end the
    // saver.
    if (state != WL_POINTER_BUTTON_STATE_PRESSED) return;
    if (WaylandEvents* e = Events(data)) e->ButtonPressed();
  }
  static void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, uint32_t) {}
  static void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
  static void AxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}

  // Keyboard: any key pressed while a surface of ours has the keyboard.
  static void Keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { ::close(fd); }
  // The array lists keys already held when the surface gets the keyboard. They are not taken as
  // presses, so a key still down from before does not end the saver.
  static void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
  static void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
  static void Key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
    if (WaylandEvents* e = Events(data)) e->KeyPressed();
  }
  static void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
  static void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

  // Touch: a finger down is a button.
  static void TouchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t, wl_fixed_t,
                        wl_fixed_t) {
    if (WaylandEvents* e = Events(data)) e->ButtonPressed();
  }
  static void TouchUp(void*, wl_touch*, uint32_t, uint32_t, int32_t) {}
  static void TouchMotion(void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {}
  static void TouchFrame(void*, wl_touch*) {}
  static void TouchCancel(void*, wl_touch*) {}
  static void TouchShape(void*, wl_touch*, int32_t, wl_fixed_t, wl_fixed_t) {}
  static void TouchOrientation(void*, wl_touch*, int32_t, wl_fixed_t) {}

  // The entries are positional and must stand in the protocol's order of events. The library keeps
  // the pointer to the table, not a copy, hence the static storage.
  static constexpr wl_registry_listener kRegistry = {Global, GlobalRemove};
  static constexpr wl_output_listener kOutput = {Geometry, Mode, Done, Scale, Name, Description};
  static constexpr wl_seat_listener kSeat = {Capabilities, SeatName};
  // AxisValue120 belongs to a later seat version than the 5 bound here; its entry only fills the
  // slot.
  static constexpr wl_pointer_listener kPointer = {
      Enter, Leave, Motion, Button, Axis, Frame, AxisSource, AxisStop, AxisDiscrete, AxisValue120};
  // The key code is never looked at, so the keymap is not read; its descriptor must still be
  // closed, or each keymap event would leak one.
  static constexpr wl_keyboard_listener kKeyboard = {Keymap, KeyboardEnter, KeyboardLeave,
                                                     Key,    Modifiers,     RepeatInfo};
  static constexpr wl_touch_listener kTouch = {TouchDown,   TouchUp,    TouchMotion,     TouchFrame,
                                               TouchCancel, TouchShape, TouchOrientation};
};

// Returns null with the reason in error. On every early return the destructor cleans up whatever
// was set by then, so it has to cope with a half-opened connection. The caller can set its event
// receiver only after this returns, so outputs found here are not announced to it;
// LayerSaver::Load walks the list instead.
std::unique_ptr<WaylandConnection> WaylandConnection::Open(std::string& error) {
  std::unique_ptr<WaylandConnection> c(new WaylandConnection);
  c->display_ = wl_display_connect(nullptr);
  if (!c->display_) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    error = std::string("cannot connect to the Wayland display \"") + (name ? name : "") + "\"";
    return nullptr;
  }
  c->registry_ = wl_display_get_registry(c->display_);
  // registry_ must be set before events are dispatched, since Global binds through it.
  wl_registry_add_listener(c->registry_, &WaylandCallbacks::kRegistry, c.get());
  // The first round brings the globals, the second the outputs' descriptions.
  if (!c->Roundtrip() || !c->Roundtrip()) {
    error = "the Wayland compositor ended the connection";
    return nullptr;
  }
  // Only these two are demanded here. The layer shell, the viewporter and the single-pixel manager
  // may stay null, and their users check for that.
  if (!c->compositor_ || !c->shm_) {
    error = "the Wayland compositor offers no surfaces to draw on";
    return nullptr;
  }
  return c;
}

// The order matters: first the notifier, so that nothing reads the socket any more, then the seats
// and outputs, then the globals, and the display last, because every proxy belongs to it.
WaylandConnection::~WaylandConnection() {
  notifier_.reset();
  seats_.clear();
  for (auto& out : outputs_) {
    // Release tells the compositor and exists only from a certain version on; for older outputs,
    // destroy just frees the proxy on this side.
    if (wl_output_get_version(out->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
      wl_output_release(out->output);
    } else {
      wl_output_destroy(out->output);
    }
  }
  outputs_.clear();
  if (layerShell_) {
    if (layerShellVersion_ >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
      zwlr_layer_shell_v1_destroy(layerShell_);
    } else {
      wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell_));
    }
  }
  if (singlePixel_) wp_single_pixel_buffer_manager_v1_destroy(singlePixel_);
  if (viewporter_) wp_viewporter_destroy(viewporter_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  if (display_) {
    // The requests above are only queued; this sends what the socket takes before it closes.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }
}

void WaylandConnection::AddOutput(std::uint32_t name, std::uint32_t version) {
  auto out = std::make_unique<WaylandOutput>();
  out->global = name;
  out->connection = this;
  out->output = Bind<wl_output>(registry_, name, &wl_output_interface, version, kOutputVersion);
  // The listener keeps the raw address. The list holds pointers, so the object stays put when the
  // vector grows or the pointer is moved into it.
  wl_output_add_listener(out->output, &WaylandCallbacks::kOutput, out.get());
  outputs_.push_back(std::move(out));
}

void WaylandConnection::AddSeat(std::uint32_t name, std::uint32_t version) {
  auto seat = std::make_unique<Seat>();
  seat->connection = this;
  seat->global = name;
  seat->seat = Bind<wl_seat>(registry_, name, &wl_seat_interface, version, kSeatVersion);
  wl_seat_add_listener(seat->seat, &WaylandCallbacks::kSeat, seat.get());
  seats_.push_back(std::move(seat));
}

void WaylandConnection::OutputDone(WaylandOutput& output) {
  // Must be read before ready is set below. The first done event is reported as OutputReady even
  // when the scale also changed, say from 1 to 2; a later one is reported only if the scale
  // differs.
  const bool first = !output.ready;
  const bool rescaled = output.pendingScale != output.scale;
  output.scale = output.pendingScale;
  output.ready = true;
  if (!events_) return;
  if (first) {
    events_->OutputReady(output);
  } else if (rescaled) {
    events_->OutputChanged(output);
  }
}

void WaylandConnection::WatchInEventLoop() {
  // Calling it again, or on a broken connection, does nothing.
  if (notifier_ || broken_) return;
  notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { ReadAndDispatch(); });
}

void WaylandConnection::ReadAndDispatch() {
  if (broken_) return;
  // Events already queued are handled first; the library then reads the socket,
  // which is readable, so this does not block.
  while (wl_display_prepare_read(display_) != 0) {
    // Preparing to read fails as long as events are queued, so this empties the queue until it
    // succeeds.
    if (wl_display_dispatch_pending(display_) < 0) return Break();
  }
  // This only moves events from the socket into the queue and ends the prepared read; the
  // listeners run in the dispatch that follows.
  if (wl_display_read_events(display_) < 0) return Break();
  if (wl_display_dispatch_pending(display_) < 0) return Break();
  // Sends what the listeners asked for, such as the acknowledgement of a configure event and the
  // commit after it.
  Flush();
}

bool WaylandConnection::Flush() {
  if (broken_) return false;
  // Events already in the queue do not make the socket readable, so the notifier would not wake
  // for them. Listeners can thus run inside a flush, and a caller's state may have changed when it
  // returns.
  if (wl_display_dispatch_pending(display_) < 0) {
    Break();
    return false;
  }
  // A full socket (EAGAIN) is sent at the next flush.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    Break();
    return false;
  }
  return true;
}

// Blocks until the compositor has handled all requests sent so far, and runs listeners while it
// waits.
bool WaylandConnection::Roundtrip() {
  if (broken_) return false;
  if (wl_display_roundtrip(display_) < 0) {
    Break();
    return false;
  }
  return true;
}

void WaylandConnection::Break() {
  // Set before the receiver is told, because its ConnectionLost may call back: LayerSaver unloads
  // and flushes, and that Flush must return at once instead of coming here again.
  if (broken_) return;
  broken_ = true;
  // Switched off rather than deleted, since this may be running inside the notifier's own signal,
  // through ReadAndDispatch.
  if (notifier_) notifier_->setEnabled(false);
  if (events_) events_->ConnectionLost();
}

}  // namespace orvi
