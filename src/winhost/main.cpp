// SPDX-License-Identifier: MIT
// orvi.scr: the screen saver as Windows starts it, with /s, /p, /a or /c.
#include <string>

#include "win32/windows_api.h"
#include "winhost/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  // The switches and handles are ASCII; anything else cannot name a switch.
  std::string arguments;
  for (const wchar_t* p = commandLine; p && *p; ++p) {
    arguments += *p < 0x80 ? static_cast<char>(*p) : '?';
  }
  // The system may leave blanks at the end.
  while (!arguments.empty() && (arguments.back() == ' ' || arguments.back() == '\t')) {
    arguments.pop_back();
  }
  return orvi::ScreenSaverMain(instance, arguments);
}
