// SPDX-License-Identifier: MIT
// orvi: the screen saver's one program. The first argument picks the mode: the
// settings dialog, the full-screen saver, a preview inside another window, the
// password change, or one of XScreenSaver's hacks.
#include <QApplication>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/quote.h"
#include "cli/version.h"
#include "host/configure_mode.h"
#include "host/draw_clock.h"
#include "host/hack_mode.h"
#include "host/preview_host.h"
#include "host/program.h"
#include "host/program_icon.h"
#include "host/saver_system.h"
#include "host/saver_window.h"
#include "host/single_instance.h"
#include "idle/idle_watcher.h"
#include "rules/command_line.h"
#include "rules/dispatch.h"
#include "rules/idle_command.h"
#include "rules/override_store.h"
#include "settings/memory_store.h"
#include "toolkit/desktop_prefetch.h"
#include "toolkit/unix_signals.h"
#include "toolkit/x11_windows.h"

#if ORVI_WITH_WAYLAND
#include "wayland/wayland_host.h"
#endif

namespace {

// Built with ORVI_DRAW_CLOCK (bench/perf-table does), the saver clocks its drawing.
constexpr bool kDrawClock = ORVI_DRAW_CLOCK;

int RunSaver(orvi::DesktopPrefetch* desktop) {
  orvi::Program program;
  orvi::DrawClock clock(stderr, 16);
  orvi::EngineServices services = program.Services();
  orvi::DesktopSaverSystem system;
  orvi::SaverWindow saver(system, services);
  if (kDrawClock) saver.SetDrawClock(&clock);
  saver.UseDesktopPrefetch(desktop);
  // Ended from outside, the saver still gives back the cursor and the flags.
  orvi::TerminationSignals termination([&saver](int) { saver.Unload(); });
  saver.SetOnFinished([] { QCoreApplication::quit(); });
  saver.Load();
  if (saver.finished()) return 0;
  QApplication::exec();
  return 0;
}

// Other instances answer through their beacons.
class BeaconInstances final : public orvi::RunningInstances {
 public:
  bool BringToFront(std::string_view title) override {
    return orvi::BringRunningInstanceToFront(title);
  }
  bool IsRunning(std::string_view title) override { return orvi::IsInstanceRunning(title); }
  bool Claim(std::string_view title) override { return orvi::ClaimInstance(title); }
};

class DesktopModes final : public orvi::StartModes {
 public:
  // Another saver in place of the one on Qt's windows.
  std::function<int()> saver;
  // The desktop's picture asked for before the toolkit started, for the saver.
  orvi::DesktopPrefetch* desktop = nullptr;

  int RunConfigure() override { return orvi::RunConfigureMode(); }
  int RunSaver() override { return saver ? saver() : ::RunSaver(desktop); }
  int RunPreview(std::uint32_t window) override {
    orvi::Program program;
    orvi::EngineServices services = program.Services();
    return orvi::RunPreview(window, services);
  }
  int RunPasswordChange(std::uint32_t) override {
    std::cerr << "orvi: the screen-saver password is managed by the system's screen locker; "
                 "nothing was changed\n";
    return 1;
  }
};

// Whether the toolkit will run on X11: its default, or asked for by name.
bool ToolkitOnX11() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return platform.isEmpty() || platform.startsWith("xcb");
}

// The windows go to X, even where the toolkit would pick Wayland by itself (it
// may when WAYLAND_DISPLAY is set); a platform asked for by name stays.
void UseQtX11Platform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
}

// Without this the toolkit aborts with a core dump when there is no display.
bool DisplayReachable() {
  if (!ToolkitOnX11()) return true;
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::cerr << "orvi: no display to show on (DISPLAY is not set)\n";
    return false;
  }
  const orvi::X11Reach reach = orvi::ReachX11Display();
  const std::string display = orvi::Quoted(qgetenv("DISPLAY").toStdString());
  if (!reach.server) {
    std::cerr << "orvi: cannot open the display " << display << '\n';
    return false;
  }
  // The toolkit would abort on a screen that the server does not have.
  if (!reach.screen) {
    std::cerr << "orvi: cannot open the display " << display << ": it has no screen "
              << reach.screenNumber << '\n';
    return false;
  }
  return true;
}

// Everything from the command line to the end of the mode's run; its windows and
// the toolkit are gone when it returns.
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

  BeaconInstances instances;
  orvi::DesktopPrefetch desktop;
  DesktopModes modes;
  modes.desktop = &desktop;
  const bool needsWindows =
      command.kind == orvi::StartCommand::Kind::Hack ||
      (command.mode != orvi::Switch::None && command.mode != orvi::Switch::Password);
  if (!needsWindows) return orvi::Dispatch(command.mode, command.handle, instances, modes);

#if ORVI_WITH_WAYLAND
  orvi::SaverConnection layers;
  if (orvi::ShowsOnWayland(command, wayland)) {
    if (const std::string refusal = orvi::WaylandRefusal(command); !refusal.empty()) {
      std::cerr << "orvi: " << refusal << '\n';
      return 2;
    }
    if (command.kind == orvi::StartCommand::Kind::Switch && command.mode == orvi::Switch::Run) {
      layers = orvi::ConnectForSaver(wayland);
      if (!layers.error.empty()) {
        std::cerr << "orvi: " << layers.error << '\n';
        return 1;
      }
    }
    if (layers.connection) {
      orvi::UseQtWithoutWindows();
      modes.saver = [&layers, &wayland] {
        orvi::Program program;
        orvi::EngineServices services = program.Services();
        return orvi::RunLayerSaver(*layers.connection, wayland, services);
      };
    } else {
      orvi::UseQtWaylandPlatform();
    }
  } else {
    UseQtX11Platform();
    if (!DisplayReachable()) return 1;
  }
#else
  UseQtX11Platform();
  if (!DisplayReachable()) return 1;
#endif
  // The saver starts over a copy of the desktop: the server makes it meanwhile.
  if (command.kind == orvi::StartCommand::Kind::Switch && command.mode == orvi::Switch::Run &&
      ToolkitOnX11()) {
    desktop.Request();
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("orvi"));
  QApplication::setApplicationVersion(
      QString::fromUtf8(orvi::kVersion.data(), static_cast<int>(orvi::kVersion.size())));
  orvi::SetProgramIdentity();

  if (command.kind == orvi::StartCommand::Kind::Hack) {
    // XScreenSaver leaves an option at its default off the command line: what is
    // not given is the default, never what the dialog stored for /s and /p.
    orvi::Program program;
    orvi::MemoryStore defaults;
    orvi::OverrideStore store(defaults, command.hack.overrides);
    orvi::EngineServices services = program.Services(store);
    return orvi::RunHack(command.hack, services);
  }
  return orvi::Dispatch(command.mode, command.handle, instances, modes);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Start(argc, argv);
  // Ended by a signal, the program has cleaned up and now ends as the signal would.
  orvi::EndByReceivedSignal();
  return status;
}
