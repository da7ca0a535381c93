// SPDX-License-Identifier: MIT
// orviSvr on Win32, the full-screen saver: it covers the primary monitor (plain
// black windows cover every other one), hides the cursor, starts over a copy of
// the desktop and draws on itself a step at a time from its timer; a key, a
// button, the fourth mouse move or the loss of the activation closes it, after
// the password check where the system asks for one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "rules/saver_rules.h"
#include "rules/saver_session.h"
#include "win32/gdi_surface.h"
#include "win32/timed_drawing.h"
#include "win32/windows_api.h"
#include "winhost/saver_system.h"

namespace orvi {

class SaverWindow {
 public:
  SaverWindow(HINSTANCE instance, Win32SaverSystem& system, EngineServices& services);
  ~SaverWindow();
  SaverWindow(const SaverWindow&) = delete;
  SaverWindow& operator=(const SaverWindow&) = delete;

  // The load sequence; the window shows itself at its end. False when no window
  // could be made.
  bool Load();
  // Runs the thread's messages, the drawing's steps among them, until the window
  // has unloaded.
  void RunUntilFinished();

  HWND window() const { return window_; }
  SaverState state() const { return session_.state(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK CoverProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  // Input of the saver and of its covers; true when the message was one.
  bool OnInput(UINT msg);
  LRESULT Handle(HWND w, UINT msg, WPARAM wp, LPARAM lp);

  // The session's window-system side: the cursor. Nothing runs nested: what is
  // pending is handled by the message loop once the handler returns.
  class Desk final : public SaverDesk {
   public:
    void YieldOnce() override;
    int ShowCursor(bool show) override;
  };

  void MakeCovers();
  void DropCovers();
  void CopyDesktop();
  void StartDrawing();
  void RequestUnload();
  void PostUnloadRequest();
  void FollowDisplays();
  void Unload();

  HINSTANCE instance_;
  Win32SaverSystem& system_;
  EngineServices& services_;
  HWND window_ = nullptr;
  std::vector<HWND> covers_;
  std::unique_ptr<GdiSurface> surface_;
  std::unique_ptr<TimedDrawing> drawing_;
  // A close request posted and not handled yet, so that several losses of the
  // activation ask for the password once.
  bool closePosted_ = false;
  Desk desk_;
  SaverSession session_{system_, desk_};
};

}  // namespace orvi
