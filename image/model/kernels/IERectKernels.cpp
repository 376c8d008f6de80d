/*
 * Turns a rectangle of an image grey or fills it with one colour, in place. The rectangle is first
 * cut to the image, and everything after that relies on the cut coordinates, so no row or column
 * outside the bitmap is touched. An unsupported pixel format or an empty rectangle returns without
 * a change.
 */
#include "image/model/kernels/IERectKernels.h"

#include <algorithm>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IESettings.h"
#include "image/simd/IEGreyRow24.h"

namespace {
// The right and bottom edges are exclusive: X1 = 2 and X2 = 5 cover columns 2, 3 and 4.
struct TRectRows {
  Integer X1, Y1, X2, Y2;
  bool Empty() const { return X1 >= X2 || Y1 >= Y2; }
};

// For a width of 640, -5..1000 becomes 0..640. A rectangle wholly outside ends up with its edges
// crossed or equal, which Empty catches.
TRectRows CutToImage(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  return {std::max(X1, 0), std::max(Y1, 0), std::min(X2, Bitmap.GetWidth()), std::min(Y2, Bitmap.GetHeight())};
}

// The divisor is one row short (rows - 1 + 0.5), so the last rows would pass 100: held there.
void ReportRow(const TRectRows& R, Integer Row, const TIEProgressEvent& OnProgress, TObject* Sender) {
  if (!OnProgress) return;
  // With 10 rows the first reports 10 and the last computes 105, held at 100.
  const double per = (Row - R.Y1 + 1) * 100.0 / (R.Y2 - R.Y1 - 1 + 0.5);
  OnProgress(Sender, std::min(static_cast<Integer>(per), 100));
}
}  // namespace

void IEConvertToGrayRect(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2,
                         const TIEProgressEvent& OnProgress, TObject* Sender) {
  if (Bitmap.GetPixelFormat() != ie24RGB) return;
  const TRectRows r = CutToImage(Bitmap, X1, Y1, X2, Y2);
  if (r.Empty()) return;
  // The weights in locals: the byte stores could alias the globals, which would be read per pixel.
  const Cardinal wr = static_cast<Cardinal>(IEGrayWeightRed), wg = static_cast<Cardinal>(IEGrayWeightGreen),
                 wb = static_cast<Cardinal>(IEGrayWeightBlue);
  // A file-backed image maps one row at a time: its next row cannot be fetched ahead.
  const bool ahead = Bitmap.GetLocation() != ieFile;
  for (Integer y = r.Y1; y < r.Y2; ++y) {
    const Byte* next = ahead && y + 1 < r.Y2 ? Bitmap.GetScanline(y + 1) : nullptr;
    Byte* row = Bitmap.GetScanline(y);
    // A signed byte distance, so it works whichever row lies first in memory; 0 means there is no
    // next row to fetch ahead.
    const std::ptrdiff_t toNext = next ? next - row : 0;
    IEGreyRow24(row + static_cast<std::ptrdiff_t>(r.X1) * 3, r.X2 - r.X1, wr, wg, wb, toNext);
    ReportRow(r, y, OnProgress, Sender);
  }
  Bitmap.UnmapAllRows();
}

void IEFillRect(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Color,
                const TIEProgressEvent& OnProgress, TObject* Sender) {
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  if (format != ie24RGB && format != ie1g) return;
  const TRectRows r = CutToImage(Bitmap, X1, Y1, X2, Y2);
  if (r.Empty()) return;
  // Write-only access is enough when whole rows are replaced. A narrower fill must keep the pixels
  // beside it, and 1-bit pixels share bytes with their neighbours, so those cases read as well.
  TIEAccessScope write(Bitmap, format == ie24RGB && r.X1 == 0 && r.X2 == Bitmap.GetWidth() ? iebaWrite
                                                                                            : iebaRead | iebaWrite);
  if (format == ie24RGB) {
    const TIERGBTriple colour{static_cast<Byte>(Color), static_cast<Byte>(Color >> 8), static_cast<Byte>(Color >> 16)};
    for (Integer y = r.Y1; y < r.Y2; ++y) {
      TIERGBTriple* row = reinterpret_cast<TIERGBTriple*>(Bitmap.GetScanline(y));
      std::fill(row + r.X1, row + r.X2, colour);
      ReportRow(r, y, OnProgress, Sender);
    }
  } else {
    // For a 1-bit image the red byte alone decides between white and black.
    const bool set = (Color >> 16 & 0xFF) != 0;
    for (Integer y = r.Y1; y < r.Y2; ++y) {
      Byte* row = Bitmap.GetScanline(y);
      for (Integer x = r.X1; x < r.X2; ++x) {
        // Changes one bit at a time, which leaves pixels left and right of the rectangle alone
        // even within a shared byte.
        const Byte bit = static_cast<Byte>(0x80 >> (x & 7));
        if (set) row[x >> 3] |= bit;
        else row[x >> 3] &= static_cast<Byte>(~bit);
      }
    }
  }
  Bitmap.UnmapAllRows();
}
