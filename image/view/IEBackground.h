#pragma once
// The painter of everything of a view's client area that the image does not cover: fourteen styles
// and an optional wallpaper over them.
#include "image/view/IEViewTypes.h"
#include "platform/forms/Graphics.h"

class TCanvas;
class TBitmap;
class TPicture;

// Paints Style in Color over (DestX, DestY, Width, Height) of Canvas. (X1, Y1, X2, Y2) is where the
// image will be shown (right and bottom exclusive; all 0 without one). Bitmap, when given, is the
// platform bitmap behind Canvas; a 24-bit one is written directly. Designing: at design time.
void IEDrawBackground(bool Designing, TCanvas* Canvas, TBitmap* Bitmap, TIEBackgroundStyle Style, TColor Color,
                      Integer DestX, Integer DestY, Integer Width, Integer Height, Integer X1, Integer Y1, Integer X2,
                      Integer Y2, Integer ChessSize, TBrushStyle ChessBrushStyle, TColor GradientEndColor,
                      TPicture* WallPaper, TIEWallPaperStyle WallPaperStyle);

// A gradient over Rect from Color1 to Color2, vertical (top to bottom) or horizontal; False when the
// fill could not be made (the caller then paints otherwise).
bool IEGradientFillRect(TCanvas* Canvas, const TRect& Rect, TColor Color1, TColor Color2, bool Vertical);
