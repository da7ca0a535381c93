// SPDX-License-Identifier: MIT
#include "host/configure_mode.h"

#include <QEventLoop>
#include <memory>

#include "host/config_dialog.h"
#include "host/program.h"
#include "host/single_instance.h"
#include "rules/titles.h"

namespace orvi {

int RunConfigureMode() {
  Program program;
  const EngineServices services = program.Services();
  NoPanelWindows panel;

  ConfigDialog dialog(services, panel);
  auto beacon =
      std::make_unique<InstanceBeacon>(kDialogTitle, [&dialog] { dialog.BringToFront(); });
  QEventLoop loop;
  dialog.OnUnload([&] {
    // Gone from sight, the dialog is no longer found by a second start.
    beacon.reset();
    loop.quit();
  });
  dialog.Load();
  // The preview's engine runs inside this loop; it returns once the dialog unloads.
  if (!dialog.unloaded()) loop.exec();
  return 0;
}

}  // namespace orvi
