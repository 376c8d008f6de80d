/*
 * Gives the codecs their common read, write, progress and row steps, with failures turned into
 * return values and, in many of them, an abort on the progress record. TIEByteReader takes the
 * stream in blocks, so the stream itself runs ahead of the reader until Sync puts it back.
 * Progress begins with IEProgressStart, which sets the row step the later calls report with. The
 * index functions at the end work on blue-green-red colours and hold each result to the palette's
 * Count.
 */
#include "image/codecs/IECodecIO.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/quantize/TIEQuantizer.h"
#include "platform/rtl/Exceptions.h"

Int64 IEStreamRemaining(TStream& Stream) {
  const Int64 r = Stream.Size() - Stream.Position();
  return r > 0 ? r : 0;
}

bool IEReadExact(TStream& Stream, void* Buffer, Int64 Count) {
  Byte* p = static_cast<Byte*>(Buffer);
  while (Count > 0) {
    // Pieces of at most 1 << 30 bytes keep the count within an Integer; a short but positive read
    // only makes the loop go round again.
    const Integer chunk = static_cast<Integer>(std::min<Int64>(Count, 1 << 30));
    const Integer got = Stream.Read(p, chunk);
    if (got <= 0) return false;
    p += got;
    Count -= got;
  }
  return true;
}

TIEByteReader::TIEByteReader(TStream& Stream, Integer BufferSize) : FStream(Stream) {
  FBase = Stream.Position();
  FSize = std::max(Stream.Size(), FBase);
  // No larger than the data: small files are read often (probes).
  FBuf.resize(static_cast<size_t>(std::clamp<Int64>(FSize - FBase, 1, BufferSize)));
}

bool TIEByteReader::Fill() {
  // Callers come here only with FPos equal to FLen, so adding FLen puts FBase at the logical
  // position, which stays right when the read brings nothing.
  FBase += FLen;
  FPos = 0;
  FLen = 0;
  const Integer got = FStream.Read(FBuf.data(), static_cast<Integer>(FBuf.size()));
  if (got <= 0) return false;
  FLen = got;
  return true;
}

Int64 TIEByteReader::Read(void* Buffer, Int64 Count) {
  Byte* p = static_cast<Byte*>(Buffer);
  Int64 done = 0;
  while (done < Count) {
    if (FPos == FLen && !Fill()) break;
    const Int64 n = std::min<Int64>(Count - done, FLen - FPos);
    std::memcpy(p + done, FBuf.data() + FPos, static_cast<size_t>(n));
    FPos += static_cast<Integer>(n);
    done += n;
  }
  return done;
}

void TIEByteReader::Sync() {
  FStream.Seek(Position(), soBeginning);
  // Must come before the reset below, since Position() still adds the old FPos.
  FBase = Position();
  FPos = FLen = 0;
}

void IEProgressStart(TIEIOProgressRec& Progress, Integer Rows) {
  Progress.Counter = 0;
  Progress.RowStep = Rows > 0 ? 100.0 / Rows : 0;
}

bool IEProgressAt(TIEIOProgressRec& Progress, Integer Done) {
  Progress.Counter = Done;
  Progress.ReportRows();
  return !Progress.IsAborting();
}

bool IEProgressRowDone(TIEIOProgressRec& Progress) { return IEProgressAt(Progress, Progress.Counter + 1); }

bool IEImageSizeAcceptable(Int64 Width, Int64 Height, Integer BitsPerPixel) {
  if (Width < 1 || Height < 1 || Width > IEMaxImageSide || Height > IEMaxImageSide) return false;
  if (Width * Height > IEMaxImagePixels) return false;
  // Rows are counted in whole 32-bit units: 10 pixels of 24 bits are 240 bits, which give 8 units
  // or 32 bytes.
  const Int64 rowBytes = (Width * BitsPerPixel + 31) / 32 * 4;
  return rowBytes * Height <= IEMaxImageBytes;
}

