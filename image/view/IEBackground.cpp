/*
 * Paints a view's background in one of several styles, then lays the wallpaper, if there is one,
 * on top. IEDrawBackground switches on the style and uses the helpers for solid fills, chessboards
 * and gradients. Most drawing goes through the canvas, whose pen and brush are left as the last
 * style set them. The chessboard can write pixels straight into a 24-bit bitmap instead. The image
 * rectangle matters only to the styles that draw a frame, a shadow or a board around or under the
 * image.
 */
#include "image/view/IEBackground.h"

#include <algorithm>

#include "image/model/viewsupport/IEDrawRoutines.h"
#include "image/model/core/IEUtils.h"
#include "image/view/ImageViewUnit.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/gdi/Gdi.h"

namespace {

void FillSolid(TCanvas* Canvas, const TRect& D, TColor Color, TBrushStyle Style = bsSolid) {
  Canvas->Brush()->SetColor(Color);
  Canvas->Brush()->SetStyle(Style);
  Canvas->FillRect(D);
}

// Flips all 32 bits, so applying it twice gives the first colour back.
TColor Complement(TColor Color) { return static_cast<TColor>(~static_cast<Cardinal>(Color)); }

void Chessboard(TCanvas* Canvas, TBitmap* Bitmap, TColor Color, Integer AX, Integer AY, Integer AW, Integer AH,
                Integer S, TBrushStyle BrushStyle) {
  if (AW <= 0 || AH <= 0 || S <= 0) return;
  const TColor other = Complement(Color);
  // The direct path needs a solid brush, since it writes whole pixels without a pattern, and 24
  // bits, since it treats each row as an array of triples.
  if (Bitmap != nullptr && BrushStyle == bsSolid && Bitmap->PixelFormat() == pf24bit) {
    // Rows written directly; the cell at the area's top-left takes Color.
    const TIERGBTriple c1 = IEColorToRGB(Color), c2 = IEColorToRGB(other);
    const Integer bw = Bitmap->Width(), bh = Bitmap->Height();
    // An empty bitmap has no row to write, and the clamp below needs bh - 1 to be at least 0.
    if (bw == 0 || bh == 0) return;
    // Only the columns are cut to the bitmap; the cells are still counted from AX. With AX = -3
    // and S = 8 the first cell shows 5 pixels, x = 0 to 4, and the colour changes at x = 5.
    const Integer x0 = std::max(AX, 0), x1 = std::min(AX + AW, bw);
    for (Integer y = AY; y < AY + AH; ++y) {
      auto* row = static_cast<TIERGBTriple*>(Bitmap->ScanLine(std::clamp(y, 0, bh - 1)));
      const bool oddRow = ((y - AY) / S) % 2 != 0;
      for (Integer x = x0; x < x1; ++x) {
        // The colour flips when the column's parity differs from the row's. As x and y never fall
        // below AX and AY, the divisions have no negative operand to round the wrong way.
        const bool odd = (((x - AX) / S) % 2 != 0) != oddRow;
        row[x] = odd ? c2 : c1;
      }
    }
    return;
  }
  Canvas->Brush()->SetStyle(BrushStyle);
  bool bandStartsOther = true;
  for (Integer y = AY; y < AY + AH; y += S) {
    bool other_ = bandStartsOther;
    for (Integer x = AX; x < AX + AW; x += S) {
      Canvas->Brush()->SetColor(other_ ? other : Color);
      Canvas->Brush()->SetStyle(BrushStyle);
      // Cells at the right and bottom are cut to the area: a width of 20 with S = 8 gives cells of
      // 8, 8 and 4.
      Canvas->FillRect(TRect{x, y, std::min(x + S, AX + AW), std::min(y + S, AY + AH)});
      other_ = !other_;
    }
    bandStartsOther = !bandStartsOther;
  }
}

void WallPaperOver(TCanvas* Canvas, Integer Width, Integer Height, TPicture* WallPaper, TIEWallPaperStyle Style) {
  if (WallPaper == nullptr || WallPaper->Graphic() == nullptr || WallPaper->Graphic()->Empty()) return;
  TGraphic* g = WallPaper->Graphic();
  switch (Style) {
    case iewoNormal:
      Canvas->Draw(0, 0, g);
      break;
    case iewoStretch:
      Canvas->StretchDraw(TRect{0, 0, Width, Height}, g);
      break;
    case iewoTile: {
      const Integer gw = g->Width(), gh = g->Height();
      // A step of zero would keep the tiling loops from ever ending.
      if (gw <= 0 || gh <= 0) return;
      for (Integer y = 0; y < Height; y += gh)
        for (Integer x = 0; x < Width; x += gw) Canvas->Draw(x, y, g);
      break;
    }
  }
}

}  // namespace

