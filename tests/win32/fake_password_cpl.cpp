// SPDX-License-Identifier: MIT
// A stand-in for the password.cpl of Windows 95 and 98, for the end-to-end tests:
// VerifyScreenSavePwd answers in turn from ORVI_FAKE_ANSWERS ("0,1": refused, then
// right; refused once they run out) and appends one line per call to the file
// ORVI_FAKE_LOG names: the call's number, whether the owner is a window, and the
// answer.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
int g_calls = 0;
}

extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND owner) {
  ++g_calls;
  char answers[256] = {};
  GetEnvironmentVariableA("ORVI_FAKE_ANSWERS", answers, sizeof answers);
  int answer = 0;
  const char* p = answers;
  for (int i = 1; *p; ++i) {
    const int value = std::atoi(p);
    if (i == g_calls) {
      answer = value;
      break;
    }
    while (*p && *p != ',') ++p;
    if (*p == ',') ++p;
  }
  char log[MAX_PATH] = {};
  if (GetEnvironmentVariableA("ORVI_FAKE_LOG", log, sizeof log) > 0) {
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "verify %d owner %s answer %d\n", g_calls,
                   IsWindow(owner) ? "window" : "none", answer);
      std::fclose(f);
    }
  }
  return answer;
}
