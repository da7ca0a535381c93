// SPDX-License-Identifier: MIT
// The settings dialog's template, built in memory for the dialog manager: its
// controls with their kinds, ids, texts and styles, in tab order. Their places
// come later, in pixels, from the twips layout (dialog_fit.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win32/windows_api.h"

namespace orvi {

// The window class of the preview's picture.
inline constexpr wchar_t kPreviewPicClass[] = L"OrviPreviewPic";
// The dialog's font, in points at the screen's density.
inline constexpr wchar_t kDialogFontName[] = L"MS Shell Dlg";
inline constexpr int kDialogFontPoints = 8;

// A dialog template in memory: a header, then one item a control.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, const wchar_t* title, const wchar_t* font, WORD points);

  // Standard classes by their atoms: 0x80 button, 0x82 static, 0x84 scroll bar,
  // 0x85 combo box.
  void Add(int id, WORD atom, DWORD style, const wchar_t* text);
  void Add(int id, const wchar_t* className, DWORD style, const wchar_t* text);

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Put(WORD w) { words_.push_back(w); }
  void Text(const wchar_t* s);
  void Begin(int id, DWORD style);
  void End(const wchar_t* text);

  std::vector<WORD> words_;
  std::size_t count_ = 0;
};

// The settings dialog's template.
DialogTemplate MakeDialogTemplate();

// The credit lines as a static control shows them, line ends and all.
std::wstring CreditsText();

}  // namespace orvi
