// JPEG inside TIFF: JPEG strips and tiles (compression 7) with their shared tables, and old-style
// JPEG files (compression 6) whose strips continue one interchange stream.
#include <algorithm>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/tiff/TiffBlock.h"
#include "image/model/core/IENestedDecoder.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/pixels/IEBitCopy.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

namespace {

TIENestedDecoder JpegInTiff("JPEG in TIFF");

// The load's percent when a block starts.
Integer TiffJpegPercent(const TIEIOProgressRec& Progress) { return Integer(Progress.Counter * Progress.RowStep); }

// Decodes the JPEG stream in Data into Image with a private parameter set, so that the caller's
// parameters keep the TIFF's values; the load's cancel stops it. False when the JPEG reader fails
// or the load was stopped.
bool DecodeJpeg(TStream& Data, TStream* Tables, TIEBitmap& Image, bool Native, bool RawYCbCr, Integer MaxRows,
                bool& WasRaw, const TIEIOProgressRec& Load, TIEReadOptions::TJpegWork* Work = nullptr) {
  TIOParamsVals params;
  params.NativePixelFormat = Native;
  const Integer percent = TiffJpegPercent(Load);
  TIENestedRun run(JpegInTiff, Load, percent, percent);
  try {
    ReadJpegStream(Data, Image, params, run.Progress(),
                   {.TablesStream = Tables, .RawYCbCr = RawYCbCr, .ReadMetadata = false, .InvertCMYK = true,
                    .ReadICC = false, .MaxRows = MaxRows, .JpegWork = Work});
  } catch (const Exception&) {
    run.Fail();
  }
  // The raw components are taken only from a YCbCr-coded stream.
  WasRaw = RawYCbCr && params.JPEG_ColorSpace == 2;
  return !run.Failed() && !Image.IsEmpty();
}

// Rows and columns of Source into Dest at (X, Y); ie24RGB takes any format through its colours.
bool CopyInto(TIEBitmap& Source, TIEBitmap& Dest, Integer X, Integer Y, Integer Width, Integer Rows) {
  Width = std::min(Width, Source.GetWidth());
  Rows = std::min(Rows, Source.GetHeight());
  if (Source.GetPixelFormat() == Dest.GetPixelFormat()) {
    Source.CopyRectTo(Dest, 0, 0, X, Y, Width, Rows);
    return true;
  }
  if (Dest.GetPixelFormat() != ie24RGB) return false;
  std::vector<TIERGBTriple> row(std::size_t(Source.GetWidth()));
  for (Integer r = 0; r < Rows && Y + r < Dest.GetHeight(); ++r) {
    IEGetRowBGR(Source, r, row.data());
    std::copy_n(row.data(), std::min(Width, Dest.GetWidth() - X), reinterpret_cast<TIERGBTriple*>(Dest.GetScanline(Y + r)) + X);
  }
  return true;
}

// Count bytes at the structure's offset Offset (cut at the end of the stream) appended to Out; False
// when the stream's end cut them.
bool AppendFrom(const TTIFFVars& V, Int64 Offset, Int64 Count, TMemoryStream& Out) {
  TStream& s = *V.Dir->Stream;
  const Int64 at = V.Dir->Base + Offset;
  if (Count <= 0) return true;
  if (Offset < 0 || at >= s.Size()) return false;
  const bool whole = Count <= s.Size() - at;
  Count = std::min(Count, s.Size() - at);
  std::vector<Byte> bytes(static_cast<std::size_t>(Count));
  s.SetPosition(at);
  const Integer got = s.Read(bytes.data(), Integer(Count));
  if (got > 0) Out.WriteBuffer(bytes.data(), got);
  return whole && got == Count;
}

}  // namespace

bool TIFFDecodeJpegBlock(const TTIFFVars& V, const TTiffLayout& Layout, TIEBitmap& Bitmap, const std::vector<Byte>& Data,
                         Integer FirstRow, Integer Rows, Integer X, Integer Visible, TIEIOProgressRec& Progress) {
  TMemoryStream data;
  if (!Data.empty()) data.WriteBuffer(Data.data(), Integer(Data.size()));
  data.SetPosition(0);
  TMemoryStream tables;
  if (!V.JpegTables.empty()) {
    tables.WriteBuffer(V.JpegTables.data(), Integer(V.JpegTables.size()));
    tables.SetPosition(0);
  }
  TIEBitmap image;
  bool raw = false;
  if (!DecodeJpeg(data, V.JpegTables.empty() ? nullptr : &tables, image, Layout.Format != ie24RGB, V.Photometric == 2,
                  -1, raw, Progress, V.JpegWork))
    return false;
  if (raw && image.GetPixelFormat() == ie24RGB)
    for (Integer y = 0; y < image.GetHeight(); ++y) IESwapRBBuffer(image.GetScanline(y), image.GetWidth());
  if (!CopyInto(image, Bitmap, X, FirstRow, Visible, Rows)) return false;
  return image.GetHeight() >= Rows && image.GetWidth() >= Visible;
}

