// SPDX-License-Identifier: MIT
#include "recording.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <QDir>
#include <QFileInfo>

namespace orvi {

// Captures a simulated run as an animated WebP. RecordingPlatform offers the picture at each wait
// before the wait itself is simulated, so the stamp is the time it was drawn. WebpAnimation takes
// frames through Add and gives the whole file from Finish; its encoder lives until the destructor.
// Failures are kept as text, and an animation whose encoder did not start refuses frames and
// finishes empty.
void RecordingPlatform::WaitForEvents(std::uint32_t timeoutMs) {
  if (atWait_) atWait_(TickCount());
  SimulatedPlatform::WaitForEvents(timeoutMs);
}

WebpAnimation::WebpAnimation(QSize size) : size_(size) {
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) {
    error_ = "the WebP library does not match the one the program was built with";
    return;
  }
  options.anim_params.loop_count = 0;  // for ever
  options.allow_mixed = 0;             // lossless throughout: flat colours stay exact
  encoder_ = WebPAnimEncoderNew(size.width(), size.height(), &options);
  if (!encoder_) error_ = "the WebP encoder cannot start";
}

WebpAnimation::~WebpAnimation() {
  if (encoder_) WebPAnimEncoderDelete(encoder_);
}

bool WebpAnimation::Add(const QImage& picture, std::uint32_t ms) {
  if (!encoder_) return false;
  WebPConfig config;
  // Level 1 on the scale from 0, the fastest, to 9, the smallest files.
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 1)) {
    error_ = "the WebP encoder's settings are refused";
    return false;
  }
  // The encoder copies the frame into its own canvas: a picture whose pixels are
  // 0xAARRGGBB words already is handed over as it is, without a copy of ours.
  const bool direct =
      picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
  const QImage frame = direct ? picture : picture.convertToFormat(QImage::Format_ARGB32);
  WebPPicture pic;
  if (frame.size() != size_ || !WebPPictureInit(&pic)) {
    error_ = "the frame is not the animation's size";
    return false;
  }
  pic.use_argb = 1;
  pic.width = size_.width();
  pic.height = size_.height();
  // pic borrows the pixels of frame and allocates none: frame must live until the add returns, and
  // pic needs no freeing.
  pic.argb = const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(frame.constBits()));
  // Counted in pixels, not bytes: a row of 400 bytes has a stride of 100.
  pic.argb_stride = static_cast<int>(frame.bytesPerLine() / 4);
  // The time is when the frame begins, and must not go back from one frame to the next.
  const bool ok = WebPAnimEncoderAdd(encoder_, &pic, static_cast<int>(ms), &config);
  if (!ok) error_ = WebPAnimEncoderGetError(encoder_);
  if (ok) ++frames_;
  return ok;
}

std::string WebpAnimation::Finish(std::uint32_t endMs) {
  if (!encoder_) return {};
  WebPData data;
  WebPDataInit(&data);
  std::string out;
  // A null frame adds no picture but sets the end, which gives the last frame its length: begun at
  // 4000 and ended at 5000, it lasts 1000 ms.
  if (WebPAnimEncoderAdd(encoder_, nullptr, static_cast<int>(endMs), nullptr) &&
      WebPAnimEncoderAssemble(encoder_, &data)) {
    // Copied out, as WebPDataClear below frees the assembled bytes.
    out.assign(reinterpret_cast<const char*>(data.bytes), data.size);
  } else {
    error_ = WebPAnimEncoderGetError(encoder_);
  }
  WebPDataClear(&data);
  return out;
}

std::string RecordingPathProblem(const QString& path) {
  const QFileInfo info(path);
  // Only what follows the last dot counts, in either case: a.b.WEBP passes.
  if (info.suffix().compare(QLatin1String("webp"), Qt::CaseInsensitive) != 0) {
    return "--record writes an animated WebP: the file must end in .webp";
  }
  if (info.isDir()) return "it is a folder";
  // A bare file name is judged by the current folder, which absolutePath puts in front.
  const QFileInfo folder(info.absolutePath());
  if (!folder.isDir())
    return "its folder " + QDir::toNativeSeparators(folder.filePath()).toStdString() +
           " does not exist";
  if (!folder.isWritable()) return "its folder cannot be written to";
  return {};
}

}  // namespace orvi
