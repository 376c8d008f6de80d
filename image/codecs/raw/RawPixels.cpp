/*
 * Copies headerless samples into a bitmap the caller has already sized, checking the parameters
 * before the stream moves. Interleaved or non-colour rows go straight into the scanlines, while
 * separate planes pass through a row buffer and are spread over the pixels. Both paths then meet
 * in the channel swap, and a shortage noted on the way is reported last.
 */
#include "image/codecs/raw/RawPixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/pixels/IEBitCopy.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"

void ReadRawPixelsStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                         const TIEReadOptions& Options) {
  if (Options.ParamsOnly) return;  // no header: the caller set the size and format
  const Integer W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
  const TIEPixelFormat pf = Bitmap.GetPixelFormat();
  IEProgressStart(Progress, H);
  const Integer align = IOParams.RAWDATA_RowAlign;
  // The size, format and layout are the caller's; only the header size meets the data.
  if (W < 1 || H < 1 || align < 8 || align % 8 != 0 || IOParams.RAWDATA_HeaderSize < 0)
    return Progress.Abort(TIEAbortKind::Unsupported);
  if (IOParams.RAWDATA_HeaderSize > IEStreamRemaining(Stream))
    return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
  Stream.Seek(IOParams.RAWDATA_HeaderSize, soCurrent);
  const Integer bits = Bitmap.GetBitCount();
  const Integer L = IEBitmapRowLen(W, bits, align);
  const Integer bmpRow = Bitmap.GetRowLen();
  const Byte planar = IOParams.RAWDATA_Planar;
  bool shortData = false;

  const bool colour = pf == ie24RGB || pf == ieCMYK || pf == ieRGB48;
  if (pf == ieCIELab || (colour && planar > 1)) return;

  if (!colour || planar == 0) {
    // File and bitmap rows may be padded differently: with L 16 and bmpRow 12, 12 bytes are read
    // and 4 skipped; with L 9, 9 are read and nothing is skipped.
    const Int64 skip = L > bmpRow ? L - bmpRow : 0;
    const Integer take = std::min(L, bmpRow);
    for (Integer y = 0; y < H; ++y) {
      if (!IEReadExact(Stream, Bitmap.GetScanline(y), take)) {
        shortData = true;
        break;
      }
      if (skip) Stream.Seek(skip, soCurrent);
      if (!IEProgressAt(Progress, y)) return;
    }
  } else {
    const Integer planes = pf == ieCMYK ? 4 : 3;
    const Integer sample = pf == ieRGB48 ? 2 : 1;  // bytes per sample
    const Integer planeRow = IEBitmapRowLen(W, 8 * sample, align);
    std::vector<Byte> buf(static_cast<size_t>(planeRow));
    for (Integer p = 0; p < planes && !shortData; ++p) {
      Progress.Report(p * 100 / planes);
      if (Progress.IsAborting()) return;
      for (Integer y = 0; y < H; ++y) {
        // The row's padding is read too, so a last row without it counts as short.
        if (!IEReadExact(Stream, buf.data(), planeRow)) {
          shortData = true;
          break;
        }
        // Plane p fills sample p of each pixel: for ieRGB48, plane 1 starts at byte 2 and advances
        // 6 bytes a pixel.
        Byte* d = Bitmap.GetScanline(y) + p * sample;
        const Byte* s = buf.data();
        for (Integer x = 0; x < W; ++x, d += planes * sample, s += sample) std::memcpy(d, s, static_cast<size_t>(sample));
      }
    }
    if (!shortData) Progress.Report(100);
  }
  // Also runs after a short read, so the rows that are kept have their channels in the bitmap's
  // order.
  if (!IOParams.RAWDATA_BGROrder && (pf == ie24RGB || pf == ieRGB48)) {
    for (Integer y = 0; y < H; ++y) {
      if (pf == ie24RGB) IESwapRBBuffer(Bitmap.GetScanline(y), W);
      else IESwapRB48(Bitmap.GetScanline(y), W);
    }
  }
  if (shortData) IEAbortCutShort(Progress, Stream);
}
