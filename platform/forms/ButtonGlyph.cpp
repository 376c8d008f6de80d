/*
 * Places and paints a button's glyph and caption. Draw asks CalcLayout for both positions, shifts
 * them by the pressed offset, then calls DrawGlyph and DrawCaption. The glyph bitmap is cut into
 * an image list the first time Images is called, and that list is kept until GlyphChanged drops
 * it, so a change to the bitmap's pixels must be followed by that call.
 */
#include "platform/forms/ButtonGlyph.h"

#include <algorithm>

#include "platform/ui/WinUser.h"

void TButtonGlyph::SetNumGlyphs(TNumGlyphs Value) {
  if (Value < 1 || Value > 4) Value = 1;
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  GlyphChanged();
}

TSize TButtonGlyph::ImageSize() const {
  if (FGlyph->Empty()) return TSize{0, 0};
  // The division rounds down: a bitmap 70 wide with 4 images gives 17 each, and the last two
  // columns go unused.
  return TSize{FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

TImageList* TButtonGlyph::Images() {
  if (FImages == nullptr && !FGlyph->Empty()) {
    const TSize size = ImageSize();
    // A bitmap narrower than its image count gives a width of 0; no list is built and DrawGlyph
    // paints nothing.
    if (size.cx <= 0) return nullptr;
    FImages = std::make_unique<TImageList>(nullptr);
    FImages->SetWidth(size.cx);
    FImages->SetHeight(size.cy);
    // The bottom-left pixel names the colour that shows the button face through.
    FImages->AddMasked(FGlyph, FGlyph->Canvas()->Pixels(0, FGlyph->Height() - 1));
  }
  return FImages.get();
}

void TButtonGlyph::CalcLayout(TCanvas* Canvas, const TRect& Client, const AnsiString& Caption, TButtonLayout Layout,
                              int Margin, int Spacing, TPoint& GlyphPos, TRect& TextBounds) {
  const TSize glyph = ImageSize();
  TSize text{0, 0};
  if (!Caption.empty()) {
    TRect calc{0, 0, Client.right - Client.left, 0};
    // DT_CALCRECT measures without painting and writes the size into calc.
    DrawTextA(Canvas->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
    text = TSize{calc.right - calc.left, calc.bottom - calc.top};
  }
  const int width = Client.right - Client.left, height = Client.bottom - Client.top;
  const bool across = Layout == blGlyphLeft || Layout == blGlyphRight;
  // Glyph and caption centred on the other axis.
  TPoint g{(width - glyph.cx + 1) / 2, (height - glyph.cy + 1) / 2};
  TPoint t{(width - text.cx + 1) / 2, (height - text.cy + 1) / 2};
  // With just one of the two to place, the caller's margin and spacing are dropped and the
  // centring branch below applies.
  if (Caption.empty() || glyph.cx == 0) {
    Margin = -1;
    Spacing = 0;
  }
  const int room = across ? width : height;
  const int glyphLen = across ? glyph.cx : glyph.cy;
  const int textLen = across ? text.cx : text.cy;
  // Take room 75, glyph 16 and text 30. With both at -1, spacing and margin are (75 - 46) / 3 = 9.
  // With spacing 4, the margin is (75 - 50 + 1) / 2 = 13.
  if (Margin == -1) {
    if (Spacing == -1) {
      Spacing = (room - glyphLen - textLen) / 3;
      Margin = Spacing;
    } else {
      Margin = (room - (glyphLen + Spacing + textLen) + 1) / 2;
    }
  } else if (Spacing == -1) {
    // A fixed margin leaves the rest to be halved between the gap and the far side: with margin 5,
    // (75 - 51) / 2 = 12.
    Spacing = (room - (Margin + glyphLen + textLen)) / 2;
  }
  // The references let one switch serve both directions; the other coordinate keeps its centred
  // value.
  int& gAlong = across ? g.x : g.y;
  int& tAlong = across ? t.x : t.y;
  switch (Layout) {
    case blGlyphLeft:
    case blGlyphTop:
      gAlong = Margin;
      tAlong = gAlong + glyphLen + Spacing;
      break;
    case blGlyphRight:
    case blGlyphBottom:
      // Measured from the far edge: room 75, margin 9 and glyph 16 put the glyph at 50, and text
      // of 30 with spacing 9 at 11.
      gAlong = room - Margin - glyphLen;
      tAlong = gAlong - Spacing - textLen;
      break;
  }
  // Makes every layout agree: for text 30 in room 75 the margin is 23, but counting from the right
  // edge would give 22.
  if (glyph.cx == 0) tAlong = Margin;  // the caption alone, centred
  GlyphPos = TPoint{Client.left + g.x, Client.top + g.y};
  TextBounds = Bounds(Client.left + t.x, Client.top + t.y, text.cx, text.cy);
}

void TButtonGlyph::DrawGlyph(TCanvas* Canvas, TPoint Pos, TButtonState State) {
  TImageList* images = Images();
  if (images == nullptr || images->Count() == 0) return;
  // The state's value doubles as the image index, so the order of TButtonState must match the
  // order of images in the bitmap.
  int index = static_cast<int>(State);
  // A state without its own image: the up image, embossed grey when disabled; a button that
  // stays down without the fourth image shows the down one.
  if (State == bsExclusive && index >= images->Count()) index = static_cast<int>(bsDown);
  // With two images a button that stays down ends here as well, since the down image at index 2 is
  // also absent.
  if (index >= images->Count()) index = 0;
  const bool emboss = State == bsDisabled && index == 0;
  images->Draw(Canvas, Pos.x, Pos.y, index, !emboss);
}

void TButtonGlyph::DrawCaption(TCanvas* Canvas, const AnsiString& Caption, TRect Bounds, TButtonState State) {
  if (Caption.empty()) return;
  // A clear brush makes the canvas draw text with a transparent background; it stays clear
  // afterwards.
  Canvas->Brush()->SetStyle(bsClear);
  const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (State == bsDisabled) {
    const TColor color = Canvas->Font()->GetColor();
    TRect shadow = Bounds;
    // The light copy, one pixel down and right, goes first so that the grey text painted over it
    // looks engraved.
    OffsetRect(&shadow, 1, 1);
    Canvas->Font()->SetColor(clBtnHighlight);
    DrawTextA(Canvas->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), &shadow, flags);
    Canvas->Font()->SetColor(clBtnShadow);
    // Handle() is fetched again after the colour change because that call brings the new font
    // colour into the DC.
    DrawTextA(Canvas->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), &Bounds, flags);
    Canvas->Font()->SetColor(color);
    return;
  }
  DrawTextA(Canvas->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), &Bounds, flags);
}

TRect TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const AnsiString& Caption,
                         TButtonLayout Layout, int Margin, int Spacing, TButtonState State) {
  TPoint glyphPos;
  TRect textBounds;
  CalcLayout(Canvas, Client, Caption, Layout, Margin, Spacing, glyphPos, textBounds);
  glyphPos.x += Offset.x;
  glyphPos.y += Offset.y;
  OffsetRect(&textBounds, Offset.x, Offset.y);
  DrawGlyph(Canvas, glyphPos, State);
  DrawCaption(Canvas, Caption, textBounds, State);
  return textBounds;
}
