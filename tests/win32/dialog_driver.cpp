// SPDX-License-Identifier: MIT
// Drives orvi.scr's settings dialog from another process, as a person would with
// the mouse and keys: finds the dialog and its controls by their ids, reports
// their texts, values, states and places, and sends them the messages their use
// sends. Also stands in for the display control panel the dialog sits over.
//   orvi_dialog_driver wait-dialog | wait-gone | state | metrics
//   orvi_dialog_driver scroll|post-scroll NAME up|down|pageup|pagedown|top|bottom|thumb POS
//   orvi_dialog_driver click NAME | select NAME POS | char NAME C | focus NAME | close
//   orvi_dialog_driver post-click NAME      (a click that does not wait for its handler)
//   orvi_dialog_driver message | message-ok (the dialog's message box: its text; its OK)
//   orvi_dialog_driver registry-writes deny|allow KEY   (under HKEY_CURRENT_USER)
//   orvi_dialog_driver panel TITLE X Y WIDTH HEIGHT    (runs until it is closed)
//   orvi_dialog_driver panel-enabled TITLE | panel-close TITLE | placement TITLE
//   orvi_dialog_driver panel-handle TITLE              (as a command line gives it)
//   orvi_dialog_driver manifest MODULE                 (prints its manifest)
//   orvi_dialog_driver version MODULE                  (its version resource's texts and numbers)
#include <windows.h>
// After windows.h.
#include <sddl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "winhost/config_dialog_ids.h"

namespace {

namespace ids = orvi::dialog_ids;

// Pairs the name a control goes by on the command line and in the report with its dialog id. IdOf
// searches the table below and State walks it, so the table's order is the order of the report.
struct Control {
  const char* name;
  int id;
};

const Control kControls[] = {
    {"PreviewPic", ids::kPreviewPic}, {"OKBtn", ids::kOKBtn},
    {"CancelBtn", ids::kCancelBtn},   {"Label1", ids::kLabel1},
    {"SpeedLbl", ids::kSpeedLbl},     {"SpeedScrl", ids::kSpeedScrl},
    {"Label2", ids::kLabel2},         {"CompList", ids::kCompList},
    {"BackOpt", ids::kBackOpt},       {"ConnectOpt", ids::kConnectOpt},
    {"Frame1", ids::kFrame1},         {"ClrInterval", ids::kClrInterval},
    {"LinesLbl", ids::kLinesLbl},     {"LinesScrl", ids::kLinesScrl},
    {"Label3", ids::kLabel3},         {"ClrNever", ids::kClrNever},
    {"Credits", ids::kCredits},
};

constexpr DWORD kDeadlineMs = 10000;

// Errors go to stderr, so stdout holds nothing but results. The 1 it returns lets a caller end
// with "return Fail(...)" and pass that on as the exit status.
int Fail(const std::string& line) {
  std::fprintf(stderr, "dialog_driver: %s\n", line.c_str());
  return 1;
}

// The dialog, and not a message box of its, which has the same title.
HWND FindDialog() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND w, LPARAM out) -> BOOL {
        char title[64] = {};
        GetWindowTextA(w, title, sizeof title);
        if (std::strcmp(title, "Orvi Configure") != 0) return TRUE;
        char ownerTitle[64] = {};
        if (HWND owner = GetWindow(w, GW_OWNER))
          GetWindowTextA(owner, ownerTitle, sizeof ownerTitle);
        if (std::strcmp(ownerTitle, "Orvi Configure") == 0) return TRUE;
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A message box that the dialog owns.
HWND FindMessageBox(HWND dialog) {
  struct Search {
    HWND dialog, box;
  } search{dialog, nullptr};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (GetWindow(w, GW_OWNER) != s->dialog || std::strcmp(cls, "#32770") != 0) return TRUE;
        s->box = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.box;
}

// Lets the user set the key's values (and make keys under it) or not, as an
// administrator may; reading stays allowed.
int RegistryWrites(const std::string& how, const char* key) {
  const char* sddl = how == "deny" ? "D:(D;;0x6;;;WD)(A;;KA;;;WD)" : "D:(A;;KA;;;WD)";
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &sd, nullptr)) {
    return Fail("no security descriptor");
  }
  HKEY hkey = nullptr;
  LONG status =
      RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, WRITE_DAC, nullptr, &hkey, nullptr);
  if (status == ERROR_SUCCESS) {
    status = RegSetKeySecurity(hkey, DACL_SECURITY_INFORMATION, sd);
    RegCloseKey(hkey);
  }
  LocalFree(sd);
  return status == ERROR_SUCCESS ? 0 : Fail("the key's security was not set");
}

