// SPDX-License-Identifier: MIT
#include "winhost/saver_window.h"

#include "engine/engine.h"
#include "rules/titles.h"
#include "win32/wide_text.h"
#include "win32/win32_platform.h"

namespace orvi {

namespace {

constexpr wchar_t kSaverClass[] = L"OrviSaver";
constexpr wchar_t kCoverClass[] = L"OrviCover";

}  // namespace

SaverWindow::SaverWindow(HINSTANCE instance, Win32SaverSystem& system, EngineServices& services)
    : instance_(instance), system_(system), services_(services) {
  WNDCLASSW wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kSaverClass;
  RegisterClassW(&wc);
  wc.lpfnWndProc = CoverProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kCoverClass;
  RegisterClassW(&wc);
}

// A window torn down without its unload still gives the flags and cursor back:
// the session does so as it goes.
SaverWindow::~SaverWindow() {
  drawing_.reset();
  DropCovers();
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool SaverWindow::Load() {
  // Not shown in the taskbar, no border, no caption; the title is how a second
  // start finds it.
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kSaverClass, Widen(kSaverTitle).c_str(), WS_POPUP, 0,
                            0, 1, 1, nullptr, nullptr, instance_, this);
  if (!window_) return false;
  // Without password.cpl (the NT family, Wine) there is no check to make.
  session_.Load(system_.HasPasswordCheck());

  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  MoveWindow(window_, 0, 0, width, height, FALSE);
  surface_ = std::make_unique<GdiSurface>(width, height, DotsPerInchOf(window_));
  surface_->AttachWindow(window_);
  MakeCovers();

  session_.HideCursor();
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CopyDesktop();

  for (HWND cover : covers_) ShowWindow(cover, SW_SHOWNOACTIVATE);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(window_);
  UpdateWindow(window_);
  // Started here rather than on the activation, which may never come where no
  // window manager gives focus.
  StartDrawing();
  return true;
}

void SaverWindow::StartDrawing() {
  if (!session_.StartEngine()) return;
  drawing_ = std::make_unique<TimedDrawing>(*surface_, kFullScreenDivisor, services_);
  if (!drawing_->Start(window_)) drawing_.reset();
}

void SaverWindow::MakeCovers() {
  // Every monitor but the primary one (the one at 0, 0) gets a black window.
  auto addCover = [](HMONITOR, HDC, LPRECT area, LPARAM self) CALLBACK -> BOOL {
    auto* saver = reinterpret_cast<SaverWindow*>(self);
    if (area->left == 0 && area->top == 0) return TRUE;
    HWND cover =
        CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kCoverClass, L"", WS_POPUP, area->left,
                        area->top, area->right - area->left, area->bottom - area->top, nullptr,
                        nullptr, saver->instance_, saver);
    if (cover) saver->covers_.push_back(cover);
    return TRUE;
  };
  EnumDisplayMonitors(nullptr, nullptr, addCover, reinterpret_cast<LPARAM>(this));
}

void SaverWindow::DropCovers() {
  for (HWND cover : covers_) DestroyWindow(cover);
  covers_.clear();
}

void SaverWindow::FollowDisplays() {
  // A new resolution or monitor layout: the window covers the new primary
  // monitor and the covers the others. The drawing goes on at the new size,
  // its logical scale stretched over it; what was drawn is gone.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) return;
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, width, height, SWP_NOACTIVATE);
  if (width != surface_->Width() || height != surface_->Height()) {
    surface_->Resize(width, height);
    surface_->Touched(RECT{0, 0, width, height});
  }
  DropCovers();
  MakeCovers();
  for (HWND cover : covers_) ShowWindow(cover, SW_SHOWNOACTIVATE);
}

void SaverWindow::CopyDesktop() {
  // The window covers the screen, so the copy is one to one.
  RECT outer{};
  GetWindowRect(window_, &outer);
  const int sourceW = GetSystemMetrics(SM_CXSCREEN), sourceH = GetSystemMetrics(SM_CYSCREEN);
  HWND desktop = GetDesktopWindow();
  HDC source = GetDC(desktop);
  StretchBlt(surface_->MemoryDc(), 0, 0, outer.right - outer.left, outer.bottom - outer.top, source,
             0, 0, sourceW, sourceH, SRCCOPY);
  ReleaseDC(desktop, source);
  surface_->Touched(RECT{0, 0, surface_->Width(), surface_->Height()});
}

void SaverWindow::Desk::YieldOnce() {}
int SaverWindow::Desk::ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

bool SaverWindow::OnInput(UINT msg) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      RequestUnload();
      return true;
    case WM_MOUSEMOVE:
      if (session_.CountMove()) RequestUnload();
      return true;
    default:
      return false;
  }
}

void SaverWindow::RequestUnload() {
  if (!session_.takesInput()) return;
  SendMessageW(window_, WM_CLOSE, 0, 0);
}

void SaverWindow::PostUnloadRequest() {
  // Posted, not sent: the activation is still changing hands while its
  // messages are handled, and the password dialog would take part in that.
  if (!session_.takesInput() || closePosted_) return;
  closePosted_ = PostMessageW(window_, WM_CLOSE, 0, 0) != FALSE;
}

void SaverWindow::Unload() {
  if (!session_.Unload()) return;
  // No further step: the drawing ends with the window, between two figures.
  if (drawing_) drawing_->Stop();
  DropCovers();
  if (window_) DestroyWindow(window_);
}

void SaverWindow::RunUntilFinished() {
  MSG msg;
  while (session_.state() != SaverState::Finished && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LRESULT SaverWindow::Handle(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (OnInput(msg)) return 0;
  switch (msg) {
    case WM_TIMER:
      if (drawing_ && drawing_->OnTimer(w, wp)) {
        // A drawing that ends while its window stands: the saver ends as if closed.
        if (!drawing_->running()) Unload();
        return 0;
      }
      break;
    case WM_ACTIVATEAPP:
      // Another program took the foreground (a prompt, a notification): the user
      // is back, as with a key.
      if (!wp) PostUnloadRequest();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) PostUnloadRequest();
      break;
    case WM_DISPLAYCHANGE:
      FollowDisplays();
      break;
    case WM_CLOSE:
      closePosted_ = false;
      if (IsUnloaded(session_.state()) || session_.QueryUnload(FromHwnd(window_))) Unload();
      return 0;
    case WM_PAINT:
      if (!surface_) break;
      surface_->PaintWindow(w);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCDESTROY:
      SetWindowLongPtrW(w, GWLP_USERDATA, 0);
      window_ = nullptr;
      if (surface_) surface_->AttachWindow(nullptr);
      // Destroyed by someone else: the saver ends as if closed, giving back the
      // flags and the cursor.
      Unload();
      break;
    default:
      break;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

LRESULT CALLBACK SaverWindow::WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<SaverWindow*>(GetWindowLongPtrW(w, GWLP_USERDATA));
  if (!self || (self->window_ != w && self->window_ != nullptr)) {
    return DefWindowProcW(w, msg, wp, lp);
  }
  if (!self->window_) self->window_ = w;
  return self->Handle(w, msg, wp, lp);
}

LRESULT CALLBACK SaverWindow::CoverProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* saver = reinterpret_cast<SaverWindow*>(GetWindowLongPtrW(w, GWLP_USERDATA));
  if (msg == WM_NCDESTROY) SetWindowLongPtrW(w, GWLP_USERDATA, 0);
  if (saver && saver->OnInput(msg)) return 0;
  return DefWindowProcW(w, msg, wp, lp);
}

}  // namespace orvi
