// SPDX-License-Identifier: MIT
#include "wayland/layer_saver.h"

#include <wayland-client.h>

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <iostream>

#include "rules/dispatch.h"
#include "toolkit/qt_platform.h"
#include "wayland/shm_buffer.h"

#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace

namespace orvi {

namespace {

constexpr char kNamespace[] = "orvi";
// Font points become pixels at the usual 96 per inch, times the output's scale.
constexpr double kLogicalDpi = 96.0;
// The compositor answers the first commit with a size; a few rounds are plenty.
constexpr int kConfigureRounds = 4;
// One buffer on screen and one being filled; a third is never needed, since the
// drawing waits for a release.
constexpr std::size_t kBuffersPerSurface = 2;

// The pixels of a rectangle, from one image into another of the same size and format.
void CopyPixels(const QImage& from, QImage& to, const QRect& rect) {
  const QRect r = rect.intersected(to.rect()).intersected(from.rect());
  if (r.isEmpty()) return;
  const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    std::memcpy(to.scanLine(y) + r.left() * 4, from.constScanLine(y) + r.left() * 4, bytes);
  }
}

}  // namespace

struct LayerSaver::Cover {
  LayerSaver* saver = nullptr;
  WaylandOutput* output = nullptr;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  QSize size;  // in the output's logical pixels, as configured
  int scale = 1;
  bool configured = false;
  bool draws = false;
  std::vector<std::unique_ptr<ShmBuffer>> buffers;

  QSize PixelSize() const { return size * scale; }

  ~Cover() {
    buffers.clear();
    if (layer) zwlr_layer_surface_v1_destroy(layer);
    if (surface) wl_surface_destroy(surface);
  }

  // A buffer the compositor does not hold, of the surface's pixel size.
  ShmBuffer* FreeBuffer(wl_shm* shm) {
    const QSize px = PixelSize();
    buffers.erase(std::remove_if(buffers.begin(), buffers.end(),
                                 [&](const auto& b) { return !b->busy() && b->size() != px; }),
                  buffers.end());
    for (auto& b : buffers) {
      if (!b->busy() && b->size() == px) return b.get();
    }
    if (buffers.size() >= kBuffersPerSurface) return nullptr;
    auto b = std::make_unique<ShmBuffer>(shm, px);
    if (!b->valid()) return nullptr;
    b->stale() = QRegion(QRect(QPoint(0, 0), px));
    b->SetOnRelease([this] {
      if (draws && !saver->pending_.isEmpty()) saver->Present();
    });
    buffers.push_back(std::move(b));
    return buffers.back().get();
  }

  void Damage(const QRect& pixels, std::uint32_t compositorVersion) {
    if (compositorVersion >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
      wl_surface_damage_buffer(surface, pixels.x(), pixels.y(), pixels.width(), pixels.height());
    } else {
      const QRect logical(pixels.x() / scale, pixels.y() / scale,
                          (pixels.width() + scale - 1) / scale + 1,
                          (pixels.height() + scale - 1) / scale + 1);
      wl_surface_damage(surface, logical.x(), logical.y(), logical.width(), logical.height());
    }
  }

  void Attach(ShmBuffer& b) {
    wl_surface_attach(surface, b.buffer(), 0, 0);
    b.MarkBusy();
  }
};

struct CoverCallbacks {
  static void Configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                        uint32_t height) {
    auto* cover = static_cast<LayerSaver::Cover*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    cover->size = QSize(static_cast<int>(std::max<uint32_t>(width, 1)),
                        static_cast<int>(std::max<uint32_t>(height, 1)));
    cover->configured = true;
    cover->saver->Configured(*cover);
  }
  static void Closed(void* data, zwlr_layer_surface_v1*) {
    auto* cover = static_cast<LayerSaver::Cover*>(data);
    cover->saver->RemoveCover(cover);
  }
  static constexpr zwlr_layer_surface_v1_listener kLayer = {Configure, Closed};
};

LayerSaver::LayerSaver(WaylandConnection& connection, std::optional<std::string> primaryName)
    : connection_(connection), primaryName_(std::move(primaryName)) {
  connection_.SetEvents(this);
}

