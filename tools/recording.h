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
#include <memory>
#include <string>

#include "engine/platform.h"

struct WebPAnimEncoder;

namespace orvi {

// The longest recording and the largest picture an animated WebP can hold.
inline constexpr int kMaxRecordSeconds = 3600;
inline constexpr int kMaxWebpSide = 16383;

// A simulated clock whose window lives for the recording's length. Drawing takes
// no time; at each wait the frame is offered, stamped with the time the figure
// was drawn.
class RecordingPlatform final : public EnginePlatform {
 public:
  using FrameSink = std::function<void(std::uint32_t ms)>;
  RecordingPlatform(std::uint32_t lengthMs, std::uint64_t seed, FrameSink atWait)
      : length_(lengthMs), seed_(seed), atWait_(std::move(atWait)) {}

  std::uint32_t TickCount() override { return tick_; }
  bool IsWindow(WindowHandle) override { return tick_ < length_; }
  void Yield() override {}
  void WaitForEvents(std::uint32_t timeoutMs) override;
  std::uint64_t ClockSeed() override { return seed_; }

 private:
  std::uint32_t length_;
  std::uint64_t seed_;
  FrameSink atWait_;
  std::uint32_t tick_ = 0;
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
