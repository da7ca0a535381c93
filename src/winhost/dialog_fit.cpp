// SPDX-License-Identifier: MIT
#include "winhost/dialog_fit.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "rules/dialog_layout.h"
#include "rules/dialog_model.h"
#include "settings/setting_table.h"
#include "win32/entry_point.h"
#include "win32/wide_text.h"
#include "winhost/config_dialog_ids.h"
#include "winhost/dialog_template.h"

namespace orvi {

namespace {

namespace ids = dialog_ids;
namespace layout = dialog_layout;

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
        return Value(Widen(WidestSpeedLabel()));
      case ids::kLinesLbl:
        return Value(Widen(WidestCountLabel()));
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
  Needs Value(const std::wstring& widest) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, widest.c_str(), static_cast<int>(widest.size()), &size);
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

}  // namespace

HFONT CreateDialogFont(int dpi) {
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(kDialogFontPoints, dpi, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  wcscpy(lf.lfFaceName, kDialogFontName);
  return CreateFontIndirectW(&lf);
}

void AdjustFrame(RECT& r, DWORD style, DWORD exStyle, int dpi) {
  using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = EntryPoint<AdjustFn>(L"user32", "AdjustWindowRectExForDpi");
  if (adjustForDpi) {
    adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
  }
}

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

int DialogPixels(int twips, int dotsPerInch) {
  return static_cast<int>(std::nearbyint(static_cast<double>(twips) * dotsPerInch / 1440.0));
}

Box FitDialogControls(HWND dialog, HFONT font, int dpi) {
  const auto px = [dpi](int twips) { return DialogPixels(twips, dpi); };
  const auto item = [dialog](int id) { return GetDlgItem(dialog, id); };
  // Each control from its place as drawn, grown to what it needs with this font,
  // moved right or down off the others; the frame first, then the dialog.
  const auto box = [&px](const TwipRect& r) {
    return Box{px(r.left), px(r.top), px(r.width), px(r.height)};
  };
  const Measure measure(dialog, font, dpi);
  Box frameSize{};
  const auto fit = [&](const auto& group, int top, Box atLeast, std::vector<Box>& boxes) {
    std::vector<Needs> needs;
    for (const Place& p : group) {
      boxes.push_back(box(p.rect));
      Needs n = measure.Of(p.id, boxes.back());
      if (p.id == ids::kFrame1) n = {std::max(n.width, frameSize.width), frameSize.height};
      needs.push_back(n);
      if (font) SendMessageW(item(p.id), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return FitGroup(boxes, needs, top, 1, px(kFitMarginTwips), atLeast);
  };
  std::vector<Box> inFrame, onDialog;
  // The frame's controls stay below its title.
  frameSize = fit(kFrameGroup, measure.TextHeight(), box(layout::kFrame1), inFrame);
  const Box fitted =
      fit(kDialogGroup, 0, {0, 0, px(layout::kClientWidth), px(layout::kClientHeight)}, onDialog);
  const auto place = [&item](int id, const Box& b) {
    int height = b.height;
    if (id == ids::kCompList) {
      // A drop-down list's window holds its list too: room for all five entries.
      height += 6 * b.height;
    }
    SetWindowPos(item(id), nullptr, b.left, b.top, b.width, height, SWP_NOZORDER | SWP_NOACTIVATE);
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
  HWND list = item(ids::kCompList);
  for (int tries = 0; tries < 2; ++tries) {
    RECT field{};
    GetWindowRect(list, &field);
    const LRESULT itemHeight = SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    const int excess = static_cast<int>(field.bottom - field.top) - px(layout::kCompList.height);
    if (itemHeight == CB_ERR || excess == 0) break;
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 std::max<LRESULT>(1, itemHeight - excess));
  }
  return fitted;
}

}  // namespace orvi
