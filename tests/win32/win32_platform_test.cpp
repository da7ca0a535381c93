// SPDX-License-Identifier: MIT
#include "win32/win32_platform.h"

#include <gtest/gtest.h>

namespace orvi {
namespace {

// Runs Win32EnginePlatform against a real, never shown window and the test thread's own message
// queue. Tests post a private message, call the platform and compare how often the window
// procedure counted it. Posted messages wait until something on this thread pumps them, so the
// count shows what the platform call dispatched.
constexpr UINT kPing = WM_APP + 1;

int g_pings = 0;

LRESULT CALLBACK CountingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kPing) {
    ++g_pings;
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrviPlatformTest";
    // The class outlives each test, so later registrations in the same process fail harmlessly and
    // the window is created from the first one.
    RegisterClassW(&wc);
    window = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
    g_pings = 0;
  }
  ~PlatformTest() override {
    if (window) DestroyWindow(window);
    PumpPendingMessages();
  }

  Win32EnginePlatform platform;
  HWND window = nullptr;
};

TEST_F(PlatformTest, IsWindowFollowsTheWindowsLife) {
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(platform.IsWindow(FromHwnd(window)));
  EXPECT_FALSE(platform.IsWindow(0));
  DestroyWindow(window);
  EXPECT_FALSE(platform.IsWindow(FromHwnd(window)));
  // Keeps the destructor from destroying the window a second time.
  window = nullptr;
}

TEST_F(PlatformTest, YieldDispatchesEveryPendingMessageOnce) {
  PostMessageW(window, kPing, 0, 0);
  PostMessageW(window, kPing, 0, 0);
  platform.Yield();
  EXPECT_EQ(g_pings, 2);
  platform.Yield();
  EXPECT_EQ(g_pings, 2);
}

TEST_F(PlatformTest, AWaitEndsWithAMessageLongBeforeItsDeadline) {
  PostMessageW(window, kPing, 0, 0);
  const DWORD start = GetTickCount();
  platform.WaitForEvents(60000);
  EXPECT_EQ(g_pings, 1);
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32.
  EXPECT_LT(GetTickCount() - start, 30000u);
}

TEST_F(PlatformTest, AWaitWithNothingToDoEndsAtItsDeadline) {
  platform.WaitForEvents(20);
  EXPECT_EQ(g_pings, 0);
  EXPECT_FALSE(platform.quitSeen());
}

TEST_F(PlatformTest, QuitIsLeftForTheProgramsOwnLoop) {
  PostQuitMessage(3);
  platform.Yield();
  EXPECT_TRUE(platform.quitSeen());
  MSG msg;
  // Yield must leave the quit message retrievable with its exit code. Taking it out here also
  // keeps it from reaching the next test.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(PlatformTest, TheTickIsTheSystemsMillisecondCount) {
  const std::uint32_t a = GetTickCount();
  const std::uint32_t t = platform.TickCount();
  EXPECT_LT(t - a, 1000u);
}

}  // namespace
}  // namespace orvi
