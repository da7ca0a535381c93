// SPDX-License-Identifier: MIT
// The program's own connection to the Wayland compositor: the globals it uses
// (compositor, shm, layer shell, outputs, seats), its input turned into the few
// events the saver cares about, and its socket watched by the Qt event loop so
// that a wait for events blocks on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct zwlr_layer_shell_v1;
struct wp_viewporter;
struct wp_single_pixel_buffer_manager_v1;
class QSocketNotifier;

namespace orvi {

class WaylandConnection;

struct WaylandOutput {
  std::uint32_t global = 0;  // the registry's name for it
  wl_output* output = nullptr;
  std::string name;  // e.g. "DP-1"; empty when the compositor does not say
  std::int32_t scale = 1;
  bool ready = false;             // its first description is complete
  std::int32_t pendingScale = 1;  // takes effect at the description's end
  WaylandConnection* connection = nullptr;
};

class WaylandEvents {
 public:
  virtual ~WaylandEvents() = default;
  // An output is described for the first time, or its scale changed.
  virtual void OutputReady(WaylandOutput& output) = 0;
  virtual void OutputChanged(WaylandOutput& output) = 0;
  // Called before the output is destroyed.
  virtual void OutputGone(WaylandOutput& output) = 0;
  virtual void KeyPressed() = 0;
  virtual void ButtonPressed() = 0;
  // The pointer moved over one of the program's surfaces.
  virtual void PointerMoved() = 0;
  // The compositor went away or ended the connection for a protocol error.
  virtual void ConnectionLost() = 0;
};

class WaylandConnection {
 public:
  // Connects to the display WAYLAND_DISPLAY names and learns its globals and
  // outputs; nothing, with a line for the user in error, when it cannot.
  static std::unique_ptr<WaylandConnection> Open(std::string& error);
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* display() const { return display_; }
  wl_compositor* compositor() const { return compositor_; }
  std::uint32_t compositorVersion() const { return compositorVersion_; }
  wl_shm* shm() const { return shm_; }
  zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
  // Scaling a buffer to any size, and buffers of one colour: nothing when not offered.
  wp_viewporter* viewporter() const { return viewporter_; }
  wp_single_pixel_buffer_manager_v1* singlePixel() const { return singlePixel_; }
  // In the order the compositor announced them.
  const std::vector<std::unique_ptr<WaylandOutput>>& outputs() const { return outputs_; }

  void SetEvents(WaylandEvents* events) { events_ = events; }
  // From now on the Qt event loop reads and dispatches the connection's events.
  void WatchInEventLoop();
  // Handles what was read already and sends what was asked; false once the
  // connection is broken.
  bool Flush();
  bool Roundtrip();
  bool broken() const { return broken_; }

  struct Seat;

 private:
  WaylandConnection() = default;
  void ReadAndDispatch();
  void Break();

  void AddOutput(std::uint32_t name, std::uint32_t version);
  void AddSeat(std::uint32_t name, std::uint32_t version);
  void OutputDone(WaylandOutput& output);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  std::uint32_t compositorVersion_ = 0;
  wl_shm* shm_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  std::uint32_t layerShellVersion_ = 0;
  wp_viewporter* viewporter_ = nullptr;
  wp_single_pixel_buffer_manager_v1* singlePixel_ = nullptr;
  std::vector<std::unique_ptr<WaylandOutput>> outputs_;
  std::vector<std::unique_ptr<Seat>> seats_;
  WaylandEvents* events_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool broken_ = false;

  friend struct WaylandCallbacks;
};

}  // namespace orvi
