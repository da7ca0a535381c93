// SPDX-License-Identifier: MIT
// The full-screen saver's dealings with the system, shared by every host: the
// load's flags and password flag, the counted cursor loops, the mouse-move count,
// the password check on a close request and the unload's giving back, in their
// order. The window itself (its title, geometry, surface and destruction) is the
// host's.
#pragma once

#include <cstdint>

#include "rules/saver_rules.h"

namespace orvi {

// What the sequences need of the window system besides the SaverSystem.
class SaverDesk {
 public:
  virtual ~SaverDesk() = default;
  // Runs the handlers of every pending event once.
  virtual void YieldOnce() = 0;
  // Shows (true) or hides the cursor by one step; the cursor's new display count.
  virtual int ShowCursor(bool show) = 0;
};

class SaverSession {
 public:
  SaverSession(SaverSystem& system, SaverDesk& desk) : system_(system), desk_(desk) {}
  // A window torn down without its unload still gives the flags and cursor back.
  ~SaverSession();
  SaverSession(const SaverSession&) = delete;
  SaverSession& operator=(const SaverSession&) = delete;

  // The load's system steps, after the title is set: the system's screen saver
  // off, the platform id, the password flag, the running flag in the password
  // case, no moves yet. checkAvailable is false where the system has no password
  // check at all; the saver then keeps to the NT family's rules.
  void Load(bool checkAvailable = true);
  // Repeats (yield, hide by one step) until the cursor is hidden.
  void HideCursor();

  // The activation: true when it starts the window's one drawing.
  bool StartEngine() { return Move(SaverEvent::EngineStarted); }

  // A mouse move: true when it asks for the close (the fourth since the load or
  // the last refused password). Ignored while input is not the saver's.
  bool CountMove();
  // The check a close request makes; true allows the close. A refused password
  // hides the cursor again and starts the count anew.
  bool QueryUnload(WindowHandle window);
  // The unload's giving back of the flags and the cursor; false when the saver was
  // unloaded already.
  bool Unload();

  SaverState state() const { return state_; }
  bool takesInput() const { return TakesInput(state_); }
  bool passwordCase() const { return checkAvailable_ && IsPasswordCase(platformId_, passwordOn_); }
  std::int16_t moveCount() const { return moveCount_; }
  std::uint32_t platformId() const { return platformId_; }

 private:
  bool Move(SaverEvent event);
  void ShowCursorAgain();

  SaverSystem& system_;
  SaverDesk& desk_;
  SaverState state_ = SaverState::Created;
  std::uint32_t platformId_ = 0;
  bool passwordOn_ = false;
  bool checkAvailable_ = true;
  std::int16_t moveCount_ = 0;
};

}  // namespace orvi
