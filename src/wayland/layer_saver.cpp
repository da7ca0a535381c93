// SPDX-License-Identifier: MIT
#include "wayland/layer_saver.h"

#include <wayland-client.h>

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <iostream>

#include "cli/quote.h"
#include "rules/dispatch.h"
#include "toolkit/qt_platform.h"
#include "wayland/shm_buffer.h"

#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
#include "single-pixel-buffer-v1-client.h"
#include "viewporter-client.h"

namespace orvi {

namespace {

constexpr char kNamespace[] = "orvi";
// Font points become pixels at the usual 96 per inch, times the output's scale.
constexpr double kLogicalDpi = 96.0;
// The compositor answers the first commit with a size; a few rounds are plenty.
constexpr int kConfigureRounds = 4;
// One buffer on screen and one drawn into; a third only for a compositor that holds
// two at once. While it holds all three, the drawing goes on in the surface's own
// image, shown at the next release.
constexpr std::size_t kBuffersPerSurface = 3;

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
  std::unique_ptr<BufferChain> chain;  // the drawing output's
  // A black output's picture: one pixel that the viewport scales to the output, or
  // a buffer of the output's size where the compositor cannot scale.
  std::unique_ptr<ShmBuffer> black;
  wl_buffer* pixel = nullptr;  // the single-pixel buffer, where offered
  wp_viewport* viewport = nullptr;

  QSize PixelSize() const { return size * scale; }

  ~Cover() {
    chain.reset();
    DropBlack();
    if (layer) zwlr_layer_surface_v1_destroy(layer);
    if (surface) wl_surface_destroy(surface);
  }

