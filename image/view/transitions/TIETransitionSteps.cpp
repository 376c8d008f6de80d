// The frames the runner draws itself: blends, wipes, slides, pushes, random points and boxes, the
// centre wipes and expansions (numbers 1 to 30), and the pan-and-zoom (164).
#include <cstring>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IEUtils.h"
#include "image/view/TIEImageView.h"
#include "image/view/transitions/TIETransitionEffects.h"
#include "platform/forms/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Random.h"

namespace {
// Callers multiply in Extended before they round, so a product such as 1024 times the width does
// not pass through 32-bit arithmetic first.
Integer Rnd(Extended V) { return static_cast<Integer>(Round(V)); }
}  // namespace

// Steps that add pixels to the frame call this when A is 0. Later steps rely on what the frame
// already holds, so the from-image is not drawn again.
void TIETransitionEffects::DrawFrom() { FFrameBitmap->Canvas()->Draw(0, 0, FFromBitmap.get()); }

// Source and destination share the same coordinates, so each revealed pixel lands at its final
// place and the to-image does not move.
void TIETransitionEffects::CopyTo(Integer X, Integer Y, Integer W, Integer H) {
  BitBlt(FFrameBitmap->Canvas()->Handle(), X, Y, W, H, FToBitmap->Canvas()->Handle(), X, Y, SRCCOPY);
}

void TIETransitionEffects::RedLine(Integer X0, Integer Y0, Integer X1, Integer Y1) {
  TCanvas* c = FFrameBitmap->Canvas();
  // A TColor keeps red in its low byte, the reverse of the blue, green, red order in the pixel
  // rows.
  c->Pen()->SetColor(0x0000FF);
  c->MoveTo(X0, Y0);
  c->LineTo(X1, Y1);
}

// Background, when given, stands for the from-image (FromBg) or the to-image (ToBg): blue, green, red.
void TIETransitionEffects::Blend(Integer A, const Byte* Background, bool FromBg, bool ToBg) {
  const Integer rowBytes = FFrameWidth * 3;
  // The two weights add up to 1024, so the shift by 10 brings the sum back to 0..255. With from
  // 200, to 100 and A 256 it is (200 * 768 + 100 * 256) >> 10 = 175.
  const Integer inv = 1024 - A;
  for (Integer y = 0; y < FFrameHeight; ++y) {
    const Byte* f = FFromRows[static_cast<std::size_t>(y)];
    const Byte* t = FToRows[static_cast<std::size_t>(y)];
    Byte* d = FFrameRows[static_cast<std::size_t>(y)];
    for (Integer i = 0; i < rowBytes; ++i) {
      // i counts bytes from the row's start, so i % 3 picks the background's blue, green or red to
      // match the channel being written.
      const Integer from = FromBg ? Background[i % 3] : f[i];
      const Integer to = ToBg ? Background[i % 3] : t[i];
      d[i] = static_cast<Byte>((from * inv + to * A) >> 10);
    }
  }
}

void TIETransitionEffects::RandomPoints(Integer A) {
  const Integer rowLen = FFrameBitmap->RowBytes();
  if (A == 0) {
    // The rows lie bottom-up in one block that starts at the bottom row.
    std::memcpy(FFrameRows[static_cast<std::size_t>(FFrameHeight - 1)],
                FFromRows[static_cast<std::size_t>(FFrameHeight - 1)],
                static_cast<std::size_t>(FFrameHeight) * static_cast<std::size_t>(rowLen));
    return;
  }
  // The total number of points per row due by this step, growing with the square of A. A width of
  // 1800 gives 2560 at A = 512 and 10240 at A = 1024; it exceeds the width because random columns
  // repeat.
  const Integer n = Rnd(static_cast<Extended>(A * FFrameWidth) * (A / 180.0L) / 1024);
  // FRandomCount holds the total of the step before, so the frame gets just the difference. If A
  // does not grow, the difference is zero or negative and the loop draws nothing.
  const Integer added = n - FRandomCount;
  FRandomCount = n;
  for (Integer y = 0; y < FFrameHeight; ++y) {
    const Byte* t = FToRows[static_cast<std::size_t>(y)];
    Byte* d = FFrameRows[static_cast<std::size_t>(y)];
    for (Integer k = 0; k < added; ++k) {
      const Integer x = Random(FFrameWidth);
      std::memcpy(d + x * 3, t + x * 3, 3);
    }
  }
}

