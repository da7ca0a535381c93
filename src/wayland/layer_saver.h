// SPDX-License-Identifier: MIT
// The saver on a Wayland compositor with the layer shell: an overlay layer surface
// on every output, anchored to all four edges and taking the keyboard. One output
// draws (the first announced, or the one asked for); the others are black. The
// drawing output's surface is an ImageSurface whose touched pixels are copied into
// a free shm buffer and committed as damage at every yield of the engine.
#pragma once

#include <QObject>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/surface.h"
#include "host/single_instance.h"
#include "rules/saver_rules.h"
#include "toolkit/image_surface.h"
#include "wayland/wayland_connection.h"

namespace orvi {

class LayerSaver final : public WaylandEvents {
 public:
  using EngineRun = std::function<void(Surface& surface, std::int16_t divisor)>;

  // primaryName: the output that draws; the first one when it is not given or
  // no output is called so (a line on standard error then says which draws).
  LayerSaver(WaylandConnection& connection, std::optional<std::string> primaryName);
  ~LayerSaver() override;

  // The load: covers every output and waits for the drawing one's first size.
  void Load();
  // The engine's one run on the drawing surface; returns once the saver unloaded.
  void Run(const EngineRun& run);
  // Ends the saver: the surfaces go, and the engine finds its window gone.
  void Unload();
  // Commits what the engine drew since the last call.
  void Present();

  bool unloaded() const { return IsUnloaded(state_); }
  SaverState state() const { return state_; }
  bool connectionLost() const { return connectionLost_; }
  std::int16_t moveCount() const { return moveCount_; }
  ImageSurface& surface() { return *surface_; }

  // WaylandEvents
  void OutputReady(WaylandOutput& output) override;
  void OutputChanged(WaylandOutput& output) override;
  void OutputGone(WaylandOutput& output) override;
  void KeyPressed() override;
  void ButtonPressed() override;
  void PointerMoved() override;
  void ConnectionLost() override;

  struct Cover;

 private:
  void AddCover(WaylandOutput& output);
  void RemoveCover(Cover* cover);
  void Configured(Cover& cover);
  void PaintBlack(Cover& cover);
  void MakeDrawing(Cover& cover);
  void RequestUnload();
  Cover* Drawing() const;

  WaylandConnection& connection_;
  std::optional<std::string> primaryName_;
  std::shared_ptr<ImageSurface> surface_;
  std::vector<std::unique_ptr<Cover>> covers_;
  std::unique_ptr<InstanceBeacon> beacon_;
  QObject window_;  // what the engine's window check asks after
  WindowHandle handle_ = 0;
  QRegion pending_;  // drawn and not committed yet
  SaverState state_ = SaverState::Created;
  std::int16_t moveCount_ = 0;
  bool connectionLost_ = false;

  friend struct CoverCallbacks;
};

// The engine's platform while the saver runs: the Qt one, with the drawing
// committed and the requests sent before every yield and every wait.
class PresentingPlatform final : public EnginePlatform {
 public:
  PresentingPlatform(EnginePlatform& inner, LayerSaver& saver, WaylandConnection& connection)
      : inner_(inner), saver_(saver), connection_(connection) {}
  std::uint32_t TickCount() override { return inner_.TickCount(); }
  bool IsWindow(WindowHandle window) override { return inner_.IsWindow(window); }
  void Yield() override;
  void WaitForEvents(std::uint32_t timeoutMs) override;
  std::uint64_t ClockSeed() override { return inner_.ClockSeed(); }

 private:
  EnginePlatform& inner_;
  LayerSaver& saver_;
  WaylandConnection& connection_;
};

}  // namespace orvi
