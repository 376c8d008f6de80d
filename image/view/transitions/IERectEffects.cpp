// The effects that draw with rectangle copies of the to-image (stretched with the frame's HALFTONE
// mode), and the extents every effect of the table shares.
#include <algorithm>

#include "image/model/core/IEUtils.h"
#include "image/view/transitions/IEEffectProcs.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/Rects.h"

void EffectExtents(const TRect& R, Integer Scale, Integer Percent, Integer& W, Integer& H, Integer& cx, Integer& cy,
                   Integer& u) {
  W = R.right - R.left;
  H = R.bottom - R.top;
  if (W >= H) {
    cx = MulDiv(W, Percent, 100);
    cy = MulDiv(cx, H, W);
    u = MulDiv(W, Scale, 90);
  } else {
    cy = MulDiv(H, Percent, 100);
    cx = MulDiv(cy, W, H);
    u = MulDiv(H, Scale, 90);
  }
}

void StretchFlipped(TCanvas* Canvas, TRect D, TBitmap* Bitmap, TRect S, bool MirrorH, bool MirrorV) {
  const TRect whole = Rect(0, 0, Bitmap->Width(), Bitmap->Height());
  TRect src{};
  IntersectRect(&src, &S, &whole);
  if (MirrorH) D = Rect(D.right + 1, D.top, D.left - 1, D.bottom);
  if (MirrorV) D = Rect(D.left, D.bottom + 1, D.right, D.top - 1);
  SetStretchBltMode(Canvas->Handle(), HALFTONE);
  StretchBlt(Canvas->Handle(), D.left, D.top, D.right - D.left, D.bottom - D.top, Bitmap->Canvas()->Handle(),
             src.left, src.top, src.right - src.left, src.bottom - src.top, SRCCOPY);
}

namespace {

// The width of the rolled-up part for the extent c along a side of length L.
Integer Roll(Integer c, Integer L) {
  if (c < L / 5) return c / 2;
  if (L - c < L / 5) return (L - c) / 2;
  return L / 10;
}

struct TCopier {
  TCanvas* Frame;
  TBitmap* To;
  // D <- S of the to-image, stretched.
  void operator()(const TRect& D, const TRect& S) const { Frame->CopyRect(D, To->Canvas(), S); }
  // D of the to-image to the same place.
  void operator()(const TRect& D) const { Frame->CopyRect(D, To->Canvas(), D); }
  // The frame's own present content moved or squeezed.
  void Self(const TRect& D, const TRect& S) const { Frame->CopyRect(D, Frame, S); }
};

}  // namespace