void TIETransitionEffects::RandomBoxes(Integer A) {
  if (A == 0) {
    DrawFrom();
    return;
  }
  // In 64 bits: the product passes 2^31 above about 130 megapixels.
  const Int64 area = static_cast<Int64>(FFrameWidth) * FFrameHeight / 64 * A;
  // The same square law, counted in 8 by 8 cells for the whole frame. A 640 by 480 frame has 4800
  // cells, which gives 6827 boxes in total at A = 512.
  const Integer n = Rnd(static_cast<Extended>(area) * (A / 180.0L) / 1024);
  const Integer added = n - FRandomCount;
  FRandomCount = n;
  for (Integer k = 0; k < added; ++k) {
    // Clearing the low three bits snaps the box to a grid of 8 pixels, so boxes coincide or lie
    // side by side but never overlap in part. GDI clips a box that passes the right or bottom
    // edge.
    const Integer x = Random(FFrameWidth) & ~7;
    const Integer y = Random(FFrameHeight) & ~7;
    CopyTo(x, y, 8, 8);
  }
}

// Draws one frame for progress A, where 0 shows the from-image and 1024 is the full amount. Some
// cases rebuild the whole frame each time; those that call DrawFrom at A = 0 build on the previous
// frame, so they need that first step. A number without a case leaves the frame as it is.
void TIETransitionEffects::DrawBuiltIn(Integer A) {
  const Integer W = FFrameWidth, H = FFrameHeight;
  const Integer rowLen = FFrameBitmap->RowBytes();
  TCanvas* frame = FFrameBitmap->Canvas();
  const TIERGBTriple bg = IEColorToRGB(FView->GetBackground());
  const Byte bgBytes[3] = {bg.rgbtBlue, bg.rgbtGreen, bg.rgbtRed};
  auto row = [](std::vector<Byte*>& Rows, Integer Y) { return Rows[static_cast<std::size_t>(Y)]; };
  switch (FTransition) {
    case 1: Blend(A, nullptr, false, false); break;
    case 2: Blend(A, bgBytes, false, true); break;
    case 3: Blend(A, bgBytes, true, false); break;
    case 4:
      // The first half fades the from-image to the background, the second fades the background to
      // the to-image. A = 256 and A = 768 both give a weight of 512; at A = 512 the second branch
      // starts from pure background.
      if (A < 512) Blend(2 * A, bgBytes, false, true);
      else Blend(2 * A - 1024, bgBytes, true, false);
      break;
    case 5:
    case 6: {
      if (A == 0) DrawFrom();
      const Integer x = (A * W) >> 10;
      CopyTo(0, 0, x, H);
      // The line sits just right of the copied area. The next step's wider copy covers it, so no
      // trail stays behind.
      if (FTransition == 6) RedLine(x, 0, x, H);
      break;
    }
    case 7:
    case 8: {
      if (A == 0) DrawFrom();
      // The left edge and the width are rounded separately. For W = 100 and A = 300 they are 71
      // and 29, which meet the right edge.
      const Integer x = Rnd(static_cast<Extended>(1024 - A) * W / 1024);
      CopyTo(x, 0, Rnd(static_cast<Extended>(A) * W / 1024), H);
      if (FTransition == 8) RedLine(x, 0, x, H);
      break;
    }
    case 9:
    case 10: {
      if (A == 0) DrawFrom();
      const Integer y = Rnd(static_cast<Extended>(A) * H / 1024);
      CopyTo(0, 0, W, y);
      if (FTransition == 10) RedLine(0, y, W, y);
      break;
    }
    case 11:
    case 12: {
      if (A == 0) DrawFrom();
      const Integer y = Rnd(static_cast<Extended>(1024 - A) * H / 1024);
      CopyTo(0, y, W, Rnd(static_cast<Extended>(A) * H / 1024));
      if (FTransition == 12) RedLine(0, y, W, y);
      break;
    }
    case 13:
    case 14:
    case 15:
    case 16: {
      if (A == 0) DrawFrom();
      // The distance still to travel: with W = 800 and A = 256, dx is 600. The signs choose the
      // corner the to-image enters from: 13 top left, 14 top right, 15 bottom left, 16 bottom
      // right.
      const Integer dx = ((1024 - A) * W) >> 10, dy = ((1024 - A) * H) >> 10;
      const Integer x = FTransition == 13 || FTransition == 15 ? -dx : dx;
      const Integer y = FTransition == 13 || FTransition == 14 ? -dy : dy;
      frame->Draw(x, y, FToBitmap.get());
      break;
    }
    case 17:
    case 18:
    case 19:
    case 20: {
      // c is the column of the seam. It moves right for 17 and 18 and left for 19 and 20. Both
      // parts of each row are written, so these cases need no DrawFrom.
      const Integer c = FTransition <= 18 ? (A * W) >> 10 : ((1024 - A) * W) >> 10;
      for (Integer y = 0; y < H; ++y) {
        Byte* d = row(FFrameRows, y);
        const Byte* f = row(FFromRows, y);
        const Byte* t = row(FToRows, y);
        const std::size_t left = static_cast<std::size_t>(c) * 3, right = static_cast<std::size_t>(W - c) * 3;
        // In 17 and 19 both images move together, to the right and to the left. In 18 the to-image
        // stays in place while the from-image moves off to the right; in 20 the to-image slides in
        // from the right over a from-image that stays.
        switch (FTransition) {
          case 17:
            std::memmove(d, t + right, left);
            std::memmove(d + left, f, right);
            break;
          case 18:
            std::memmove(d, t, left);
            std::memmove(d + left, f, right);
            break;
          case 19:
            std::memmove(d, f + right, left);
            std::memmove(d + left, t, right);
            break;
          default:
            std::memmove(d, f, left);
            std::memmove(d + left, t, right);
            break;
        }
      }
      break;
    }
    case 21:
    case 22:
    case 23:
    case 24: {
      // k is the row of the seam, moving down for 21 and 22 and up for 23 and 24. 21 and 23 move
      // both images; 22 and 24 keep the to-image in place and move the from-image off.
      const Integer k = FTransition <= 22 ? (A * H) >> 10 : ((1024 - A) * H) >> 10;
      const std::size_t len = static_cast<std::size_t>(rowLen);
      for (Integer y = 0; y < H; ++y) {
        const Byte* src;
        switch (FTransition) {
          case 21: src = y < k ? row(FToRows, H - k + y) : row(FFromRows, y - k); break;
          case 22: src = y < k ? row(FToRows, y) : row(FFromRows, y - k); break;
          case 23: src = y < k ? row(FFromRows, H - k + y) : row(FToRows, y - k); break;
          default: src = y < k ? row(FFromRows, H - k + y) : row(FToRows, y); break;
        }
        std::memmove(row(FFrameRows, y), src, len);
      }
      break;
    }
    case 25: RandomPoints(A); break;
    case 26: RandomBoxes(A); break;
    case 27:
    case 29: {
      if (A == 0) DrawFrom();
      // The rectangle grows from the centre: with W = 640 and A = 512, x is 160 and w is 320. 27
      // uncovers the to-image in place, while 29 squeezes the whole of it into the rectangle.
      const Integer x = W / 2 - ((A * (W / 2)) >> 10), y = H / 2 - ((A * (H / 2)) >> 10);
      const Integer w = (A * W) >> 10, h = (A * H) >> 10;
      if (FTransition == 27) {
        CopyTo(x, y, w, h);
      } else {
        SetStretchBltMode(frame->Handle(), HALFTONE);
        StretchBlt(frame->Handle(), x, y, w, h, FToBitmap->Canvas()->Handle(), 0, 0, W, H, SRCCOPY);
      }
      break;
    }
    case 28:
    case 30: {
      // The from-image's rectangle shrinks, so the to-image is drawn first in each step to fill
      // what the rectangle gives up.
      frame->Draw(0, 0, FToBitmap.get());
      const Integer d = 1024 - A;
      const Integer x = W / 2 - ((d * (W / 2)) >> 10), y = H / 2 - ((d * (H / 2)) >> 10);
      const Integer w = (d * W) >> 10, h = (d * H) >> 10;
      if (FTransition == 28) {
        BitBlt(frame->Handle(), x, y, w, h, FFromBitmap->Canvas()->Handle(), x, y, SRCCOPY);
      } else {
        SetStretchBltMode(frame->Handle(), HALFTONE);
        StretchBlt(frame->Handle(), x, y, w, h, FFromBitmap->Canvas()->Handle(), 0, 0, W, H, SRCCOPY);
      }
      break;
    }
    default: break;
  }
}

