// SPDX-License-Identifier: MIT
// What the image surface adds to QPainter: each primitive and each figure kind
// drawn through ImageSurface against the same drawing on one persistent QPainter
// that sets a pen, a brush or a font only when it changes. The figures' calls are
// recorded once and replayed on both sides, so the figures' own arithmetic is not
// in either. Compare surface/... (and painted/...) against raw/... .
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "image_bench.h"

namespace orvi::bench {
namespace {

const QSize kScreen(1920, 1080);

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// One surface call with the properties in force when it was made.
struct Call {
  enum Verb { Line, LineBox, LineTo, Circle, Text } verb;
  float a = 0, b = 0, c = 0, d = 0;  // end points, or centre and radius
  Color color = 0;                   // the verb's colour (the fore colour for LineTo, Text)
  int width = 1;
  DrawStyle drawStyle = DrawStyle::Solid;
  FillStyle fillStyle = FillStyle::Solid;
  Color fillColor = 0;
  float fontSize = 12;
  std::uint8_t glyph = 0;
  float fromX = 0, fromY = 0;  // the current point before the call
};

// Records the calls; measures text on a real surface so that figures lay out as
// they do on screen.
class Recorder final : public Surface {
 public:
  Recorder() : measure_(kScreen) { measure_.SetFontName(kSymbolFaceName); }
  std::vector<Call> calls;

  void Line(float x1, float y1, float x2, float y2, Color c) override {
    Add(Call::Line, x1, y1, x2, y2, c);
    MoveCurrentPoint(x2, y2);
  }
  void LineBox(float x1, float y1, float x2, float y2, Color c) override {
    Add(Call::LineBox, x1, y1, x2, y2, c);
    MoveCurrentPoint(x2, y2);
  }
  void LineTo(float x, float y) override {
    Add(Call::LineTo, CurrentX(), CurrentY(), x, y, ForeColor());
    MoveCurrentPoint(x, y);
  }
  void LineStep(float dx, float dy) override { LineTo(CurrentX() + dx, CurrentY() + dy); }
  void Circle(float x, float y, float r, Color c) override {
    Add(Call::Circle, x, y, r, 0, c);
    MoveCurrentPoint(x, y);
  }
  void PrintText(std::uint8_t glyph) override {
    Add(Call::Text, CurrentX(), CurrentY(), 0, 0, ForeColor());
    calls.back().glyph = glyph;
  }
  float TextWidth(std::uint8_t glyph) override {
    measure_.SetFontSize(FontSize());
    return measure_.TextWidth(glyph);
  }
  float TextHeight(std::uint8_t glyph) override {
    measure_.SetFontSize(FontSize());
    return measure_.TextHeight(glyph);
  }
  void Cls() override {}

