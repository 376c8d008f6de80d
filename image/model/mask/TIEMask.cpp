/*
 * Keeps the bits of a mask together with two summaries of them, the box and Full, which have to
 * stay true while pixels change. Polygons are cut into edges, edges into row spans, and FillSpan
 * turns a span into byte writes. SetPixel and the polygon fills grow the box, while Fill and
 * FillSpan leave it alone; SyncRect rebuilds it from the bits. Writes of single pixels and spans
 * can lower Full, and only Fill and SyncFull raise it here. AllocateBits has to come first,
 * because it sets the depth the other methods branch on.
 */
#include "image/model/mask/TIEMask.h"
#include "image/model/core/IEBitUtils.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Exceptions.h"

DEFINE_METACLASS(TIEMask)

namespace {


// Rounds a row up to whole 32-bit words and returns bytes: 33 pixels of 1 bit give (33 + 31) / 32
// = 2 words, so 8 bytes. The product is taken in Int64 so that a very wide row cannot overflow
// before the division.
Integer MaskRowLen(Integer Width, Integer BitsPerPixel) {
  return Integer(((Int64(Width) * BitsPerPixel + 31) / 32) * 4);
}

// Bits of the first `count` pixels of a byte, most significant first (count 1..8).
Byte LeadingBits(Integer count) { return Byte(0xFF00 >> count); }

// Exact (dx * num / dy) rounded to the nearest integer, a half toward zero; dy > 0.
Int64 RoundedStep(Int64 num, Int64 dy) {
  // Working on the magnitude makes both signs round alike: 3 / 2 gives (6 + 1) / 4 = 1 and -3 / 2
  // gives -1, while 5 / 3 gives (10 + 2) / 6 = 2.
  Int64 a = num < 0 ? -num : num;
  Int64 q = (2 * a + dy - 1) / (2 * dy);
  return num < 0 ? -q : q;
}

}  // namespace

TIEMask::TIEMask() = default;

TIEMask::~TIEMask() { FreeBits(); }

void TIEMask::FreeBits() {
  // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
  std::vector<Byte>().swap(FBits);
  std::vector<Byte>().swap(FScaledBits);
  FScaledWidth = FScaledHeight = FScaledRowLen = 0;
  FWidth = FHeight = FBitsPerPixel = FRowLen = 0;
}

void TIEMask::AllocateBits(Integer AWidth, Integer AHeight, Integer ABitsPerPixel) {
  // Tested before any field changes, so a refused size leaves the old mask as it was.
  if (AWidth < 0 || AHeight < 0 || (ABitsPerPixel != 1 && ABitsPerPixel != 8))
    throw EInvalidOperation("Invalid mask size or depth");
  // The storage is reused when the new rows fit in it without wasting more than half: a view that
  // reloads its selection keeps one block instead of faulting a new one in each time.
  const Integer rowLen = MaskRowLen(AWidth, ABitsPerPixel);
  const std::size_t size = std::size_t(rowLen) * std::size_t(AHeight);
  if (FBits.capacity() / 2 > size) std::vector<Byte>().swap(FBits);
  // A scaled size of 0 makes the next ScaleBits set up its buffer anew instead of trusting the old
  // dimensions.
  FScaledWidth = FScaledHeight = FScaledRowLen = 0;
  FWidth = AWidth;
  FHeight = AHeight;
  FBitsPerPixel = ABitsPerPixel;
  FRowLen = rowLen;
  // Clears every byte even when the block is reused, which is what makes the empty box below
  // correct.
  FBits.assign(size, 0);
  SetEmptyBox();
  Full = false;
}

