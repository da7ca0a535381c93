// SPDX-License-Identifier: MIT
// orviSvr on Win32, the full-screen saver: it covers the primary monitor (plain
// black windows cover every other one), hides the cursor, starts over a copy of
// the desktop and runs the engine on itself; a key, a button or the fourth mouse
// move closes it, after the password check where the system asks for one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/surface.h"
#include "rules/saver_rules.h"
#include "rules/saver_session.h"
#include "win32/gdi_surface.h"
#include "win32/windows_api.h"
#include "winhost/win_system.h"

namespace orvi {

class SaverWindow {
 public:
  // Runs the engine on the surface until its window is gone.
  using EngineRun = std::function<void(Surface& surface, std::int16_t divisor)>;

  SaverWindow(HINSTANCE instance, Win32SaverSystem& system, EngineRun run);
  ~SaverWindow();
  SaverWindow(const SaverWindow&) = delete;
  SaverWindow& operator=(const SaverWindow&) = delete;

  // The load sequence; the window shows itself at its end. False when no window
  // could be made.
  bool Load();
  // Runs the thread's messages until the window has unloaded and the engine has
  // returned.
  void RunUntilFinished();

  HWND window() const { return window_; }
  SaverState state() const { return session_.state(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK CoverProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  // Input of the saver and of its covers; true when the message was one.
  bool OnInput(UINT msg);
  LRESULT Handle(HWND w, UINT msg, WPARAM wp, LPARAM lp);

  // The session's window-system side: this thread's messages and the cursor.
  class Desk final : public SaverDesk {
   public:
    void YieldOnce() override;
    int ShowCursor(bool show) override;
  };

  void MakeCovers();
  void CopyDesktop();
  void Activate();
  void RequestUnload();
  void Unload();

  HINSTANCE instance_;
  Win32SaverSystem& system_;
  EngineRun run_;
  HWND window_ = nullptr;
  std::vector<HWND> covers_;
  std::unique_ptr<GdiSurface> surface_;
  Desk desk_;
  SaverSession session_{system_, desk_};
};

}  // namespace orvi
