// SPDX-License-Identifier: MIT
#include "trace/recording_surface.h"

#include "trace/trace_writer.h"

namespace orvi {

namespace {
// Turns drawing calls and property changes into text lines for the sink instead of pixels. Setters
// update the base Surface first and then report; drawing calls report first and, apart from
// PrintText, then move the base's current point, so that later relative steps start from the right
// place. Colours are written as unsigned decimal numbers.
std::uint32_t C(Color c) { return static_cast<std::uint32_t>(c); }
}  // namespace

void RecordingSurface::Line(float x1, float y1, float x2, float y2, Color color) {
  sink_((TraceLine("Line") << x1 << y1 << x2 << y2 << C(color)).str());
  MoveCurrentPoint(x2, y2);
}

void RecordingSurface::LineBox(float x1, float y1, float x2, float y2, Color color) {
  sink_((TraceLine("LineBox") << x1 << y1 << x2 << y2 << C(color)).str());
  MoveCurrentPoint(x2, y2);
}

void RecordingSurface::LineTo(float x, float y) {
  sink_((TraceLine("LineTo") << x << y).str());
  MoveCurrentPoint(x, y);
}

// Traces the offsets as given, not the end point. From a current point of (10, 20), LineStep(5,
// -3) prints 5 and -3 and leaves the point at (15, 17).
void RecordingSurface::LineStep(float dx, float dy) {
  sink_((TraceLine("LineStep") << dx << dy).str());
  MoveCurrentPoint(CurrentX() + dx, CurrentY() + dy);
}

void RecordingSurface::Circle(float x, float y, float radius, Color color) {
  sink_((TraceLine("Circle") << x << y << radius << C(color)).str());
  // The centre becomes the current point, whatever the radius.
  MoveCurrentPoint(x, y);
}

// Writes the glyph's number, so glyph 65 gives "PrintText 65", and leaves the current point alone.
void RecordingSurface::PrintText(std::uint8_t glyph) {
  sink_((TraceLine("PrintText") << static_cast<int>(glyph)).str());
}

float RecordingSurface::TextWidth(std::uint8_t) {
  // Multiplies in double and rounds to single once at the end; size 12 gives about 9.6 for every
  // glyph.
  return static_cast<float>(static_cast<double>(FontSize()) * 0.8);
}

float RecordingSurface::TextHeight(std::uint8_t) {
  return static_cast<float>(static_cast<double>(FontSize()) * 1.5);
}

void RecordingSurface::Cls() {
  sink_("Cls");
  MoveCurrentPoint(0, 0);
}

void RecordingSurface::SetBackColor(Color c) {
  Surface::SetBackColor(c);
  sink_((TraceLine("BackColor") << C(c)).str());
}
void RecordingSurface::SetForeColor(Color c) {
  Surface::SetForeColor(c);
  sink_((TraceLine("ForeColor") << C(c)).str());
}
void RecordingSurface::SetFillColor(Color c) {
  Surface::SetFillColor(c);
  sink_((TraceLine("FillColor") << C(c)).str());
}
void RecordingSurface::SetFillStyle(FillStyle s) {
  Surface::SetFillStyle(s);
  sink_((TraceLine("FillStyle") << static_cast<int>(s)).str());
}
void RecordingSurface::SetDrawStyle(DrawStyle s) {
  Surface::SetDrawStyle(s);
  sink_((TraceLine("DrawStyle") << static_cast<int>(s)).str());
}
void RecordingSurface::SetDrawWidth(float width) {
  Surface::SetDrawWidth(width);
  // Prints the width read back from the base, not the argument, so the trace shows what was
  // stored.
  sink_((TraceLine("DrawWidth") << DrawWidth()).str());
}
void RecordingSurface::SetFontSize(float points) {
  Surface::SetFontSize(points);
  sink_((TraceLine("FontSize") << points).str());
}
void RecordingSurface::SetFontName(const std::string& name) {
  Surface::SetFontName(name);
  sink_((TraceLine("FontName") << std::string_view(name)).str());
}
void RecordingSurface::SetCurrentX(float x) {
  Surface::SetCurrentX(x);
  sink_((TraceLine("CurrentX") << x).str());
}
void RecordingSurface::SetCurrentY(float y) {
  Surface::SetCurrentY(y);
  sink_((TraceLine("CurrentY") << y).str());
}
void RecordingSurface::SetScaleWidth(float w) {
  Surface::SetScaleWidth(w);
  sink_((TraceLine("ScaleWidth") << w).str());
}
void RecordingSurface::SetScaleHeight(float h) {
  Surface::SetScaleHeight(h);
  sink_((TraceLine("ScaleHeight") << h).str());
}

void RecordingSurface::PrepareForFigure(Color figureColor) {
  // The Surface:: prefix bypasses the overrides above; an unqualified SetDrawWidth(1) would send a
  // line to the sink.
  Surface::SetDrawWidth(1);
  Surface::SetDrawStyle(DrawStyle::Solid);
  Surface::SetForeColor(figureColor);
  Surface::SetFillColor(figureColor);
  Surface::SetFillStyle(FillStyle::Solid);
  Surface::SetFontSize(12);
  MoveCurrentPoint(0, 0);
}

}  // namespace orvi
