#pragma once
// A bitmap surface for painter tests: a library canvas over a 24-bit bitmap filled with a marker
// colour, pixel read-back, counts and bounding boxes of a colour, and text pictures of a region.
#include <map>
#include <memory>
#include <string>

#include "controls/framework/canvas/Canvas.h"
#include "platform/gdi/Text.h"

// Magenta: no painter draws with it, so it marks pixels left alone.
inline constexpr TColor kUntouched = TColor(0xFF00FF);

struct TPainterSurface {
  TBitmap Bitmap;
  std::unique_ptr<TuiCanvas> Canvas;
  TPainterSurface(int W, int H, TColor AFill = kUntouched) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(W, H);
    Canvas = std::make_unique<TuiCanvas>(Bitmap.Canvas());
    Canvas->Font()->SetName(kGdiTestFaceName);
    Canvas->Font()->SetHeight(-10);
    Fill(AFill);
  }
  void Fill(TColor AColor) {
    Canvas->FillRect(TRect{0, 0, Bitmap.Width(), Bitmap.Height()}, AColor);
    Canvas->Brush()->SetColor(clWhite);
  }
  // Read from the pixels themselves: painters may leave parts of the canvas clipped away.
  TColor At(int X, int Y) {
    const auto* p = static_cast<const Byte*>(Bitmap.ScanLine(Y)) + 3 * X;
    return RGB(p[2], p[1], p[0]);
  }
  int Count(TColor C) {
    const TColor rgb = TColor(ColorToRGB(C));
    int n = 0;
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x) n += At(x, y) == rgb;
    return n;
  }
  // The bounding box of the pixels of C (empty when there are none).
  TRect BoundsOf(TColor C) {
    const TColor rgb = TColor(ColorToRGB(C));
    TRect r{Bitmap.Width(), Bitmap.Height(), 0, 0};
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x)
        if (At(x, y) == rgb) {
          r.left = std::min(r.left, x), r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
        }
    return r.right == 0 ? TRect{} : r;
  }
  // The bounding box of the pixels that are not C.
  TRect BoundsOfAllBut(TColor C) {
    const TColor rgb = TColor(ColorToRGB(C));
    TRect r{Bitmap.Width(), Bitmap.Height(), 0, 0};
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x)
        if (At(x, y) != rgb) {
          r.left = std::min(r.left, x), r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
        }
    return r.right == 0 ? TRect{} : r;
  }
  // One character per pixel of R, by the colour's letter in AKey ('?' for any other), rows joined
  // by newlines.
  std::string Picture(const TRect& R, const std::map<char, TColor>& AKey) {
    std::string s;
    for (int y = R.top; y < R.bottom; ++y) {
      for (int x = R.left; x < R.right; ++x) {
        char c = '?';
        for (const auto& [letter, color] : AKey)
          if (At(x, y) == TColor(ColorToRGB(color))) c = letter;
        s += c;
      }
      s += '\n';
    }
    return s;
  }
};

inline std::string PictureRows(std::initializer_list<const char*> ARows) {
  std::string s;
  for (const char* r : ARows) s += std::string(r) + '\n';
  return s;
}
