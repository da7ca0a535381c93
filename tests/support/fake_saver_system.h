// SPDX-License-Identifier: MIT
// A stand-in for the saver's system: it answers as told and records what it was
// asked, so that the other platform family's password case can be tried here.
#pragma once

#include <functional>
#include <vector>

#include "rules/saver_rules.h"

namespace orvi {

class FakeSaverSystem final : public SaverSystem {
 public:
  std::uint32_t platformId = 1;
  RegistryValue usePassword;
  // Answers of the password dialog, one per call; refused once they run out.
  std::vector<std::int32_t> passwordAnswers;
  int verifyCalls = 0;
  // The flags' calls in order: 'A'/'a' for active on/off, 'R'/'r' for running.
  std::vector<char> flagCalls;
  // Runs inside the password dialog (a test sends events from there).
  std::function<void()> duringVerify;

  std::uint32_t PlatformId() override { return platformId; }
  RegistryValue ReadUsePassword() override { return usePassword; }
  std::int32_t VerifyScreenSavePwd(WindowHandle) override {
    const std::size_t call = static_cast<std::size_t>(verifyCalls++);
    if (duringVerify) duringVerify();
    return call < passwordAnswers.size() ? passwordAnswers[call] : 0;
  }
  void SetScreenSaveActive(bool active) override { flagCalls.push_back(active ? 'A' : 'a'); }
  void SetScreenSaverRunning(bool running) override { flagCalls.push_back(running ? 'R' : 'r'); }
};

}  // namespace orvi
