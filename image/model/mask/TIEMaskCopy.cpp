// The mask's exchange with images: masked copies between images, the mask as an alpha channel, and
// images to and from masks.
#include <algorithm>
#include <cstring>
#include <optional>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/IEMaskExchange.h"
#include "image/model/core/IESettings.h"
#include "image/model/mask/TIEMask.h"
#include "image/model/core/IEBitUtils.h"

namespace {


// A row that stays valid while another image's row is in use (file-backed images map one row at a
// time through GetScanline).
class TMaskCopyRow {
 public:
  // Maps the row for the lifetime of the object, and the destructor unmaps the same Y. Do not copy
  // one of these: each copy would unmap the row again. The mapped pointer can be null, so users
  // test it before touching pixels.
  TMaskCopyRow(TIEBitmap& Bitmap, Integer Y) : FBitmap(Bitmap), FY(Y), FRow(Bitmap.MapRow(Y)) {}
  ~TMaskCopyRow() { FBitmap.UnmapRow(FY); }
  Byte* operator*() const { return FRow; }

 private:
  TIEBitmap& FBitmap;
  Integer FY;
  Byte* FRow;
};

// The part of the box whose pixels exist in both images, each taken at (x, y) or, when cropped, at
// (x - X1, y - Y1).
struct TSpan {
  // Inclusive bounds in mask coordinates.
  Integer X1, Y1, X2, Y2;
  // Subtracted from a mask coordinate to get the image's own; 0 for an image that is not cropped.
  Integer DestDX, DestDY, SrcDX, SrcDY;
  bool Empty() const { return X2 < X1 || Y2 < Y1; }
};

// Takes the limits of mask, box and both images in mask coordinates, so one loop serves all of
// them. With a box of 10..20 and a cropped Dest 5 wide, X2 becomes 5 - 1 + 10 = 14, and Dest
// columns 0..4 are written.
TSpan MaskCopyClip(const TIEMask& M, TIEBitmap& Dest, TIEBitmap& Source, bool DestCropped, bool SourceCropped) {
  TSpan s{M.X1, M.Y1, std::min(M.X2, M.Width() - 1), std::min(M.Y2, M.Height() - 1),
          DestCropped ? M.X1 : 0, DestCropped ? M.Y1 : 0, SourceCropped ? M.X1 : 0, SourceCropped ? M.Y1 : 0};
  // Starting no lower than the offsets keeps x - DestDX and x - SrcDX from going negative.
  s.X1 = std::max({s.X1, 0, s.DestDX, s.SrcDX});
  s.Y1 = std::max({s.Y1, 0, s.DestDY, s.SrcDY});
  s.X2 = std::min({s.X2, Dest.GetWidth() - 1 + s.DestDX, Source.GetWidth() - 1 + s.SrcDX});
  s.Y2 = std::min({s.Y2, Dest.GetHeight() - 1 + s.DestDY, Source.GetHeight() - 1 + s.SrcDY});
  return s;
}

// d + floor((s - d) * m / 256)
inline Byte Blend(Byte d, Byte s, Integer m) { return Byte(d + ((Integer(s) - Integer(d)) * m >> 8)); }

}  // namespace

// Runs through the clipped box and skips pixels of degree 0. An image format the mask cannot
// handle ends the call early, before the alpha step as well.
void TIEMask::CopyBitmap(TIEBitmap* Dest, TIEBitmap* Source, bool DestCropped, bool SourceCropped, bool CopyAlpha) {
  if (!Dest || !Source || IsEmpty() || (X2 < X1 && Y2 < Y1)) return;
  const TIEPixelFormat format = Dest->GetPixelFormat();
  if (Source->GetPixelFormat() != format || format == ieNull) return;
  const Integer pixelBytes = Dest->GetBitCount() / 8;
  const bool blend = FBitsPerPixel == 8;
  if (blend && format != ie24RGB && format != ie8g && format != ie8p && format != ie1g) return;
  const TSpan s = MaskCopyClip(*this, *Dest, *Source, DestCropped, SourceCropped);
  if (!s.Empty()) {
    std::optional<TIEAccessScope> readOnly;
    // Only for a separate source: when both are the same image it has to be written too.
    if (Source != Dest) readOnly.emplace(*Source, iebaRead);
    for (Integer y = s.Y1; y <= s.Y2; ++y) {
      const Byte* m = GetScanline(y);
      TMaskCopyRow dstRow(*Dest, y - s.DestDY);
      TMaskCopyRow srcRow(*Source, y - s.SrcDY);
      Byte* d = *dstRow;
      const Byte* src = *srcRow;
      if (!d || !src) continue;
      for (Integer x = s.X1; x <= s.X2; ++x) {
        // A set bit counts as degree 255, so both depths share the skip of unselected pixels.
        const Integer degree = blend ? m[x] : (m[x >> 3] & IEBitMask[x & 7]) ? 255 : 0;
        if (degree == 0) continue;
        const Integer dx = x - s.DestDX, sx = x - s.SrcDX;
        // Single bits cannot be mixed, so here any degree above 0 copies the bit whole.
        if (format == ie1g) {
          const Byte bit = src[sx >> 3] & IEBitMask[sx & 7];
          d[dx >> 3] = bit ? Byte(d[dx >> 3] | IEBitMask[dx & 7]) : Byte(d[dx >> 3] & ~IEBitMask[dx & 7]);
        } else if (blend) {
          for (Integer c = 0; c < pixelBytes; ++c) {
            Byte& t = d[std::size_t(dx) * pixelBytes + c];
            // From 0 towards 255 at degree 128 this gives 255 * 128 / 256 = 127, rounded down.
            t = Blend(t, src[std::size_t(sx) * pixelBytes + c], degree);
          }
        } else {
          std::memcpy(d + std::size_t(dx) * pixelBytes, src + std::size_t(sx) * pixelBytes, std::size_t(pixelBytes));
        }
      }
    }
  }
  // The parameter hides the method of the same name, so the call needs the class name in front.
  if (CopyAlpha) TIEMask::CopyAlpha(Dest, Source, DestCropped, SourceCropped);
}

