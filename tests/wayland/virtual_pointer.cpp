// SPDX-License-Identifier: MIT
// orvi-test-pointer: a virtual pointer on the compositor that WAYLAND_DISPLAY names,
// for the end-to-end tests. It lives as long as the program, so that the seat has
// a pointer before the saver starts; it reads one command a line from standard
// input and answers each with a line once the compositor has it:
//   move COUNT   COUNT separate moves of 10 pixels right and down
//   nudge        a motion of no length, which gives the pointer's focus to the
//                surface under it without moving it
//   click        a left click
// It prints "ready" when the pointer exists and ends at the end of its input.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

zwlr_virtual_pointer_manager_v1* manager = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistry = {Global, GlobalRemove};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "orvi-test-pointer: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (!manager) {
    std::fprintf(stderr, "orvi-test-pointer: the compositor has no virtual pointers\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, nullptr);
  wl_display_roundtrip(display);
  std::printf("ready\n");
  std::fflush(stdout);

  uint32_t time = 1;
  char line[64];
  while (std::fgets(line, sizeof line, stdin)) {
    int count = 0;
    if (std::sscanf(line, "move %d", &count) == 1 && count > 0) {
      // One round trip per move, so that each reaches the compositor on its own.
      for (int i = 0; i < count; ++i) {
        zwlr_virtual_pointer_v1_motion(pointer, time++, wl_fixed_from_int(10),
                                       wl_fixed_from_int(10));
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
      }
    } else if (std::strncmp(line, "nudge", 5) == 0) {
      zwlr_virtual_pointer_v1_motion(pointer, time++, wl_fixed_from_int(0), wl_fixed_from_int(0));
      zwlr_virtual_pointer_v1_frame(pointer);
      wl_display_roundtrip(display);
    } else if (std::strncmp(line, "click", 5) == 0) {
      zwlr_virtual_pointer_v1_button(pointer, time++, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
      zwlr_virtual_pointer_v1_frame(pointer);
      zwlr_virtual_pointer_v1_button(pointer, time++, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
      zwlr_virtual_pointer_v1_frame(pointer);
      wl_display_roundtrip(display);
    } else {
      std::fprintf(stderr, "orvi-test-pointer: unknown command %s", line);
      return 2;
    }
    std::printf("done\n");
    std::fflush(stdout);
  }
  wl_display_disconnect(display);
  return 0;
}
