// SPDX-License-Identifier: MIT
// The preview inside another program's window (the /p switch): the picture becomes
// a child of that window, fills it and follows its size, and the engine draws on
// it at a third of the pen widths until that window is destroyed.
#pragma once

#include <QWindow>
#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "host/surface_view.h"
#include "toolkit/x11_windows.h"

namespace orvi {

// Keeps a view inside a window of another client. The view counts as gone (its
// handle is unregistered) the moment that window or the view's own is destroyed.
class ForeignEmbed {
 public:
  ForeignEmbed(SurfaceView& view, std::uint32_t parent);
  ~ForeignEmbed();
  ForeignEmbed(const ForeignEmbed&) = delete;
  ForeignEmbed& operator=(const ForeignEmbed&) = delete;

  // Sizes the view to the window's inside and shows it there; false when the
  // window cannot be read (it is gone), in which case the view is unregistered.
  bool Embed();
  bool gone() const { return gone_; }

 private:
  void Gone();

  SurfaceView& view_;
  std::uint32_t parent_;
  std::unique_ptr<QWindow> foreign_;
  std::unique_ptr<X11WindowWatcher> watcher_;
  bool gone_ = false;
};

// Checks the window before anything is loaded; 2 when the id names no window,
// after one line on standard error. Returns when the window is gone.
int RunPreview(std::uint32_t window, EngineServices& services);

}  // namespace orvi
