// TIEBitmap canvas size: one dimension at a time, the canvas with alignment, rectangle moves and the
// plain rectangle copy they use.
#include <algorithm>
#include <cstring>

#include "image/model/pixels/IEBitCopy.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IERectClip.h"

namespace {

// Changes an image's canvas without scaling its pixels. SetWidth and SetHeight resize the alpha
// channel first, then the picture, through ResizeTBitmap for platform bitmaps and
// ChangeStorageSize otherwise. Resize wraps both: at the old size it moves the part to keep to the
// origin, and afterwards it paints the new area and moves the picture to its alignment. MoveRect
// and CopyRectTo do that moving.
Integer BytesPerPixel(TIEPixelFormat f) { return f == ie1g ? 0 : IEBitCountOf(f) / 8; }
}  // namespace

void TIEBitmap::SetWidth(Integer NewWidth) {
  SyncTBitmap();
  if (NewWidth == FWidth) return;
  if (FAlphaChannel) FAlphaChannel->SetWidth(NewWidth);
  if (FLocation == ieTBitmap) {
    ResizeTBitmap(NewWidth, FHeight);
    return;
  }
  // No rows exist yet, so only the number is recorded: from 0 x 0 with a format set, SetWidth(100)
  // stores 100 and SetHeight(50) then reaches ChangeStorageSize(100, 50).
  if (FPixelFormat == ieNull || FHeight <= 0) {
    FWidth = NewWidth;
    return;
  }
  ChangeStorageSize(NewWidth, FHeight);
}

void TIEBitmap::SetHeight(Integer NewHeight) {
  SyncTBitmap();
  if (NewHeight == FHeight) return;
  if (FAlphaChannel) FAlphaChannel->SetHeight(NewHeight);
  if (FLocation == ieTBitmap) {
    ResizeTBitmap(FWidth, NewHeight);
    return;
  }
  if (FPixelFormat == ieNull || FWidth <= 0) {
    FHeight = NewHeight;
    return;
  }
  ChangeStorageSize(FWidth, NewHeight);
}

// New storage of the given size keeping the picture at the top left; the new area is undefined.
void TIEBitmap::ChangeStorageSize(Integer NewWidth, Integer NewHeight) {
  TIEBitmap old;
  MoveStorageTo(old);
  Allocate(NewWidth, NewHeight, old.FPixelFormat);
  {
    TIEAccessScope readOld(old, iebaRead);
    TIEAccessScope readWrite(*this, iebaRead | iebaWrite);
    CopyRowsFrom(old);
  }
  CopyPaletteFrom(old);
  FIsAlphaChannel = old.FIsAlphaChannel;
  // The alpha channel left with the storage; SetWidth or SetHeight has already resized it, so only
  // ownership returns.
  FAlphaChannel = std::move(old.FAlphaChannel);
  // The new area is undefined, so the image can no longer claim every pixel at maximum.
  Full = false;
}

void TIEBitmap::CopyRectTo(TIEBitmap& Dest, Integer SrcX, Integer SrcY, Integer DstX, Integer DstY, Integer Width,
                           Integer Height) {
  IEClipToOrigin(DstX, SrcX, Width);
  IEClipToOrigin(DstY, SrcY, Height);
  DstX = std::clamp(DstX, 0, std::max(Dest.FWidth - 1, 0));
  DstY = std::clamp(DstY, 0, std::max(Dest.FHeight - 1, 0));
  SrcX = std::clamp(SrcX, 0, std::max(FWidth - 1, 0));
  SrcY = std::clamp(SrcY, 0, std::max(FHeight - 1, 0));
  Width = std::min({Width, FWidth - SrcX, Dest.FWidth - DstX});
  Height = std::min({Height, FHeight - SrcY, Dest.FHeight - DstY});
  if (Width <= 0 || Height <= 0 || IsEmpty() || Dest.IsEmpty()) return;
  const bool bits = FPixelFormat == ie1g && Dest.FPixelFormat == ie1g;
  const bool expand = FPixelFormat == ie1g && Dest.FPixelFormat == ie24RGB;
  const bool same = FPixelFormat == Dest.FPixelFormat && FPixelFormat != ieNull;
  if (!bits && !expand && !same) return;
  // Zero for ie1g, whose pixels share bytes; that format takes one of the two bit branches and
  // never the byte copy.
  const Integer size = BytesPerPixel(FPixelFormat);
  TIEAccessScope readSource(*this, iebaRead);
  // Must follow the read scope: when Dest is this image, the later setting wins and written rows
  // still reach the file.
  TIEAccessScope readWrite(Dest, iebaRead | iebaWrite);
  for (Integer y = 0; y < Height; ++y) {
    // Mapped, so the row stays valid when Dest is this very image at a file.
    const Byte* src = MapRow(SrcY + y);
    Byte* dst = Dest.GetScanline(DstY + y);
    if (bits) {
      IECopyBits(dst, src, DstX, SrcX, Width, FRowLength);
    } else if (expand) {
      for (Integer x = 0; x < Width; ++x)
        std::memset(dst + 3 * static_cast<std::size_t>(DstX + x), IEGetBit(src, SrcX + x) ? 255 : 0, 3);
    } else {
      std::memmove(dst + static_cast<std::size_t>(DstX) * size, src + static_cast<std::size_t>(SrcX) * size,
                   static_cast<std::size_t>(Width) * size);
    }
    UnmapRow(SrcY + y);
  }
  Dest.UnmapAllRows();
}

