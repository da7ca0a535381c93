// SPDX-License-Identifier: MIT
// orviCfg on Win32, the settings dialog: the five settings with a live preview
// of the figures in a child window. Each control changes the module state at
// once, so the preview follows; only OK writes the registry. It sits over the
// display control panel and keeps that disabled while it is open.
#pragma once

#include <memory>
#include <optional>

#include "engine/engine.h"
#include "rules/dialog_placement.h"
#include "rules/dialog_values.h"
#include "win32/gdi_surface.h"
#include "win32/timed_drawing.h"
#include "win32/windows_api.h"

namespace orvi {

// Twips to pixels at a number of dots per inch (1440 twips to the inch), to the
// nearest pixel: every place and size of the dialog goes through here.
int DialogPixels(int twips, int dotsPerInch);

// The panel on the desktop: the window the command line names (/c:HWND), else
// the one titled "Display Properties", or "Screen Saver Settings" as current
// versions of Windows title it.
class Win32PanelWindows final : public PanelWindows {
 public:
  explicit Win32PanelWindows(HWND given = nullptr) : given_(given) {}
  WindowHandle FindPanel() override;
  std::optional<Placement> PlacementOf(WindowHandle window) override;
  void Enable(WindowHandle window, bool enabled) override;

 private:
  HWND given_;
};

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

  // Setting a control from code acts as the user's change, but only when the
  // value changes.
  void SetSpeed(int speed);
  void SetCount(int count);
  void SetNever(bool never);
  void SetBlackBackground(bool black);
  void SetConnected(bool connected);
  void SetVariety(int position);

  void OnScroll(HWND bar, int code, int thumb);
  void OnCommand(int id, int code);
  void ShowCount(int count);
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

  // The controls' values, so that a change from code raises its event only once.
  int speed_ = kInitialSpeed;
  int count_ = kInitialCount;
  bool never_ = false;
  bool black_ = false;
  bool connected_ = true;
  int variety_ = -1;
  bool speedFocus_ = false, countFocus_ = false;

  WindowHandle panelWindow_ = 0;
  bool panelDisabled_ = false;
  bool unloaded_ = false;
};

// The configure mode of orvi.scr: the dialog until it unloads, over the window
// the command line named when there is one. The exit status.
int RunConfigureDialog(HINSTANCE instance, EngineServices& services, HWND owner = nullptr);

}  // namespace orvi
