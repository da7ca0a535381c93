// SPDX-License-Identifier: MIT
// orvi-render: runs the engine on an image with a simulated clock and writes a PNG,
// or records the figures as they come, as an animated WebP. Needs no display.
#include <unistd.h>

#include <QBuffer>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/version.h"
#include "output_file.h"
#include "recording.h"
#include "render_run.h"
#include "toolkit/image_surface.h"
#include "posix/settings_file.h"

namespace {

// Turns a command line into one PNG or an animated WebP. main parses and checks the options before
// the Qt application is made, so a wrong command line ends with status 2 and nothing drawn; then
// it draws on an image surface and writes the encoded bytes in one go. For a recording, Record
// runs the same DrawRun on a clock whose waits hand the surface's picture to the encoder. The
// written path goes to standard output last; a failure to encode or write ends with status 1.
constexpr const char* kRecordUsage =
    "       orvi-render --record SECONDS -o FILE.webp [--speed 1..9] [--size WxH]\n"
    "                   [--seed S] [--divisor 1|3] [--kind K] [--set KEY=TEXT]...\n"
    "  --record SECONDS  an animated WebP of that many seconds of the saver on the\n"
    "                  simulated clock, each figure shown when it is drawn\n"
    "  --speed N       the draw speed, 1 (slowest) to 9, as --set Speed=N\n";

// What a recording adds to the shared options' rules.
void CheckRecording(const orvi::RenderOptions& o) {
  // The shared parser lets a side be 16384, one more than kMaxWebpSide: --size 16384x100 passes
  // there and is refused here.
  if (o.width > orvi::kMaxWebpSide || o.height > orvi::kMaxWebpSide) {
    throw orvi::UsageError("a recording is at most " + std::to_string(orvi::kMaxWebpSide) +
                           " pixels a side");
  }
  const std::string problem = orvi::RecordingPathProblem(QString::fromStdString(o.output));
  if (!problem.empty()) {
    throw orvi::UsageError("cannot record to " + orvi::Quoted(o.output) + ": " + problem);
  }
}

// Frames done and the time left, on one line of the terminal, a few times a second.
class Progress {
 public:
  // Decided once: with standard error sent to a file or a pipe, Show and Done print nothing.
  explicit Progress(std::uint32_t lengthMs) : length_(lengthMs), shown_(isatty(STDERR_FILENO)) {}
  void Show(std::uint32_t ms, int frames) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first frame is shown at once, later ones no sooner than 200 ms after the last line
    // shown.
    if (frames > 1 && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double done = static_cast<double>(ms) / length_;
    const double spent = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stderr, "\rorvi-render: %d frames, %.1f of %.0f s recorded", frames, ms / 1000.0,
                 length_ / 1000.0);
    // The rest is taken to go at the pace so far: 3 s spent with 0.25 done gives 3 / 0.25 * 0.75 =
    // 9 s left. Near the start the estimate would be wild, and at 0 a division by zero, so it
    // waits for 2 percent.
    if (done > 0.02) std::fprintf(stderr, ", about %.0f s left", spent / done * (1 - done));
    // Clears to the end of the line, where a longer text shown before would leave its tail.
    std::fprintf(stderr, "\033[K");
  }
  void Done() {
    if (shown_) std::fprintf(stderr, "\n");
  }

 private:
  std::uint32_t length_;
  bool shown_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_ = start_;
};

// Runs the engine on the recording's clock and hands each changed picture to the
// encoder as soon as it is drawn; the file is written once it is whole.
int Record(const orvi::RenderOptions& o, orvi::ImageSurface& surface,
           orvi::SettingsStore* userStore) {
  const auto length = static_cast<std::uint32_t>(o.recordSeconds) * 1000u;
  orvi::WebpAnimation animation(surface.image().size());
  Progress progress(length);
  bool failed = !animation.error().empty();
  orvi::RecordingPlatform platform(length, orvi::RenderSeed(o), [&](std::uint32_t ms) {
    // A wait with nothing newly drawn adds no frame: the picture before it just lasts longer.
    // After a failure no more frames are tried, though the run itself goes on to its end.
    if (failed || surface.TakeDirtyRects().empty()) return;
    failed = !animation.Add(surface.image(), ms);
    progress.Show(ms, animation.frames());
  });
  if (!failed) orvi::DrawRun(surface, o, userStore, nullptr, &platform);
  progress.Done();
  // The end given is the recording's length, not the last frame's time, so that the last picture
  // stays up for the rest of it.
  const std::string bytes = failed ? std::string() : animation.Finish(length);
  if (bytes.empty()) {
    std::cerr << "orvi-render: cannot encode the recording: " << animation.error() << '\n';
    return 1;
  }
  const std::string why = orvi::WriteOutputFile(o.output, bytes);
  if (!why.empty()) {
    std::cerr << "orvi-render: cannot write " << orvi::Quoted(o.output) << ": " << why << "\n";
    return 1;
  }
  std::cout << o.output << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << orvi::RenderUsage("orvi-render", "PNG") << kRecordUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "orvi-render " << orvi::kVersion << '\n';
    return 0;
  }
  orvi::RenderOptions o;
  try {
    o = orvi::ParseRenderOptions(args, "PNG");
    if (o.recordSeconds) CheckRecording(o);
  } catch (const orvi::UsageError& u) {
    std::cerr << "orvi-render: " << u.what() << '\n';
    return 2;
  }

  // Must come before the application object, which picks its platform plugin as it is made. A
  // platform the user has set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt is shown the program's name alone, so it takes none of the tool's options for its own. It
  // keeps a reference to qargc, which must live as long as app.
  int qargc = 1;
  QGuiApplication app(qargc, argv);

  // Left empty without --user-settings: DrawRun then gets a null store and reads the --set values.
  std::optional<orvi::SettingsFile> userFile;
  if (o.userSettings) userFile.emplace();
  if (o.recordSeconds) {
    orvi::ImageSurface surface(QSize(o.width, o.height));
    return Record(o, surface, userFile ? &*userFile : nullptr);
  }
  orvi::ExtentLog<orvi::ImageSurface> surface(o.log ? &std::cout : nullptr,
                                              QSize(o.width, o.height));
  orvi::DrawRun(surface, o, userFile ? &*userFile : nullptr, o.log ? &std::cout : nullptr);

  // Encoded in memory first, so that a failed encoding leaves the output file untouched.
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
