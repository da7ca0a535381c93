// SPDX-License-Identifier: MIT
#include "winhost/win_system.h"

#include <string>

namespace orvi {

HWND HandleFromCommandLine(std::uint32_t value) {
  // The cast to a signed 32-bit value comes first so that bit 31 fills the upper half: in a 64-bit
  // build 0x80000010 becomes 0xFFFFFFFF80000010, where widening the unsigned value would give
  // 0x0000000080000010.
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
}

HMODULE LoadSystemLibrary(const char* name) {
  char dir[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  // The call gives 0 on failure and the size it needs when the buffer is too small; in neither
  // case does dir hold a usable path.
  if (n == 0 || n >= MAX_PATH) return nullptr;
  const std::string path = std::string(dir) + "\\" + name;
  // No error box of the system's own when the DLL is not there.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryA(path.c_str());
  // The error mode belongs to the whole process, so the earlier one comes back whether or not the
  // load worked.
  SetErrorMode(previous);
  return module;
}

Win32SaverSystem::Win32SaverSystem() {
  // The module stays loaded as long as this object lives, because verify_ points into it.
  passwordCpl_ = LoadSystemLibrary("password.cpl");
  if (passwordCpl_) {
    verify_ = reinterpret_cast<VerifyProc>(
        reinterpret_cast<void*>(GetProcAddress(passwordCpl_, "VerifyScreenSavePwd")));
  }
}

Win32SaverSystem::~Win32SaverSystem() {
  if (passwordCpl_) FreeLibrary(passwordCpl_);
}

std::uint32_t Win32SaverSystem::PlatformId() {
  OSVERSIONINFOA info{};
  // The call needs the size filled in beforehand: five 4-byte fields and 128 characters make 148.
  info.dwOSVersionInfoSize = 148;
  static_assert(sizeof(OSVERSIONINFOA) == 148);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info)) return 0;
#pragma GCC diagnostic pop
  return info.dwPlatformId;
}

RegistryValue Win32SaverSystem::ReadUsePassword() {
  HKEY key = nullptr;
  if (RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // A 4-byte buffer that starts at 0: a longer value does not fit and the read fails.
  BYTE buffer[4] = {0, 0, 0, 0};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  const LONG status = RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, &type, buffer, &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  // All four bytes go back whatever the stored length: a single byte 01 yields 01 00 00 00.
  return std::vector<std::uint8_t>(buffer, buffer + 4);
}

std::int32_t Win32SaverSystem::VerifyScreenSavePwd(WindowHandle window) {
  // Without the entry point the answer is 1, a BOOL's TRUE, and no prompt appears.
  if (!verify_) return 1;
  return static_cast<std::int32_t>(
      verify_(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window))));
}

void Win32SaverSystem::SetScreenSaveActive(bool active) {
  // The last 0 leaves the user profile unwritten and broadcasts no setting change.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, active ? 1 : 0, nullptr, 0);
}

void Win32SaverSystem::SetScreenSaverRunning(bool running) {
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, nullptr, 0);
}

void ChangeScreenSaverPassword(HWND owner) {
  using ChangeProc = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
  HMODULE mpr = LoadSystemLibrary("mpr.dll");
  if (!mpr) return;
  if (auto change = reinterpret_cast<ChangeProc>(
          reinterpret_cast<void*>(GetProcAddress(mpr, "PwdChangePasswordA")))) {
    change("SCRSAVE", owner, 0, 0);
  }
  // Released only after the call has returned, since change points into the module.
  FreeLibrary(mpr);
}

void ReportError(std::string_view line) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  // A windowed program may have no error stream; the line is then dropped.
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  std::string text = "orvi: ";
  text += line;
  text += "\r\n";
  DWORD written = 0;
  WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace orvi