LayerSaver::~LayerSaver() {
  Unload();
  connection_.SetEvents(nullptr);
}

void LayerSaver::Load() {
  beacon_ = std::make_unique<InstanceBeacon>(kSaverTitle, std::function<void()>{});
  handle_ = WindowRegistry::Instance().Register(&window_);
  moveCount_ = 0;

  const auto& outputs = connection_.outputs();
  WaylandOutput* primary = nullptr;
  if (primaryName_) {
    for (const auto& out : outputs) {
      if (out->ready && out->name == *primaryName_) primary = out.get();
    }
  }
  for (const auto& out : outputs) {
    if (!primary && out->ready) primary = out.get();
  }
  if (primaryName_ && primary && primary->name != *primaryName_) {
    std::cerr << "orvi: no output is called \"" << *primaryName_ << "\"; drawing on \""
              << primary->name << "\"\n";
  }
  const int scale = primary ? primary->scale : 1;
  surface_ = std::make_shared<ImageSurface>(QSize(1, 1), kLogicalDpi * scale);
  surface_->SetHwnd(handle_);
  if (primary) AddCover(*primary);
  for (const auto& out : outputs) {
    if (out.get() != primary && out->ready) AddCover(*out);
  }
  state_ = NextSaverState(state_, SaverEvent::Load);
  connection_.WatchInEventLoop();
  for (int i = 0; i < kConfigureRounds && !unloaded(); ++i) {
    const Cover* drawing = Drawing();
    if (!drawing || drawing->configured) break;
    if (!connection_.Roundtrip()) break;
  }
}

void LayerSaver::Run(const EngineRun& run) {
  const SaverState before = state_;
  state_ = NextSaverState(state_, SaverEvent::EngineStarted);
  if (state_ == before) return;
  // The surface outlives the covers: a handler may unload inside a yield.
  std::shared_ptr<ImageSurface> keep = surface_;
  run(*keep, 1);
  // Should the engine stop while the surfaces stand, the saver ends as if closed.
  Unload();
}

