// SPDX-License-Identifier: MIT
// orvi-render: runs the engine on an image with a simulated clock and writes a PNG.
// Needs no display.
#include <QBuffer>
#include <QGuiApplication>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/version.h"
#include "output_file.h"
#include "render_run.h"
#include "toolkit/image_surface.h"
#include "posix/settings_file.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << orvi::RenderUsage("orvi-render", "PNG");
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "orvi-render " << orvi::kVersion << '\n';
    return 0;
  }
  orvi::RenderOptions o;
  try {
    o = orvi::ParseRenderOptions(args, "PNG");
  } catch (const orvi::UsageError& u) {
    std::cerr << "orvi-render: " << u.what() << '\n';
    return 2;
  }

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QGuiApplication app(qargc, argv);

  std::optional<orvi::SettingsFile> userFile;
  if (o.userSettings) userFile.emplace();
  orvi::ExtentLog<orvi::ImageSurface> surface(o.log ? &std::cout : nullptr,
                                              QSize(o.width, o.height));
  orvi::DrawRun(surface, o, userFile ? &*userFile : nullptr, o.log ? &std::cout : nullptr);

  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!surface.image().save(&buffer, "PNG")) {
    std::cerr << "orvi-render: cannot encode the picture as PNG\n";
    return 1;
  }
  // The name as given, byte for byte: it need not be UTF-8.
  const std::string why =
      orvi::WriteOutputFile(o.output, std::string_view(png.constData(), png.size()));
  if (!why.empty()) {
    std::cerr << "orvi-render: cannot write " << orvi::Quoted(o.output) << ": " << why << "\n";
    return 1;
  }
  std::cout << o.output << '\n';
  return 0;
}