// Unlike CopyBitmap it also writes unselected pixels of the box, as 0; alpha outside the box stays
// as it was.
void TIEMask::CopyAlpha(TIEBitmap* Dest, TIEBitmap* Source, bool DestCropped, bool SourceCropped) {
  if (!Dest || !Source || IsEmpty()) return;
  TIEBitmap* dstAlpha = Dest->GetAlphaChannel();
  if (!dstAlpha) return;
  // Null stands for a source without alpha, whose pixels then count as 255 below.
  TIEBitmap* srcAlpha = Source->HasAlphaChannel() ? Source->GetAlphaChannel() : nullptr;
  // Clipped against the images, not their alpha channels, so each channel has to be as large as
  // its image.
  const TSpan s = MaskCopyClip(*this, *Dest, *Source, DestCropped, SourceCropped);
  if (!s.Empty()) {
    std::optional<TIEAccessScope> readOnly;
    if (srcAlpha && srcAlpha != dstAlpha) readOnly.emplace(*srcAlpha, iebaRead);
    for (Integer y = s.Y1; y <= s.Y2; ++y) {
      const Byte* m = GetScanline(y);
      TMaskCopyRow dstRow(*dstAlpha, y - s.DestDY);
      // Held by pointer because a source row is mapped only when there is a source alpha; it is
      // unmapped at the end of each pass.
      std::unique_ptr<TMaskCopyRow> srcRow;
      if (srcAlpha) srcRow = std::make_unique<TMaskCopyRow>(*srcAlpha, y - s.SrcDY);
      Byte* d = *dstRow;
      const Byte* a = srcRow ? **srcRow : nullptr;
      if (!d) continue;
      for (Integer x = s.X1; x <= s.X2; ++x) {
        const Integer degree = FBitsPerPixel == 8 ? m[x] : (m[x >> 3] & IEBitMask[x & 7]) ? 255 : 0;
        const Integer value = a ? a[x - s.SrcDX] : 255;
        // Source alpha 200 under degree 128 gives 128; under a 1-bit mask the degree is 255 and
        // 200 stays.
        d[x - s.DestDX] = degree == 0 ? 0 : Byte(std::min(value, degree));
      }
    }
  }
  // Lowered without a scan, even if every value written was 255.
  dstAlpha->Full = false;
}

void CopyFromTIEMask(TIEBitmap& Bitmap, TIEMask* Mask) {
  if (!Mask) {
    Bitmap.Fill(255);
    return;
  }
  // The image is allocated anew at the mask's size. A mask of any other depth, such as one that
  // was never allocated, leaves the image and its Full flag unchanged.
  if (Mask->BitsPerPixel() == 1) Bitmap.Allocate(Mask->Width(), Mask->Height(), ie1g);
  else if (Mask->BitsPerPixel() == 8) Bitmap.Allocate(Mask->Width(), Mask->Height(), ie8g);
  else return;
  // The two row lengths may differ, so only the bytes both rows have are copied.
  const std::size_t n = std::size_t(std::min(Bitmap.GetRowLen(), Mask->RowLen()));
  {
    TIEAccessScope write(Bitmap, iebaWrite);
    // Going through GetScanline on both sides pairs rows by image row, whatever order each side
    // stores them in.
    for (Integer y = 0; y < Mask->Height() && n > 0; ++y) std::memcpy(Bitmap.GetScanline(y), Mask->GetScanline(y), n);
    Bitmap.UnmapAllRows();
  }
  Bitmap.Full = Mask->Full;
}

void CopyToTIEMask(TIEBitmap& Image, TIEMask& Mask) {
  const TIEPixelFormat format = Image.GetPixelFormat();
  // Refused before AllocateBits, which would wipe the mask.
  if (format != ie1g && format != ie8g && format != ie24RGB) return;
  const Integer width = Image.GetWidth(), height = Image.GetHeight();
  // Also clears Full. The grey case relies on that, since its values stay below 255 and the mask
  // can never be full.
  Mask.AllocateBits(width, height, format == ie1g ? 1 : 8);
  TIEAccessScope readOnly(Image, iebaRead);
  if (format == ie24RGB) {
    // The grey level divided by 4: the mask holds 0 .. 63.
    const Integer wr = IEGrayWeightRed, wg = IEGrayWeightGreen, wb = IEGrayWeightBlue;
    for (Integer y = 0; y < height; ++y) {
      // Pixels are stored blue, green, red. The weights are percentages, so the sum is divided by
      // 100 first: a grey level of 200 then becomes 200 >> 2 = 50.
      const Byte* p = Image.GetScanline(y);
      Byte* m = Mask.GetScanline(y);
      for (Integer x = 0; x < width; ++x, p += 3)
        m[x] = Byte(((Integer(p[2]) * wr + Integer(p[1]) * wg + Integer(p[0]) * wb) / 100) >> 2);
    }
  } else {
    const std::size_t n = std::size_t(std::min(Image.GetRowLen(), Mask.RowLen()));
    // Whole bytes are copied, so padding bits of a 1-bit row may come along; SyncRect ignores
    // them.
    for (Integer y = 0; y < height; ++y) std::memcpy(Mask.GetScanline(y), Image.GetScanline(y), n);
    Mask.Full = Image.Full;
  }
  // The box covers the copied pixels, so the mask's users see them.
  Mask.SyncRect();
}
