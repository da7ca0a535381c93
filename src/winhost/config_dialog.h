// SPDX-License-Identifier: MIT
// orviCfg on Win32, the settings dialog: the five settings with a live preview
// of the figures in a child window. Each control changes the module state at
// once, so the preview follows; only OK writes the registry. It sits over the
// display control panel and keeps that disabled while it is open.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "rules/dialog_model.h"
#include "rules/dialog_placement.h"
#include "win32/gdi_surface.h"
#include "win32/timed_drawing.h"
#include "win32/windows_api.h"

namespace orvi {

// The dialog of orvi.scr, on the dialog manager: its controls bound to the
// dialog's model, which says what each change does.
class Win32ConfigDialog {
 public:
  // owner: the window the dialog belongs to (it stays above it), or 0.
  Win32ConfigDialog(HINSTANCE instance, EngineServices& services, PanelWindows& panel,
                    WindowHandle owner = 0);
  ~Win32ConfigDialog();
  Win32ConfigDialog(const Win32ConfigDialog&) = delete;
  Win32ConfigDialog& operator=(const Win32ConfigDialog&) = delete;

  // Makes the dialog, loads it and runs it on the dialog manager's loop until it
  // has unloaded. False when no dialog could be made.
  bool Run();

 private:
  static INT_PTR CALLBACK DialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK BarProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                  DWORD_PTR self);
  INT_PTR Handle(UINT msg, WPARAM wp, LPARAM lp);
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  void Init();
  void LayOut(int dotsPerInch);
  void Load();
  void TakePlace();
  void StartPreview();
  // Stores the choices; false, with the user told why, when they were not kept.
  bool Save();
  void Unload();
  void EnablePanelAgain();

  void OnScroll(HWND bar, int code, int thumb);
  void OnCommand(int id, int code);
  bool Checked(int button) const;
  INT_PTR LabelColours(HDC dc, HWND label);

  HINSTANCE instance_;
  EngineServices& services_;
  PanelWindows& panel_;
  WindowHandle owner_;
  HWND dialog_ = nullptr;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  GdiSurface preview_;
  std::unique_ptr<TimedDrawing> drawing_;

  class Bindings;  // the controls as the model moves them
  std::unique_ptr<Bindings> bindings_;
  DialogModel model_;
  // The value labels in the highlight colours while their bars have the focus.
  bool speedFocus_ = false, countFocus_ = false;

  WindowHandle panelWindow_ = 0;
  bool panelDisabled_ = false;
  bool unloaded_ = false;
};

// The configure mode of orvi.scr: the dialog until it unloads, over the window
// the command line named when there is one. The exit status.
int RunConfigureDialog(HINSTANCE instance, EngineServices& services, HWND owner = nullptr);

}  // namespace orvi
