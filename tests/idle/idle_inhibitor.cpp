// SPDX-License-Identifier: MIT
// orvi-test-idle-inhibitor: a window on the compositor that WAYLAND_DISPLAY names
// which keeps the session from going idle while it is shown, as a video player's
// does. It prints "ready" once the window is on screen with its inhibitor and
// lives until its input ends.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace {

// Talks to the compositor from one thread: main sends requests, and the callbacks fill these
// variables only while main waits or dispatches, so they need no lock. The globals must be bound
// before a surface can be made, and the first configure must be acknowledged before the surface
// gets its buffer. The inhibitor is created ahead of the commit that shows the picture, and main
// then sleeps on standard input and the display together until the input closes.
wl_compositor* compositor = nullptr;
wl_shm* shm = nullptr;
xdg_wm_base* wmBase = nullptr;
zwp_idle_inhibit_manager_v1* inhibitManager = nullptr;
bool configured = false;

// Called once for each global the compositor announces during the first roundtrip. The number in
// name is what a bind refers to; the interface string only tells which kind it is. A global that
// is not announced leaves its pointer null, which main checks.
void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0) {
    inhibitManager = static_cast<zwp_idle_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
  }
}
// Left empty because a global going away changes nothing here, but the slot must be filled:
// libwayland aborts when an event arrives for a null handler.
void GlobalRemove(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistry = {Global, GlobalRemove};

// The pong must carry the ping's own serial; a compositor may treat a client that does not answer
// as hung.
void Ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
constexpr xdg_wm_base_listener kWmBase = {Ping};

// Later configures are acknowledged too, but the flag is only ever set, since main waits just for
// the first one.
void SurfaceConfigure(void*, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  configured = true;
}
constexpr xdg_surface_listener kSurface = {SurfaceConfigure};

// The suggested size is ignored, so the window keeps the size of its buffer.
void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
// A request to close is ignored as well; only the end of the input ends the program.
void ToplevelClose(void*, xdg_toplevel*) {}
// The shell is bound at version 1, while this event came with version 4 and the capabilities with
// version 5, so neither arrives here; the functions complete the listener.
void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
constexpr xdg_toplevel_listener kToplevel = {ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                             ToplevelCapabilities};

// A grey picture of the size, in memory shared with the compositor.
wl_buffer* GreyBuffer(int width, int height) {
  // XRGB8888 takes four bytes a pixel: 200 by 150 gives a stride of 800 and a size of 120000
  // bytes.
  const int stride = width * 4;
  const int size = stride * height;
  const int fd = memfd_create("orvi-test-idle-inhibitor", MFD_CLOEXEC);
  // A new memfd is empty; it needs its length before the mapping is written, or the first access
  // would raise SIGBUS.
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  // Each colour byte becomes 0x80, a middle grey; the fourth byte of a pixel is ignored in this
  // format.
  std::memset(pixels, 0x80, size);
  // The mapping is shared, so the bytes stay in the file after it is gone.
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when it
  // queued the request, so both can be let go here.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "orvi-test-idle-inhibitor: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  // The reply comes after the announcements of the globals, so the pointers can be judged once
  // this returns.
  wl_display_roundtrip(display);
  if (!compositor || !shm || !wmBase || !inhibitManager) {
    std::fprintf(stderr, "orvi-test-idle-inhibitor: the compositor lacks a global it needs\n");
    return 1;
  }
  xdg_wm_base_add_listener(wmBase, &kWmBase, nullptr);
  wl_surface* surface = wl_compositor_create_surface(compositor);
  xdg_surface* shell = xdg_wm_base_get_xdg_surface(wmBase, surface);
  xdg_surface_add_listener(shell, &kSurface, nullptr);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(shell);
  xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
  xdg_toplevel_set_title(toplevel, "a video");
  // This commit carries no buffer: it asks for the first configure, and xdg-shell makes it an
  // error to attach one before that.
  wl_surface_commit(surface);
  while (!configured && wl_display_dispatch(display) >= 0) {
  }
  wl_buffer* buffer = GreyBuffer(200, 150);
  if (!buffer) {
    std::fprintf(stderr, "orvi-test-idle-inhibitor: no picture\n");
    return 1;
  }
  zwp_idle_inhibit_manager_v1_create_inhibitor(inhibitManager, surface);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_commit(surface);
  // Waits until the compositor has handled the inhibitor and the commit, so that whoever reads
  // "ready" can rely on both.
  wl_display_roundtrip(display);
  std::printf("ready\n");
  // Standard output to a pipe is buffered in blocks, and a waiting reader would not see the line
  // without this.
  std::fflush(stdout);

  // The compositor's pings are answered while the input lasts.
  wl_display_flush(display);
  char byte = 0;
  // Preparing a read fails while events are still queued, so these are dispatched first. Once it
  // succeeds, the read must be either carried out or cancelled before the next round.
  while (true) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    // Sends the pongs queued by the dispatch above before the program goes to sleep.
    wl_display_flush(display);
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(STDIN_FILENO, &fds);
    FD_SET(wl_display_get_fd(display), &fds);
    if (select(wl_display_get_fd(display) + 1, &fds, nullptr, nullptr, nullptr) < 0) break;
    if (FD_ISSET(wl_display_get_fd(display), &fds)) {
      if (wl_display_read_events(display) < 0) break;
      wl_display_dispatch_pending(display);
    } else {
      wl_display_cancel_read(display);
    }
    // Bytes that arrive are thrown away; zero means the end of the input and a negative result an
    // error, and both end the loop.
    if (FD_ISSET(STDIN_FILENO, &fds) && read(STDIN_FILENO, &byte, 1) <= 0) break;
  }
  wl_display_disconnect(display);
  return 0;
}