void DrawRectEffect(Integer N, TCanvas* Canvas, TBitmap* ToBitmap, const TRect& R, Integer Scale, Integer Percent) {
  Integer W, H, cx, cy, u;
  EffectExtents(R, Scale, Percent, W, H, cx, cy, u);
  const TCopier copy{Canvas, ToBitmap};
  // The build-up strip divides by the unit, which is 0 on frames under 45 pixels: 1 is taken there.
  const Integer unit = u > 0 ? u : 1;
  switch (N) {
    // Expand: the whole to-image stretched into a growing rectangle.
    case 31: copy(Rect(0, 0, cx, H), R); break;
    case 32: copy(Rect(W - cx, 0, W, H), R); break;
    case 33: copy(Rect(0, 0, W, cy), R); break;
    case 34: copy(Rect(0, H - cy, W, H), R); break;
    case 35: copy(Rect(0, 0, cx, cy), R); break;
    case 36: copy(Rect(W - cx, 0, W, cy), R); break;
    case 37: copy(Rect(0, H - cy, cx, H), R); break;
    case 38: copy(Rect(W - cx, H - cy, W, H), R); break;
    case 47: copy(Rect(0, (H - cy) / 2, W, (H + cy) / 2), R); break;
    case 48: copy(Rect((W - cx) / 2, 0, (W + cx) / 2, H), R); break;
    // Expand in: a growing part stretched over a rectangle whose far edges close in.
    case 39: copy(Rect(cx - W, 0, W, H), Rect(W - cx, 0, W, H)); break;
    case 40: copy(Rect(0, 0, 2 * W - cx, H), Rect(0, 0, cx, H)); break;
    case 41: copy(Rect(0, cy - H, W, H), Rect(0, H - cy, W, H)); break;
    case 42: copy(Rect(0, 0, W, 2 * H - cy), Rect(0, 0, W, cy)); break;
    case 43: copy(Rect(cx - W, 0, 2 * W - cx, H), Rect((W - cx) / 2, 0, (W + cx) / 2, H)); break;
    case 44: copy(Rect(0, cy - H, W, 2 * H - cy), Rect(0, (H - cy) / 2, W, (H + cy) / 2)); break;
    case 45:
      copy(Rect(0, 0, cx / 2 + 1, H), Rect(0, 0, W / 2 + 1, H));
      copy(Rect(W - cx / 2 - 1, 0, W, H), Rect(W / 2, 0, W, H));
      break;
    case 46:
      copy(Rect(0, 0, W, cy / 2 + 1), Rect(0, 0, W, H / 2 + 1));
      copy(Rect(0, H - cy / 2 - 1, W, H), Rect(0, H / 2, W, H));
      break;
    // Shrink: as expand in, anchored at a corner or the centre.
    case 69: copy(Rect(0, 0, 2 * W - cx, 2 * H - cy), Rect(0, 0, cx, cy)); break;
    case 70: copy(Rect(cx - W, 0, W, 2 * H - cy), Rect(W - cx, 0, W, cy)); break;
    case 71: copy(Rect(0, cy - H, 2 * W - cx, H), Rect(0, H - cy, cx, H)); break;
    case 72: copy(Rect(cx - W, cy - H, W, H), Rect(W - cx, H - cy, W, H)); break;
    case 73:
      copy(Rect(cx - W, cy - H, 2 * W - cx, 2 * H - cy),
           Rect((W - cx) / 2, (H - cy) / 2, (W + cx) / 2, (H + cy) / 2));
      break;
    // Wipe: rectangles of the to-image in place.
    case 49: copy(Rect(0, 0, cx, cy)); break;
    case 50: copy(Rect(W - cx, 0, W, cy)); break;
    case 51: copy(Rect(0, H - cy, cx, H)); break;
    case 52: copy(Rect(W - cx, H - cy, W, H)); break;
    case 53: copy(Rect(0, (H - cy) / 2, W, (H + cy) / 2)); break;
    case 54:
      copy(Rect(0, 0, cx / 2 + 1, H));
      copy(Rect(W - cx / 2 - 1, 0, W, H));
      break;
    case 55: copy(Rect((W - cx) / 2, 0, (W + cx) / 2, H)); break;
    case 68:
      copy(Rect(0, 0, W, cy / 2 + 1));
      copy(Rect(0, H - cy / 2 - 1, W, H));
      break;
    case 74: {
      const Integer a = cx / 2 + 1, b = cy / 2 + 1;
      copy(Rect(0, 0, a, b));
      copy(Rect(0, H - b, a, H));
      copy(Rect(W - a, H - b, W, H));
      copy(Rect(W - a, 0, W, b));
      break;
    }
    // Slide in: the whole to-image, unscaled, from an edge.
    case 64: copy(Rect(cx - W, 0, cx, H), R); break;
    case 65: copy(Rect(W - cx, 0, 2 * W - cx, H), R); break;
    case 66: copy(Rect(0, cy - H, W, cy), R); break;
    case 67: copy(Rect(0, H - cy, W, 2 * H - cy), R); break;
    // Build up: the revealed part in place, a strip stretched over the rest.
    case 56:
      copy(Rect(W - cx, 0, W, H));
      copy(Rect(0, 0, W - cx, H), Rect(IEMaxInt(W - cx - W / unit, 0), 0, W - cx, H));
      break;
    case 57:
      copy(Rect(0, 0, cx, H));
      copy(Rect(cx, 0, W, H), Rect(cx, 0, std::min(cx + W / unit, W), H));
      break;
    case 58:
      copy(Rect(0, H - cy, W, H));
      copy(Rect(0, 0, W, H - cy), Rect(0, IEMaxInt(H - cy - H / unit, 0), W, H - cy));
      break;
    case 59:
      copy(Rect(0, 0, W, cy));
      copy(Rect(0, cy, W, H), Rect(0, cy, W, std::min(cy + H / unit, H)));
      break;
    // Unroll: a mirrored strip for the rolled part, then the unrolled part in place.
    case 60: {
      const Integer r = Roll(cx, W);
      StretchFlipped(Canvas, Rect(cx, 0, cx + r, H), ToBitmap, Rect(cx + r, 0, cx + 2 * r, H), true, false);
      copy(Rect(0, 0, cx, H));
      break;
    }
    case 61: {
      const Integer r = Roll(cx, W);
      StretchFlipped(Canvas, Rect(W - cx - r, 0, W - cx, H), ToBitmap, Rect(W - cx - 2 * r, 0, W - cx - r, H), true,
                     false);
      copy(Rect(W - cx, 0, W, H));
      break;
    }
    case 62: {
      const Integer r = Roll(cy, H);
      StretchFlipped(Canvas, Rect(0, cy, W, cy + r), ToBitmap, Rect(0, cy + r, W, cy + 2 * r), false, true);
      copy(Rect(0, 0, W, cy));
      break;
    }
    case 63: {
      const Integer r = Roll(cy, H);
      StretchFlipped(Canvas, Rect(0, H - cy - r, W, H - cy), ToBitmap, Rect(0, H - cy - 2 * r, W, H - cy - r), false,
                     true);
      copy(Rect(0, H - cy, W, H));
      break;
    }
    // Quarters.
    case 75:
      copy(Rect(0, 0, cx / 2 + 1, cy / 2 + 1), Rect(0, 0, W / 2 + 1, H / 2 + 1));
      copy(Rect(0, H - cy / 2, cx / 2 + 1, H), Rect(0, H / 2 + 1, W / 2 + 1, H));
      copy(Rect(W - cx / 2, H - cy / 2, W, H), Rect(W / 2 + 1, H / 2 + 1, W, H));
      copy(Rect(W - cx / 2, 0, W, cy / 2 + 1), Rect(W / 2 + 1, 0, W, H / 2 + 1));
      break;
    case 76:
      copy(Rect((cx - W) / 2, 0, cx / 2 + 1, H / 2 + 1), Rect(0, 0, W / 2 + 1, H / 2 + 1));
      copy(Rect(W / 2 - 1, (cy - H) / 2, W, cy / 2 + 1), Rect(W / 2 - 1, 0, W, H / 2 + 1));
      copy(Rect(W - cx / 2, H / 2 - 1, W + (W - cx) / 2, H), Rect(W / 2 + 1, H / 2 - 1, W, H));
      copy(Rect(0, H - cy / 2, W / 2 + 1, H + (H - cy) / 2), Rect(0, H / 2 + 1, W / 2 + 1, H));
      break;
    // Push and slide out: the frame's content shifted by the whole extent, the new part copied in.
    case 146:
      copy.Self(Rect(0, 0, W - cx, H), Rect(cx, 0, W, H));
      copy(Rect(W - cx, 0, W, H), Rect(0, 0, cx, H));
      break;
    case 147:
      copy.Self(Rect(cx, 0, W, H), Rect(0, 0, W - cx, H));
      copy(Rect(0, 0, cx, H), Rect(W - cx, 0, W, H));
      break;
    case 148:
      copy.Self(Rect(0, 0, W, H - cy), Rect(0, cy, W, H));
      copy(Rect(0, H - cy, W, H), Rect(0, 0, W, cy));
      break;
    case 149:
      copy.Self(Rect(0, cy, W, H), Rect(0, 0, W, H - cy));
      copy(Rect(0, 0, W, cy), Rect(0, H - cy, W, H));
      break;
    // Push and squeeze: the frame's content squeezed, the new part copied in.
    case 150:
      copy.Self(Rect(0, 0, W - cx, H), R);
      copy(Rect(W - cx, 0, W, H), Rect(0, 0, cx, H));
      break;
    case 151:
      copy.Self(Rect(cx, 0, W, H), R);
      copy(Rect(0, 0, cx, H), Rect(W - cx, 0, W, H));
      break;
    case 152:
      copy.Self(Rect(0, 0, W, H - cy), R);
      copy(Rect(0, H - cy, W, H), Rect(0, 0, W, cy));
      break;
    case 153:
      copy.Self(Rect(0, cy, W, H), R);
      copy(Rect(0, 0, W, cy), Rect(0, H - cy, W, H));
      break;
    default: break;
  }
}