// Keeps the top-left part that both sizes share and leaves new pixels unset. The copy goes into a
// second block, since row length and row positions can both change.
void TIEMask::Resize(Integer NewWidth, Integer NewHeight) {
  if (NewWidth < 0 || NewHeight < 0) throw EInvalidOperation("Invalid mask size");
  const Integer newRowLen = MaskRowLen(NewWidth, FBitsPerPixel);
  std::vector<Byte> bits(std::size_t(newRowLen) * std::size_t(NewHeight), 0);
  const Integer rows = std::min(FHeight, NewHeight);
  const Integer keepWidth = std::min(FWidth, NewWidth);
  // Only the pixels that exist in both sizes travel: the old row padding (Fill writes it too) must
  // not turn into set pixels when the mask grows.
  const Integer wholeBytes = FBitsPerPixel == 1 ? keepWidth / 8 : keepWidth;
  const Integer restBits = FBitsPerPixel == 1 ? keepWidth % 8 : 0;
  for (Integer y = 0; y < rows; ++y) {
    const Byte* src = GetScanline(y);
    // Rows are bottom-up, so a new height moves them: from 4 to 6 rows, row 0 goes from slot 3 to
    // slot 5. GetScanline still needs the old height and row length here, so the size fields
    // change only after the loop.
    Byte* dst = bits.data() + std::size_t(NewHeight - 1 - y) * newRowLen;
    std::memcpy(dst, src, std::size_t(wholeBytes));
    if (restBits) dst[wholeBytes] = src[wholeBytes] & LeadingBits(restBits);
  }
  const bool grows = NewWidth > FWidth || NewHeight > FHeight;
  FBits.swap(bits);
  FWidth = NewWidth;
  FHeight = NewHeight;
  FRowLen = newRowLen;
  // Added pixels are 0 and end Full; a shrink only drops pixels, so a full mask stays full.
  if (grows && Int64(NewWidth) * NewHeight > 0) Full = false;
  if (!IsEmpty()) {
    if (FWidth == 0 || FHeight == 0) {
      SetEmptyBox();
    } else {
      // A box beyond the new edge collapses onto the last column or row. It may then hold no set
      // pixel, which is allowed because the box only has to enclose them.
      X1 = std::min(X1, FWidth - 1);
      X2 = std::min(X2, FWidth - 1);
      Y1 = std::min(Y1, FHeight - 1);
      Y2 = std::min(Y2, FHeight - 1);
    }
  }
}

// Pulls each side into the mask on its own, so a box wholly outside ends up on the nearest edge
// rather than empty. The empty marker must be tested first, or clamping would turn it into a real
// column.
void TIEMask::ClampBox() {
  if (IsEmpty()) return;
  if (FWidth <= 0 || FHeight <= 0) {
    SetEmptyBox();
    return;
  }
  X1 = std::clamp(X1, 0, FWidth - 1);
  X2 = std::clamp(X2, 0, FWidth - 1);
  Y1 = std::clamp(Y1, 0, FHeight - 1);
  Y2 = std::clamp(Y2, 0, FHeight - 1);
}

// Points outside are ignored. The box starts at EmptyBox and 0, so the first set pixel (5, 7)
// makes it 5..5 by 7..7. Clearing a pixel never shrinks the box, and setting the last missing one
// does not raise Full; SyncRect and SyncFull do that.
void TIEMask::SetPixel(Integer X, Integer Y, Integer Value) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  if (Value != 0) {
    if (X < X1) X1 = X;
    if (X > X2) X2 = X;
    if (Y < Y1) Y1 = Y;
    if (Y > Y2) Y2 = Y;
  }
  Byte* row = GetScanline(Y);
  if (FBitsPerPixel == 1) {
    if (Value != 0) {
      row[X >> 3] |= IEBitMask[X & 7];
    } else {
      row[X >> 3] &= Byte(~IEBitMask[X & 7]);
      Full = false;
    }
  } else {
    row[X] = Byte(Value);
    if (Full) Full = Byte(Value) == 255;
  }
}

Integer TIEMask::GetPixel(Integer X, Integer Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
  const Byte* row = GetScanline(Y);
  if (FBitsPerPixel == 1) return row[X >> 3] & IEBitMask[X & 7];
  return row[X];
}

// Value is written as a byte pattern, padding included: on a 1-bit mask 255 sets everything, but 1
// sets only every eighth pixel. The box is not touched.
void TIEMask::Fill(Integer Value) {
  const Byte b = Byte(Value);
  if (!FBits.empty()) std::memset(FBits.data(), b, FBits.size());
  if (FBitsPerPixel == 8) {
    Full = b == 255;
  } else if (FBitsPerPixel == 1 && FWidth > 0 && FHeight > 0) {
    // The byte pattern repeats every 8 pixels: full only when it covers every pixel of a row.
    const Byte need = FWidth >= 8 ? Byte(0xFF) : LeadingBits(FWidth);
    Full = (b & need) == need;
  } else {
    // Without any pixels, or without a depth, nothing is unset, so the mask counts as full.
    Full = true;
  }
}

