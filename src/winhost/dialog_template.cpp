// SPDX-License-Identifier: MIT
#include "winhost/dialog_template.h"

#include "rules/dialog_layout.h"
#include "rules/titles.h"
#include "winhost/config_dialog_ids.h"

namespace orvi {

DialogTemplate::DialogTemplate(DWORD style, const wchar_t* title, const wchar_t* font,
                               WORD points) {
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

void DialogTemplate::Add(int id, WORD atom, DWORD style, const wchar_t* text) {
  Begin(id, style);
  Put(0xFFFF);
  Put(atom);
  End(text);
}

void DialogTemplate::Add(int id, const wchar_t* className, DWORD style, const wchar_t* text) {
  Begin(id, style);
  Text(className);
  End(text);
}

void DialogTemplate::Text(const wchar_t* s) {
  for (; *s; ++s) Put(static_cast<WORD>(*s));
  Put(0);
}

void DialogTemplate::Begin(int id, DWORD style) {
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

void DialogTemplate::End(const wchar_t* text) {
  Text(text);
  Put(0);  // no creation data
}

namespace {

namespace ids = dialog_ids;

constexpr WORD kButton = 0x80, kStatic = 0x82, kScrollBar = 0x84, kComboBox = 0x85;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

}  // namespace

DialogTemplate MakeDialogTemplate() {
  const std::wstring title(kDialogTitle.begin(), kDialogTitle.end());
  DialogTemplate t(kDialogStyle, title.c_str(), kDialogFontName, kDialogFontPoints);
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
  t.Add(ids::kPreviewPic, kPreviewPicClass, WS_GROUP, L"");
  return t;
}

std::wstring CreditsText() {
  std::wstring credits;
  for (char ch : kCreditsText) {
    if (ch == '\n') credits += L'\r';
    credits += static_cast<wchar_t>(ch);
  }
  return credits;
}

}  // namespace orvi
