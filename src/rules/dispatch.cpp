// SPDX-License-Identifier: MIT
#include "rules/dispatch.h"

namespace orvi {

int Dispatch(Switch mode, std::uint32_t handle, RunningInstances& instances, StartModes& modes) {
  switch (mode) {
    case Switch::Configure:
      if (instances.Claim(kDialogTitle)) return modes.RunConfigure();
      instances.BringToFront(kDialogTitle);
      return 0;
    case Switch::Preview:
      return modes.RunPreview(handle);
    case Switch::Password:
      return modes.RunPasswordChange(handle);
    case Switch::Run:
      // No saver starts while the dialog is open; a second saver never starts.
      if (instances.BringToFront(kDialogTitle)) return 0;
      if (!instances.Claim(kSaverTitle)) return 0;
      return modes.RunSaver();
    case Switch::None:
      return 0;
  }
  return 0;
}

}  // namespace orvi