void LayerSaver::AddCover(WaylandOutput& output) {
  zwlr_layer_shell_v1* shell = connection_.layerShell();
  if (!shell || unloaded()) return;
  auto cover = std::make_unique<Cover>();
  cover->saver = this;
  cover->output = &output;
  cover->scale = output.scale;
  cover->draws = Drawing() == nullptr;
  cover->surface = wl_compositor_create_surface(connection_.compositor());
  cover->layer = zwlr_layer_shell_v1_get_layer_surface(
      shell, cover->surface, output.output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
  zwlr_layer_surface_v1_add_listener(cover->layer, &CoverCallbacks::kLayer, cover.get());
  zwlr_layer_surface_v1_set_anchor(
      cover->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  zwlr_layer_surface_v1_set_size(cover->layer, 0, 0);
  // Over panels too: other surfaces' exclusive zones do not push it aside.
  zwlr_layer_surface_v1_set_exclusive_zone(cover->layer, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      cover->layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  // The first commit carries no buffer: the compositor answers it with a size.
  wl_surface_commit(cover->surface);
  covers_.push_back(std::move(cover));
}

void LayerSaver::RemoveCover(Cover* cover) {
  auto it = std::find_if(covers_.begin(), covers_.end(),
                         [cover](const auto& c) { return c.get() == cover; });
  if (it == covers_.end()) return;
  const bool drew = (*it)->draws;
  covers_.erase(it);
  // The drawing moves to the first output left; with none left it waits for the
  // next output to appear.
  if (drew && !covers_.empty()) MakeDrawing(*covers_.front());
}

LayerSaver::Cover* LayerSaver::Drawing() const {
  for (const auto& c : covers_) {
    if (c->draws) return c.get();
  }
  return nullptr;
}

void LayerSaver::MakeDrawing(Cover& cover) {
  cover.draws = true;
  if (cover.configured) Configured(cover);
}

void LayerSaver::Configured(Cover& cover) {
  const int scale = std::max(1, cover.output->scale);
  cover.scale = scale;
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(cover.surface)) >=
      WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
    wl_surface_set_buffer_scale(cover.surface, scale);
  }
  // Everything is painted: the compositor need not draw what lies below.
  wl_region* opaque = wl_compositor_create_region(connection_.compositor());
  wl_region_add(opaque, 0, 0, cover.size.width(), cover.size.height());
  wl_surface_set_opaque_region(cover.surface, opaque);
  wl_region_destroy(opaque);

  if (!cover.draws) {
    PaintBlack(cover);
    return;
  }
  // A new size starts the picture over in the back colour; the engine draws on.
  // Glyphs follow the output's scale as pens do: both are in its pixels.
  surface_->SetDotsPerInch(kLogicalDpi * scale);
  if (surface_->image().size() != cover.PixelSize()) surface_->Resize(cover.PixelSize());
  (void)surface_->TakeDirtyRect();
  pending_ = QRegion(QRect(QPoint(0, 0), cover.PixelSize()));
  for (auto& b : cover.buffers) b->stale() = pending_;
  Present();
}

void LayerSaver::PaintBlack(Cover& cover) {
  ShmBuffer* b = cover.FreeBuffer(connection_.shm());
  if (!b) return;
  b->image().fill(Qt::black);
  b->stale() = QRegion();
  cover.Attach(*b);
  cover.Damage(QRect(QPoint(0, 0), cover.PixelSize()), connection_.compositorVersion());
  wl_surface_commit(cover.surface);
}

void LayerSaver::Present() {
  if (unloaded() || !surface_) return;
  const QRect dirty = surface_->TakeDirtyRect();
  if (!dirty.isEmpty()) pending_ += dirty;
  Cover* cover = Drawing();
  if (pending_.isEmpty() || !cover || !cover->configured) return;
  if (surface_->image().size() != cover->PixelSize()) return;
  // With both buffers on screen, the next release presents.
  ShmBuffer* b = cover->FreeBuffer(connection_.shm());
  if (!b) return;
  for (auto& other : cover->buffers) other->stale() += pending_;
  for (const QRect& r : b->stale()) CopyPixels(surface_->image(), b->image(), r);
  b->stale() = QRegion();
  cover->Attach(*b);
  for (const QRect& r : pending_) cover->Damage(r, connection_.compositorVersion());
  wl_surface_commit(cover->surface);
  pending_ = QRegion();
}

void LayerSaver::Unload() {
  if (unloaded()) return;
  state_ = NextSaverState(state_, SaverEvent::Unload);
  if (handle_) WindowRegistry::Instance().Unregister(handle_);
  covers_.clear();
  beacon_.reset();
  connection_.Flush();
}

void LayerSaver::RequestUnload() {
  // No password to ask for: on Wayland the screen locker keeps it.
  if (TakesInput(state_)) Unload();
}

void LayerSaver::OutputReady(WaylandOutput& output) {
  if (state_ != SaverState::Created) AddCover(output);
}

void LayerSaver::OutputChanged(WaylandOutput& output) {
  for (auto& c : covers_) {
    if (c->output == &output && c->configured) Configured(*c);
  }
}

void LayerSaver::OutputGone(WaylandOutput& output) {
  for (auto& c : covers_) {
    if (c->output == &output) return RemoveCover(c.get());
  }
}

void LayerSaver::KeyPressed() { RequestUnload(); }
void LayerSaver::ButtonPressed() { RequestUnload(); }

void LayerSaver::PointerMoved() {
  if (!TakesInput(state_)) return;
  ++moveCount_;
  if (moveCount_ > kMovesTolerated) RequestUnload();
}

void LayerSaver::ConnectionLost() {
  connectionLost_ = true;
  Unload();
}

void PresentingPlatform::Yield() {
  saver_.Present();
  connection_.Flush();
  inner_.Yield();
}

void PresentingPlatform::WaitForEvents(std::uint32_t timeoutMs) {
  saver_.Present();
  connection_.Flush();
  inner_.WaitForEvents(timeoutMs);
}

}  // namespace orvi
