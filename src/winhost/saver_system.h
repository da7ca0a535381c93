// SPDX-License-Identifier: MIT
// What the Windows host asks of the system: the saver's system services (the
// platform id, the password flag and its check through password.cpl, the system's
// screen-saver flags), the password change through mpr.dll, window handles from
// the command line, and one-line reports on the standard error stream.
#pragma once

#include <cstdint>
#include <string_view>

#include "rules/saver_rules.h"
#include "win32/windows_api.h"

namespace orvi {

// A handle as the command line gives it: 32 significant bits, sign-extended the
// way 64-bit Windows widens them.
HWND HandleFromCommandLine(std::uint32_t value);

class Win32SaverSystem final : public SaverSystem {
 public:
  Win32SaverSystem();
  ~Win32SaverSystem() override;
  Win32SaverSystem(const Win32SaverSystem&) = delete;
  Win32SaverSystem& operator=(const Win32SaverSystem&) = delete;

  std::uint32_t PlatformId() override;
  RegistryValue ReadUsePassword() override;
  std::int32_t VerifyScreenSavePwd(WindowHandle window) override;
  // Off remembers what the flag was; on gives that back, also from a crash in
  // between (a kill cannot be caught).
  void SetScreenSaveActive(bool active) override;
  void SetScreenSaverRunning(bool running) override;

  // The password check exists only where password.cpl does (Windows 95 and 98);
  // elsewhere the saver behaves as on the NT family.
  bool HasPasswordCheck() const { return verify_ != nullptr; }

 private:
  using VerifyProc = BOOL(WINAPI*)(HWND);
  HMODULE passwordCpl_ = nullptr;
  VerifyProc verify_ = nullptr;
  bool holdsActive_ = false;
  bool wasActive_ = true;
};

// PwdChangePasswordA("SCRSAVE", window, 0, 0) from mpr.dll; nothing when the DLL
// or the entry point is missing.
void ChangeScreenSaverPassword(HWND owner);

// Loads a DLL from the system folder only, never from the working or program folder.
HMODULE LoadSystemLibrary(const char* name);

// One line on the standard error stream, when the program has one.
void ReportError(std::string_view line);

}  // namespace orvi
