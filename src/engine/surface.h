// SPDX-License-Identifier: MIT
// The picture the engine draws on: a 475 x 475 logical canvas with a pen, a fill,
// a font and a current point. Hosts and tools provide the concrete surfaces.
#pragma once

#include <cstdint>
#include <string>

#include "engine/types.h"

namespace orvi {

enum class FillStyle : std::int16_t { Solid = 0, Transparent = 1 };

// Dash patterns show only on one-pixel pens.
enum class DrawStyle : std::int16_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

// Every property a figure can set. The setters store the value and are virtual so
// that a surface can react (repaint, choose a font, record the write).
class Surface {
 public:
  virtual ~Surface() = default;

  // Drawing verbs; each leaves the current point where it says.
  virtual void Line(float x1, float y1, float x2, float y2, Color color) = 0;     // -> (x2, y2)
  virtual void LineBox(float x1, float y1, float x2, float y2, Color color) = 0;  // -> (x2, y2)
  virtual void LineTo(float x, float y) = 0;                                      // -> (x, y)
  virtual void LineStep(float dx, float dy) = 0;                         // -> current + (dx, dy)
  virtual void Circle(float x, float y, float radius, Color color) = 0;  // -> (x, y)
  // One glyph of the symbol font, by its 8-bit code, top-left at the current point.
  virtual void PrintText(std::uint8_t glyph) = 0;
  // Extent of one glyph in the current font and size, in logical units; never 0.
  virtual float TextWidth(std::uint8_t glyph) = 0;
  virtual float TextHeight(std::uint8_t glyph) = 0;
  // Fills the surface with BackColor; current point (0, 0).
  virtual void Cls();

  // Setting the back colour fills the whole surface at once.
  virtual void SetBackColor(Color c);
  virtual void SetForeColor(Color c) { fore_color_ = c; }
  virtual void SetFillColor(Color c) { fill_color_ = c; }
  virtual void SetFillStyle(FillStyle s) { fill_style_ = s; }
  virtual void SetDrawStyle(DrawStyle s) { draw_style_ = s; }
  // Whole pixels, at least 1, a fraction rounded half to even.
  virtual void SetDrawWidth(float width);
  virtual void SetFontSize(float points) { font_size_ = points; }
  virtual void SetFontName(const std::string& name) { font_name_ = name; }
  virtual void SetCurrentX(float x) { current_x_ = x; }
  virtual void SetCurrentY(float y) { current_y_ = y; }
  virtual void SetScaleWidth(float w) { scale_width_ = w; }
  virtual void SetScaleHeight(float h) { scale_height_ = h; }

  Color BackColor() const { return back_color_; }
  Color ForeColor() const { return fore_color_; }
  Color FillColor() const { return fill_color_; }
  FillStyle GetFillStyle() const { return fill_style_; }
  DrawStyle GetDrawStyle() const { return draw_style_; }
  int DrawWidth() const { return draw_width_; }
  float FontSize() const { return font_size_; }
  const std::string& FontName() const { return font_name_; }
  float CurrentX() const { return current_x_; }
  float CurrentY() const { return current_y_; }
  float ScaleWidth() const { return scale_width_; }
  float ScaleHeight() const { return scale_height_; }

  // The window the surface belongs to, which the engine asks after.
  WindowHandle Hwnd() const { return hwnd_; }
  void SetHwnd(WindowHandle h) { hwnd_ = h; }

 protected:
  // Paints every pixel in c. Surfaces that keep a picture override it; the others
  // have nothing to paint.
  virtual void Fill(Color /*c*/) {}

  // For the drawing verbs: moves the current point without reporting a write.
  void MoveCurrentPoint(float x, float y) {
    current_x_ = x;
    current_y_ = y;
  }

 private:
  Color back_color_ = 0;
  Color fore_color_ = 0;
  Color fill_color_ = 0;
  FillStyle fill_style_ = FillStyle::Solid;
  DrawStyle draw_style_ = DrawStyle::Solid;
  int draw_width_ = 1;
  float font_size_ = 12.0f;
  std::string font_name_;
  float current_x_ = 0.0f;
  float current_y_ = 0.0f;
  float scale_width_ = 475.0f;
  float scale_height_ = 475.0f;
  WindowHandle hwnd_ = 0;
};

}  // namespace orvi