// The match is exact, case included. An unknown name gives -1, which ControlOrFail tests for
// before it asks the dialog for a control.
int IdOf(const char* name) {
  for (const Control& c : kControls) {
    if (std::strcmp(c.name, name) == 0) return c.id;
  }
  return -1;
}

// WM_GETTEXT is sent because GetWindowText does not ask a control of another process for its text;
// the system carries the buffer across for this message. Longer texts are cut to 511 characters.
std::string TextOf(HWND w) {
  char buf[512] = {};
  SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  std::string s;
  // The report has one line per value, so a line break must not come through: "a", CR, LF, "b" is
  // printed as a\nb with a backslash and an n.
  for (const char* p = buf; *p; ++p) {
    if (*p == '\r') continue;
    s += *p == '\n' ? std::string("\\n") : std::string(1, *p);
  }
  return s;
}

// A COLORREF keeps red in its lowest byte, so the channels are taken out one by one to print red
// first: 0x000000ff becomes ff0000.
std::string Hex(COLORREF c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// The colour on the screen at a point of a window's client area.
COLORREF ScreenPixel(HWND w, int x, int y) {
  // The screen's device context counts from the screen's corner, so the point is converted first.
  // What is read is what shows there, including another window lying on top.
  POINT p{x, y};
  ClientToScreen(w, &p);
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  return c;
}

// The width of a control's text on one line in the dialog's font (8 points of
// "MS Shell Dlg" at the dialog's density; a font handle of another process is of
// no use here), with an ampersand marking the access key as the control draws it.
long TextWidth(HWND w, UINT dpi) {
  wchar_t text[512] = {};
  GetWindowTextW(w, text, 512);
  LOGFONTW lf{};
  // A negative height asks for the height of the characters without the internal leading. At 96
  // dots per inch 8 * 96 / 72 is 10.67, rounded to 11.
  lf.lfHeight = -MulDiv(8, static_cast<int>(dpi), 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  wcscpy(lf.lfFaceName, L"MS Shell Dlg");
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{};
  // DT_CALCRECT draws nothing and only sets the rectangle to the size the text needs.
  DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
  // The font has to leave the device context before DeleteObject, since a font still selected is
  // not to be deleted.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return r.right - r.left;
}

int MetricForDpi(int index, UINT dpi) {
  using MetricFn = int(WINAPI*)(int, UINT);
  // Looked up at run time because older systems lack the function, and a direct import would keep
  // the program from starting there. Without it the system-wide metric is returned and the density
  // is ignored.
  const auto forDpi = reinterpret_cast<MetricFn>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
  return forDpi ? forDpi(index, dpi) : GetSystemMetrics(index);
}

int State() {
  HWND dialog = FindDialog();
  if (!dialog) return Fail("no dialog");
  RECT r{};
  GetWindowRect(dialog, &r);
  std::printf("dialog.rect=%ld,%ld,%ld,%ld\n", r.left, r.top, r.right, r.bottom);
  GetClientRect(dialog, &r);
  std::printf("dialog.client=%ld,%ld\n", r.right, r.bottom);
  std::printf("dialog.style=0x%08lx\n",
              static_cast<unsigned long>(GetWindowLongA(dialog, GWL_STYLE)));
  DWORD pid = 0;
  GetWindowThreadProcessId(dialog, &pid);
  std::printf("dialog.pid=%lu\n", pid);
  // The window it belongs to, as the command line gives handles; 0 for none.
  std::printf("dialog.owner=%lu\n",
              static_cast<unsigned long>(static_cast<std::uint32_t>(
                  reinterpret_cast<std::uintptr_t>(GetWindow(dialog, GW_OWNER)))));
  // 2 for per-monitor awareness; -1 where the system cannot tell.
  using ContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
  using AwarenessFn = int(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  const auto context = reinterpret_cast<ContextFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
  const auto awareness = reinterpret_cast<AwarenessFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  std::printf("dialog.dpiawareness=%d\n", context && awareness ? awareness(context(dialog)) : -1);
  std::printf("sys.window=%s\nsys.windowtext=%s\nsys.highlight=%s\nsys.highlighttext=%s\n",
              Hex(GetSysColor(COLOR_WINDOW)).c_str(), Hex(GetSysColor(COLOR_WINDOWTEXT)).c_str(),
              Hex(GetSysColor(COLOR_HIGHLIGHT)).c_str(),
              Hex(GetSysColor(COLOR_HIGHLIGHTTEXT)).c_str());
  using DpiFn = UINT(WINAPI*)(HWND);
  const auto dpiOf = reinterpret_cast<DpiFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetDpiForWindow")));
  const UINT dpi = dpiOf ? dpiOf(dialog) : 96;
  // What a check box's glyph and a bar's arrows take at the dialog's density.
  std::printf("sys.check=%d\nsys.vscroll=%d\n", MetricForDpi(SM_CXMENUCHECK, dpi),
              MetricForDpi(SM_CXVSCROLL, dpi));
  HWND focus = nullptr;
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui)) focus = gui.hwndFocus;
  for (const Control& c : kControls) {
    HWND w = GetDlgItem(dialog, c.id);
    if (!w) {
      std::printf("%s.missing=1\n", c.name);
      continue;
    }
    RECT wr{};
    GetWindowRect(w, &wr);
    POINT tl{wr.left, wr.top};
    ScreenToClient(dialog, &tl);
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    std::printf("%s.class=%s\n", c.name, cls);
    std::printf("%s.rect=%ld,%ld,%ld,%ld\n", c.name, tl.x, tl.y, wr.right - wr.left,
                wr.bottom - wr.top);
    std::printf("%s.style=0x%08lx\n", c.name,
                static_cast<unsigned long>(GetWindowLongA(w, GWL_STYLE)));
    std::printf("%s.enabled=%d\n", c.name, IsWindowEnabled(w) ? 1 : 0);
    std::printf("%s.focus=%d\n", c.name, w == focus ? 1 : 0);
    std::printf("%s.text=%s\n", c.name, TextOf(w).c_str());
    std::printf("%s.textwidth=%ld\n", c.name, TextWidth(w, dpi));
    std::printf("%s.screen=%ld,%ld\n", c.name, wr.left, wr.top);
    if (std::strcmp(cls, "ScrollBar") == 0) {
      std::printf("%s.pos=%ld\n", c.name, static_cast<long>(SendMessageA(w, SBM_GETPOS, 0, 0)));
      INT lo = 0, hi = 0;
      SendMessageA(w, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
      std::printf("%s.range=%d,%d\n", c.name, lo, hi);
    } else if (std::strcmp(cls, "Button") == 0) {
      std::printf("%s.checked=%ld\n", c.name,
                  static_cast<long>(SendMessageA(w, BM_GETCHECK, 0, 0)));
    } else if (std::strcmp(cls, "ComboBox") == 0) {
      std::printf("%s.sel=%ld\n", c.name, static_cast<long>(SendMessageA(w, CB_GETCURSEL, 0, 0)));
      const LRESULT n = SendMessageA(w, CB_GETCOUNT, 0, 0);
      std::string items;
      for (LRESULT i = 0; i < n; ++i) {
        wchar_t item[64] = {};
        SendMessageW(w, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        if (i) items += '|';
        for (const wchar_t* p = item; *p; ++p) items += static_cast<char>(*p);
      }
      std::printf("%s.items=%s\n", c.name, items.c_str());
    } else if (c.id == ids::kSpeedLbl || c.id == ids::kLinesLbl) {
      // Inside the border, clear of the text.
      std::printf("%s.back=%s\n", c.name, Hex(ScreenPixel(w, 2, 2)).c_str());
    }
  }
  return 0;
}

// Looks every 20 ms until the dialog is there or gone. Appearing means visible, since a window
// exists before it is shown; a hidden dialog still counts as not gone.
int Wait(bool present) {
  const DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xfffffff0 to 0x10 is 32
  // ms.
  while (GetTickCount() - start < kDeadlineMs) {
    HWND dialog = FindDialog();
    if (present && dialog && IsWindowVisible(dialog)) {
      std::printf("%p\n", static_cast<void*>(dialog));
      return 0;
    }
    if (!present && !dialog) return 0;
    Sleep(20);
  }
  return Fail(present ? "no dialog within the deadline" : "the dialog stayed open");
}

// Null stands for no dialog, an unknown name or a control the dialog lacks. Nothing is printed
// here; the callers report it.
HWND ControlOrFail(const char* name) {
  HWND dialog = FindDialog();
  const int id = IdOf(name);
  return dialog && id >= 0 ? GetDlgItem(dialog, id) : nullptr;
}

// post: through the dialog's queue, after what was posted before; else sent,
// answered once handled.
int Scroll(const char* name, const std::string& how, int thumb, bool post) {
  HWND bar = ControlOrFail(name);
  if (!bar) return Fail(std::string("no control ") + name);
  // SB_LINEUP is 0, so "not recognised" needs a negative value.
  int code = -1;
  if (how == "up") code = SB_LINEUP;
  if (how == "down") code = SB_LINEDOWN;
  if (how == "pageup") code = SB_PAGEUP;
  if (how == "pagedown") code = SB_PAGEDOWN;
  if (how == "top") code = SB_TOP;
  if (how == "bottom") code = SB_BOTTOM;
  if (how == "thumb") code = SB_THUMBPOSITION;
  if (code < 0) return Fail("no such scroll: " + how);
  // The code goes in the low word and the position in the high word, so only the position's low 16
  // bits get through.
  const WPARAM wp = MAKEWPARAM(code, thumb);
  if (post) {
    // A scroll bar tells its parent of a movement and names itself in the last parameter, and this
    // does the same. The bar's position is not set here; moving it is left to the dialog.
    PostMessageA(GetParent(bar), WM_VSCROLL, wp, reinterpret_cast<LPARAM>(bar));
  } else {
    SendMessageA(GetParent(bar), WM_VSCROLL, wp, reinterpret_cast<LPARAM>(bar));
  }
  return 0;
}

// ---- The stand-in for the display control panel ---------------------------------

LRESULT CALLBACK PanelProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Posts the message that ends the loop in Panel; without it the process would outlive its
  // window.
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(w, msg, wp, lp);
}

int Panel(const char* title, int x, int y, int width, int height) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PanelProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  // A class background may be a system colour's index plus one in place of a brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "OrviTestPanel";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, wc.lpszClassName, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, x,
                           y, width, height, nullptr, nullptr, wc.hInstance, nullptr);
  if (!w) return Fail("no panel window");
  ShowWindow(w, SW_SHOWNORMAL);
  UpdateWindow(w);
  std::printf("ready\n");
  // Output to a pipe is held back in a buffer, so without the flush a waiting reader would not see
  // "ready" until the panel had closed.
  std::fflush(stdout);
  MSG msg;
  // Zero is the quit message and -1 an error; both end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("which command?");
  const std::string cmd = argv[1];
  const auto arg = [&](int i) -> const char* { return i < argc ? argv[i] : ""; };
  if (cmd == "wait-dialog") return Wait(true);
  if (cmd == "wait-gone") return Wait(false);
  if (cmd == "state") return State();
  if (cmd == "metrics") {
    std::printf("caption=%d\nscreen=%d,%d\n", GetSystemMetrics(SM_CYCAPTION),
                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return 0;
  }
  if (cmd == "scroll" || cmd == "post-scroll") {
    return Scroll(arg(2), arg(3), std::atoi(arg(4)), cmd == "post-scroll");
  }
  if (cmd == "panel") {
    return Panel(arg(2), std::atoi(arg(3)), std::atoi(arg(4)), std::atoi(arg(5)),
                 std::atoi(arg(6)));
  }
  if (cmd == "manifest") {
    HMODULE module = LoadLibraryExA(arg(2), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found =
        module ? FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) : nullptr;
    HGLOBAL data = found ? LoadResource(module, found) : nullptr;
    if (!data) return Fail(std::string("no manifest in ") + arg(2));
    std::fwrite(LockResource(data), 1, SizeofResource(module, found), stdout);
    return 0;
  }
  if (cmd == "version") {
    std::wstring module;
    for (const char* p = arg(2); *p; ++p) module += static_cast<wchar_t>(*p);
    const DWORD size = GetFileVersionInfoSizeW(module.c_str(), nullptr);
    std::vector<char> info(size);
    if (!size || !GetFileVersionInfoW(module.c_str(), 0, size, info.data())) {
      return Fail(std::string("no version resource in ") + arg(2));
    }
    for (const wchar_t* name : {L"FileVersion", L"ProductVersion"}) {
      const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
      wchar_t* text = nullptr;
      UINT length = 0;
      if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length)) {
        return Fail("no version text");
      }
      std::printf("%ls=%ls\n", name, text);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
      return Fail("no version numbers");
    }
    std::printf("numbers=%lu,%lu,%lu,%lu\n",
                static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
                static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
                static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)),
                static_cast<unsigned long>(LOWORD(fixed->dwFileVersionLS)));
    return 0;
  }
  if (cmd == "panel-enabled" || cmd == "panel-close" || cmd == "placement" ||
      cmd == "panel-handle") {
    HWND panel = FindWindowA(nullptr, arg(2));
    if (!panel) return Fail(std::string("no window titled ") + arg(2));
    if (cmd == "panel-close") {
      PostMessageA(panel, WM_CLOSE, 0, 0);
    } else if (cmd == "panel-handle") {
      std::printf("%lu\n", static_cast<unsigned long>(static_cast<std::uint32_t>(
                               reinterpret_cast<std::uintptr_t>(panel))));
    } else if (cmd == "placement") {
      WINDOWPLACEMENT wp{};
      wp.length = sizeof wp;
      GetWindowPlacement(panel, &wp);
      const RECT& n = wp.rcNormalPosition;
      std::printf("%ld %ld %ld %ld\n", n.left, n.top, n.right, n.bottom);
    } else {
      std::printf("%d\n", IsWindowEnabled(panel) ? 1 : 0);
    }
    return 0;
  }
  if (cmd == "registry-writes") return RegistryWrites(arg(2), arg(3));
  HWND dialog = FindDialog();
  if (!dialog) return Fail("no dialog");
  if (cmd == "message" || cmd == "message-ok") {
    HWND box = FindMessageBox(dialog);
    if (!box) return Fail("no message box");
    if (cmd == "message-ok") {
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    } else {
      // A message box shows its text in the static with id 0xFFFF.
      std::printf("%s\n", TextOf(GetDlgItem(box, 0xFFFF)).c_str());
    }
    return 0;
  }
  if (cmd == "close") {
    // What the close box sends.
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  HWND control = ControlOrFail(arg(2));
  if (!control) return Fail(std::string("no control ") + arg(2));
  if (cmd == "click") {
    SendMessageA(control, BM_CLICK, 0, 0);
  } else if (cmd == "post-click") {
    PostMessageA(control, BM_CLICK, 0, 0);
  } else if (cmd == "select") {
    SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(std::atoi(arg(3))), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
  } else if (cmd == "char") {
    // Through the dialog's message queue, as a typed key comes.
    PostMessageA(control, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(arg(3)[0])), 1);
  } else if (cmd == "focus") {
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  } else {
    return Fail("no such command: " + cmd);
  }
  return 0;
}
