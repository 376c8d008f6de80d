#pragma once
// What bitmap buttons and speed buttons share: a glyph bitmap holding up to four images side by
// side (up, disabled, down, stays down), the layout of glyph and caption inside the button, and
// the drawing of both.
#include <memory>

#include "platform/forms/Bitmap.h"
#include "platform/forms/ImgList.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
DECLARE_ENUM_NAMES(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = Integer;  // 1..4

// Works on the glyph bitmap its button owns (the button publishes it).
class TButtonGlyph {
 public:
  explicit TButtonGlyph(TBitmap* AGlyph) : FGlyph(AGlyph) {}
  TNumGlyphs GetNumGlyphs() const { return FNumGlyphs; }
  // Out-of-range counts are taken as 1.
  void SetNumGlyphs(TNumGlyphs Value);
  // The glyph's pixels changed: the images are cut again on next use.
  void GlyphChanged() { FImages.reset(); }

  // Size of one image; zero without a glyph.
  TSize ImageSize() const;
  // Where the glyph and the caption go inside Client. Margin -1 centres the pair, Spacing -1
  // spreads the free room evenly; both without a caption or without a glyph.
  void CalcLayout(TCanvas* Canvas, const TRect& Client, const AnsiString& Caption, TButtonLayout Layout,
                  int Margin, int Spacing, TPoint& GlyphPos, TRect& TextBounds);
  // Draws glyph and caption for the state, moved by Offset (a pressed button's shift); returns
  // the caption's rectangle.
  TRect Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const AnsiString& Caption, TButtonLayout Layout,
             int Margin, int Spacing, TButtonState State);

 private:
  void DrawGlyph(TCanvas* Canvas, TPoint Pos, TButtonState State);
  void DrawCaption(TCanvas* Canvas, const AnsiString& Caption, TRect Bounds, TButtonState State);
  // The glyph cut into its images; built on first use after a change.
  TImageList* Images();
  TBitmap* FGlyph;
  std::unique_ptr<TImageList> FImages;
  TNumGlyphs FNumGlyphs = 1;
};
