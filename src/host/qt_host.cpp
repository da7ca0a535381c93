// SPDX-License-Identifier: MIT
#include "host/qt_host.h"

#include <QApplication>
#include <iostream>
#include <string>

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
#include "rules/dispatch.h"
#include "rules/override_store.h"
#include "session/beacon_instances.h"
#include "session/unix_signals.h"
#include "settings/memory_store.h"
#include "toolkit/desktop_prefetch.h"
#include "toolkit/x11_windows.h"

namespace orvi {

namespace {

// Built with ORVI_DRAW_CLOCK (bench/perf-table does), the saver clocks its drawing.
constexpr bool kDrawClock = ORVI_DRAW_CLOCK;

int RunSaverWindows(DesktopPrefetch* desktop) {
  Program program;
  DrawClock clock(stderr, 16);
  EngineServices services = program.Services();
  QtSaverSystem system;
  SaverWindow saver(system, services);
  if (kDrawClock) saver.SetDrawClock(&clock);
  saver.UseDesktopPrefetch(desktop);
  // Ended from outside, the saver still gives back the cursor and the flags.
  TerminationSignals termination([&saver](int) { saver.Unload(); });
  saver.SetOnFinished([] { QCoreApplication::quit(); });
  saver.Load();
  if (saver.finished()) return 0;
  QApplication::exec();
  return 0;
}

class QtModes final : public StartModes {
 public:
  QtModes(const SaverInPlace& saver, DesktopPrefetch& desktop) : saver_(saver), desktop_(desktop) {}

  int RunConfigure() override { return RunConfigureMode(); }
  int RunSaver() override {
    if (!saver_) return RunSaverWindows(&desktop_);
    Program program;
    EngineServices services = program.Services();
    return saver_(services);
  }
  int RunPreview(std::uint32_t window) override {
    Program program;
    EngineServices services = program.Services();
    return orvi::RunPreview(window, services);
  }
  int RunPasswordChange(std::uint32_t) override {
    std::cerr << "orvi: the screen-saver password is managed by the system's screen locker; "
                 "nothing was changed\n";
    return 1;
  }

 private:
  const SaverInPlace& saver_;
  // The desktop's picture asked for before the toolkit started, for the saver.
  DesktopPrefetch& desktop_;
};

// Whether the toolkit will run on X11: its default, or asked for by name.
bool ToolkitOnX11() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return platform.isEmpty() || platform.startsWith("xcb");
}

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
  const X11Reach reach = ReachX11Display();
  const std::string display = Quoted(qgetenv("DISPLAY").toStdString());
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

}  // namespace

int RunQtHost(const StartCommand& command, QtWindows windows, char** argv,
              const SaverInPlace& saver) {
  BeaconInstances instances;
  DesktopPrefetch desktop;
  QtModes modes(saver, desktop);
  const bool needsWindows = command.kind == StartCommand::Kind::Hack ||
                            (command.mode != Switch::None && command.mode != Switch::Password);
  if (!needsWindows) return Dispatch(command.mode, command.handle, instances, modes);

  if (windows == QtWindows::OnX11) {
    UseQtX11Platform();
    if (!DisplayReachable()) return 1;
  }
  // The saver starts over a copy of the desktop: the server makes it meanwhile.
  if (command.kind == StartCommand::Kind::Switch && command.mode == Switch::Run && ToolkitOnX11()) {
    desktop.Request();
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("orvi"));
  QApplication::setApplicationVersion(
      QString::fromUtf8(kVersion.data(), static_cast<int>(kVersion.size())));
  SetProgramIdentity();

  if (command.kind == StartCommand::Kind::Hack) {
    // XScreenSaver leaves an option at its default off the command line: what is
    // not given is the default, never what the dialog stored for /s and /p.
    Program program;
    MemoryStore defaults;
    OverrideStore store(defaults, command.hack.overrides);
    EngineServices services = program.Services(store);
    return RunHack(command.hack, services);
  }
  return Dispatch(command.mode, command.handle, instances, modes);
}

}  // namespace orvi