void TIETransitionEffects::DrawPanZoom(Integer A) {
  const Integer W = FFrameWidth, H = FFrameHeight;
  // Moves one edge in a straight line from its start to its end: from 0 to 300, A = 512 gives 150.
  // Dividing by 1024 is exact in binary, so A = 1024 lands on the end value.
  auto side = [A](Integer From, Integer To) {
    const double f = (From - To) / 1024.0;
    return static_cast<Integer>(Trunc(From - A * static_cast<Extended>(f)));
  };
  Integer L = side(FPanFrom.left, FPanTo.left), T = side(FPanFrom.top, FPanTo.top);
  Integer w = side(FPanFrom.right, FPanTo.right) - L, h = side(FPanFrom.bottom, FPanTo.bottom) - T;
  const Integer iw = FPanImage->GetWidth(), ih = FPanImage->GetHeight();
  bool clipped = false;
  if (L < 0) {
    // The part left of the image is taken off the width: L = -50 with w = 400 becomes L = 0 with w
    // = 350.
    w += L;
    L = 0;
    clipped = true;
  }
  if (w > iw) {
    w = iw;
    clipped = true;
  }
  if (T < 0) {
    h += T;
    T = 0;
    clipped = true;
  }
  if (h > ih) {
    h = ih;
    clipped = true;
  }
  Integer x = 0, y = 0, dw = W, dh = H;
  const bool drawable = w > 0 && h > 0;
  if (clipped || !drawable) {
    if (drawable) {
      // Takes the smaller of the two scales, so the clipped source fits the frame and keeps its
      // proportions. A 400 by 200 source in an 800 by 600 frame is scaled by 2 to 800 by 400 and
      // centred at y = 100.
      const double scale = double(w) / W > double(h) / H ? double(W) / w : double(H) / h;
      dw = Rnd(w * static_cast<Extended>(scale));
      dh = Rnd(h * static_cast<Extended>(scale));
      x = static_cast<Integer>(Trunc(W / 2.0L - dw / 2.0L));
      y = static_cast<Integer>(Trunc(H / 2.0L - dh / 2.0L));
    }
    // The background goes down before the image because a fitted image may leave bars uncovered.
    // An image view paints its own background; another view gets a plain fill.
    if (auto* view = dynamic_cast<TIEImageView*>(FView)) {
      view->DrawBackgroundTo(FFrameBitmap->Canvas());
    } else {
      TCanvas* c = FFrameBitmap->Canvas();
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(FView->GetBackground());
      c->FillRect(Rect(0, 0, W, H));
    }
  }
  // A zero width or height has nothing to show. The right and bottom edges may still pass the
  // image's: the source is cut there, so nothing beyond the image is read.
  if (!drawable) return;
  if (L + w > iw) w = iw - L;
  if (T + h > ih) h = ih - T;
  if (w <= 0 || h <= 0) return;
  FPanImage->DrawToTBitmap(*FFrameBitmap, x, y, dw, dh, L, T, w, h, 255, rfNone, 0);
}
