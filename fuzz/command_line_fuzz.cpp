// SPDX-License-Identifier: MIT
// The command lines of orvi and orvi-trace, as anyone may type them: every one is
// read without a crash, an error is one clean line, a hack's settings are valid
// store texts, and a start opens at most the one mode its switch names, never a
// second saver or a saver beside the dialog.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "rules/command_line.h"
#include "rules/dispatch.h"
#include "rules/hack_options.h"
#include "rules/titles.h"
#include "trace_tool.h"

using orvi::fuzz::Check;

namespace {

// Other instances as the input's first byte says: bit 0 a dialog, bit 1 a saver.
class Instances final : public orvi::RunningInstances {
 public:
  explicit Instances(unsigned bits) : dialog_(bits & 1), saver_(bits & 2) {}
  bool BringToFront(std::string_view title) override {
    Check(title == orvi::kDialogTitle, "only the dialog is brought forward");
    return dialog_;
  }
  bool IsRunning(std::string_view title) override { return Running(title); }
  bool Claim(std::string_view title) override { return !Running(title); }
  bool Running(std::string_view title) const {
    Check(title == orvi::kDialogTitle || title == orvi::kSaverTitle,
          "only the dialog and the saver are looked for");
    return title == orvi::kDialogTitle ? dialog_ : saver_;
  }
  bool dialog_, saver_;
};

class Modes final : public orvi::StartModes {
 public:
  int RunConfigure() override { return Ran(orvi::Switch::Configure); }
  int RunSaver() override { return Ran(orvi::Switch::Run); }
  int RunPreview(std::uint32_t window) override {
    handle = window;
    return Ran(orvi::Switch::Preview);
  }
  int RunPasswordChange(std::uint32_t window) override {
    handle = window;
    return Ran(orvi::Switch::Password);
  }
  int Ran(orvi::Switch s) {
    Check(runs++ == 0, "one mode a start");
    ran = s;
    return 0;
  }
  int runs = 0;
  orvi::Switch ran = orvi::Switch::None;
  std::uint32_t handle = 0;
};

void CheckStart(const std::vector<std::string>& args, unsigned bits, const std::string& variable) {
  const orvi::StartCommand c = orvi::ParseCommandLine(args);
  using K = orvi::StartCommand::Kind;
  switch (c.kind) {
    case K::Error:
      orvi::fuzz::CheckMessageLine(c.error, "orvi's error line");
      return;
    case K::Help:
    case K::Version:
      return;
    case K::Hack: {
      for (const auto& [key, text] : c.hack.overrides) {
        Check(orvi::IsValidText(key, text), "a hack option is a valid store text", text);
      }
      const orvi::HackTargetResult r = orvi::ResolveHackTarget(c.hack, variable.c_str());
      if (!r.error.empty()) orvi::fuzz::CheckMessageLine(r.error, "the hack's error line");
      return;
    }
    case K::Switch:
      break;
  }
  const std::string unknown = orvi::UnknownOptionError(args);
  if (!unknown.empty()) orvi::fuzz::CheckMessageLine(unknown, "orvi's unknown option line");
  Instances instances(bits);
  Modes modes;
  orvi::Dispatch(c.mode, c.handle, instances, modes);
  Check(modes.runs <= 1, "at most one mode");
  if (modes.runs == 1) Check(modes.ran == c.mode, "the mode the switch names");
  if (c.mode == orvi::Switch::Preview || c.mode == orvi::Switch::Password) {
    Check(modes.handle == c.handle, "the handle given");
  }
  if (c.mode == orvi::Switch::Run) {
    Check((modes.runs == 1) == (!instances.dialog_ && !instances.saver_),
          "a saver starts only alone");
  }
  if (c.mode == orvi::Switch::Configure) {
    Check((modes.runs == 1) == !instances.dialog_, "one dialog");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned bits = data[0];
  // The rest: arguments cut at each NUL; the last part is also XSCREENSAVER_WINDOW.
  std::vector<std::string> args = orvi::fuzz::SplitAtNul(
      std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), 24);
  const std::string variable = args.empty() ? std::string() : args.back();
  CheckStart(args, bits, variable);

  // orvi-trace: the command line alone, and whole runs of the quick modes.
  const std::string error = orvi::TraceArgumentsError(args);
  if (!error.empty()) orvi::fuzz::CheckMessageLine(error, "orvi-trace's error line");
  if (!args.empty() && (args[0] == "figure" || args[0] == "settings") && (bits & 4)) {
    std::istringstream in("0.5\n0.25\n0.75\n");
    std::ostringstream out, err;
    const int status = orvi::RunTraceTool(args, in, out, err);
    Check(status == 0 || status == 2 || status == 3, "orvi-trace's exit status");
    Check((status == 0) == err.str().empty(), "a message exactly on failure");
    if (status == 2) {
      const std::string e = err.str();
      Check(e.back() == '\n', "the line ends", e);
      orvi::fuzz::CheckMessageLine(e.substr(0, e.size() - 1), "orvi-trace's printed line");
      Check(out.str().empty(), "nothing on standard output on a bad command line");
    }
  }
  return 0;
}
