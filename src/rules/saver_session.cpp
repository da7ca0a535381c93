// SPDX-License-Identifier: MIT
#include "rules/saver_session.h"

namespace orvi {

SaverSession::~SaverSession() {
  if (!HoldsTheSystem(state_)) return;
  const bool password = passwordCase();
  Move(SaverEvent::Unload);
  system_.SetScreenSaveActive(true);
  if (password) system_.SetScreenSaverRunning(false);
  // No events are handled while being torn down.
  while (desk_.ShowCursor(true) < 1) {
  }
}

bool SaverSession::Move(SaverEvent event) {
  const SaverState before = state_;
  state_ = NextSaverState(state_, event);
  return state_ != before;
}

void SaverSession::Load(bool checkAvailable) {
  checkAvailable_ = checkAvailable;
  system_.SetScreenSaveActive(false);
  platformId_ = system_.PlatformId();
  passwordOn_ = false;
  passwordOn_ = PasswordOnFrom(system_.ReadUsePassword());
  Move(SaverEvent::Load);
  if (passwordCase()) system_.SetScreenSaverRunning(true);
  moveCount_ = 0;
}

void SaverSession::HideCursor() {
  do {
    desk_.YieldOnce();
  } while (desk_.ShowCursor(false) >= 0);
}

void SaverSession::ShowCursorAgain() {
  do {
    desk_.YieldOnce();
  } while (desk_.ShowCursor(true) < 1);
}

bool SaverSession::CountMove() {
  // While the password dialog is up, the input is the dialog's.
  if (!TakesInput(state_)) return false;
  ++moveCount_;
  return moveCount_ > kMovesTolerated;
}

bool SaverSession::QueryUnload(WindowHandle window) {
  if (!passwordCase()) return true;
  if (IsChecking(state_)) return false;
  Move(SaverEvent::CheckStarted);
  while (desk_.ShowCursor(true) < 1) {
  }
  const std::int32_t answer = system_.VerifyScreenSavePwd(window);
  if (PasswordAccepted(answer)) {
    // Still checking while it yields, so that a key that arrives now does not ask
    // a second time.
    desk_.YieldOnce();
    Move(SaverEvent::CheckEnded);
    return true;
  }
  Move(SaverEvent::CheckEnded);
  // Ended from outside while the dialog was up: the cursor is already given back.
  if (IsUnloaded(state_)) return true;
  HideCursor();
  moveCount_ = 0;
  return false;
}

bool SaverSession::Unload() {
  if (IsUnloaded(state_)) return false;
  const bool held = HoldsTheSystem(state_);
  Move(SaverEvent::Unload);
  if (held) {
    system_.SetScreenSaveActive(true);
    if (passwordCase()) system_.SetScreenSaverRunning(false);
    ShowCursorAgain();
  }
  return true;
}

}  // namespace orvi
