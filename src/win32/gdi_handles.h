// SPDX-License-Identifier: MIT
// Owners of GDI's handles: each frees its handle once, at the end of its life,
// and a selection puts back what a device context held before.
#pragma once

#include <utility>

#include "win32/windows_api.h"

namespace orvi {

// A pen, brush, font or bitmap, deleted with its owner. It must no longer be
// selected into a device context by then: declare the Selection that holds it
// after it, so that the selection ends first.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle h) : handle_(h) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset(Handle h = nullptr) {
    if (handle_) DeleteObject(handle_);
    handle_ = h;
  }

 private:
  Handle handle_ = nullptr;
};

using GdiPen = GdiObject<HPEN>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiFont = GdiObject<HFONT>;
using GdiBitmap = GdiObject<HBITMAP>;

// A device context, given back with its owner by Release.
template <void (*Release)(HDC)>
class OwnedDc {
 public:
  explicit OwnedDc(HDC dc) : dc_(dc) {}
  ~OwnedDc() {
    if (dc_) Release(dc_);
  }
  OwnedDc(const OwnedDc&) = delete;
  OwnedDc& operator=(const OwnedDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

inline void DeleteMadeDc(HDC dc) { DeleteDC(dc); }
inline void ReleaseScreenDc(HDC dc) { ReleaseDC(nullptr, dc); }

// A memory context the program made (CreateCompatibleDC).
using CompatibleDc = OwnedDc<DeleteMadeDc>;
// The whole screen's context (GetDC(nullptr)), for asking after it.
using ScreenDc = OwnedDc<ReleaseScreenDc>;

// One kind of object (pen, brush, font or bitmap) selected into a device context;
// what the context held before the first selection is selected again at the end.
class Selection {
 public:
  explicit Selection(HDC dc) : dc_(dc) {}
  ~Selection() {
    if (original_) SelectObject(dc_, original_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  void Select(HGDIOBJ object) {
    HGDIOBJ previous = SelectObject(dc_, object);
    if (!original_) original_ = previous;
  }

 private:
  HDC dc_;
  HGDIOBJ original_ = nullptr;
};

}  // namespace orvi