  void DropBlack() {
    black.reset();
    if (pixel) wl_buffer_destroy(pixel);
    pixel = nullptr;
    if (viewport) wp_viewport_destroy(viewport);
    viewport = nullptr;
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
  stepTimer_.setSingleShot(true);
  stepTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&stepTimer_, &QTimer::timeout, &stepTimer_, [this] { StepDrawing(); });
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
    std::cerr << "orvi: no output is called " << Quoted(*primaryName_) << "; drawing on "
              << Quoted(primary->name) << '\n';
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

void LayerSaver::Run(EngineServices& services) {
  const SaverState before = state_;
  state_ = NextSaverState(state_, SaverEvent::EngineStarted);
  if (state_ == before) return;
  std::shared_ptr<ImageSurface> keep = surface_;
  orvi::Drawing drawing(*keep, kFullScreenDivisor, services);
  platform_ = &services.platform;
  PrepareToDraw();
  drawing.Start();
  drawing_ = &drawing;
  // The first figure follows the set-up at once, and what the set-up painted is
  // shown with it; each later figure when it is due.
  lastStep_ = StepResult{false, platform_->TickCount(), 0};
  stepTimer_.start(0);
  // The application's own loop: nothing runs around it, so nothing is nested.
  if (!unloaded()) QCoreApplication::exec();
  drawing_ = nullptr;
  // Should the drawing stop while the surfaces stand, the saver ends as if closed.
  Unload();
}

void LayerSaver::StepDrawing() {
  if (unloaded() || !drawing_) return;
  // A timer may wake a little early: the figure's time is the rule.
  if (const std::uint32_t left = lastStep_.RemainingMs(platform_->TickCount()); left > 0) {
    stepTimer_.start(static_cast<int>(left));
    return;
  }
  // With no output to draw on, the drawing rests until one comes.
  const Cover* cover = Drawing();
  if (!cover || !cover->configured) return;
  PrepareToDraw();
  lastStep_ = drawing_->Step();
  if (lastStep_.windowGone) return Unload();
  Present();
  connection_.Flush();
  stepTimer_.start(static_cast<int>(lastStep_.RemainingMs(platform_->TickCount())));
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
  // The picture stays with the surface while the drawing moves.
  if ((*it)->chain) (*it)->chain->Detach();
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
  // A new size starts the picture over in the back colour; the drawing goes on.
  // Glyphs follow the output's scale as pens do: both are in its pixels.
  surface_->SetDotsPerInch(kLogicalDpi * scale);
  if (!cover.chain) cover.chain = MakeChain(cover);
  cover.chain->Reset(cover.PixelSize());
  Present();
  if (drawing_ && !stepTimer_.isActive()) stepTimer_.start(0);
  // The black picture it showed before it drew goes once the drawing is attached.
  cover.DropBlack();
}

std::unique_ptr<BufferChain> LayerSaver::MakeChain(Cover& cover) {
  auto make = [this, &cover](QSize pixels) -> std::unique_ptr<ChainBuffer> {
    auto b = std::make_unique<ShmBuffer>(connection_.shm(), pixels);
    if (!b->valid()) return nullptr;
    // Drawn while every buffer was held: the first one let go shows it.
    b->SetOnRelease([this, &cover] {
      if (cover.chain && cover.chain->HasPending()) Present();
    });
    return b;
  };
  auto show = [this, &cover](ChainBuffer& buffer, const QRegion& damage) {
    auto& b = static_cast<ShmBuffer&>(buffer);
    cover.Attach(b);
    for (const QRect& r : damage) cover.Damage(r, connection_.compositorVersion());
    wl_surface_commit(cover.surface);
  };
  return std::make_unique<BufferChain>(*surface_, make, show, kBuffersPerSurface);
}

void LayerSaver::PaintBlack(Cover& cover) {
  const QSize px = cover.PixelSize();
  if (connection_.viewporter()) {
    // One pixel, scaled to the output: the compositor fills it without a buffer of
    // the output's size on either side.
    if (!cover.viewport) {
      cover.viewport = wp_viewporter_get_viewport(connection_.viewporter(), cover.surface);
    }
    if (!cover.pixel && !cover.black && connection_.singlePixel()) {
      cover.pixel = wp_single_pixel_buffer_manager_v1_create_u32_rgba_buffer(
          connection_.singlePixel(), 0, 0, 0, UINT32_MAX);
    }
    if (!cover.pixel && !cover.black) {
      // The middle pixel of three by three: a compositor that filters as it scales
      // finds black around it, where beyond a lone pixel it would find nothing.
      cover.black = std::make_unique<ShmBuffer>(connection_.shm(), QSize(3, 3));
      if (!cover.black->valid()) return cover.black.reset();
      cover.black->image().fill(Qt::black);
    }
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(cover.surface)) >=
        WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
      wl_surface_set_buffer_scale(cover.surface, 1);
    }
    const wl_fixed_t one = wl_fixed_from_int(1);
    if (cover.pixel) {
      wp_viewport_set_source(cover.viewport, 0, 0, one, one);
    } else {
      wp_viewport_set_source(cover.viewport, one, one, one, one);
    }
    wp_viewport_set_destination(cover.viewport, cover.size.width(), cover.size.height());
    wl_surface_attach(cover.surface, cover.pixel ? cover.pixel : cover.black->buffer(), 0, 0);
    wl_surface_damage(cover.surface, 0, 0, INT32_MAX, INT32_MAX);
  } else {
    // It is never drawn into again, so the compositor may hold it as long as it likes.
    if (!cover.black || cover.black->size() != px) {
      cover.black = std::make_unique<ShmBuffer>(connection_.shm(), px);
      if (!cover.black->valid()) return cover.black.reset();
      cover.black->image().fill(Qt::black);
    }
    wl_surface_attach(cover.surface, cover.black->buffer(), 0, 0);
    cover.Damage(QRect(QPoint(0, 0), px), connection_.compositorVersion());
  }
  wl_surface_commit(cover.surface);
}

void LayerSaver::PrepareToDraw() {
  Cover* cover = Drawing();
  if (cover && cover->chain) cover->chain->PrepareToDraw();
}

void LayerSaver::Present() {
  if (unloaded() || !surface_) return;
  Cover* cover = Drawing();
  if (!cover || !cover->configured || !cover->chain) return;
  cover->chain->Present();
}

void LayerSaver::Unload() {
  if (unloaded()) return;
  state_ = NextSaverState(state_, SaverEvent::Unload);
  stepTimer_.stop();
  QCoreApplication::exit(0);
  if (handle_) WindowRegistry::Instance().Unregister(handle_);
  // The picture is not kept: the buffers it lives in go with the covers.
  if (Cover* drawing = Drawing(); drawing && drawing->chain) drawing->chain->Drop();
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

}  // namespace orvi