void TIEBitmap::MoveRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer DstX, Integer DstY, TColor Color) {
  const Integer w = X2 - X1 + 1, h = Y2 - Y1 + 1;
  if (w <= 0 || h <= 0) return;
  // CopyRectTo works from the top row down, so moving rows 0..9 down by one in place would
  // overwrite row 1 before reading it. The temporary copy also lets the source be painted before
  // the paste.
  TIEBitmap temp;
  temp.Allocate(w, h, FPixelFormat);
  CopyRectTo(temp, X1, Y1, 0, 0, w, h);
  FillRect(X1, Y1, X2, Y2, Color);
  temp.CopyRectTo(*this, 0, 0, DstX, DstY, w, h);
}

void TIEBitmap::Resize(Integer NewWidth, Integer NewHeight, TColor BackgroundColor, Byte BackgroundAlpha,
                       Integer HorizAlign, Integer VertAlign) {
  const Integer w0 = FWidth, h0 = FHeight;
  // Shrinking to the centre or the right (bottom): the kept part moves to the origin first.
  auto prepare = [&](TIEBitmap& b, TColor background) {
    // Width 100 to 60: centred (1) keeps columns 20..79, right (2) keeps 40..99; other values keep
    // the left part, which already lies at the origin.
    if (NewWidth < b.FWidth && (HorizAlign == 1 || HorizAlign == 2)) {
      const Integer from = HorizAlign == 1 ? (b.FWidth - NewWidth) / 2 : b.FWidth - NewWidth;
      b.MoveRect(from, 0, from + NewWidth - 1, b.FHeight - 1, 0, 0, background);
    }
    if (NewHeight < b.FHeight && (VertAlign == 1 || VertAlign == 2)) {
      const Integer from = VertAlign == 1 ? (b.FHeight - NewHeight) / 2 : b.FHeight - NewHeight;
      b.MoveRect(0, from, b.FWidth - 1, from + NewHeight - 1, 0, 0, background);
    }
  };
  prepare(*this, BackgroundColor);
  if (FAlphaChannel) prepare(*FAlphaChannel, BackgroundAlpha);
  SetWidth(NewWidth);
  SetHeight(NewHeight);
  auto grow = [&](TIEBitmap& b, TColor background) {
    if (w0 < b.FWidth) {
      b.FillRect(w0, 0, b.FWidth - 1, b.FHeight - 1, background);
      // Width 60 to 100: centred moves columns 0..59 to 20..79, and MoveRect paints what they
      // vacate.
      if (HorizAlign == 1 || HorizAlign == 2) {
        const Integer to = HorizAlign == 1 ? (b.FWidth - w0) / 2 : b.FWidth - w0;
        b.MoveRect(0, 0, w0 - 1, h0 - 1, to, 0, background);
      }
    }
    if (h0 < b.FHeight) {
      b.FillRect(0, h0, b.FWidth - 1, b.FHeight - 1, background);
      // Moves the full new width, so side strips painted by the width step travel along. Height 40
      // to 100 at the bottom (2) puts rows 0..39 at 60..99.
      if (VertAlign == 1 || VertAlign == 2) {
        const Integer to = VertAlign == 1 ? (b.FHeight - h0) / 2 : b.FHeight - h0;
        b.MoveRect(0, 0, b.FWidth - 1, h0 - 1, 0, to, background);
      }
    }
  };
  grow(*this, BackgroundColor);
  if (FAlphaChannel) grow(*FAlphaChannel, BackgroundAlpha);
}
