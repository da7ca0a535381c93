// SPDX-License-Identifier: MIT
// What the program does on a Wayland session: which modes cannot work there, the
// saver as layer surfaces where the compositor has the layer shell, and Qt's own
// Wayland platform for the dialog and for the saver's fallback windows.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "rules/command_line.h"
#include "wayland/wayland_connection.h"
#include "wayland/wayland_options.h"

namespace orvi {

// Whether this start shows on Wayland. The saver and the dialog do wherever the
// compositor answers, whatever X display (its Xwayland) is set beside it; a hack
// or a preview, which name X windows, stays on X whenever there is one.
bool ShowsOnWayland(const StartCommand& command, const WaylandOptions& options);

// One line when the command cannot work on Wayland (drawing into another
// program's window); empty when it can.
std::string WaylandRefusal(const StartCommand& command);

// Qt's windows go to the Wayland compositor, unless QT_QPA_PLATFORM chose otherwise.
void UseQtWaylandPlatform();
// One line when Qt's windows are to go to the compositor and it does not answer
// (the toolkit would abort with a core dump); empty otherwise.
std::string QtWaylandUnreachable();
// Qt draws and measures text only, with no windows of its own.
void UseQtWithoutWindows();

// For the saver: the connection when the compositor has the layer shell.
// Nothing with fallback set when it has not (a line on standard error says what
// that means), or with error set when there is no compositor to reach.
struct SaverConnection {
  std::unique_ptr<WaylandConnection> connection;
  bool fallback = false;
  std::string error;
};
SaverConnection ConnectForSaver(const WaylandOptions& options);

// The saver on layer surfaces until a key, a click or the fourth move; the exit
// status. Runs inside the Qt application, whose loop watches the connection.
int RunLayerSaver(WaylandConnection& connection, const WaylandOptions& options,
                  EngineServices& services);

}  // namespace orvi
