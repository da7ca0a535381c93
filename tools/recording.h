// SPDX-License-Identifier: MIT
// orvi-render --record: the saver's figures at the pace of their speed on a
// simulated clock, written as an animated WebP. Frames go to the encoder as the
// engine waits after a figure, so only the picture and the encoder's own few
// frames are held, however long the recording.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/simulated_platform.h"

struct WebPAnimEncoder;

namespace orvi {

// The largest picture an animated WebP can hold.
inline constexpr int kMaxWebpSide = 16383;

// A simulated clock whose window lives for the recording's length. Drawing takes
// no time; at each wait the frame is offered, stamped with the time the figure
// was drawn.
class RecordingPlatform final : public SimulatedPlatform {
 public:
  using FrameSink = std::function<void(std::uint32_t ms)>;
  RecordingPlatform(std::uint32_t lengthMs, std::uint64_t seed, FrameSink atWait)
      : SimulatedPlatform(std::numeric_limits<std::uint64_t>::max(), 0, seed),
        length_(lengthMs),
        atWait_(std::move(atWait)) {}

  bool IsWindow(WindowHandle) override { return TickCount() < length_; }
  void WaitForEvents(std::uint32_t timeoutMs) override;

 private:
  std::uint32_t length_;
  FrameSink atWait_;
};

// An animated, lossless WebP built frame by frame. Each frame lasts until the
// next one begins; the last until the end given to Finish.
class WebpAnimation {
 public:
  explicit WebpAnimation(QSize size);
  ~WebpAnimation();
  WebpAnimation(const WebpAnimation&) = delete;
  WebpAnimation& operator=(const WebpAnimation&) = delete;

  // False, with error() set, when the encoder refuses the frame.
  bool Add(const QImage& picture, std::uint32_t ms);
  // The whole file, or empty with error() set.
  std::string Finish(std::uint32_t endMs);
  int frames() const { return frames_; }
  const std::string& error() const { return error_; }

 private:
  QSize size_;
  WebPAnimEncoder* encoder_ = nullptr;
  int frames_ = 0;
  std::string error_;
};

// Whether PATH names a file an animation can be written to: ".webp" at its end
// and a folder that exists. Empty when it can, else the reason.
std::string RecordingPathProblem(const QString& path);

}  // namespace orvi