 private:
  void Add(Call::Verb verb, float a, float b, float c, float d, Color color) {
    Call call{verb, a, b, c, d, color};
    call.width = DrawWidth();
    call.drawStyle = GetDrawStyle();
    call.fillStyle = GetFillStyle();
    call.fillColor = FillColor();
    call.fontSize = FontSize();
    call.fromX = CurrentX();
    call.fromY = CurrentY();
    calls.push_back(call);
  }
  ImageSurface measure_;
};

// The calls replayed through the surface, properties set as a figure sets them:
// when they change.
void ReplayOnSurface(ImageSurface& s, const std::vector<Call>& calls) {
  for (const Call& c : calls) {
    if (s.DrawWidth() != c.width) s.SetDrawWidth(static_cast<float>(c.width));
    if (s.GetDrawStyle() != c.drawStyle) s.SetDrawStyle(c.drawStyle);
    if (s.GetFillStyle() != c.fillStyle) s.SetFillStyle(c.fillStyle);
    if (s.FillColor() != c.fillColor) s.SetFillColor(c.fillColor);
    if (s.FontSize() != c.fontSize) s.SetFontSize(c.fontSize);
    const auto from = [&] {
      if (s.ForeColor() != c.color) s.SetForeColor(c.color);
      if (s.CurrentX() != c.a) s.SetCurrentX(c.a);
      if (s.CurrentY() != c.b) s.SetCurrentY(c.b);
    };
    switch (c.verb) {
      case Call::Line:
        s.Line(c.a, c.b, c.c, c.d, c.color);
        break;
      case Call::LineBox:
        s.LineBox(c.a, c.b, c.c, c.d, c.color);
        break;
      case Call::LineTo:
        from();
        s.LineTo(c.c, c.d);
        break;
      case Call::Circle:
        s.Circle(c.a, c.b, c.c, c.color);
        break;
      case Call::Text:
        from();
        s.PrintText(c.glyph);
        break;
    }
  }
}

// The same calls as QPainter operations in pixels, with their pens, brushes and
// fonts made beforehand: what a hand-written painter loop would do.
struct RawOp {
  Call::Verb verb;
  QPointF p1, p2;
  double radius = 0;
  int pen = 0, brush = -1, font = -1;
  QString text;
};

struct RawScene {
  std::vector<RawOp> ops;
  std::vector<QPen> pens;
  std::vector<QBrush> brushes;
  std::vector<QFont> fonts;
};

RawScene ToRaw(const std::vector<Call>& calls) {
  RawScene scene;
  const double sx = kScreen.width() / 475.0, sy = kScreen.height() / 475.0;
  QImage device(1, 1, QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(96.0 / 0.0254));
  device.setDotsPerMeterX(dpm);
  device.setDotsPerMeterY(dpm);
  for (const Call& c : calls) {
    RawOp op{c.verb, {c.a * sx, c.b * sy}, {c.c * sx, c.d * sy}, 0, 0, -1, -1, {}};
    const QPen pen =
        c.verb == Call::Text ? QPen(ToQColor(c.color)) : ShapePen(c.color, c.width, c.drawStyle);
    if (scene.pens.empty() || scene.pens.back() != pen) scene.pens.push_back(pen);
    op.pen = static_cast<int>(scene.pens.size()) - 1;
    if (c.verb == Call::LineBox || c.verb == Call::Circle) {
      const QBrush brush =
          c.fillStyle == FillStyle::Solid ? QBrush(ToQColor(c.fillColor)) : QBrush(Qt::NoBrush);
      if (scene.brushes.empty() || scene.brushes.back() != brush) scene.brushes.push_back(brush);
      op.brush = static_cast<int>(scene.brushes.size()) - 1;
    }
    if (c.verb == Call::Circle) op.radius = std::fabs(c.c * sx);
    if (c.verb == Call::LineBox) {
      const QRectF r = QRectF(op.p1, op.p2).normalized();
      op.p1 = r.topLeft();
      op.p2 = r.bottomRight();
    }
    if (c.verb == Call::Text) {
      QFont font(QString::fromLatin1(kSymbolFallbackFace));
      font.setPointSizeF(c.fontSize);
      if (scene.fonts.empty() || scene.fonts.back() != font) scene.fonts.push_back(font);
      op.font = static_cast<int>(scene.fonts.size()) - 1;
      op.text = SymbolGlyphText(c.glyph);
      op.p1.ry() += QFontMetricsF(font, &device).ascent();
    }
    scene.ops.push_back(op);
  }
  return scene;
}

void ReplayRaw(QPainter& p, const RawScene& scene) {
  int pen = -1, brush = -1, font = -1;
  for (const RawOp& op : scene.ops) {
    if (op.pen != pen) p.setPen(scene.pens[static_cast<std::size_t>(pen = op.pen)]);
    if (op.brush >= 0 && op.brush != brush) {
      p.setBrush(scene.brushes[static_cast<std::size_t>(brush = op.brush)]);
    }
    if (op.font >= 0 && op.font != font)
      p.setFont(scene.fonts[static_cast<std::size_t>(font = op.font)]);
    switch (op.verb) {
      case Call::Line:
      case Call::LineTo:
        p.drawLine(op.p1, op.p2);
        break;
      case Call::LineBox:
        p.drawRect(QRectF(op.p1, op.p2));
        break;
      case Call::Circle:
        p.drawEllipse(op.p1, op.radius, op.radius);
        break;
      case Call::Text:
        p.drawText(op.p1, op.text);
        break;
    }
  }
}

std::vector<Call> RecordKind(int kind) {
  Recorder recorder;
  recorder.SetFontName(kSymbolFaceName);
  Mt64Random random(static_cast<std::uint64_t>(kind));
  CurveControls curve{};
  const FigureContext ctx = PathFigure(40, 60, 430, 400, Rgb(200, 90, 30));
  DrawOneFigure(recorder, kind, ctx, 1, random, curve);
  return recorder.calls;
}

// One primitive, repeated.
std::vector<Call> Primitive(const std::string& name) {
  Call c{Call::Line, 100, 100, 125, 100, Rgb(200, 90, 30)};
  c.fillColor = Rgb(30, 90, 200);
  if (name == "line_100px") {
    c.c = 100 + 100 * 475.0f / 1920;
  } else if (name == "line_wide") {
    c.c = 200;
    c.d = 150;
    c.width = 6;
  } else if (name == "line_dashed") {
    c.c = 300;
    c.d = 200;
    c.drawStyle = DrawStyle::Dash;
  } else if (name == "small_disc") {
    c.verb = Call::Circle;
    c.c = 1.5f;
  } else if (name == "box") {
    c.verb = Call::LineBox;
    c.c = 120;
    c.d = 115;
  } else if (name == "glyph") {
    c.verb = Call::Text;
    c.glyph = 0xAB;
    c.fontSize = 20;
  }
  return std::vector<Call>(64, c);
}

// How a window takes what a figure drew at the next yield.
enum class Taken {
  // The saver's window, whose picture the display server reads from memory shared
  // with it: the touched rectangles, and the painter goes on.
  Rects,
  // A window the toolkit paints (the preview, the hack's, no shared memory): the
  // picture, which ends the painter.
  Picture,
};

template <typename Calls>
void Surface_(benchmark::State& state, Calls calls, Taken taken) {
  ImageSurface s(kScreen);
  s.SetFontName(kSymbolFaceName);
  const std::vector<Call> list = calls();
  for (auto _ : state) {
    ReplayOnSurface(s, list);
    if (taken == Taken::Rects) {
      benchmark::DoNotOptimize(s.TakeDirtyRects());
    } else {
      benchmark::DoNotOptimize(s.image().constBits());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}

template <typename Calls>
void Raw(benchmark::State& state, Calls calls) {
  QImage image(kScreen, QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(96.0 / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  image.fill(Qt::white);
  const RawScene scene = ToRaw(calls());
  {
    QPainter p(&image);
    for (auto _ : state) ReplayRaw(p, scene);
  }
  benchmark::DoNotOptimize(image.constBits());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.ops.size()));
}

// surface/ is the saver's window, painted/ a window the toolkit paints, raw/ the
// persistent QPainter.
template <typename Calls>
void RegisterTrio(const std::string& name, Calls calls) {
  benchmark::RegisterBenchmark(("surface/" + name).c_str(), [calls](benchmark::State& st) {
    Surface_(st, calls, Taken::Rects);
  });
  benchmark::RegisterBenchmark(("painted/" + name).c_str(), [calls](benchmark::State& st) {
    Surface_(st, calls, Taken::Picture);
  });
  benchmark::RegisterBenchmark(("raw/" + name).c_str(),
                               [calls](benchmark::State& st) { Raw(st, calls); });
}

void Register() {
  for (const char* name :
       {"line_100px", "line_wide", "line_dashed", "small_disc", "box", "glyph"}) {
    RegisterTrio(name, [n = std::string(name)] { return Primitive(n); });
  }
  for (int kind = 1; kind <= 12; ++kind) {
    RegisterTrio("kind" + std::to_string(kind), [kind] { return RecordKind(kind); });
  }
}

}  // namespace
}  // namespace orvi::bench

int main(int argc, char** argv) {
  orvi::bench::Register();
  return orvi::bench::RunImageBenchmarks(argc, argv);
}
