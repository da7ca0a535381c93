// SPDX-License-Identifier: MIT
#include "host/saver_system.h"

#include "toolkit/x11_desktop.h"

namespace orvi {

bool PasswordOnFrom(const RegistryValue& value) {
  if (!value || value->size() > 4) return false;
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < value->size(); ++i) {
    n |= static_cast<std::uint32_t>((*value)[i]) << (8 * i);
  }
  return n == 1;
}

void DesktopSaverSystem::SetScreenSaveActive(bool active) { SuspendServerScreenSaver(!active); }

std::int32_t FakeSaverSystem::VerifyScreenSavePwd(WindowHandle) {
  const std::size_t call = static_cast<std::size_t>(verifyCalls++);
  if (duringVerify) duringVerify();
  return call < passwordAnswers.size() ? passwordAnswers[call] : 0;
}

}  // namespace orvi
