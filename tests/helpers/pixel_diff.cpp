// SPDX-License-Identifier: MIT
// Compares two pictures of the same size (PNG, BMP, anything Qt reads) and prints
//   differ N unmatched M of T
// N: pixels whose colours differ beyond the fuzz (the distance between the two
// colours in RGB above FUZZ percent of a channel's full scale, 10 by default, as
// ImageMagick's -fuzz counts it);
// M: pixels of either picture whose colour the other picture does not hold, within
// the fuzz, between the colours of the pixels within one pixel of the same place,
// which is what an element missing or moved by more than a pixel leaves; T: the
// pixels of one picture.
// usage: orvi_pixel_diff A B [FUZZ_PERCENT]; exit status 2 when a picture cannot
// be read or the sizes differ.
#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool Near(QRgb a, QRgb b, int limit2) {
  const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
  return dr * dr + dg * dg + db * db <= limit2;
}

// Pixels of `a` whose colour lies outside what the pixels of `b` within one pixel
// span, channel by channel, widened by `limit`: an edge smoothed in one picture
// and not in the other still falls between the colours on either side of it,
// while an element missing or moved by more than a pixel does not.
long Unmatched(const QImage& a, const QImage& b, int limit) {
  long n = 0;
  const int w = a.width(), h = a.height();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
      for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1); ++v) {
        const auto* other = reinterpret_cast<const QRgb*>(b.constScanLine(v));
        for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1); ++u) {
          const int c[3] = {qRed(other[u]), qGreen(other[u]), qBlue(other[u])};
          for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
          }
        }
      }
      const int c[3] = {qRed(row[x]), qGreen(row[x]), qBlue(row[x])};
      bool inside = true;
      for (int k = 0; k < 3; ++k) inside = inside && c[k] >= lo[k] - limit && c[k] <= hi[k] + limit;
      n += !inside;
    }
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: orvi_pixel_diff A B [FUZZ_PERCENT]\n");
    return 2;
  }
  const double fuzz = argc == 4 ? std::atof(argv[3]) : 10.0;
  const QImage a = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  const QImage b = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
  if (a.isNull() || b.isNull() || a.size() != b.size()) {
    std::fprintf(stderr, "orvi_pixel_diff: cannot read both pictures at one size\n");
    return 2;
  }
  const double limit = fuzz / 100.0 * 255.0;
  const int limit2 = static_cast<int>(limit * limit);
  long differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) differ += !Near(ra[x], rb[x], limit2);
  }
  const int channelLimit = static_cast<int>(limit);
  const long unmatched = Unmatched(a, b, channelLimit) + Unmatched(b, a, channelLimit);
  std::printf("differ %ld unmatched %ld of %lld\n", differ, unmatched,
              static_cast<long long>(a.width()) * a.height());
  return 0;
}
