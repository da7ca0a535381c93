// SPDX-License-Identifier: MIT
// What the saver window asks of the system: the platform id, the user's
// screen-saver password flag and its check, and the system's screen-saver flags.
// This desktop answers as the NT family, where the window checks no password of
// its own (the desktop's screen locker owns it); a fake stands in for the other
// family in tests.
#pragma once

#include <cstdint>
#include <functional>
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

// This desktop: the NT family; the server's screen saver is suspended while the
// saver's window exists.
class DesktopSaverSystem final : public SaverSystem {
 public:
  std::uint32_t PlatformId() override { return kPlatformNt; }
  RegistryValue ReadUsePassword() override { return std::nullopt; }
  std::int32_t VerifyScreenSavePwd(WindowHandle) override { return 1; }
  void SetScreenSaveActive(bool active) override;
  void SetScreenSaverRunning(bool) override {}
};

// Answers as told and records what it was asked.
class FakeSaverSystem final : public SaverSystem {
 public:
  std::uint32_t platformId = 1;
  RegistryValue usePassword;
  // Answers of the password dialog, one per call; refused once they run out.
  std::vector<std::int32_t> passwordAnswers;
  int verifyCalls = 0;
  // The flags' calls in order: 'A'/'a' for active on/off, 'R'/'r' for running.
  std::vector<char> flagCalls;
  // Runs inside the password dialog (a test sends events from there).
  std::function<void()> duringVerify;

  std::uint32_t PlatformId() override { return platformId; }
  RegistryValue ReadUsePassword() override { return usePassword; }
  std::int32_t VerifyScreenSavePwd(WindowHandle) override;
  void SetScreenSaveActive(bool active) override { flagCalls.push_back(active ? 'A' : 'a'); }
  void SetScreenSaverRunning(bool running) override { flagCalls.push_back(running ? 'R' : 'r'); }
};

}  // namespace orvi
