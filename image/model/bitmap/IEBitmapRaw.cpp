#include "image/model/bitmap/IEBitmapRaw.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <cstring>
#include <vector>

#include "image/model/core/IEBitUtils.h"
#include "image/model/streams/TIEMemStream.h"
#include "image/model/streams/ZLibStreams.h"
#include "platform/rtl/MemoryStream.h"

namespace {

constexpr char Tag[12] = {'T', 'I', 'E', 'B', 'I', 'T', 'M', 'A', 'P', 'R', 'A', 'W'};
// Bytes of the fixed fields: tag to row alignment, without the palette, plus the alpha flag.
constexpr Int64 FixedSize = 12 + 4 + 4 + 4 + 4 + 1 + 1 + 4 + 8 + 8 + 16 + 1 + 4 + 4 + 1;
static_assert(FixedSize == 76);
constexpr Integer AlphaAlignment = 32;

// Little-endian writer over a stream.
class TRawWriter {
 public:
  explicit TRawWriter(TStream* S) : FS(S) {}
  void Bytes(const void* P, Integer N) { FS->WriteBuffer(P, N); }
  void U8(Byte V) { Bytes(&V, 1); }
  void I32(Integer V) {
    const Cardinal u = Cardinal(V);
    const Byte b[4] = {Byte(u), Byte(u >> 8), Byte(u >> 16), Byte(u >> 24)};
    Bytes(b, 4);
  }
  void F64(double V) {
    UInt64 u;
    std::memcpy(&u, &V, 8);
    Byte b[8];
    for (int i = 0; i < 8; ++i) b[i] = Byte(u >> (8 * i));
    Bytes(b, 8);
  }

 private:
  TStream* FS;
};

// Little-endian reader that reports a short block instead of inventing the missing bytes.
class TRawReader {
 public:
  TRawReader(TStream* S, Int64 Remaining) : FS(S), FRemaining(Remaining) {}
  // Bytes left when the stream knows its size, -1 otherwise.
  Int64 Remaining() const { return FRemaining; }
  bool Bytes(void* P, Integer N) {
    if (N == 0) return true;
    if (FRemaining >= 0 && FRemaining < N) return false;
    if (FS->Read(P, N) != N) return false;
    if (FRemaining >= 0) FRemaining -= N;
    return true;
  }
  bool U8(Byte& V) { return Bytes(&V, 1); }
  bool I32(Integer& V) {
    Byte b[4];
    if (!Bytes(b, 4)) return false;
    V = Integer(Cardinal(b[0]) | Cardinal(b[1]) << 8 | Cardinal(b[2]) << 16 | Cardinal(b[3]) << 24);
    return true;
  }
  bool F64(double& V) {
    Byte b[8];
    if (!Bytes(b, 8)) return false;
    UInt64 u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
    std::memcpy(&V, &u, 8);
    return true;
  }

 private:
  TStream* FS;
  Int64 FRemaining;
};

// A compressed stream learns its length only by reading it to the end: its size is not known.
Int64 KnownRemaining(TStream* S) {
  if (Is<TCustomZStream>(S)) return -1;
  return std::max<Int64>(0, S->Size() - S->Position());
}

// Row length of a block's rows, or -1 when the width cannot make a row.
Int64 BlockRowLen(Integer Width, Integer Bits, Integer Alignment) {
  if (Int64(Width) * Bits > Int64(INT_MAX - 64) * 8) return -1;
  return IEBitmapRowLen(Width, Bits, Alignment);
}

// Reads Height rows of BlockRow bytes into Dest's rows (its own row length: the shorter is copied,
// a longer target row is zero-padded).
bool ReadRows(TRawReader& R, TIEBitmap& Dest, Integer Height, Int64 BlockRow) {
  std::vector<Byte> row(static_cast<std::size_t>(BlockRow));
  const Integer destRow = Dest.GetRowLen();
  const std::size_t n = std::size_t(std::min<Int64>(BlockRow, destRow));
  TIEAccessScope writeOnly(Dest, iebaWrite);
  for (Integer y = 0; y < Height; ++y) {
    if (!R.Bytes(row.data(), Integer(BlockRow))) return false;
    Byte* dst = Dest.GetScanline(y);
    if (!dst) return false;
    std::memcpy(dst, row.data(), n);
    if (std::size_t(destRow) > n) std::memset(dst + n, 0, std::size_t(destRow) - n);
  }
  Dest.UnmapAllRows();
  return true;
}

// Above this many claimed bytes, pixel data from a stream of unknown size is read into memory before
// the image is allocated, so that a damaged size costs only the bytes that really arrive.
constexpr Int64 StageLimit = Int64(64) << 20;

// Reads Bytes bytes of R into Staged; false when R ends first.
bool Stage(TRawReader& R, TMemoryStream& Staged, Int64 Bytes) {
  std::vector<Byte> chunk(std::size_t(1) << 20);
  while (Bytes > 0) {
    const Integer n = Integer(std::min<Int64>(Bytes, Int64(chunk.size())));
    if (!R.Bytes(chunk.data(), n)) return false;
    Staged.WriteBuffer(chunk.data(), n);
    Bytes -= n;
  }
  Staged.SetPosition(0);
  return true;
}

// The reader for a run of rows: R itself, or a staged copy of the rows when R cannot tell how much
// remains and the run is large.
class TRowSource {
 public:
  TRowSource(TRawReader& R, Int64 Bytes) : FReader(&R) {
    if (R.Remaining() >= 0 || Bytes <= StageLimit) return;
    FStaged = std::make_unique<TMemoryStream>();
    FOk = Stage(R, *FStaged, Bytes);
    FStagedReader = std::make_unique<TRawReader>(FStaged.get(), Bytes);
    FReader = FStagedReader.get();
  }
  bool Ok() const { return FOk; }
  TRawReader& Reader() { return *FReader; }