bool IEGradientFillRect(TCanvas* Canvas, const TRect& Rect, TColor Color1, TColor Color2, bool Vertical) {
  // System colours are resolved to real ones first, because the channels are then taken from the
  // value's bytes.
  const COLORREF c1 = ColorToRGB(Color1), c2 = ColorToRGB(Color2);
  TRIVERTEX v[2];
  v[0].x = Rect.left;
  v[0].y = Rect.top;
  // Vertex channels are 16 bits wide with the colour in the high byte, so 255 becomes 0xFF00.
  v[0].Red = static_cast<COLOR16>(GetRValue(c1) << 8);
  v[0].Green = static_cast<COLOR16>(GetGValue(c1) << 8);
  v[0].Blue = static_cast<COLOR16>(GetBValue(c1) << 8);
  v[1].x = Rect.right;
  v[1].y = Rect.bottom;
  v[1].Red = static_cast<COLOR16>(GetRValue(c2) << 8);
  v[1].Green = static_cast<COLOR16>(GetGValue(c2) << 8);
  v[1].Blue = static_cast<COLOR16>(GetBValue(c2) << 8);
  // The rectangle is named by its corners' indexes: vertex 0 is the upper left, vertex 1 the lower
  // right.
  GRADIENT_RECT mesh{0, 1};
  return GradientFill(Canvas->Handle(), v, 2, &mesh, 1, Vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H) != 0;
}

void IEDrawBackground(bool Designing, TCanvas* Canvas, TBitmap* Bitmap, TIEBackgroundStyle Style, TColor Color,
                      Integer DestX, Integer DestY, Integer Width, Integer Height, Integer X1, Integer Y1, Integer X2,
                      Integer Y2, Integer ChessSize, TBrushStyle ChessBrushStyle, TColor GradientEndColor,
                      TPicture* WallPaper, TIEWallPaperStyle WallPaperStyle) {
  const TRect D{DestX, DestY, DestX + Width, DestY + Height};
  // Without an image the rectangle is all zeros, so this also keeps frames and shadows from being
  // drawn around nothing.
  const bool atLeast2x2 = X2 - X1 >= 2 && Y2 - Y1 >= 2;
  switch (Style) {
    case iebsSolid:
    case iebsHorizontal:
    case iebsVertical:
    case iebsFDiagonal:
    case iebsBDiagonal:
    case iebsCross:
    case iebsDiagCross: {
      // Indexed by Style itself, so these seven styles must have the values 0 to 6 in the table's
      // order.
      static constexpr TBrushStyle styles[] = {bsSolid, bsHorizontal, bsVertical, bsFDiagonal,
                                               bsBDiagonal, bsCross, bsDiagCross};
      FillSolid(Canvas, D, Color, styles[Style]);
      break;
    }
    case iebsChessboard:
      Chessboard(Canvas, Bitmap, Color, DestX, DestY, Width, Height, ChessSize, ChessBrushStyle);
      break;
    case iebsDiagonals:
      FillSolid(Canvas, D, Color);
      Canvas->Pen()->SetColor(Complement(Color));
      Canvas->Pen()->SetStyle(psSolid);
      Canvas->MoveTo(DestX, DestY);
      Canvas->LineTo(DestX + Width, DestY + Height);
      Canvas->MoveTo(DestX + Width, DestY);
      Canvas->LineTo(DestX, DestY + Height);
      break;
    case iebsCropped:
      if (Designing) {
        FillSolid(Canvas, D, Color);
      } else {
        FillSolid(Canvas, D, clBtnFace);
        if (atLeast2x2) {
          const TImageViewUnitValues& u = ImageViewUnitValues();
          // The rectangle grows by the edge's thickness, so the sunken border lies around the
          // image and not over it. With X1 = 10 and CxEdge = 2 it starts at 8.
          RECT r{X1 - u.CxEdge, Y1 - u.CyEdge, X2 + u.CxEdge, Y2 + u.CyEdge};
          DrawEdge(Canvas->Handle(), &r, EDGE_SUNKEN, BF_RECT);
        }
      }
      break;
    case iebsCropShadow:
      FillSolid(Canvas, D, Color);
      if (!Designing && atLeast2x2) {
        IEDrawShadowRight(Canvas, Bitmap, X2, Y1, X2 + 5, Y2 + 3, 2, 0);
        IEDrawShadowBottom(Canvas, Bitmap, X1, Y2, X2 + 4, Y2 + 5, 2, 0);
      }
      break;
    case iebsGradient:
      IEGradientFillRect(Canvas, D, Color, GradientEndColor, true);
      break;
    case iebsSoftShadow:
      if (Designing) {
        FillSolid(Canvas, D, Color);
      } else if (Bitmap != nullptr) {
        FillSolid(Canvas, D, Color);
        if (atLeast2x2) IEDrawSoftShadow(Bitmap, X1, Y1, X2, Y2, Color);
      }
      break;
    case iebsPhotoLike:
      IEDrawBackground(Designing, Canvas, Bitmap, iebsSolid, 0x97A3A5, DestX, DestY, Width, Height, X1, Y1, X2, Y2,
                       ChessSize, ChessBrushStyle, GradientEndColor, WallPaper, WallPaperStyle);
      Canvas->Pen()->SetColor(0xACBABC);
      Canvas->Pen()->SetMode(pmCopy);
      Canvas->Pen()->SetWidth(1);
      Canvas->Pen()->SetStyle(psSolid);
      // A clear brush makes Rectangle draw the outline alone.
      Canvas->Brush()->SetStyle(bsClear);
      // Rectangle leaves out its right and bottom edges, so the outline falls on columns X1 - 1
      // and X2, both just outside the image.
      Canvas->Rectangle(X1 - 1, Y1 - 1, X2 + 1, Y2 + 1);
      Chessboard(Canvas, Bitmap, Color, X1, Y1, X2 - X1, Y2 - Y1, ChessSize, ChessBrushStyle);
      break;
  }
  WallPaperOver(Canvas, Width, Height, WallPaper, WallPaperStyle);
}
