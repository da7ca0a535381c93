// SPDX-License-Identifier: MIT
#include "host/configure_mode.h"

#include <QCoreApplication>
#include <memory>

#include "host/config_dialog.h"
#include "host/program.h"
#include "rules/titles.h"
#include "session/single_instance.h"

namespace orvi {

int RunConfigureMode() {
  Program program;
  const EngineServices services = program.Services();
  NoPanelWindows panel;

  QtConfigDialog dialog(services, panel);
  auto beacon =
      std::make_unique<InstanceBeacon>(kDialogTitle, [&dialog] { dialog.BringToFront(); });
  dialog.OnUnload([&] {
    // Gone from sight, the dialog is no longer found by a second start.
    beacon.reset();
    QCoreApplication::exit(0);
  });
  dialog.Load();
  // The preview draws from the event loop; it ends once the dialog unloads.
  if (!dialog.unloaded()) QCoreApplication::exec();
  return 0;
}

}  // namespace orvi