void TIEMask::Empty() {
  Fill(0);
  SetEmptyBox();
}

// Finds the tight box by scanning each row inwards from both ends; rows without a set pixel are
// passed over.
void TIEMask::SyncRect() {
  SetEmptyBox();
  for (Integer y = 0; y < FHeight; ++y) {
    const Byte* row = GetScanline(y);
    Integer first = -1, last = -1;
    if (FBitsPerPixel == 1) {
      const Integer bytes = (FWidth + 7) / 8;
      for (Integer i = 0; i < bytes && first < 0; ++i) {
        if (!row[i]) continue;
        // The bound at FWidth matters because Fill also sets padding bits: with 10 pixels, bits 10
        // to 15 of the second byte must not widen the box.
        for (Integer x = i * 8; x < std::min(FWidth, i * 8 + 8); ++x)
          if (row[x >> 3] & IEBitMask[x & 7]) { first = x; break; }
      }
      if (first < 0) continue;
      for (Integer i = bytes - 1; i >= 0 && last < 0; --i) {
        if (!row[i]) continue;
        for (Integer x = std::min(FWidth, i * 8 + 8) - 1; x >= i * 8; --x)
          if (row[x >> 3] & IEBitMask[x & 7]) { last = x; break; }
      }
    } else if (FBitsPerPixel == 8) {
      for (Integer x = 0; x < FWidth; ++x)
        if (row[x]) { first = x; break; }
      if (first < 0) continue;
      for (Integer x = FWidth - 1; x >= first; --x)
        if (row[x]) { last = x; break; }
    }
    if (first < 0) continue;
    X1 = std::min(X1, first);
    X2 = std::max(X2, last);
    Y1 = std::min(Y1, y);
    Y2 = std::max(Y2, y);
  }
}

// Assumes full and stops at the first pixel that is not. In a 1-bit row the last partial byte is
// compared under a mask, so padding has no say.
void TIEMask::SyncFull() {
  Full = true;
  if (FBitsPerPixel == 1) {
    const Integer whole = FWidth / 8, rest = FWidth % 8;
    for (Integer y = 0; y < FHeight; ++y) {
      const Byte* row = GetScanline(y);
      for (Integer i = 0; i < whole; ++i)
        if (row[i] != 0xFF) { Full = false; return; }
      if (rest && (row[whole] & LeadingBits(rest)) != LeadingBits(rest)) { Full = false; return; }
    }
  } else if (FBitsPerPixel == 8) {
    for (Integer y = 0; y < FHeight; ++y) {
      const Byte* row = GetScanline(y);
      for (Integer x = 0; x < FWidth; ++x)
        if (row[x] != 255) { Full = false; return; }
    }
  }
}

// XFrom and XTo are cut to the mask, but Y is moved to the nearest row, so a caller that wants
// rows outside skipped must test them itself, as FillOnePolygon does. On a 1-bit mask only the
// value 1 sets pixels; any other value clears them.
Integer TIEMask::FillSpan(Integer Value, Integer XFrom, Integer Y, Integer XTo) {
  if (FWidth <= 0 || FHeight <= 0) return 0;
  XFrom = std::max(XFrom, 0);
  XTo = std::min(XTo, FWidth - 1);
  Y = std::clamp(Y, 0, FHeight - 1);
  if (XTo < XFrom) return 0;
  Byte* row = GetScanline(Y);
  const Integer count = XTo - XFrom + 1;
  if (FBitsPerPixel == 1) {
    const bool set = Value == 1;
    const Integer b0 = XFrom >> 3, b1 = XTo >> 3;
    // head keeps the pixels from XFrom to the end of its byte, tail those up to XTo. For 3..5 they
    // are 0x1F and 0xFC, and together 0x1C, exactly pixels 3, 4 and 5.
    const Byte head = Byte(0xFF >> (XFrom & 7));
    const Byte tail = Byte(0xFF << (7 - (XTo & 7)));
    auto apply = [&](Byte& byte, Byte bits) { byte = set ? Byte(byte | bits) : Byte(byte & ~bits); };
    if (b0 == b1) {
      apply(row[b0], Byte(head & tail));
    } else {
      apply(row[b0], head);
      if (b1 > b0 + 1) std::memset(row + b0 + 1, set ? 0xFF : 0, std::size_t(b1 - b0 - 1));
      apply(row[b1], tail);
    }
    if (!set) Full = false;
  } else {
    std::memset(row + XFrom, Byte(Value), std::size_t(count));
    if (Full) Full = Byte(Value) == 255;
  }
  return count;
}