 private:
  TRawReader* FReader;
  std::unique_ptr<TMemoryStream> FStaged;
  std::unique_ptr<TRawReader> FStagedReader;
  bool FOk = true;
};

struct TRawHeader {
  Integer Version = 0;
  std::vector<Byte> Palette;
  Integer Width = 0, Height = 0;
  Byte Format = 0;
  Byte Full = 0;
  Integer QuantizeColorCount = 0;
  double RangeMin = 0, RangeMax = 0;
  Integer Offsets[4] = {};
  Byte AdjustEnabled = 0;
  Integer Contrast = 0;
  Integer RowAlignment = 32;
};

}  // namespace

Int64 CalcRAWSize(TIEBitmap& Bitmap) {
  Int64 size = FixedSize + 3 * Int64(Bitmap.GetPaletteLen()) + Int64(Bitmap.GetRowLen()) * Bitmap.GetHeight();
  if (Bitmap.HasAlphaChannel()) {
    TIEBitmap* alpha = Bitmap.GetAlphaChannel();
    size += Int64(alpha->GetRowLen()) * alpha->GetHeight() + 1;
  }
  return size;
}

void SaveRAWToStream(TIEBitmap& Bitmap, TStream* Stream) {
  if (!Stream) return;
  TRawWriter w(Stream);
  w.Bytes(Tag, 12);
  w.I32(0);
  const Integer n = Bitmap.GetPaletteLen();
  w.I32(n);
  if (n > 0) {
    std::vector<Byte> palette(std::size_t(n) * 3);
    for (Integer i = 0; i < n; ++i) {
      TIERGBTriple c;
      Bitmap.GetPaletteColor(i, c);
      palette[std::size_t(i) * 3] = c.rgbtBlue;
      palette[std::size_t(i) * 3 + 1] = c.rgbtGreen;
      palette[std::size_t(i) * 3 + 2] = c.rgbtRed;
    }
    w.Bytes(palette.data(), n * 3);
  }
  const Integer height = Bitmap.GetHeight();
  w.I32(Bitmap.GetWidth());
  w.I32(height);
  w.U8(Byte(Bitmap.GetPixelFormat()));
  w.U8(Bitmap.Full ? 1 : 0);
  w.I32(Bitmap.QuantizeColorCount);
  w.F64(Bitmap.RangeMin);
  w.F64(Bitmap.RangeMax);
  w.I32(Bitmap.RedOffset);
  w.I32(Bitmap.GreenOffset);
  w.I32(Bitmap.BlueOffset);
  w.I32(Bitmap.FourthOffset);
  w.U8(Bitmap.AdjustEnabled ? 1 : 0);
  w.I32(Bitmap.Contrast);
  w.I32(Bitmap.GetRowAlignment());
  {
    TIEAccessScope readOnly(Bitmap, iebaRead);
    const Integer rowLen = Bitmap.GetRowLen();
    for (Integer y = 0; y < height && rowLen > 0; ++y) w.Bytes(Bitmap.GetScanline(y), rowLen);
  }
  if (!Bitmap.HasAlphaChannel()) {
    w.U8(0);
    return;
  }
  w.U8(1);
  TIEBitmap& alpha = *Bitmap.GetAlphaChannel();
  {
    TIEAccessScope readOnly(alpha, iebaRead);
    const Integer rowLen = alpha.GetRowLen();
    for (Integer y = 0; y < alpha.GetHeight() && rowLen > 0; ++y) w.Bytes(alpha.GetScanline(y), rowLen);
  }
  w.U8(alpha.Full ? 1 : 0);
}

void SaveRAWToBuffer(TIEBitmap& Bitmap, void* Buffer, Int64 BufferSize) {
  if (!Buffer) return;
  TCustomMemoryStream out(Buffer, BufferSize);
  SaveRAWToStream(Bitmap, &out);
}

