// Wireless bitmaps, type 0: one bit per pixel, 1 = white, rows top-down.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/pnm/PnmCodec.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IEUtils.h"

Int64 ReadWbmpInteger(TStream& Stream) {
  Int64 v = 0;
  for (Integer i = 0; i < 4; ++i) {
    Byte b;
    if (Stream.Read(&b, 1) != 1) return -1;
    v = (v << 7) | (b & 0x7F);
    if (!(b & 0x80)) return v;
  }
  return -1;
}

void ReadWbmpStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEReadOptions& Options) {
  const bool ParamsOnly = Options.ParamsOnly;
  const Int64 type = ReadWbmpInteger(Stream);
  const Int64 fixed = ReadWbmpInteger(Stream);
  const Int64 w = ReadWbmpInteger(Stream);
  const Int64 h = ReadWbmpInteger(Stream);
  if (type < 0 || fixed < 0 || w < 0 || h < 0) {
    // A number ended by the data is a cut header; one of more than four bytes is no header.
    if (IEStreamRemaining(Stream) == 0) return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
    return Progress.Abort(TIEAbortKind::BadHeader);
  }
  if (type != 0 || fixed != 0) return Progress.Abort(TIEAbortKind::Unsupported);
  if (w == 0 || h == 0) return Progress.Abort(TIEAbortKind::BadHeader);
  const Integer W = static_cast<Integer>(w), H = static_cast<Integer>(h);
  IOParams.BitsPerSample = 1;
  IOParams.SamplesPerPixel = 1;
  IOParams.Width = W;
  IOParams.Height = H;
  IOParams.SetDpiX(IEDefaultDpiX);
  IOParams.SetDpiY(IEDefaultDpiY);
  IOParams.FreeColorMap();
  if (ParamsOnly) return;
  const Int64 rowBytes = (w + 7) / 8;
  // Every row must be there; a WBMP gives no account of its data's length.
  if (!IEDeclaredSizeFits(Progress, h, IELargestDecoded(TIECoding::Plain, IEStreamRemaining(Stream), rowBytes), -1, w, h, 1))
    return;
  if (!IEAllocateChecked(Bitmap, W, H, ie1g, Progress)) return;
  IEProgressStart(Progress, H);
  for (Integer y = 0; y < H; ++y) {
    if (!IEReadExact(Stream, Bitmap.GetScanline(y), rowBytes)) return IEAbortCutShort(Progress, Stream);
    if (!IEProgressRowDone(Progress)) return;
  }
}

namespace {
void WriteWbmpInteger(std::vector<Byte>& Out, Cardinal V) {
  Byte groups[5];
  Integer n = 0;
  do {
    groups[n++] = static_cast<Byte>(V & 0x7F);
    V >>= 7;
  } while (V);
  while (n > 1) Out.push_back(static_cast<Byte>(groups[--n] | 0x80));
  Out.push_back(groups[0]);
}
}  // namespace

void WriteWbmpStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                     const TIEWriteOptions& Options) {
  Integer W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
  if (W < 1 || H < 1) return Progress.Abort();
  const Integer srcW = W, srcH = H;
  // Kept from the format's first writers: the longer side is cut to 255, the other in proportion.
  if (W > 255 || H > 255) {
    if (W > H) {
      H = std::max(1, static_cast<Integer>(Int64(srcH) * 255 / srcW));
      W = 255;
    } else {
      W = std::max(1, static_cast<Integer>(Int64(srcW) * 255 / srcH));
      H = 255;
    }
  }
  std::vector<Byte> head;
  WriteWbmpInteger(head, 0);
  WriteWbmpInteger(head, 0);
  WriteWbmpInteger(head, static_cast<Cardinal>(W));
  WriteWbmpInteger(head, static_cast<Cardinal>(H));
  // Other formats go through the image's own 1-bit conversion, so a WBMP matches what the
  // image would look like as ie1g anywhere else.
  std::unique_ptr<TIEBitmap> bilevel;
  TIEBitmap* image = &Bitmap;
  if (Bitmap.GetPixelFormat() != ie1g) {
    bilevel = std::make_unique<TIEBitmap>();
    bilevel->Assign(Bitmap);
    bilevel->SetPixelFormat(ie1g);
    image = bilevel.get();
  }
  if (!SafeStreamWrite(Stream, Progress, head.data(), static_cast<Integer>(head.size()))) return;
  IEProgressStart(Progress, H);
  const Integer n = (W + 7) / 8;
  std::vector<Byte> row(static_cast<size_t>(n));
  for (Integer y = 0; y < H; ++y) {
    std::fill(row.begin(), row.end(), 0);  // the area beyond the image is black
    if (y < srcH) {
      const Integer cols = std::min(W, srcW);
      std::memcpy(row.data(), image->GetScanline(y), static_cast<size_t>((cols + 7) / 8));
      if (cols & 7) row[cols >> 3] &= static_cast<Byte>(0xFF00 >> (cols & 7));
    }
    if (!SafeStreamWrite(Stream, Progress, row.data(), n)) return;
    if (!IEProgressRowDone(Progress)) return;
  }
}

void WbmpWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteWbmpStream(Stream, Bitmap, IOParams, Progress);
}