// Each part is filled on its own, so the even-odd rule works within a part and overlapping parts
// do not cut holes in each other.
void TIEMask::FillPolygonList(Integer Value, const std::vector<std::pair<Integer, Integer>>& Points) {
  std::size_t start = 0;
  // The extra pass at i == size closes the last part, which has no separator after it. Leading,
  // trailing or doubled separators give empty parts and are skipped.
  for (std::size_t i = 0; i <= Points.size(); ++i) {
    if (i == Points.size() || Points[i].first == PolygonSeparator) {
      if (i > start) FillOnePolygon(Value, Points.data() + start, Integer(i - start));
      start = i + 1;
    }
  }
  // Spans can only lower Full, so one scan after all parts finds out whether they completed the
  // mask.
  SyncFull();
}

void TIEMask::FillOnePolygon(Integer Value, const std::pair<Integer, Integer>* Points, Integer Count) {
  if (Count <= 0) return;
  // Kept so that the box can be put back if no pixel gets written.
  const Integer sx1 = X1, sy1 = Y1, sx2 = X2, sy2 = Y2;
  if (Value != 0) {
    for (Integer i = 0; i < Count; ++i) {
      const auto [x, y] = Points[i];
      X1 = std::min(X1, x);
      // The right and bottom borders are not filled, hence the - 1: corners (2, 2) and (6, 5) fill
      // columns 2..5 and rows 2..4.
      if (x > X2) X2 = x - 1;
      Y1 = std::min(Y1, y);
      if (y > Y2) Y2 = y - 1;
    }
    ClampBox();
  }

  // One side of the polygon, pointing down, active on rows yTop to yBot - 1. Leaving out yBot lets
  // two sides that meet at a corner hand over without both counting on that row.
  struct Edge {
    Int64 yTop, yBot, xTop, dx, dy;
    Int64 CrossingAt(Int64 y) const { return xTop + RoundedStep((y - yTop) * dx, dy); }
  };
  std::vector<Edge> edges;
  for (Integer i = 0; i < Count; ++i) {
    auto a = Points[i], b = Points[(i + 1) % Count];
    // A horizontal side crosses no row, and its dy of 0 would be a division by zero in
    // RoundedStep.
    if (a.second == b.second) continue;
    if (a.second > b.second) std::swap(a, b);
    edges.push_back({a.second, b.second, a.first, Int64(b.first) - a.first, Int64(b.second) - a.second});
  }
  // In order of top row, so a single index can feed the active list as y goes down. The list holds
  // pointers into edges, which must not change from here on.
  std::stable_sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.yTop < r.yTop; });

  Integer filled = 0;
  std::vector<const Edge*> active;
  std::size_t next = 0;
  Int64 y = edges.empty() ? 0 : edges.front().yTop;
  while (y < FHeight && (next < edges.size() || !active.empty())) {
    // Ended sides leave before new ones enter, so the pairing below stays even at a shared corner.
    std::erase_if(active, [y](const Edge* e) { return e->yBot <= y; });
    for (; next < edges.size() && edges[next].yTop == y; ++next) {
      const Edge* e = &edges[next];
      auto pos = std::find_if(active.begin(), active.end(), [&](const Edge* o) {
        const Int64 co = o->CrossingAt(y);
        if (co != e->xTop) return co > e->xTop;
        return o->dx * e->dy > e->dx * o->dy;  // steeper to the right after
      });
      active.insert(pos, e);
    }
    if (y >= 0) {
      for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
        const Int64 a = active[i]->CrossingAt(y), b = active[i + 1]->CrossingAt(y);
        // Limits far-off coordinates to one pixel beyond the mask, so the casts to Integer cannot
        // overflow; FillSpan cuts off the rest.
        const Int64 from = std::max<Int64>(a, -1), to = std::min<Int64>(b - 1, FWidth);
        if (to >= from) filled += FillSpan(Value, Integer(from), Integer(y), Integer(to));
      }
      ++y;
    } else {
      // Above the mask nothing is drawn: jump to the next row where the active list changes.
      Int64 step = 0;
      if (next < edges.size()) step = std::min(step, edges[next].yTop);
      for (const Edge* e : active) step = std::min(step, e->yBot);
      y = std::max(y + 1, step);
    }
  }
  // A polygon that filled nothing leaves the box as it was: the pixels set before still count.
  if (filled == 0) {
    X1 = sx1;
    Y1 = sy1;
    X2 = sx2;
    Y2 = sy2;
  }
}

