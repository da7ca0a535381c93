// SPDX-License-Identifier: MIT
// The saver on a Wayland compositor with the layer shell: an overlay layer surface
// on every output, anchored to all four edges and taking the keyboard. One output
// draws (the first announced, or the one asked for); the others are black. The
// drawing output's surface is an ImageSurface that draws into the shm buffers of a
// BufferChain, driven a figure at a time by a timer of the event loop that also
// reads the connection; after each figure its touched pixels are committed as
// damage. The black outputs show one pixel scaled to their size where the
// compositor can scale buffers.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/surface.h"
#include "rules/saver_rules.h"
#include "session/single_instance.h"
#include "toolkit/image_surface.h"
#include "wayland/buffer_chain.h"
#include "wayland/wayland_connection.h"

namespace orvi {

class LayerSaver final : public WaylandEvents {
 public:
  // primaryName: the output that draws; the first one when it is not given or
  // no output is called so (a line on standard error then says which draws).
  LayerSaver(WaylandConnection& connection, std::optional<std::string> primaryName);
  ~LayerSaver() override;

  // The load: covers every output and waits for the drawing one's first size.
  void Load();
  // Draws on the drawing surface, a figure whenever the last one's time has
  // passed, in the event loop that reads the connection; returns once the saver
  // unloaded.
  void Run(EngineServices& services);
  // Ends the saver: the surfaces go and no further figure is drawn.
  void Unload();
  // Commits what was drawn since the last call.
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
  std::unique_ptr<BufferChain> MakeChain(Cover& cover);
  void MakeDrawing(Cover& cover);
  void RequestUnload();
  void StepDrawing();
  // Points the surface at pixels the compositor does not read from.
  void PrepareToDraw();
  Cover* Drawing() const;

  WaylandConnection& connection_;
  std::optional<std::string> primaryName_;
  std::shared_ptr<ImageSurface> surface_;
  std::vector<std::unique_ptr<Cover>> covers_;
  std::unique_ptr<InstanceBeacon> beacon_;
  QObject window_;  // what the engine's window check asks after
  WindowHandle handle_ = 0;
  orvi::Drawing* drawing_ = nullptr;  // while Run steps it
  EnginePlatform* platform_ = nullptr;
  StepResult lastStep_;
  QTimer stepTimer_;  // the next figure is due
  SaverState state_ = SaverState::Created;
  std::int16_t moveCount_ = 0;
  bool connectionLost_ = false;

  friend struct CoverCallbacks;
};

}  // namespace orvi
