/*
 * Grows or shrinks the set pixels of a 1-bit image, pass by pass. Each pass unpacks Bitmap into a
 * TWindowCounter, decides pixels from its counts, writes them to a second bitmap and then copies
 * that back, so a pass does not see its own results. The outermost c pixels are cleared at the
 * start and left alone by the passes; with Invert they therefore come out set.
 */
#include "image/proc/IEMorphology.h"

#include <algorithm>
#include <vector>

namespace {

void InvertRows(TIEBitmap& Bitmap) {
  const Integer len = Bitmap.GetRowLen();
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
    Byte* row = Bitmap.GetScanline(y);
    for (Integer i = 0; i < len; ++i) row[i] = static_cast<Byte>(~row[i]);
  }
  Bitmap.UnmapAllRows();
}

// The leftmost pixel is the top bit of its byte: X = 10 is mask 0x20 of byte 1.
inline void PutBit(Byte* Row, Integer X, bool Value) {
  const Byte bit = static_cast<Byte>(0x80 >> (X & 7));
  if (Value)
    Row[X >> 3] |= bit;
  else
    Row[X >> 3] &= static_cast<Byte>(~bit);
}

// Clears the frame of Width pixels along the four borders, never beyond the image.
void ClearFrame(TIEBitmap& Bitmap, Integer Width) {
  const Integer w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
  const Integer left = std::min(Width, w), top = std::min(Width, h);
  for (Integer y = 0; y < h; ++y) {
    Byte* row = Bitmap.GetScanline(y);
    if (y < top || y >= h - top) {
      for (Integer x = 0; x < w; ++x) PutBit(row, x, false);
      continue;
    }
    for (Integer x = 0; x < left; ++x) {
      PutBit(row, x, false);
      PutBit(row, w - 1 - x, false);
    }
  }
  Bitmap.UnmapAllRows();
}

// Set pixels of the window (2c + 1 square) around every pixel, from the unpacked image: column sums
// over 2c + 1 rows, then a sliding sum along the row. Only positions at least c from the border.
class TWindowCounter {
 public:
  TWindowCounter(TIEBitmap& Bitmap, Integer C) : FW(Bitmap.GetWidth()), FH(Bitmap.GetHeight()), FC(C) {
    FPixels.resize(std::size_t(FW) * FH);
    for (Integer y = 0; y < FH; ++y) {
      const Byte* row = Bitmap.GetScanline(y);
      Byte* out = FPixels.data() + std::size_t(y) * FW;
      for (Integer x = 0; x < FW; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    Bitmap.UnmapAllRows();
    FColumnSums.resize(FW);
    FCounts.resize(FW);
  }
  // Counts of row Y (c <= Y < height - c) at columns c .. width - c - 1.
  const std::vector<Integer>& Row(Integer Y) {
    // The sums are rebuilt on each call, so rows may be asked for in any order, but the next call
    // overwrites the returned counts.
    std::fill(FColumnSums.begin(), FColumnSums.end(), 0);
    for (Integer y = Y - FC; y <= Y + FC; ++y) {
      const Byte* p = FPixels.data() + std::size_t(y) * FW;
      for (Integer x = 0; x < FW; ++x) FColumnSums[x] += p[x];
    }
    Integer sum = 0;
    // Starts one column short of a window: with c = 1 the sum holds columns 0 and 1, then x = 1
    // adds column 2, stores the count and drops column 0.
    for (Integer x = 0; x < 2 * FC && x < FW; ++x) sum += FColumnSums[x];
    for (Integer x = FC; x < FW - FC; ++x) {
      sum += FColumnSums[x + FC];
      FCounts[x] = sum;
      sum -= FColumnSums[x - FC];
    }
    return FCounts;
  }

 private:
  Integer FW, FH, FC;
  std::vector<Byte> FPixels;
  std::vector<Integer> FColumnSums, FCounts;
};

}  // namespace

void IEMorphology1Bit(TIEBitmap& Bitmap, Integer Passes, Integer Mode, Integer Size, bool Invert,
                      const TIEProgressEvent& OnProgress, TObject* Sender) {
  if (Bitmap.GetPixelFormat() != ie1g || Size < 1 || Bitmap.IsEmpty()) return;
  const Integer c = Size / 2;
  const Integer w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
  if (Invert) InvertRows(Bitmap);
  ClearFrame(Bitmap, c + 1);
  TIEBitmap work;
  work.AssignImage(Bitmap);
  // With an odd Size this is the full window, 9 of 9 for Size 3, so a single clear pixel clears
  // the centre. Size 2 also looks at 9 pixels but asks for only 4.
  const Integer threshold = Size * Size;
  for (Integer pass = 0; pass < Passes; ++pass) {
    TWindowCounter counter(Bitmap, c);
    for (Integer y = c; y < h - c; ++y) {
      const std::vector<Integer>& counts = counter.Row(y);
      Byte* out = work.GetScanline(y);
      for (Integer x = c; x < w - c; ++x) {
        if ((Mode == 1 || Mode == 3) && counts[x] > 0) PutBit(out, x, true);
        if ((Mode == 2 || Mode == 4) && counts[x] < threshold) PutBit(out, x, false);
      }
      if (OnProgress) OnProgress(Sender, static_cast<Integer>(y * (100.0 / h)));
    }
    work.UnmapAllRows();
    Bitmap.AssignImage(work);
    // Two passes of Mode 3 thus dilate and then erode, which closes small gaps; Mode 4 erodes
    // first and so removes small specks.
    if (Mode == 4)
      Mode = 3;
    else if (Mode == 3)
      Mode = 4;
  }
  if (Invert) InvertRows(work);
  Bitmap.AssignImage(work);
}
