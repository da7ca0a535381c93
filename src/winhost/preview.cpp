// SPDX-License-Identifier: MIT
#include "winhost/preview.h"

#include <memory>
#include <string>

#include "engine/engine.h"
#include "rules/titles.h"
#include "win32/gdi_surface.h"
#include "win32/timed_drawing.h"
#include "win32/win32_platform.h"
#include "winhost/saver_system.h"

namespace orvi {

namespace {

constexpr wchar_t kPreviewClass[] = L"OrviPreview";

void NoSuchWindow(std::uint32_t pane) {
  ReportError("/p " + std::to_string(pane) + ": no such window");
}

// The pane's picture ends the preview's message loop as it goes.
LRESULT CALLBACK PanePictureProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCDESTROY) PostQuitMessage(0);
  return SurfacePictureProc(w, msg, wp, lp);
}

}  // namespace

void RegisterSurfacePictureClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = name;
  RegisterClassW(&wc);
}

LRESULT CALLBACK SurfacePictureProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto* surface = reinterpret_cast<GdiSurface*>(GetWindowLongPtrW(w, GWLP_USERDATA));
  switch (msg) {
    case WM_NCCREATE:
      if (void* made = reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams) {
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
      }
      break;
    case WM_PAINT:
      if (!surface) break;
      surface->PaintWindow(w);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCDESTROY:
      // Destroyed with its parent: the surface outlives the window.
      if (surface) surface->AttachWindow(nullptr);
      SetWindowLongPtrW(w, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

int RunPreview(HINSTANCE instance, std::uint32_t pane, EngineServices& services) {
  HWND parent = HandleFromCommandLine(pane);
  // A handle that names no window would leave the picture in no pane at all, and
  // the engine would never find its window gone.
  if (pane == 0 || !IsWindow(parent)) {
    NoSuchWindow(pane);
    return 2;
  }
  RECT client{};
  GetClientRect(parent, &client);
  const int width = client.right, height = client.bottom;

  RegisterSurfacePictureClass(instance, kPreviewClass, PanePictureProc);

  auto surface = std::make_unique<GdiSurface>(width, height);
  // The picture is made a child of the pane from the start: the pane's client size
  // at its top-left corner, gone together with the pane.
  HWND picture = CreateWindowExW(0, kPreviewClass,
                                 std::wstring(kPreviewTitle.begin(), kPreviewTitle.end()).c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                                 parent, nullptr, instance, surface.get());
  if (!picture) {
    // The pane went away in between.
    NoSuchWindow(pane);
    return 2;
  }
  surface->AttachWindow(picture);
  surface->SetDotsPerInch(DotsPerInchOf(picture));
  // One step each time the timer says a figure is due, until the pane takes the
  // picture with it (its end posts the quit) or the drawing finds it gone.
  TimedDrawing drawing(*surface, kPreviewDivisor, services);
  if (drawing.Start(picture)) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_TIMER && drawing.OnTimer(msg.hwnd, msg.wParam)) {
        if (!drawing.running()) break;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  drawing.Stop();
  if (IsWindow(picture)) DestroyWindow(picture);
  return 0;
}

}  // namespace orvi
