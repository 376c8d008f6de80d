#pragma once
// What drawing writes and how: raster operations, inks (a solid value or a tiled pattern, both
// in the target's native pixel values) and clipped span painting into a DC's surface.
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// Binary raster operation (R2_*) on native pixel values.
DWORD Rop2(int rop, DWORD p, DWORD d);
// Ternary raster operation: the operation index (bits 16..23 of the ROP code) on pattern, source
// and destination values, bit by bit.
DWORD Rop3(Byte code, DWORD p, DWORD s, DWORD d);
// The binary operation equivalent to a ternary operation that ignores the source.
int Rop3ToRop2(Byte code);
inline bool Rop3UsesSource(Byte code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool Rop3UsesPattern(Byte code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

struct Ink {
  bool none = false;
  int rop2 = R2_COPYPEN;
  DWORD solid = 0;
  // A pattern tiles from (ox, oy) in surface coordinates; draw[i] == 0 leaves the pixel alone
  // (the background of a hatch in transparent mode).
  int pw = 0, ph = 0, ox = 0, oy = 0;
  std::vector<DWORD> pat;
  std::vector<Byte> draw;
  bool HasPattern() const { return pw > 0; }
};

Ink SolidInk(DC& dc, COLORREF color);   // with the DC's ROP2
Ink PenInk(DC& dc);                     // the selected pen's colour (none for a null pen)
Ink BrushInk(DC& dc, const Brush* brush);
COLORREF PenColor(DC& dc);

void PaintSpan(Bitmap& b, int y, int x1, int x2, const Ink& ink);
void PaintRegion(DC& dc, const Region& surfaceRgn, const Ink& ink);
void PaintRect(DC& dc, int left, int top, int right, int bottom, const Ink& ink);
void PlotPixel(DC& dc, int x, int y, const Ink& ink);

}  // namespace gdi

namespace gdi {

// The pattern value an ink gives at a surface pixel (the solid value for a solid ink).
inline DWORD InkAt(const Ink& ink, int x, int y) {
  if (!ink.HasPattern()) return ink.solid;
  int px = (x - ink.ox) % ink.pw, py = (y - ink.oy) % ink.ph;
  if (px < 0) px += ink.pw;
  if (py < 0) py += ink.ph;
  return ink.pat[size_t(py * ink.pw + px)];
}

}  // namespace gdi
