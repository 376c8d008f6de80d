// The built-in test face: every printable character is a box of the same advance, so layouts above
// can be checked to the pixel on any machine. Spaces and controls leave no ink.
#include <algorithm>
#include <cmath>

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Text.h"

namespace gdi {

namespace {

// Measures and draws glyphs by arithmetic alone, without font files. The constructor derives the
// advance and metrics from the asked height, width and weight; Box reports from them, Outline
// turns the box into a rotated four-cornered polygon, and Render fills that polygon pixel by
// pixel. Blank decides in all three which characters have no ink, and Render counts on Outline
// agreeing with it when it takes the first contour.
class TestFace : public FontFace {
 public:
  explicit TestFace(const LOGFONTA& asked) {
    lf = asked;
    faceName = kGdiTestFaceName;
    antialiased = false;
    // The sign is dropped, so heights of -16 and 16 both give an em of 16 and, at normal weight
    // and no asked width, advance 8, descent 3, ascent 13 and capital height 9.
    int em = asked.lfHeight == 0 ? 12 : std::abs(int(asked.lfHeight));
    em = std::max(em, 2);
    advance = std::max(2, asked.lfWidth > 0 ? int(asked.lfWidth) : em / 2) + (asked.lfWeight >= FW_SEMIBOLD ? 1 : 0);
    metrics.em = em;
    metrics.emSquare = em;
    metrics.descent = em / 5;
    metrics.ascent = em - metrics.descent;
    metrics.aveWidth = metrics.maxWidth = advance;
    metrics.capHeight = std::max(1, metrics.ascent * 3 / 4);
    metrics.xHeight = std::max(1, metrics.ascent / 2);
    metrics.underlinePos = std::max(1, metrics.descent / 2);
    metrics.strikePos = metrics.xHeight / 2 + 1;
    metrics.fontBox = {0, metrics.ascent, advance, -metrics.descent};
    metrics.fixedPitch = true;
    metrics.family = FF_MODERN;
  }
  GlyphBox Box(char16_t c) override {
    GlyphBox b;
    b.advance = advance;
    if (Blank(c)) {
      b.blackX = b.blackY = 1;
      return b;
    }
    // One pixel narrower than the advance, so neighbouring boxes stay apart. The advance is at
    // least 2, which leaves at least one pixel of ink.
    b.blackX = advance - 1;
    b.blackY = metrics.capHeight;
    b.originY = metrics.capHeight;
    return b;
  }

  GlyphImage Render(char16_t c, double angle, double fx, double fy, const RECT& window) override {
    GlyphImage img;
    if (Blank(c)) return img;
    auto contours = Outline(c, angle);
    const Contour& q = contours[0];
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (auto& [x, y] : q) {
      minX = std::min(minX, x + fx), maxX = std::max(maxX, x + fx);
      minY = std::min(minY, y + fy), maxY = std::max(maxY, y + fy);
    }
    img.left = int(std::floor(minX));
    img.top = int(std::floor(minY));
    // Only the part inside the window.
    const double right = std::min(std::ceil(maxX) + 1, double(window.right));
    const double bottom = std::min(std::ceil(maxY) + 1, double(window.bottom));
    img.left = std::max<LONG>(img.left, window.left);
    img.top = std::max<LONG>(img.top, window.top);
    if (right <= img.left || bottom <= img.top) return GlyphImage{};
    img.width = int(right) - img.left;
    img.height = int(bottom) - img.top;
    img.cov.assign(size_t(img.width) * img.height, 0);
    // A pixel is ink when its centre lies inside the (convex) box.
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        // Takes the pixel's centre back to the outline's coordinates, which don't include the
        // pen's fraction.
        double px = img.left + x + 0.5 - fx, py = img.top + y + 0.5 - fy;
        bool inside = true;
        for (size_t i = 0; i < q.size() && inside; ++i) {
          auto [ax, ay] = q[i];
          auto [bx, by] = q[(i + 1) % q.size()];
          // With y down and corners in clockwise order, the cross product is zero or positive on
          // the inner side of an edge, so a single negative one puts the pixel outside.
          inside = (bx - ax) * (py - ay) - (by - ay) * (px - ax) >= 0;
        }
        if (inside) img.cov[size_t(y) * img.width + x] = 255;
      }
    return img;
  }

  std::vector<Contour> Outline(char16_t c, double angle) override {
    if (Blank(c)) return {};
    double w = advance - 1, h = metrics.capHeight;
    double cs = std::cos(angle), sn = std::sin(angle);
    Contour q;
    // Clockwise on screen (y down): top-left, top-right, bottom-right, bottom-left.
    for (auto [x, y] : {std::pair{0.0, -h}, {w, -h}, {w, 0.0}, {0.0, 0.0}})
      q.push_back({x * cs + y * sn, -x * sn + y * cs});
    return {q};
  }

 private:
  static bool Blank(char16_t c) { return c <= 0x20 || c == 0xA0; }
  int advance = 0;
};

}  // namespace

std::shared_ptr<FontFace> MakeTestFace(const LOGFONTA& lf) { return std::make_shared<TestFace>(lf); }

}  // namespace gdi
