// SPDX-License-Identifier: MIT
// orvi: the screen saver's one program. The first argument picks the mode: the
// settings dialog, the full-screen saver, a preview inside another window, the
// password change, or one of XScreenSaver's hacks. This entry reads the command
// line and hands over: to the idle watcher, to the Wayland host's layers, or to
// the host on Qt's windows (on X11, or on Wayland where there are no layers).
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/version.h"
#include "host/qt_host.h"
#include "idle/idle_watcher.h"
#include "rules/command_line.h"
#include "rules/idle_command.h"
#include "session/unix_signals.h"

#if ORVI_WITH_WAYLAND
#include "wayland/wayland_host.h"
#endif

namespace {

#if ORVI_WITH_WAYLAND
// On a Wayland session the saver is the layers where the compositor has the
// layer shell; everything else is Qt's windows on its Wayland platform.
int StartOnWayland(const orvi::StartCommand& command, const orvi::WaylandOptions& wayland,
                   char** argv) {
  if (const std::string refusal = orvi::WaylandRefusal(command); !refusal.empty()) {
    std::cerr << "orvi: " << refusal << '\n';
    return 2;
  }
  if (command.kind == orvi::StartCommand::Kind::Switch && command.mode == orvi::Switch::Run) {
    orvi::SaverConnection layers = orvi::ConnectForSaver(wayland);
    if (!layers.error.empty()) {
      std::cerr << "orvi: " << layers.error << '\n';
      return 1;
    }
    if (layers.connection) {
      orvi::UseQtWithoutWindows();
      return orvi::RunQtHost(command, orvi::QtWindows::AsChosen, argv,
                             [&](orvi::EngineServices& services) {
                               return orvi::RunLayerSaver(*layers.connection, wayland, services);
                             });
    }
  }
  orvi::UseQtWaylandPlatform();
  const bool windows = command.kind == orvi::StartCommand::Kind::Hack ||
                       command.mode == orvi::Switch::Configure || command.mode == orvi::Switch::Run;
  if (const std::string unreachable = windows ? orvi::QtWaylandUnreachable() : std::string();
      !unreachable.empty()) {
    std::cerr << "orvi: " << unreachable << '\n';
    return 1;
  }
  return orvi::RunQtHost(command, orvi::QtWindows::AsChosen, argv);
}
#endif

int Start(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (const orvi::IdleCommand idle = orvi::ParseIdleCommand(args); idle.requested) {
    if (!idle.error.empty()) {
      std::cerr << "orvi: " << idle.error << '\n';
      return 2;
    }
    return orvi::BecomeIdleWatcher(idle.wait);
  }
#if ORVI_WITH_WAYLAND
  const orvi::WaylandOptions wayland = orvi::TakeWaylandOptions(args);
  if (!wayland.error.empty()) {
    std::cerr << "orvi: " << wayland.error << '\n';
    return 2;
  }
#endif
  const orvi::StartCommand command = orvi::ParseCommandLine(args);
  switch (command.kind) {
    case orvi::StartCommand::Kind::Help:
      std::cout << orvi::UsageText() << orvi::IdleUsageText();
#if ORVI_WITH_WAYLAND
      std::cout << orvi::WaylandUsageText();
#endif
      return 0;
    case orvi::StartCommand::Kind::Version:
      std::cout << "orvi " << orvi::kVersion << '\n';
      return 0;
    case orvi::StartCommand::Kind::Error:
      std::cerr << "orvi: " << command.error << '\n';
      return 2;
    case orvi::StartCommand::Kind::Switch:
      // Here a word with a dash is an option; a typo in one must not pass for success.
      if (const std::string unknown = orvi::UnknownOptionError(args); !unknown.empty()) {
        std::cerr << "orvi: " << unknown << '\n';
        return 2;
      }
      break;
    case orvi::StartCommand::Kind::Hack:
      break;
  }

  // -display names the X server for Qt and for the program's own X11 calls alike.
  if (command.kind == orvi::StartCommand::Kind::Hack && command.hack.display) {
    setenv("DISPLAY", command.hack.display->c_str(), 1);
  }
#if ORVI_WITH_WAYLAND
  if (orvi::ShowsOnWayland(command, wayland)) return StartOnWayland(command, wayland, argv);
#endif
  return orvi::RunQtHost(command, orvi::QtWindows::OnX11, argv);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Start(argc, argv);
  // Ended by a signal, the program has cleaned up and now ends as the signal would.
  orvi::EndByReceivedSignal();
  return status;
}