// DX and DY are also results: without Clip they return the shift really made. Only pixels inside
// the box are carried over and the rest is wiped, so the box must enclose every set pixel on
// entry.
void TIEMask::Translate(Integer& DX, Integer& DY, bool Clip) {
  if (IsEmpty()) SyncRect();
  if (IsEmpty()) return;
  if (DX == 0 && DY == 0) return;
  Integer bx1 = X1, by1 = Y1, bx2 = X2, by2 = Y2;
  if (Clip) {
    // Cuts the source box to what lands inside. With width 10, box 2..5 and DX = -4, bx1 becomes 4
    // and columns 4..5 move to 0..1. Int64 keeps a large shift from wrapping.
    if (Int64(bx1) + DX < 0) bx1 = -DX;
    if (Int64(bx2) + DX >= FWidth) bx2 = FWidth - 1 - DX;
    if (Int64(by1) + DY < 0) by1 = -DY;
    if (Int64(by2) + DY >= FHeight) by2 = FHeight - 1 - DY;
    if (bx1 > bx2 || by1 > by2) {
      Empty();
      return;
    }
  } else {
    // Shortens the shift instead: the same box and DX = -4 give DX = -2, and the whole box moves
    // to 0..3.
    if (Int64(X1) + DX < 0) DX = -X1;
    if (Int64(X2) + DX >= FWidth) DX = FWidth - 1 - X2;
    if (Int64(Y1) + DY < 0) DY = -Y1;
    if (Int64(Y2) + DY >= FHeight) DY = FHeight - 1 - Y2;
    if (DX == 0 && DY == 0) return;
  }
  if (FBitsPerPixel == 1) {
    const Integer bw = bx2 - bx1 + 1, bh = by2 - by1 + 1;
    const Integer bufRow = (bw + 7) / 8;
    // Source and target may overlap, so the box is first lifted into a buffer packed from bit 0;
    // only then can the mask be cleared and the pixels set at their new bit positions.
    std::vector<Byte> buf(std::size_t(bufRow) * bh, 0);
    for (Integer y = 0; y < bh; ++y) {
      const Byte* row = GetScanline(by1 + y);
      Byte* dst = buf.data() + std::size_t(y) * bufRow;
      for (Integer x = 0; x < bw; ++x) {
        const Integer sx = bx1 + x;
        if (row[sx >> 3] & IEBitMask[sx & 7]) dst[x >> 3] |= IEBitMask[x & 7];
      }
    }
    std::fill(FBits.begin(), FBits.end(), Byte(0));
    for (Integer y = 0; y < bh; ++y) {
      Byte* row = GetScanline(by1 + y + DY);
      const Byte* src = buf.data() + std::size_t(y) * bufRow;
      for (Integer x = 0; x < bw; ++x) {
        if (!(src[x >> 3] & IEBitMask[x & 7])) continue;
        const Integer tx = bx1 + x + DX;
        row[tx >> 3] |= IEBitMask[tx & 7];
      }
    }
  } else {
    const std::vector<Byte> old = FBits;
    std::fill(FBits.begin(), FBits.end(), Byte(0));
    for (Integer y = by1; y <= by2; ++y) {
      const Integer ty = y + DY;
      if (ty < 0 || ty >= FHeight) continue;
      // Same offset as GetScanline, but into the copy taken before the clearing.
      const Byte* src = old.data() + std::size_t(FHeight - 1 - y) * FRowLen;
      Byte* dst = GetScanline(ty);
      for (Integer x = bx1; x <= bx2; ++x) {
        const Integer tx = x + DX;
        if (tx >= 0 && tx < FWidth) dst[tx] = src[x];
      }
    }
  }
  // A moved mask always leaves a vacated row or column behind.
  Full = false;
  X1 = bx1 + DX;
  X2 = bx2 + DX;
  Y1 = by1 + DY;
  Y2 = by2 + DY;
  ClampBox();
}