bool IEAllocateChecked(TIEBitmap& Bitmap, Integer Width, Integer Height, TIEPixelFormat Format,
                       TIEIOProgressRec& Progress) {
  if (!IEImageSizeAcceptable(Width, Height, IEBitCountOf(Format))) {
    Progress.Abort(TIEAbortKind::TooLarge);
    return false;
  }
  try {
    Bitmap.Allocate(Width, Height, Format);
  } catch (const Exception&) {
    Progress.Abort(TIEAbortKind::TooLarge);
    return false;
  } catch (const std::bad_alloc&) {
    Progress.Abort(TIEAbortKind::TooLarge);
    return false;
  }
  return true;
}

void IEClearBitRowPadding(Byte* Row, Integer Width, Integer RowLength) {
  const Integer used = Width / 8;
  if (used >= RowLength) return;
  Integer from = used;
  // With Width 10 one byte is full and two bits remain: 0xFF00 >> 2 is 0x3FC0, whose low byte 0xC0
  // keeps the two leftmost pixels.
  if (Width % 8 != 0) Row[from++] &= static_cast<Byte>(0xFF00 >> (Width % 8));
  if (from < RowLength) std::memset(Row + from, 0, static_cast<size_t>(RowLength - from));
}

void IEAbortCutShort(TIEIOProgressRec& Progress, TStream& Stream) {
  // The position can lie beyond the end, so the reported byte is held to the stream's size.
  Progress.Abort(TIEAbortKind::CutShort, std::min(Stream.Position(), Stream.Size()));
}

bool SafeStreamWrite(TStream& Stream, TIEIOProgressRec& Progress, const void* Data, Integer Count) {
  if (Count <= 0) return true;
  if (Stream.Write(Data, Count) != Count) {
    Progress.Abort();
    return false;
  }
  return true;
}

std::unique_ptr<TIEBitmap> IEConvertedCopy(TIEBitmap& Image, TIEPixelFormat Format) {
  auto out = std::make_unique<TIEBitmap>();
  out->Assign(Image);
  out->ConvertTo(Format);
  return out;
}

void IEGetRowBGR(TIEBitmap& Bitmap, Integer Y, TIERGBTriple* Dest) {
  const Integer w = Bitmap.GetWidth();
  if (Bitmap.GetPixelFormat() == ie24RGB) {
    std::memcpy(Dest, Bitmap.GetScanline(Y), static_cast<size_t>(w) * 3);
    return;
  }
  if (Bitmap.GetPixelFormat() == ie1g) {
    const Byte* row = Bitmap.GetScanline(Y);
    for (Integer x = 0; x < w; ++x) {
      // The top bit of each byte is the leftmost pixel: x = 10 tests mask 0x20 in byte 1.
      const Byte v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      Dest[x] = TIERGBTriple{v, v, v};
    }
    return;
  }
  for (Integer x = 0; x < w; ++x) Bitmap.GetPixelRGB(x, Y, Dest[x]);
}

Integer IEQuantizedIndex(TIEQuantizer& Quantizer, const TIERGBTriple* Palette, Integer Count, const TIERGBTriple& Color) {
  const Integer index = Quantizer.GetColorIndex(Color);
  return index >= 0 && index < Count ? index : IEFindNearestPaletteIndex(Palette, Count, IEPackBGR(Color));
}

void IEQuantizedRowIndexes(TIEBitmap& Image, Integer Y, TIEQuantizer& Quantizer, const TIERGBTriple* Palette,
                           Integer Count, Byte* Dest) {
  const Integer w = Image.GetWidth();
  if (Image.GetPixelFormat() == ie8p) {
    const Byte* row = Image.GetScanline(Y);
    for (Integer x = 0; x < w; ++x) {
      if (row[x] < Count) {
        Dest[x] = row[x];
        continue;
      }
      // The image's own palette may be longer than Count, so the colour behind such an index is
      // fetched from it and matched against Palette.
      TIERGBTriple c{};
      Image.GetPaletteColor(row[x], c);
      Dest[x] = static_cast<Byte>(IEFindNearestPaletteIndex(Palette, Count, IEPackBGR(c)));
    }
    return;
  }
  std::vector<TIERGBTriple> colours(static_cast<size_t>(w));
  IEGetRowBGR(Image, Y, colours.data());
  for (Integer x = 0; x < w; ++x) Dest[x] = static_cast<Byte>(IEQuantizedIndex(Quantizer, Palette, Count, colours[x]));
}
