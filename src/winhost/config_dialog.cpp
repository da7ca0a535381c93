// SPDX-License-Identifier: MIT
#include "winhost/config_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/selection.h"
#include "rules/dialog_layout.h"
#include "rules/layout_fit.h"
#include "rules/titles.h"
#include "settings/settings.h"
#include "win32/entry_point.h"
#include "win32/wide_text.h"
#include "win32/win32_platform.h"
#include "winhost/config_dialog_ids.h"
#include "winhost/preview.h"

namespace orvi {

namespace {

namespace ids = dialog_ids;
namespace layout = dialog_layout;

constexpr wchar_t kPreviewClass[] = L"OrviPreviewPic";
constexpr char kPanelTitle2[] = "Screen Saver Settings";
// The dialog's font, in points at the screen's density.
constexpr int kFontPoints = 8;

// The panel the dialog keeps disabled, for the ways out that pass no handler of
// the dialog.
HWND g_disabledPanel = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

void AdjustFrame(RECT& r, DWORD style, DWORD exStyle, int dpi) {
  using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = EntryPoint<AdjustFn>(L"user32", "AdjustWindowRectExForDpi");
  if (adjustForDpi) {
    adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
  }
}

// The dialog manager would scale the dialog by its dialog units when the density
// changes; this dialog lays itself out in twips instead.
void KeepDialogManagerScalingOff(HWND dialog) {
  using DialogFn = BOOL(WINAPI*)(HWND, int, int);
  using ControlFn = BOOL(WINAPI*)(HWND, int, int);
  static const auto forDialog = EntryPoint<DialogFn>(L"user32", "SetDialogDpiChangeBehavior");
  static const auto forControl =
      EntryPoint<ControlFn>(L"user32", "SetDialogControlDpiChangeBehavior");
  constexpr int kDisableAll = 1;            // DDC_DISABLE_ALL
  constexpr int kNoFontNoRelayout = 1 | 2;  // DCDC_DISABLE_FONTUPDATE | DCDC_DISABLE_RELAYOUT
  if (forDialog) forDialog(dialog, kDisableAll, kDisableAll);
  if (!forControl) return;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    forControl(c, kNoFontNoRelayout, kNoFontNoRelayout);
  }
}

// ---- Ways out that pass no handler ---------------------------------------------

void EnableDisabledPanel() {
  if (g_disabledPanel) EnableWindow(g_disabledPanel, TRUE);
  g_disabledPanel = nullptr;
}

LONG WINAPI PanelOnCrash(EXCEPTION_POINTERS* info) {
  EnableDisabledPanel();
  return g_previousFilter ? g_previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

[[noreturn]] void PanelOnTerminate() {
  EnableDisabledPanel();
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

// ---- The dialog template ----------------------------------------------------------

// A dialog template in memory: the controls with their kinds, ids, texts and
// styles, in tab order. Places come later, in pixels, from the twip layout.
class Template {
 public:
  Template(DWORD style, const wchar_t* title, const wchar_t* font, WORD points) {
    Put(LOWORD(style));
    Put(HIWORD(style));
    Put(0);
    Put(0);  // extended style
    count_ = words_.size();
    Put(0);                              // number of items, counted as they come
    for (int i = 0; i < 4; ++i) Put(0);  // x, y, cx, cy
    Put(0);                              // no menu
    Put(0);                              // the dialog class
    Text(title);
    Put(points);
    Text(font);
  }

  // Standard classes by their atoms: 0x80 button, 0x82 static, 0x84 scroll bar,
  // 0x85 combo box.
  void Add(int id, WORD atom, DWORD style, const wchar_t* text) {
    Begin(id, style);
    Put(0xFFFF);
    Put(atom);
    End(text);
  }
  void Add(int id, const wchar_t* className, DWORD style, const wchar_t* text) {
    Begin(id, style);
    Text(className);
    End(text);
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Put(WORD w) { words_.push_back(w); }
  void Text(const wchar_t* s) {
    for (; *s; ++s) Put(static_cast<WORD>(*s));
    Put(0);
  }
  void Begin(int id, DWORD style) {
    if (words_.size() % 2) Put(0);  // each item starts on a DWORD
    style |= WS_CHILD | WS_VISIBLE;
    Put(LOWORD(style));
    Put(HIWORD(style));
    Put(0);
    Put(0);  // extended style
    for (int i = 0; i < 4; ++i) Put(0);
    Put(static_cast<WORD>(id));
    ++words_[count_];
  }
  void End(const wchar_t* text) {
    Text(text);
    Put(0);  // no creation data
  }

  std::vector<WORD> words_;
  std::size_t count_ = 0;
};

constexpr WORD kButton = 0x80, kStatic = 0x82, kScrollBar = 0x84, kComboBox = 0x85;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

Template MakeTemplate() {
  const std::wstring title(kDialogTitle.begin(), kDialogTitle.end());
  Template t(kDialogStyle, title.c_str(), L"MS Shell Dlg", kFontPoints);
  // A label too long for its place is cut at its end rather than wrapped.
  constexpr DWORD kLabel = SS_LEFTNOWORDWRAP | WS_GROUP;
  constexpr DWORD kValue = SS_CENTERIMAGE | SS_NOPREFIX | WS_BORDER | WS_GROUP;
  t.Add(ids::kOKBtn, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, L"OK");
  t.Add(ids::kCancelBtn, kButton, BS_PUSHBUTTON | WS_TABSTOP, L"Cancel");
  t.Add(ids::kLabel1, kStatic, kLabel, L"&Draw Speed:");
  t.Add(ids::kSpeedLbl, kStatic, kValue | SS_CENTER, L"5");
  t.Add(ids::kSpeedScrl, kScrollBar, SBS_VERT | WS_TABSTOP, L"");
  t.Add(ids::kLabel2, kStatic, kLabel, L"&Variety:");
  t.Add(ids::kCompList, kComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, L"");
  t.Add(ids::kBackOpt, kButton, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, L"&Black Background");
  t.Add(ids::kConnectOpt, kButton, BS_AUTOCHECKBOX | WS_TABSTOP, L"&Connected Lines");
  t.Add(ids::kFrame1, kButton, BS_GROUPBOX | WS_GROUP, L"Clear Screen");
  // The two option buttons form a group of their own, so that the arrow keys
  // move between them only.
  t.Add(ids::kClrInterval, kButton, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, L"&After");
  t.Add(ids::kClrNever, kButton, BS_AUTORADIOBUTTON, L"&Never");
  t.Add(ids::kLinesLbl, kStatic, kValue | SS_RIGHT, L"");
  t.Add(ids::kLinesScrl, kScrollBar, SBS_VERT | WS_TABSTOP, L"");
  t.Add(ids::kLabel3, kStatic, kLabel, L"Lines");
  t.Add(ids::kCredits, kStatic, SS_CENTER | SS_NOPREFIX | WS_BORDER | WS_GROUP, L"");
  t.Add(ids::kPreviewPic, kPreviewClass, WS_GROUP, L"");
  return t;
}

// The credit lines as a static control shows them, line ends and all.
std::wstring CreditsText() {
  std::wstring credits;
  for (char ch : kCreditsText) {
    if (ch == '\n') credits += L'\r';
    credits += static_cast<wchar_t>(ch);
  }
  return credits;
}

// Each control's place as drawn, in twips: the dialog's own controls on its
// client area, and the Clear Screen frame's relative to the frame. Each group
// is listed in the order the fitting takes it, as the Qt dialog does.
struct Place {
  int id;
  TwipRect rect;
};

constexpr Place kDialogGroup[] = {
    {ids::kPreviewPic, layout::kPreviewPic}, {ids::kOKBtn, layout::kOKBtn},
    {ids::kCancelBtn, layout::kCancelBtn},   {ids::kLabel2, layout::kLabel2},
    {ids::kCompList, layout::kCompList},     {ids::kLabel1, layout::kLabel1},
    {ids::kSpeedLbl, layout::kSpeedLbl},     {ids::kSpeedScrl, layout::kSpeedScrl},
    {ids::kBackOpt, layout::kBackOpt},       {ids::kConnectOpt, layout::kConnectOpt},
    {ids::kFrame1, layout::kFrame1},         {ids::kCredits, layout::kCredits},
};
constexpr Place kFrameGroup[] = {
    {ids::kClrInterval, layout::kClrInterval}, {ids::kLinesLbl, layout::kLinesLbl},
    {ids::kLinesScrl, layout::kLinesScrl},     {ids::kLabel3, layout::kLabel3},
    {ids::kClrNever, layout::kClrNever},
};

// What the controls need to show themselves whole, measured with the dialog's
// font at the window's density.
class Measure {
 public:
  Measure(HWND dialog, HFONT font, int dpi) : dialog_(dialog), dc_(GetDC(dialog)), dpi_(dpi) {
    if (font) old_ = SelectObject(dc_, font);
    GetTextMetricsW(dc_, &tm_);
  }
  ~Measure() {
    if (old_) SelectObject(dc_, old_);
    ReleaseDC(dialog_, dc_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  int TextHeight() const { return tm_.tmHeight; }

  // What control id needs, drawn as wide as drawn.
  Needs Of(int id, const Box& drawn) const {
    const std::wstring text = id == ids::kCredits ? CreditsText() : TextOf(GetDlgItem(dialog_, id));
    switch (id) {
      case ids::kOKBtn:
      case ids::kCancelBtn:
        // Its edges and the focus rectangle inside them.
        return {Width(text) + Scaled(8), tm_.tmHeight + Scaled(6)};
      case ids::kBackOpt:
      case ids::kConnectOpt:
      case ids::kClrInterval:
      case ids::kClrNever: {
        // The glyph, the space after it, the text and its focus rectangle.
        const int glyph = Metric(SM_CXMENUCHECK);
        return {glyph + tm_.tmAveCharWidth / 2 + Width(text) + Scaled(2),
                std::max<int>(glyph, tm_.tmHeight)};
      }
      case ids::kLabel1:
      case ids::kLabel2:
      case ids::kLabel3:
        return {Width(text), tm_.tmHeight};
      case ids::kSpeedLbl:
        return Value(L"9");
      case ids::kLinesLbl:
        return Value(L"320 ");
      case ids::kSpeedScrl:
      case ids::kLinesScrl:
        // As wide as its arrows; a short bar draws them shorter.
        return {Metric(SM_CXVSCROLL), 0};
      case ids::kCompList: {
        int widest = 0;
        for (std::string_view name : kStyleNames) widest = std::max(widest, Width(Widen(name)));
        return {widest + Metric(SM_CXVSCROLL) + 2 * Metric(SM_CXEDGE) + Scaled(4), 0};
      }
      case ids::kFrame1:
        // The title stands in from the frame's corner.
        return {Width(text) + Scaled(16), 0};
      case ids::kCredits: {
        RECT inside{0, 0, drawn.width - 2 * Metric(SM_CXBORDER), 0};
        DrawTextW(dc_, text.c_str(), -1, &inside,
                  DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        return {0, static_cast<int>(inside.bottom) + 2 * Metric(SM_CYBORDER)};
      }
      default:
        return {};
    }
  }

 private:
  static std::wstring TextOf(HWND c) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(c)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(c, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  // A line's width as a control draws it: an ampersand marks the access key.
  int Width(const std::wstring& text) const {
    RECT r{};
    DrawTextW(dc_, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
  }
  // A bordered value label holding its widest value.
  Needs Value(const wchar_t* widest) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, widest, static_cast<int>(wcslen(widest)), &size);
    return {static_cast<int>(size.cx) + 2 * Metric(SM_CXBORDER) + 2,
            tm_.tmHeight + 2 * Metric(SM_CYBORDER)};
  }
  int Metric(int index) const {
    using MetricFn = int(WINAPI*)(int, UINT);
    static const auto forDpi = EntryPoint<MetricFn>(L"user32", "GetSystemMetricsForDpi");
    return forDpi ? forDpi(index, static_cast<UINT>(dpi_)) : GetSystemMetrics(index);
  }
  int Scaled(int pixelsAt96) const { return MulDiv(pixelsAt96, dpi_, 96); }

  HWND dialog_;
  HDC dc_;
  int dpi_;
  HGDIOBJ old_ = nullptr;
  TEXTMETRICW tm_{};
};

void SetLevelBar(HWND bar, const LevelScale& scale, int value) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  si.nMin = 0;
  si.nMax = scale.Last();
  si.nPage = 0;
  si.nPos = scale.PositionOf(value);
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
}

}  // namespace

int DialogPixels(int twips, int dotsPerInch) {
  return static_cast<int>(std::nearbyint(static_cast<double>(twips) * dotsPerInch / 1440.0));
}

// ---- The panel ----------------------------------------------------------------------

WindowHandle Win32PanelWindows::FindPanel() {
  // The window the system named on the command line, whatever its title's language.
  if (given_ && IsWindow(given_)) return FromHwnd(given_);
  HWND found = FindWindowA(nullptr, std::string(kPanelTitle).c_str());
  if (!found) found = FindWindowA(nullptr, kPanelTitle2);
  return FromHwnd(found);
}

std::optional<PanelWindows::Placement> Win32PanelWindows::PlacementOf(WindowHandle window) {
  WINDOWPLACEMENT wp{};
  wp.length = 44;  // the structure's size, as the call checks it
  static_assert(sizeof(WINDOWPLACEMENT) == 44);
  if (!GetWindowPlacement(ToHwnd(window), &wp)) return std::nullopt;
  Placement p;
  p.normal = {wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
              wp.rcNormalPosition.bottom};
  p.captionHeight = GetSystemMetrics(SM_CYCAPTION);
  return p;
}

void Win32PanelWindows::Enable(WindowHandle window, bool enabled) {
  EnableWindow(ToHwnd(window), enabled ? TRUE : FALSE);
}

// ---- The dialog ---------------------------------------------------------------------

Win32ConfigDialog::Win32ConfigDialog(HINSTANCE instance, EngineServices& services,
                                     PanelWindows& panel, WindowHandle owner)
    : instance_(instance),
      services_(services),
      panel_(panel),
      owner_(owner),
      preview_(DialogPixels(layout::kPreviewPic.width, DotsPerInchOf(nullptr)),
               DialogPixels(layout::kPreviewPic.height, DotsPerInchOf(nullptr)),
               DotsPerInchOf(nullptr)) {}

Win32ConfigDialog::~Win32ConfigDialog() {
  EnablePanelAgain();
  if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
  if (font_) DeleteObject(font_);
}

bool Win32ConfigDialog::Run() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);

  RegisterSurfacePictureClass(instance_, kPreviewClass);

  const Template t = MakeTemplate();
  // The dialog manager's own loop gives the dialog its keys (Tab, Enter, Esc,
  // the access keys); the preview's steps come to it as timer messages.
  const INT_PTR ended = DialogBoxIndirectParamW(instance_, t.get(), ToHwnd(owner_), DialogProc,
                                                reinterpret_cast<LPARAM>(this));
  return ended != -1 && dialog_ != nullptr;
}

INT_PTR CALLBACK Win32ConfigDialog::DialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<Win32ConfigDialog*>(lp);
    SetWindowLongPtrW(w, DWLP_USER, lp);
    self->dialog_ = w;
    self->Init();
    return TRUE;  // the focus goes to the first control, OK
  }
  auto* self = reinterpret_cast<Win32ConfigDialog*>(GetWindowLongPtrW(w, DWLP_USER));
  return self ? self->Handle(msg, wp, lp) : FALSE;
}

void Win32ConfigDialog::Init() {
  KeepDialogManagerScalingOff(dialog_);

  HWND picture = Item(ids::kPreviewPic);
  SetWindowLongPtrW(picture, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&preview_));
  preview_.AttachWindow(picture);
  // COLORREF and the engine's colours share one layout: red in the low byte.
  preview_.SetForeColor(static_cast<Color>(GetSysColor(COLOR_WINDOWTEXT)));

