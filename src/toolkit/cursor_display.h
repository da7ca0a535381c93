// SPDX-License-Identifier: MIT
// The cursor's display count, as the saver's rules count it. The toolkit's
// override cursor that it drives belongs to the whole program, and so does the
// count.
#pragma once

namespace orvi {

// The cursor shows while the count is 0 or more. Each call moves the count by one
// and returns the new count.
int ShowCursor(bool show);
int CursorDisplayCount();
// Call when the pointer enters one of the program's windows. On Wayland the
// toolkit sends no cursor to a window that the pointer enters while the cursor is
// hidden, so the compositor goes on showing its own there; a change made after
// the enter is sent.
void KeepCursorHiddenOnEnter();

}  // namespace orvi
