// SPDX-License-Identifier: MIT
// What a start does once its switch is known: the single-instance rules and the
// choice of mode. The host answers whether a dialog or a saver is open and runs
// the modes; how it finds another instance is its own affair.
#pragma once

#include <cstdint>
#include <string_view>

#include "rules/command_line.h"
#include "rules/titles.h"

namespace orvi {

// The program's other instances, found by their window titles (TitlesMatch).
class RunningInstances {
 public:
  virtual ~RunningInstances() = default;
  // Brings the instance with this title to the front; true when there was one.
  virtual bool BringToFront(std::string_view title) = 0;
  // True when an instance with this title runs; it is not disturbed.
  virtual bool IsRunning(std::string_view title) = 0;
  // Takes the title for this start before its window opens, so that of two starts
  // at the same moment only one goes on; false when another instance has it. A
  // host that knows its instances only by their windows can do no better than
  // take a title that it finds free.
  virtual bool Claim(std::string_view title) { return !IsRunning(title); }
};

// The modes a start can open; each gives the exit status.
class StartModes {
 public:
  virtual ~StartModes() = default;
  virtual int RunConfigure() = 0;
  virtual int RunSaver() = 0;
  virtual int RunPreview(std::uint32_t window) = 0;
  virtual int RunPasswordChange(std::uint32_t window) = 0;
};

// The exit status.
int Dispatch(Switch mode, std::uint32_t handle, RunningInstances& instances, StartModes& modes);

}  // namespace orvi