  // The dialog manager turns a control's single border into a sunken edge; the
  // value labels and the credits keep the plain line.
  for (int id : {ids::kSpeedLbl, ids::kLinesLbl, ids::kCredits}) {
    HWND label = Item(id);
    SetWindowLongPtrW(label, GWL_EXSTYLE,
                      GetWindowLongPtrW(label, GWL_EXSTYLE) & ~LONG_PTR{WS_EX_CLIENTEDGE});
    SetWindowLongPtrW(label, GWL_STYLE, GetWindowLongPtrW(label, GWL_STYLE) | WS_BORDER);
    SetWindowPos(label, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  SetWindowSubclass(Item(ids::kSpeedScrl), BarProc, ids::kSpeedScrl,
                    reinterpret_cast<DWORD_PTR>(this));
  SetWindowSubclass(Item(ids::kLinesScrl), BarProc, ids::kLinesScrl,
                    reinterpret_cast<DWORD_PTR>(this));
  SetLevelBar(Item(ids::kSpeedScrl), kSpeedScale, speed_);
  SetLevelBar(Item(ids::kLinesScrl), kCountScale, count_);
  CheckDlgButton(dialog_, ids::kConnectOpt, BST_CHECKED);
  CheckDlgButton(dialog_, ids::kClrInterval, BST_CHECKED);

  LayOut(DotsPerInchOf(dialog_));
  Load();
  StartPreview();
}

void Win32ConfigDialog::LayOut(int dotsPerInch) {
  dpi_ = dotsPerInch;
  const auto px = [this](int twips) { return DialogPixels(twips, dpi_); };

  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(kFontPoints, dpi_, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  wcscpy(lf.lfFaceName, L"MS Shell Dlg");
  HFONT font = CreateFontIndirectW(&lf);

  // Each control from its place as drawn, grown to what it needs with this font,
  // moved right or down off the others; the frame first, then the dialog.
  const auto box = [&px](const TwipRect& r) {
    return Box{px(r.left), px(r.top), px(r.width), px(r.height)};
  };
  const Measure measure(dialog_, font, dpi_);
  Box frameSize{};
  const auto fit = [&](const auto& group, int top, Box atLeast, std::vector<Box>& boxes) {
    std::vector<Needs> needs;
    for (const Place& p : group) {
      boxes.push_back(box(p.rect));
      Needs n = measure.Of(p.id, boxes.back());
      if (p.id == ids::kFrame1) n = {std::max(n.width, frameSize.width), frameSize.height};
      needs.push_back(n);
      if (font) SendMessageW(Item(p.id), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return FitGroup(boxes, needs, top, 1, px(kFitMarginTwips), atLeast);
  };
  std::vector<Box> inFrame, onDialog;
  // The frame's controls stay below its title.
  frameSize = fit(kFrameGroup, measure.TextHeight(), box(layout::kFrame1), inFrame);
  const Box fitted =
      fit(kDialogGroup, 0, {0, 0, px(layout::kClientWidth), px(layout::kClientHeight)}, onDialog);
  const auto place = [this](int id, const Box& b) {
    int height = b.height;
    if (id == ids::kCompList) {
      // A drop-down list's window holds its list too: room for all five entries.
      height += 6 * b.height;
    }
    SetWindowPos(Item(id), nullptr, b.left, b.top, b.width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  Box frame{};
  for (std::size_t i = 0; i < onDialog.size(); ++i) {
    if (kDialogGroup[i].id == ids::kFrame1) frame = onDialog[i];
    place(kDialogGroup[i].id, onDialog[i]);
  }
  for (std::size_t i = 0; i < inFrame.size(); ++i) {
    const Box& b = inFrame[i];
    place(kFrameGroup[i].id, {frame.left + b.left, frame.top + b.top, b.width, b.height});
  }
  // The selection field takes the layout's height, its frame included: the
  // frame is what the field has beyond its item height.
  HWND list = Item(ids::kCompList);
  for (int tries = 0; tries < 2; ++tries) {
    RECT field{};
    GetWindowRect(list, &field);
    const LRESULT item = SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    const int excess = static_cast<int>(field.bottom - field.top) - px(layout::kCompList.height);
    if (item == CB_ERR || excess == 0) break;
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 std::max<LRESULT>(1, item - excess));
  }

  if (font_) DeleteObject(font_);
  font_ = font;

  RECT outer{0, 0, fitted.width, fitted.height};
  AdjustFrame(outer, static_cast<DWORD>(GetWindowLongW(dialog_, GWL_STYLE)),
              static_cast<DWORD>(GetWindowLongW(dialog_, GWL_EXSTYLE)), dpi_);
  SetWindowPos(dialog_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  HWND picture = Item(ids::kPreviewPic);
  RECT client{};
  GetClientRect(picture, &client);
  if (client.right != preview_.Width() || client.bottom != preview_.Height()) {
    preview_.Resize(client.right, client.bottom);
  }
  // Glyphs at their point size on this monitor.
  preview_.SetDotsPerInch(dpi_);
  InvalidateRect(dialog_, nullptr, TRUE);
}

void Win32ConfigDialog::Load() {
  SetDlgItemTextW(dialog_, ids::kCredits, CreditsText().c_str());
  // Filled with nothing chosen, so that choosing the stored entry always counts
  // as a change, the first entry included.
  HWND list = Item(ids::kCompList);
  for (std::string_view name : kStyleNames) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(name).c_str()));
  }
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);

  SettingsAccess settings(services_.store);
  const DialogValues stored = ReadDialogValues(settings);
  SetSpeed(stored.speed);
  SetBlackBackground(stored.blackBackground);
  SetConnected(stored.connectedLines);
  if (stored.clear.never) {
    SetNever(true);
  } else {
    SetCount(stored.clear.count);
    // Also when the bar already stood there and raised no change.
    ShowCount(count_);
  }
  SetVariety(stored.variety);

  const int home = DialogPixels(layout::kHomeLeft, dpi_);
  SetWindowPos(dialog_, nullptr, home, DialogPixels(layout::kHomeTop, dpi_), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  TakePlace();
  ShowWindow(dialog_, SW_SHOW);
  SetForegroundWindow(dialog_);
}

void Win32ConfigDialog::TakePlace() {
  RECT frame{};
  GetWindowRect(dialog_, &frame);
  const double twipsPerPixel = 1440.0 / dpi_;
  const auto twips = [twipsPerPixel](LONG pixels) {
    return static_cast<int>(std::nearbyint(pixels * twipsPerPixel));
  };
  DialogOnScreen geometry;
  geometry.dialogWidth = twips(frame.right - frame.left);
  geometry.dialogHeight = twips(frame.bottom - frame.top);
  geometry.screenWidth = twips(GetSystemMetrics(SM_CXSCREEN));
  geometry.screenHeight = twips(GetSystemMetrics(SM_CYSCREEN));
  geometry.twipsPerPixelX = geometry.twipsPerPixelY = twipsPerPixel;
  const PanelOutcome outcome = TakePlaceOverPanel(panel_, geometry);
  panelWindow_ = outcome.panel;
  panelDisabled_ = outcome.panelDisabled;
  if (panelDisabled_) {
    // A crash or an end of the program that passes no handler of the dialog must
    // not leave the panel disabled for good.
    g_disabledPanel = ToHwnd(panelWindow_);
    g_previousFilter = SetUnhandledExceptionFilter(PanelOnCrash);
    g_previousTerminate = std::set_terminate(PanelOnTerminate);
  }
  if (outcome.place) {
    const auto pixels = [twipsPerPixel](int t) {
      return static_cast<int>(std::nearbyint(t / twipsPerPixel));
    };
    SetWindowPos(dialog_, nullptr, pixels(outcome.place->left), pixels(outcome.place->top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Win32ConfigDialog::EnablePanelAgain() {
  if (!panelDisabled_) return;
  panel_.Enable(panelWindow_, true);
  panelDisabled_ = false;
  g_disabledPanel = nullptr;
  SetUnhandledExceptionFilter(g_previousFilter);
  std::set_terminate(g_previousTerminate);
}

void Win32ConfigDialog::StartPreview() {
  if (drawing_ || unloaded_) return;
  // The first figure comes once the dialog has shown and painted itself.
  drawing_ = std::make_unique<TimedDrawing>(preview_, kPreviewDivisor, services_);
  if (!drawing_->Start(dialog_)) drawing_.reset();
}

bool Win32ConfigDialog::Save() {
  SettingsAccess settings(services_.store);
  DialogChoices choices;
  choices.speed = speed_;
  choices.connectedLines = connected_;
  choices.clearAfter = services_.state.ClearAfter;
  choices.blackBackground = black_;
  choices.variety = variety_;
  const WriteResult saved = SaveDialogChoices(settings, choices);
  if (saved.kept) return true;
  // The dialog stays, with the choices, for another OK or for Cancel.
  // In the ANSI code page, as Windows gave its own words.
  const std::string title(kDialogTitle);
  MessageBoxA(dialog_, NotSavedMessage(saved).c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
  return false;
}

void Win32ConfigDialog::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (drawing_) drawing_->Stop();
  // Enabled before the dialog goes, so that the panel takes the activation back.
  EnablePanelAgain();
  EndDialog(dialog_, IDOK);
}

// ---- Controls -------------------------------------------------------------------------

void Win32ConfigDialog::SetSpeed(int speed) {
  speed = kSpeedScale.ValueAt(kSpeedScale.PositionOf(speed));
  if (speed == speed_) return;
  speed_ = speed;
  SetScrollPos(Item(ids::kSpeedScrl), SB_CTL, kSpeedScale.PositionOf(speed), TRUE);
  SetDlgItemTextW(dialog_, ids::kSpeedLbl, Widen(WholeText(speed)).c_str());
  services_.state.FigureDelay = DelayForSpeed(speed);
}

void Win32ConfigDialog::SetCount(int count) {
  count = kCountScale.ValueAt(kCountScale.PositionOf(count));
  if (count == count_) return;
  count_ = count;
  SetScrollPos(Item(ids::kLinesScrl), SB_CTL, kCountScale.PositionOf(count), TRUE);
  ShowCount(count);
}

void Win32ConfigDialog::ShowCount(int count) {
  SetDlgItemTextW(dialog_, ids::kLinesLbl, Widen(CountLabelText(count)).c_str());
  services_.state.ClearAfter = static_cast<std::int16_t>(count);
}

void Win32ConfigDialog::SetNever(bool never) {
  CheckRadioButton(dialog_, ids::kClrInterval, ids::kClrNever,
                   never ? ids::kClrNever : ids::kClrInterval);
  if (never == never_) return;
  never_ = never;
  EnableWindow(Item(ids::kLinesLbl), never ? FALSE : TRUE);
  EnableWindow(Item(ids::kLinesScrl), never ? FALSE : TRUE);
  services_.state.ClearAfter = static_cast<std::int16_t>(never ? 0 : count_);
  preview_.Cls();
}

void Win32ConfigDialog::SetConnected(bool connected) {
  CheckDlgButton(dialog_, ids::kConnectOpt, connected ? BST_CHECKED : BST_UNCHECKED);
  if (connected == connected_) return;
  connected_ = connected;
  services_.state.ConnectedLines = connected;
  preview_.Cls();
}

void Win32ConfigDialog::SetBlackBackground(bool black) {
  CheckDlgButton(dialog_, ids::kBackOpt, black ? BST_CHECKED : BST_UNCHECKED);
  if (black == black_) return;
  black_ = black;
  services_.state.BlackBackground = black;
  preview_.SetBackColor(black ? Color{0} : RandomColor(services_.random).color);
  preview_.Cls();
}

void Win32ConfigDialog::SetVariety(int position) {
  if (position == variety_) return;
  variety_ = position;
  SendMessageW(Item(ids::kCompList), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  if (position < 0) return;
  const StyleChoice choice = StyleForVariety(position, services_.random);
  services_.state.CurrentStyle = choice.currentStyle;
  services_.state.RandomStyle = choice.randomStyle;
  preview_.Cls();
}

void Win32ConfigDialog::OnScroll(HWND bar, int code, int thumb) {
  const bool speed = bar == Item(ids::kSpeedScrl);
  if (!speed && bar != Item(ids::kLinesScrl)) return;
  const LevelScale& scale = speed ? kSpeedScale : kCountScale;
  const int page = (speed ? kSpeedPage : kCountPage) / scale.unit;
  int position = GetScrollPos(bar, SB_CTL);
  switch (code) {
    case SB_LINEUP:
      position -= 1;
      break;
    case SB_LINEDOWN:
      position += 1;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = scale.Last();
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = thumb;
      break;
    default:
      return;
  }
  const int value = scale.ValueAt(position);
  if (speed) {
    SetSpeed(value);
  } else {
    SetCount(value);
  }
}

void Win32ConfigDialog::OnCommand(int id, int code) {
  switch (id) {
    case ids::kOKBtn:
      if (Save()) Unload();
      break;
    case ids::kCancelBtn:
      Unload();
      break;
    case ids::kClrNever:
    case ids::kClrInterval:
      if (code == BN_CLICKED) SetNever(IsDlgButtonChecked(dialog_, ids::kClrNever) == BST_CHECKED);
      break;
    case ids::kConnectOpt:
      if (code == BN_CLICKED) {
        SetConnected(IsDlgButtonChecked(dialog_, ids::kConnectOpt) == BST_CHECKED);
      }
      break;
    case ids::kBackOpt:
      if (code == BN_CLICKED) {
        SetBlackBackground(IsDlgButtonChecked(dialog_, ids::kBackOpt) == BST_CHECKED);
      }
      break;
    case ids::kCompList:
      if (code == CBN_SELCHANGE) {
        SetVariety(static_cast<int>(SendMessageW(Item(ids::kCompList), CB_GETCURSEL, 0, 0)));
      }
      break;
    default:
      break;
  }
}

INT_PTR Win32ConfigDialog::LabelColours(HDC dc, HWND label) {
  const bool highlighted = (label == Item(ids::kSpeedLbl) && speedFocus_) ||
                           (label == Item(ids::kLinesLbl) && countFocus_);
  const int back = highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  const int text = highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  SetTextColor(dc, GetSysColor(text));
  SetBkColor(dc, GetSysColor(back));
  return reinterpret_cast<INT_PTR>(GetSysColorBrush(back));
}

LRESULT CALLBACK Win32ConfigDialog::BarProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                            DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32ConfigDialog*>(data);
  const bool speed = id == static_cast<UINT_PTR>(ids::kSpeedScrl);
  switch (msg) {
    case WM_GETDLGCODE:
      // The speed bar takes the digits as they are typed.
      return DefSubclassProc(w, msg, wp, lp) | (speed ? DLGC_WANTCHARS : 0);
    case WM_CHAR:
      if (speed) {
        if (const auto value = SpeedForKey(static_cast<int>(wp))) self->SetSpeed(*value);
      }
      break;  // the key goes on to the bar
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      (speed ? self->speedFocus_ : self->countFocus_) = msg == WM_SETFOCUS;
      InvalidateRect(self->Item(speed ? ids::kSpeedLbl : ids::kLinesLbl), nullptr, TRUE);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(w, BarProc, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(w, msg, wp, lp);
}

INT_PTR Win32ConfigDialog::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (drawing_ && drawing_->OnTimer(dialog_, wp)) return TRUE;
      break;
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return TRUE;
    case WM_VSCROLL:
      OnScroll(reinterpret_cast<HWND>(lp), LOWORD(wp), static_cast<short>(HIWORD(wp)));
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lp);
      if (control == Item(ids::kSpeedLbl) || control == Item(ids::kLinesLbl)) {
        return LabelColours(reinterpret_cast<HDC>(wp), control);
      }
      break;
    }
    case WM_DPICHANGED: {
      LayOut(HIWORD(wp));
      const RECT* suggested = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(dialog_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    case WM_CLOSE:
      // The close box: as Cancel.
      Unload();
      return TRUE;
    case WM_DESTROY:
      // Also when something else than OK or Cancel ends the dialog.
      if (drawing_) drawing_->Stop();
      EnablePanelAgain();
      unloaded_ = true;
      break;
    default:
      break;
  }
  return FALSE;
}

int RunConfigureDialog(HINSTANCE instance, EngineServices& services, HWND owner) {
  // A handle that names no window is as none; one of a child names its top-level window.
  owner = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
  Win32PanelWindows panel(owner);
  Win32ConfigDialog dialog(instance, services, panel, FromHwnd(owner));
  return dialog.Run() ? 0 : 1;
}

}  // namespace orvi
