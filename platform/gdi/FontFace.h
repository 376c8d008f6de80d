#pragma once
// A font realized at a pixel size: metrics, advances, coverage images and outlines of glyphs. Two
// kinds: FreeType faces found through fontconfig, and the built-in test face.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/TextTypes.h"

namespace gdi {

struct FaceMetrics {
  int ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
  int aveWidth = 0, maxWidth = 0;
  int emSquare = 0;        // font design units
  double em = 0;           // pixels
  int xHeight = 0, capHeight = 0;
  int underlinePos = 0, underlineSize = 1;  // below the baseline (positive = down)
  int strikePos = 0, strikeSize = 1;        // above the baseline
  RECT fontBox;            // pixels, y up
  bool fixedPitch = false;
  bool outline = true;
  BYTE family = FF_SWISS;
};

// Coverage 0..255 of a glyph, its top-left pixel at (left, top) from the pen position (y down).
struct GlyphImage {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<Byte> cov;
};

// Advance and black box at the realized size, unrotated.
struct GlyphBox {
  int advance = 0;
  int blackX = 0, blackY = 0;
  int originX = 0, originY = 0;  // left of the box from the pen, top of the box above the baseline
};

// Closed polygons in pixels from the pen position (y down).
using Contour = std::vector<std::pair<double, double>>;

class FontFace {
 public:
  virtual ~FontFace() = default;
  const FaceMetrics& Metrics() const { return metrics; }
  virtual GlyphBox Box(char16_t c) = 0;
  int Advance(char16_t c) { return Box(c).advance; }
  // Rotated by angle (radians, counterclockwise on screen); (fx, fy) is the pen's fraction of a pixel.
  // Window (pixels from the pen's whole pixel, y down, right and bottom excluded) holds what can
  // show: a glyph much larger than it is drawn only there, so a huge font costs no more than the
  // target's size. The image may cover more than the window.
  virtual GlyphImage Render(char16_t c, double angle, double fx, double fy, const RECT& window) = 0;
  virtual std::vector<Contour> Outline(char16_t c, double angle) = 0;

  LOGFONTA lf{};            // as asked, with the height and weight resolved
  std::string faceName;     // the face that renders
  bool antialiased = true;

 protected:
  FaceMetrics metrics;
};

// The realized font of a logical font (cached; safe from any thread).
std::shared_ptr<FontFace> RealizeFont(const LOGFONTA& lf);
std::shared_ptr<FontFace> MakeTestFace(const LOGFONTA& lf);
std::shared_ptr<FontFace> MakeFreeTypeFace(const LOGFONTA& lf);
// The bytes the glyphs rendered by FreeType may keep for later runs of text (the least recently
// used go first); 0 keeps none.
void SetGlyphCacheLimit(std::size_t bytes);
std::size_t GlyphCacheLimit();
// The installed face a classic face name maps to ("Arial" -> "Liberation Sans" ...).
std::string MappedFaceName(const std::string& face, BYTE pitchAndFamily);
// The classic face names the mapping knows, as they are usually written.
std::vector<std::string> ClassicFaceNames();
// The scalable families fontconfig finds, each once, sorted.
std::vector<std::string> InstalledFamilies();
// The em size in pixels asked by a height that is negative (em) or positive (cell).
inline bool IsCellHeight(LONG h) { return h > 0; }

}  // namespace gdi
