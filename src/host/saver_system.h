// SPDX-License-Identifier: MIT
// What the Qt host's saver window asks of this desktop's system. It answers as
// the NT family, where the window checks no password of its own (the desktop's
// screen locker owns it).
#pragma once

#include "rules/saver_rules.h"

namespace orvi {

// The server's screen saver is suspended while the saver's window exists.
class QtSaverSystem final : public SaverSystem {
 public:
  std::uint32_t PlatformId() override { return kPlatformNt; }
  RegistryValue ReadUsePassword() override { return std::nullopt; }
  std::int32_t VerifyScreenSavePwd(WindowHandle) override { return 1; }
  void SetScreenSaveActive(bool active) override;
  void SetScreenSaverRunning(bool) override {}
};

}  // namespace orvi
