// SPDX-License-Identifier: MIT
// The full-screen saver's rules, with no window system: what the system is asked
// (the platform id, the password flag and check, the screen-saver flags), when
// input closes the saver, and where the saver is in its life.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/types.h"

namespace orvi {

inline constexpr std::uint32_t kPlatformNt = 2;

// The stored value of "ScreenSaveUsePassword", as its bytes; nothing when the key
// or the value is missing.
using RegistryValue = std::optional<std::vector<std::uint8_t>>;

// True only for the 32-bit integer 1: the value is read into a 4-byte buffer that
// starts at 0 and taken as little-endian; a longer value does not fit (the read
// fails) and text such as "1" reads as another number.
bool PasswordOnFrom(const RegistryValue& value);

// The password check and the system's running flag are used only outside the NT
// family, and only when the user's password is on.
constexpr bool IsPasswordCase(std::uint32_t platformId, bool passwordOn) {
  return platformId != kPlatformNt && passwordOn;
}

// Only the low 16 bits of the password dialog's answer count.
constexpr bool PasswordAccepted(std::int32_t answer) { return (answer & 0xFFFF) != 0; }

// Mouse moves the saver lets pass; the next one closes it.
inline constexpr std::int16_t kMovesTolerated = 3;

class SaverSystem {
 public:
  virtual ~SaverSystem() = default;
  // 0 when the system cannot tell, which counts as not the NT family.
  virtual std::uint32_t PlatformId() = 0;
  virtual RegistryValue ReadUsePassword() = 0;
  // Asks the user for the password in a dialog owned by the window; the low 16 bits
  // are non-zero when it was right.
  virtual std::int32_t VerifyScreenSavePwd(WindowHandle window) = 0;
  // The system's own screen saver may start (true) or is kept off (false).
  virtual void SetScreenSaveActive(bool active) = 0;
  // The system is told that a screen saver runs, which keeps task switching away.
  virtual void SetScreenSaverRunning(bool running) = 0;
};

// Where the saver window is in its life. The drawing runs a step at a time from
// the event loop; the password dialog runs inside an input handler, and the drawing
// may go on beneath it.
enum class SaverState {
  Created,          // not loaded yet
  Loaded,           // covers the screen; the drawing has not started
  Checking,         // the password dialog is up; the drawing has not started
  Drawing,          // the drawing runs on the window
  CheckingDrawing,  // the password dialog is up over the drawing
  Finished,         // unloaded: nothing more is drawn
};

enum class SaverEvent {
  Load,           // the load sequence took the system's flags
  EngineStarted,  // the activation starts the window's one drawing
  CheckStarted,   // the password dialog opens
  CheckEnded,     // it closed, whatever its answer
  Unload,         // the unload sequence gives the flags back
};

// The transitions, all of them: an event that a state does not take leaves it as
// it is (a second activation, input while the password dialog is up, a second
// unload).
SaverState NextSaverState(SaverState state, SaverEvent event);

// Input may ask for the close: loaded, not unloaded, and no password dialog up.
constexpr bool TakesInput(SaverState s) {
  return s == SaverState::Loaded || s == SaverState::Drawing;
}
constexpr bool IsChecking(SaverState s) {
  return s == SaverState::Checking || s == SaverState::CheckingDrawing;
}
constexpr bool IsUnloaded(SaverState s) { return s == SaverState::Finished; }
// Loaded, so the system's flags and the cursor are the saver's to give back.
constexpr bool HoldsTheSystem(SaverState s) { return s != SaverState::Created && !IsUnloaded(s); }

}  // namespace orvi
