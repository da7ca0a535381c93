// SPDX-License-Identifier: MIT
#include "winhost/saver_system.h"

#include <string>

#include "win32/end_guard.h"
#include "win32/entry_point.h"

namespace orvi {

namespace {

// What the system's screen saver flag was before the saver turned it off, for a
// crash to give back (-1: nothing to give back).
volatile LONG g_activeToGiveBack = -1;

void GiveBackActive() {
  const LONG active = InterlockedExchange(&g_activeToGiveBack, -1);
  if (active >= 0) SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, active, nullptr, 0);
}

using GiveBackGuard = EndGuard<GiveBackActive>;

}  // namespace

HWND HandleFromCommandLine(std::uint32_t value) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
}

HMODULE LoadSystemLibrary(const char* name) {
  char dir[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  const std::string path = std::string(dir) + "\\" + name;
  // No error box of the system's own when the DLL is not there.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryA(path.c_str());
  SetErrorMode(previous);
  return module;
}

Win32SaverSystem::Win32SaverSystem() {
  passwordCpl_ = LoadSystemLibrary("password.cpl");
  if (passwordCpl_) {
    verify_ = EntryPoint<VerifyProc>(passwordCpl_, "VerifyScreenSavePwd");
  }
}

Win32SaverSystem::~Win32SaverSystem() {
  if (passwordCpl_) FreeLibrary(passwordCpl_);
}

std::uint32_t Win32SaverSystem::PlatformId() {
  OSVERSIONINFOA info{};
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
  return std::vector<std::uint8_t>(buffer, buffer + 4);
}

std::int32_t Win32SaverSystem::VerifyScreenSavePwd(WindowHandle window) {
  if (!verify_) return 1;
  return static_cast<std::int32_t>(
      verify_(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window))));
}

void Win32SaverSystem::SetScreenSaveActive(bool active) {
  if (!active) {
    if (!holdsActive_) {
      BOOL was = TRUE;
      // Where the system cannot say, it is turned on again, as it was before.
      if (!SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &was, 0)) was = TRUE;
      wasActive_ = was != FALSE;
      holdsActive_ = true;
      // A crash must not leave the user's screen saver off for good. (A kill
      // cannot be caught.)
      g_activeToGiveBack = wasActive_ ? 1 : 0;
      GiveBackGuard::Install();
    }
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, 0);
    return;
  }
  // Turning it on again gives back what the user had: off stays off.
  const bool giveBack = holdsActive_ ? wasActive_ : true;
  if (holdsActive_) {
    holdsActive_ = false;
    g_activeToGiveBack = -1;
    GiveBackGuard::Release();
  }
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, giveBack ? 1 : 0, nullptr, 0);
}

void Win32SaverSystem::SetScreenSaverRunning(bool running) {
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, nullptr, 0);
}

void ChangeScreenSaverPassword(HWND owner) {
  using ChangeProc = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
  HMODULE mpr = LoadSystemLibrary("mpr.dll");
  if (!mpr) return;
  if (auto change = EntryPoint<ChangeProc>(mpr, "PwdChangePasswordA")) {
    change("SCRSAVE", owner, 0, 0);
  }
  FreeLibrary(mpr);
}

void ReportError(std::string_view line) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  std::string text = "orvi: ";
  text += line;
  text += "\r\n";
  DWORD written = 0;
  WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace orvi
