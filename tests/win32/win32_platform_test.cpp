// SPDX-License-Identifier: MIT
#include "win32/win32_platform.h"

#include <gtest/gtest.h>

namespace orvi {
namespace {

// Checks the Win32 platform's window test and tick count against the live system. The fixture
// gives each test its own popup window, never shown; its destructor destroys what is left and
// drains the thread's messages, so that none carries over to the next test.
class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrviPlatformTest";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
  }
  ~PlatformTest() override {
    if (window) DestroyWindow(window);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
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
  // Destroyed above: cleared so that the destructor does not destroy it again.
  window = nullptr;
}

TEST_F(PlatformTest, TheTickIsTheSystemsMillisecondCount) {
  const std::uint32_t a = GetTickCount();
  const std::uint32_t t = platform.TickCount();
  // Unsigned subtraction holds even if the count wraps between the readings: 5 - 0xFFFFFFFB is 10.
  EXPECT_LT(t - a, 1000u);
}

}  // namespace
}  // namespace orvi
