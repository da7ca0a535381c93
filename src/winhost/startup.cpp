// SPDX-License-Identifier: MIT
#include "winhost/startup.h"

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "figures/figure_table.h"
#include "rules/command_line.h"
#include "rules/dispatch.h"
#include "win32/registry_store.h"
#include "win32/win32_platform.h"
#include "winhost/config_dialog.h"
#include "winhost/preview.h"
#include "winhost/saver_system.h"
#include "winhost/saver_window.h"

namespace orvi {

namespace {

// What one engine run needs, one instance for the program.
struct Program {
  Win32EnginePlatform platform;
  RegistryStore store;
  ModuleState state{};
  Mt64Random random{platform.ClockSeed()};
  CurveControls curve{};

  EngineServices Services() {
    return EngineServices{platform, store, state, random, curve, StandardFigures()};
  }
};

// Other instances are found by their top-level window titles; FindWindowA
// ignores case and also finds hidden windows.
class TitledWindows final : public RunningInstances {
 public:
  bool BringToFront(std::string_view title) override {
    HWND found = FindWindowA(nullptr, std::string(title).c_str());
    if (!found) return false;
    BringWindowToTop(found);
    SetForegroundWindow(found);
    return true;
  }
  bool IsRunning(std::string_view title) override {
    return FindWindowA(nullptr, std::string(title).c_str()) != nullptr;
  }
};

class Win32Modes final : public StartModes {
 public:
  // configureOwner: the window that /c:HWND names, or 0.
  Win32Modes(HINSTANCE instance, std::uint32_t configureOwner)
      : instance_(instance), configureOwner_(configureOwner) {}

  int RunConfigure() override {
    Program program;
    EngineServices services = program.Services();
    HWND owner = configureOwner_ ? HandleFromCommandLine(configureOwner_) : nullptr;
    return RunConfigureDialog(instance_, services, owner);
  }

  int RunSaver() override {
    Program program;
    EngineServices services = program.Services();
    Win32SaverSystem system;
    SaverWindow saver(instance_, system, services);
    if (!saver.Load()) return 1;
    saver.RunUntilFinished();
    return 0;
  }

  int RunPreview(std::uint32_t window) override {
    Program program;
    EngineServices services = program.Services();
    return orvi::RunPreview(instance_, window, services);
  }

  int RunPasswordChange(std::uint32_t window) override {
    ChangeScreenSaverPassword(HandleFromCommandLine(window));
    return 0;
  }

 private:
  HINSTANCE instance_;
  std::uint32_t configureOwner_;
};

}  // namespace

int ScreenSaverMain(HINSTANCE instance, const std::string& arguments) {
  std::vector<std::string> args;
  if (!arguments.empty()) args.push_back(arguments);
  const StartCommand command = ParseCommandLine(args);
  if (command.kind == StartCommand::Kind::Error) {
    if (command.mode == Switch::Preview) {
      // The control panel starts previews by itself: a message box would block it.
      ReportError(command.error);
    } else {
      MessageBoxA(nullptr, command.error.c_str(), "Orvi", MB_OK | MB_ICONERROR);
    }
    return 2;
  }
  // Only the system's switches start anything here; every other text ends quietly.
  if (command.kind != StartCommand::Kind::Switch) return 0;
  TitledWindows instances;
  // The settings window the system opens the dialog from: "/c:HWND".
  std::uint32_t owner = 0;
  if (command.mode == Switch::Configure) owner = HandleOf(arguments).value_or(0);
  Win32Modes modes(instance, owner);
  return Dispatch(command.mode, command.handle, instances, modes);
}

}  // namespace orvi