bool LoadRAWFromStream(TIEBitmap& Bitmap, TStream* Stream) {
  if (!Stream) return false;
  TRawReader r(Stream, KnownRemaining(Stream));
  char tag[12];
  if (!r.Bytes(tag, 12) || std::memcmp(tag, Tag, 12) != 0) return false;
  TRawHeader h;
  if (!r.I32(h.Version) || h.Version < 0) return false;

  Integer n = 0;
  if (!r.I32(n) || n < 0 || n > 256) return false;
  h.Palette.resize(std::size_t(n) * 3);
  if (!r.Bytes(h.Palette.data(), n * 3)) return false;
  if (!r.I32(h.Width) || !r.I32(h.Height) || !r.U8(h.Format) || !r.U8(h.Full) || !r.I32(h.QuantizeColorCount) ||
      !r.F64(h.RangeMin) || !r.F64(h.RangeMax))
    return false;
  for (Integer& o : h.Offsets)
    if (!r.I32(o)) return false;
  if (!r.U8(h.AdjustEnabled) || !r.I32(h.Contrast) || !r.I32(h.RowAlignment)) return false;

  // Every field against the format table before anything is allocated.
  if (h.Width < 0 || h.Height < 0 || h.Format >= IEPixelFormatCount) return false;
  if (h.RowAlignment < 8 || h.RowAlignment > 2048 || h.RowAlignment % 8 != 0) return false;
  const TIEPixelFormat format = TIEPixelFormat(h.Format);
  const bool hasPixels = h.Width > 0 && h.Height > 0 && format != ieNull;
  const Int64 blockRow = hasPixels ? BlockRowLen(h.Width, IEBitCountOf(format), h.RowAlignment) : 0;
  if (blockRow < 0) return false;
  const Int64 pixelBytes = blockRow * (hasPixels ? h.Height : 0);
  if (r.Remaining() >= 0 && r.Remaining() < pixelBytes + 1) return false;
  TRowSource rows(r, pixelBytes);
  if (!rows.Ok()) return false;

  // Built aside and taken over only when the whole block has been read.
  TIEBitmap image;
  image.MemoryThreshold = Bitmap.MemoryThreshold;
  image.Allocator = Bitmap.Allocator;
  image.OneBitMethod = Bitmap.OneBitMethod;
  if (Bitmap.GetLocation() != image.GetLocation()) image.SetLocation(Bitmap.GetLocation());
  image.SetRowAlignment(h.RowAlignment);
  image.Allocate(h.Width, h.Height, format);
  image.Full = h.Full != 0;
  const Integer paletteLen = std::min(n, image.GetPaletteLen());
  for (Integer i = 0; i < paletteLen; ++i) {
    const Byte* p = h.Palette.data() + std::size_t(i) * 3;
    image.SetPaletteColor(i, TIERGBTriple{p[0], p[1], p[2]});
  }
  if (hasPixels && !ReadRows(rows.Reader(), image, h.Height, blockRow)) return false;

  Byte alphaFlag = 0;
  if (!r.U8(alphaFlag)) return false;
  Byte alphaFull = 0;
  if (alphaFlag != 0) {
    const Int64 alphaRow = hasPixels ? BlockRowLen(h.Width, 8, AlphaAlignment) : 0;
    const Int64 alphaBytes = alphaRow * (hasPixels ? h.Height : 0);
    if (r.Remaining() >= 0 && r.Remaining() < alphaBytes + 1) return false;
    TRowSource alphaRows(r, alphaBytes);
    if (!alphaRows.Ok()) return false;
    if (hasPixels) {
      TIEBitmap* alpha = image.GetAlphaChannel();
      if (!alpha || !ReadRows(alphaRows.Reader(), *alpha, h.Height, alphaRow)) return false;
    }
    if (!r.U8(alphaFull)) return false;
    if (image.HasAlphaChannel()) image.GetAlphaChannel()->Full = alphaFull != 0;
  }

  image.MoveStorageTo(Bitmap);
  Bitmap.QuantizeColorCount = h.QuantizeColorCount;
  Bitmap.RangeMin = h.RangeMin;
  Bitmap.RangeMax = h.RangeMax;
  Bitmap.RedOffset = h.Offsets[0];
  Bitmap.GreenOffset = h.Offsets[1];
  Bitmap.BlueOffset = h.Offsets[2];
  Bitmap.FourthOffset = h.Offsets[3];
  Bitmap.AdjustEnabled = h.AdjustEnabled != 0;
  Bitmap.Contrast = h.Contrast;
  return true;
}

bool LoadRAWFromBuffer(TIEBitmap& Bitmap, const void* Buffer, Int64 BufferSize) {
  if (!Buffer || BufferSize < 0) return false;
  TIEMemStream view(const_cast<void*>(Buffer), BufferSize);
  return LoadRAWFromStream(Bitmap, &view);
}