void TIFFReadOldJpeg(const TTIFFVars& V, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  TStream& s = *V.Dir->Stream;
  bool raw = false;
  if (!V.StripByteCounts.empty() && !V.StripOffsets.empty()) {
    if (V.ImageWidth <= 0 || V.ImageLength <= 0) return Progress.Abort(TIEAbortKind::BadData);
    if (!IEAllocateChecked(Bitmap, V.ImageWidth, V.ImageLength, ie24RGB, Progress)) return;
    Bitmap.Fill(0);
    const Int64 perStrip = V.RowsPerStrip > 0 ? V.RowsPerStrip : V.ImageLength;
    // The first marker segment of strip 0, which the later strips continue from.
    std::vector<Byte> head(4);
    const Int64 first = V.Dir->Base + Int64(Cardinal(V.StripOffsets[0]));
    Int64 segment = 0;
    if (first >= 0 && first + 4 <= s.Size()) {
      s.SetPosition(first);
      if (s.Read(head.data(), 4) == 4) segment = ((head[2] << 8) | head[3]) + 2;
    }
    const std::size_t strips = std::min(V.StripOffsets.size(), V.StripByteCounts.size());
    // The first failure's reason: data the stream's end cut, or data the JPEG decoder refused
    // (damaged: they are the image's).
    TIEAbortReason failure;
    for (std::size_t i = 0; i < strips && !Progress.IsAborting(); ++i) {
      const Int64 top = Int64(i) * perStrip;
      if (top >= V.ImageLength) break;
      TMemoryStream jpeg;
      bool whole = true;
      if (V.JpegIFLength > 0) whole = AppendFrom(V, Cardinal(V.JpegIFOffset), Cardinal(V.JpegIFLength), jpeg) && whole;
      if (i > 0) whole = AppendFrom(V, Cardinal(V.StripOffsets[0]), segment, jpeg) && whole;
      whole = AppendFrom(V, Cardinal(V.StripOffsets[i]), Cardinal(V.StripByteCounts[i]), jpeg) && whole;
      jpeg.SetPosition(0);
      const Integer rows = Integer(std::min<Int64>(perStrip, V.ImageLength - top));
      TIEBitmap image;
      if ((!DecodeJpeg(jpeg, nullptr, image, false, false, rows, raw, Progress) ||
           !CopyInto(image, Bitmap, 0, Integer(top), V.ImageWidth, rows) || image.GetHeight() < rows) &&
          failure.Kind == TIEAbortKind::None)
        failure = whole ? TIEAbortReason{TIEAbortKind::BadData} : TIEAbortReason{TIEAbortKind::CutShort, s.Size()};
      Progress.Report(Integer((i + 1) * 100 / strips));
    }
    // Strips that do not cover the image.
    if (failure.Kind == TIEAbortKind::None && Int64(strips) * perStrip < V.ImageLength) failure.Kind = TIEAbortKind::BadData;
    // A stop of the load is no failure of the data.
    if (failure.Kind != TIEAbortKind::None && !Progress.IsAborting()) Progress.Abort(failure.Kind, failure.At);
    return;
  }
  Int64 start = V.JpegIFOffset != 0 ? Int64(Cardinal(V.JpegIFOffset))
                                    : (V.StripOffsets.empty() ? 0 : Int64(Cardinal(V.StripOffsets[0])));
  start += V.Dir->Base;
  if (start <= 0) return Progress.Abort(TIEAbortKind::BadData);
  if (start >= s.Size()) return Progress.Abort(TIEAbortKind::CutShort, s.Size());
  s.SetPosition(start);
  const Int64 length = JpegStreamLength(s);
  TMemoryStream jpeg;
  const bool whole = AppendFrom(V, start - V.Dir->Base, length, jpeg);
  // A JPEG stream that runs into the file's end without its end marker was cut there.
  const Byte* data = static_cast<const Byte*>(jpeg.Memory());
  const Int64 n = jpeg.Size();
  const bool started = n >= 2 && data[0] == 0xFF && data[1] == 0xD8;
  const bool ended = n >= 2 && data[n - 2] == 0xFF && data[n - 1] == 0xD9;
  const bool cut = !whole || (started && !ended && start + length >= s.Size());
  jpeg.SetPosition(0);
  if (!DecodeJpeg(jpeg, nullptr, Bitmap, false, false, -1, raw, Progress) && !Progress.IsAborting()) {
    if (cut) Progress.Abort(TIEAbortKind::CutShort, s.Size());
    else Progress.Abort(TIEAbortKind::BadData);
  }
}
