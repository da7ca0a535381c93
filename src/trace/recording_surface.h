// SPDX-License-Identifier: MIT
// A surface that draws nothing and prints every call that reaches it as a trace
// line. Text measures as a fixed font: 0.8 x FontSize wide, 1.5 x FontSize high.
#pragma once

#include <functional>
#include <string>

#include "engine/surface.h"

namespace orvi {

class RecordingSurface : public Surface {
 public:
  using Sink = std::function<void(const std::string& line)>;
  explicit RecordingSurface(Sink sink) : sink_(std::move(sink)) {}

  void Line(float x1, float y1, float x2, float y2, Color color) override;
  void LineBox(float x1, float y1, float x2, float y2, Color color) override;
  void LineTo(float x, float y) override;
  void LineStep(float dx, float dy) override;
  void Circle(float x, float y, float radius, Color color) override;
  void PrintText(std::uint8_t glyph) override;
  float TextWidth(std::uint8_t glyph) override;
  float TextHeight(std::uint8_t glyph) override;
  void Cls() override;

  void SetBackColor(Color c) override;
  void SetForeColor(Color c) override;
  void SetFillColor(Color c) override;
  void SetFillStyle(FillStyle s) override;
  void SetDrawStyle(DrawStyle s) override;
  void SetDrawWidth(float width) override;
  void SetFontSize(float points) override;
  void SetFontName(const std::string& name) override;
  void SetCurrentX(float x) override;
  void SetCurrentY(float y) override;
  void SetScaleWidth(float w) override;
  void SetScaleHeight(float h) override;

  // Puts the surface in its state before a figure without printing anything.
  void PrepareForFigure(Color figureColor);

 private:
  Sink sink_;
};

}  // namespace orvi
