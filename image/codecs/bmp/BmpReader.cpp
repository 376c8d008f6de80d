// Reading BMP files and bare DIBs.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"

namespace {

constexpr Word BmpMagic = 0x4D42;  // "BM"

// Pixels per metre to dots per inch; 0 gives the default.
Integer DpiFromPpm(Integer Ppm, Integer Default) {
  const Integer dpi = static_cast<Integer>(std::nearbyint(Ppm / 100.0 * 2.54));
  return dpi == 0 ? Default : dpi;
}

// Number of consecutive set bits from the lowest set bit, and that bit's position.
void MaskShape(Cardinal Mask, Integer& Shift, Integer& Width) {
  Shift = Width = 0;
  if (!Mask) return;
  while (!(Mask & 1)) Mask >>= 1, ++Shift;
  while (Mask & 1) Mask >>= 1, ++Width;
}

// A pixel's field scaled to 8 bits by putting its top bit at bit 7.
inline Byte Field(Cardinal P, Cardinal Mask, Integer Shift, Integer Width) {
  const Cardinal v = (P & Mask) >> Shift;
  return static_cast<Byte>(Width >= 8 ? v >> (Width - 8) : v << (8 - Width));
}

// Red, green, blue and alpha fields of a pixel word; an alpha mask of 0 means no alpha.
struct TBitFields {
  Cardinal Mask[4] = {0, 0, 0, 0};
  Integer Shift[4] = {0, 0, 0, 0}, Width[4] = {0, 0, 0, 0};
  explicit TBitFields(const Cardinal (&Masks)[4]) {
    for (int i = 0; i < 4; ++i) {
      Mask[i] = Masks[i];
      MaskShape(Mask[i], Shift[i], Width[i]);
    }
  }
  Byte Get(Cardinal P, int I) const { return Field(P, Mask[I], Shift[I], Width[I]); }
};

constexpr Cardinal DefaultMasks32[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

bool IsBlackAndWhite(const TIERGBTriple& A, const TIERGBTriple& B) {
  const TIERGBTriple white{255, 255, 255}, black{0, 0, 0};
  return (A == black && B == white) || (A == white && B == black);
}

struct TBmpInfo {
  Integer Width = 0, Height = 0, BitCount = 0, Compression = 0, TopRow = 0;
  Int64 ImageSize = 0;
  Integer ColorCount = 0;
  std::array<TIERGBTriple, 256> Palette{};  // zero beyond the file's entries: bad indexes paint black
  Cardinal Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha (compression 3)
  bool HasAlphaMask = false;         // headers of 56 bytes and more hold one
};

}  // namespace

void ReadBmpStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  bool ParamsOnly = Options.ParamsOnly;
  Int64 DataLength = Options.DataLength;
  std::unique_ptr<TIEMask>* const AlphaMask = Options.AlphaMask;
  const Int64 start = Stream.Position();
  const Int64 streamSize = Stream.Size();
  Byte fh[14] = {};
  Cardinal fileSize = 0, offBits = 0;
  if (Options.NoFileHeader) {
    IEPutLE16(fh, BmpMagic);
    fileSize = static_cast<Cardinal>(streamSize);
  } else {
    if (!IEReadExact(Stream, fh, 14)) return IEAbortCutShort(Progress, Stream);
    fileSize = IEGetLE32(fh + 2);
    offBits = IEGetLE32(fh + 10);
  }
  if (fileSize != 0 && DataLength < 1) DataLength = fileSize;
  if (IEGetLE16(fh) != BmpMagic) return Progress.Abort(TIEAbortKind::BadHeader);
  // A whole file longer than its own account of its size holds bytes put into it: what follows
  // them moved (in a stream, the bytes after the account are another's).
  if (Options.WholeFile && !Options.NoFileHeader && !ParamsOnly && fileSize != 0 && streamSize - start > fileSize)
    return Progress.Abort(TIEAbortKind::BadData);

  Byte hs[4];
  if (!IEReadExact(Stream, hs, 4)) return IEAbortCutShort(Progress, Stream);
  const Cardinal headerSize = IEGetLE32(hs);
  Stream.Seek(-4, soCurrent);
  IOParams.FreeColorMap();
  // A header must hold at least the core fields and fit in what remains.
  if (headerSize < 12) return Progress.Abort(TIEAbortKind::BadHeader);
  if (headerSize > static_cast<Cardinal>(IEStreamRemaining(Stream)))
    return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());

  TBmpInfo bi;
  if (headerSize == 12) {
    Byte h[12];
    if (!IEReadExact(Stream, h, 12)) return IEAbortCutShort(Progress, Stream);
    IOParams.BMP_HeaderVersion = 2;
    bi.Width = IEGetLE16(h + 4);
    bi.Height = IEGetLE16(h + 6);
    bi.BitCount = IEGetLE16(h + 10);
    IOParams.SetDpiX(IEDefaultDpiX);
    IOParams.SetDpiY(IEDefaultDpiY);
    if (bi.BitCount <= 8) {
      bi.ColorCount = 1 << bi.BitCount;
      if (bi.ColorCount * 3 > IEStreamRemaining(Stream)) return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
      TIERGBTriple* map = IOParams.AllocColorMap(bi.ColorCount);
      if (!IEReadExact(Stream, map, bi.ColorCount * 3)) return IEAbortCutShort(Progress, Stream);
      std::memcpy(bi.Palette.data(), map, static_cast<size_t>(bi.ColorCount) * 3);
    }
  } else {
    Byte h[64] = {};
    const Integer take = headerSize < 64 ? static_cast<Integer>(headerSize) : 64;
    if (!IEReadExact(Stream, h, take)) return IEAbortCutShort(Progress, Stream);
    if (headerSize > 64) Stream.Seek(headerSize - 64, soCurrent);
    IOParams.BMP_HeaderVersion = headerSize == 64 ? 3 : (headerSize == 40 ? 1 : 0);
    bi.Width = static_cast<Integer>(IEGetLE32(h + 4));
    bi.Height = static_cast<Integer>(IEGetLE32(h + 8));
    if (bi.Height < 0) {
      if (bi.Height == INT32_MIN) return Progress.Abort(TIEAbortKind::BadHeader);
      bi.Height = -bi.Height;
      bi.TopRow = bi.Height - 1;
    }
    if (bi.Width < 0) return Progress.Abort(TIEAbortKind::BadHeader);
    bi.BitCount = IEGetLE16(h + 14);
    bi.Compression = static_cast<Integer>(IEGetLE32(h + 16));
    bi.ImageSize = IEGetLE32(h + 20);
    IOParams.SetDpiX(DpiFromPpm(static_cast<Integer>(IEGetLE32(h + 24)), IEDefaultDpiX));
    IOParams.SetDpiY(DpiFromPpm(static_cast<Integer>(IEGetLE32(h + 28)), IEDefaultDpiY));
    if (bi.Compression == 3) {
      if (headerSize >= 52) {
        // Headers of version 4 and later hold the masks themselves.
        for (int i = 0; i < 3; ++i) bi.Masks[i] = IEGetLE32(h + 40 + 4 * i);
        bi.HasAlphaMask = headerSize >= 56;
        if (bi.HasAlphaMask) bi.Masks[3] = IEGetLE32(h + 52);
      } else {
        // The masks follow the header, before the colour table.
        Byte m[12];
        if (!IEReadExact(Stream, m, 12)) return IEAbortCutShort(Progress, Stream);
        for (int i = 0; i < 3; ++i) bi.Masks[i] = IEGetLE32(m + 4 * i);
      }
    }
    Cardinal used = IEGetLE32(h + 32);
    if (used > 256) used = 0;
    if (used == 0 && bi.BitCount <= 8) used = 1u << bi.BitCount;
    if (used != 0) {
      if (Int64(used) * 4 > IEStreamRemaining(Stream)) return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
      std::vector<Byte> quads(used * 4);
      if (!IEReadExact(Stream, quads.data(), used * 4)) return IEAbortCutShort(Progress, Stream);
      bi.ColorCount = static_cast<Integer>(used);
      TIERGBTriple* map = IOParams.AllocColorMap(bi.ColorCount);
      for (Cardinal i = 0; i < used; ++i) {
        map[i] = TIERGBTriple{quads[i * 4], quads[i * 4 + 1], quads[i * 4 + 2]};
        bi.Palette[i] = map[i];
      }
    }
  }
  if (bi.Compression == 0 || bi.Compression == 3) IOParams.BMP_Compression = 0;
  else if (bi.Compression == 1 || bi.Compression == 2) IOParams.BMP_Compression = 1;

  if (offBits != 0) {
    if (Int64(offBits) > streamSize - start) return Progress.Abort(TIEAbortKind::CutShort, streamSize);
    Stream.Seek(start + offBits, soBeginning);
  }
  Int64 dataSize = DataLength >= 1 ? DataLength - (Stream.Position() - start) : bi.ImageSize;
  const Int64 remaining = IEStreamRemaining(Stream);
  const bool cut = dataSize > remaining;  // the file announces more than it holds
  if (dataSize <= 0 || dataSize > remaining) dataSize = remaining;

  IOParams.Width = bi.Width;
  IOParams.Height = bi.Height;
  Integer bps = 8, spp = 1;
  TIEPixelFormat pf = ie24RGB;
  // A two-colour palette other than black and white keeps its colours, as the deeper palettes do.
  const bool bilevel = bi.ColorCount == 0 || (bi.ColorCount >= 2 && IsBlackAndWhite(bi.Palette[0], bi.Palette[1]));
  switch (bi.BitCount) {
    case 1: bps = 1, spp = 1, pf = bilevel ? ie1g : IOParams.NativePixelFormat ? ie8p : ie24RGB; break;
    case 4: bps = 4, spp = 1, pf = IOParams.NativePixelFormat ? ie8p : ie24RGB; break;
    case 8: bps = 8, spp = 1, pf = IOParams.NativePixelFormat ? ie8p : ie24RGB; break;
    case 16: bps = 5, spp = 3; break;
    case 24: bps = 8, spp = 3; break;
    case 32: bps = 8, spp = 4; break;
    default: IOParams.BitsPerSample = 0, IOParams.SamplesPerPixel = 0; return Progress.Abort(TIEAbortKind::Unsupported);
  }
  IOParams.BitsPerSample = bps;
  IOParams.SamplesPerPixel = spp;

  if (bi.Width == 0 || bi.Height == 0) ParamsOnly = true;
  if (ParamsOnly) return;

  // Compressions this reader decodes for each depth.
  const bool rle = (bi.BitCount == 8 && bi.Compression == 1) || (bi.BitCount == 4 && bi.Compression == 2);
  const bool supported = (bi.BitCount >= 24) || rle || bi.Compression == 0 ||
                         (bi.BitCount == 16 && bi.Compression == 3);
  if (!supported) return Progress.Abort(TIEAbortKind::Unsupported);

  const Int64 rowLen = (Int64(bi.Width) * bi.BitCount + 31) / 32 * 4;
  // What the data can give, before anything is allocated: raw, every row (the last may miss its
  // padding), their length fixed by the header, so that rows missing at the end of the file are
  // cut there; run-length, the pixels its runs can cover (what deltas and the end of the bitmap
  // skip is background, not data). The file size (or the image size) is the file's account of its
  // data: one beyond the stream's end means the file was cut.
  const Int64 pixels = Int64(bi.Width) * bi.Height;
  if (rle) {
    // Ends of line and deltas skip to the background: above the drawn floor the runs must be able
    // to fill the size themselves.
    if (pixels >= IEDrawnFloor && pixels > IELargestDecoded(TIECoding::BmpRle, dataSize) && !cut)
      return Progress.Abort(TIEAbortKind::SizeBeyondData);
    if (!IEDeclaredSizeFits(Progress, pixels, IELargestDecoded(TIECoding::BmpRle, dataSize), cut ? streamSize : -1,
                            bi.Width, bi.Height, IEBitCountOf(pf)))
      return;
  } else {
    const Int64 lastRow = (Int64(bi.Width) * bi.BitCount + 7) / 8;
    const Int64 rows = remaining >= lastRow ? 1 + IELargestDecoded(TIECoding::Plain, remaining - lastRow, rowLen) : 0;
    if (!IEDeclaredSizeFits(Progress, bi.Height, rows, streamSize, bi.Width, bi.Height, IEBitCountOf(pf))) return;
  }
  if (!IEAllocateChecked(Bitmap, bi.Width, bi.Height, pf, Progress)) return;
  if (pf == ie8p) {
    for (Integer i = 0; i < bi.ColorCount; ++i) Bitmap.SetPaletteColor(i, bi.Palette[i]);
    Bitmap.QuantizeColorCount = 1 << bi.BitCount;
  }
  IEProgressStart(Progress, bi.Height);
  const Integer W = bi.Width, H = bi.Height;
  auto imageRow = [&](Integer k) { return std::abs(bi.TopRow - (H - 1 - k)); };

  if (rle) {
    std::vector<Byte> data(static_cast<size_t>(dataSize));
    if (!IEReadExact(Stream, data.data(), dataSize)) return IEAbortCutShort(Progress, Stream);
    // What deltas and an early end of the bitmap skip is the background: the palette's first colour.
    if (pf != ie8p && bi.ColorCount > 0)
      for (Integer y = 0; y < H; ++y) {
        TIERGBTriple* row = reinterpret_cast<TIERGBTriple*>(Bitmap.GetScanline(y));
        std::fill(row, row + W, bi.Palette[0]);
      }
    const bool ok = bi.BitCount == 8
                        ? DecodeBmpRle8(Bitmap, data.data(), static_cast<Integer>(dataSize), bi.Palette.data(),
                                        bi.ColorCount, Progress, bi.TopRow)
                        : DecodeBmpRle4(Bitmap, data.data(), static_cast<Integer>(dataSize), bi.Palette.data(),
                                        bi.ColorCount, Progress, bi.TopRow);
    // Data that end early in a file that announces more were cut; otherwise they are damaged.
    if (cut) Progress.Abort(TIEAbortKind::CutShort, streamSize);
    else if (!ok) Progress.Abort(TIEAbortKind::BadData);
    return;
  }

  std::vector<Byte> buf(static_cast<size_t>(rowLen));
  bool bad = false, shortRead = false;  // bad: an index past the palette
  // The last row may lack its padding; the buffer keeps zeros there.
  auto readRow = [&](Byte* Dest, Integer k) {
    const Int64 want = k == H - 1 ? (Int64(W) * bi.BitCount + 7) / 8 : rowLen;
    if (!IEReadExact(Stream, Dest, want)) bad = shortRead = true;
  };

  if (bi.BitCount == 24) {
    // Same layout and padding as the image's rows: read straight into them, and when the image
    // keeps its rows in one block in file order, many rows per read.
    const bool direct = Bitmap.GetRowLen() == rowLen;
    const bool block = direct && bi.TopRow == 0 && H >= 2 && Bitmap.GetLocation() == ieMemory &&
                       Bitmap.GetScanline(H - 2) - Bitmap.GetScanline(H - 1) == rowLen;
    if (block) {
      const Integer batch = std::max<Integer>(1, static_cast<Integer>((1 << 20) / rowLen));
      const Int64 lastRowBytes = (Int64(W) * 24 + 7) / 8;
      for (Integer k = 0; k < H; k += batch) {
        if (!IEProgressAt(Progress, k)) return;
        const Integer n = std::min(batch, H - k);
        Int64 bytes = n * rowLen;
        if (k + n == H) bytes -= rowLen - lastRowBytes;
        if (!IEReadExact(Stream, Bitmap.GetScanline(H - 1 - k), bytes)) return IEAbortCutShort(Progress, Stream);
      }
      return;
    }
    for (Integer k = 0; k < H && !bad; ++k) {
      if (!IEProgressAt(Progress, k)) return;
      Byte* d = Bitmap.GetScanline(imageRow(k));
      readRow(direct ? d : buf.data(), k);
      if (!direct) std::memcpy(d, buf.data(), static_cast<size_t>(W) * 3);
    }
  } else if (bi.BitCount == 32) {
    // Without masks (or with the usual ones) the bytes are blue, green, red and alpha. Other masks
    // are applied as for 16 bits; their alpha comes only from an alpha mask in the header.
    Cardinal masks[4] = {DefaultMasks32[0], DefaultMasks32[1], DefaultMasks32[2], DefaultMasks32[3]};
    if (bi.Compression == 3) {
      for (int i = 0; i < 3; ++i) masks[i] = bi.Masks[i];
      const bool usual = std::equal(masks, masks + 3, DefaultMasks32);
      if (bi.HasAlphaMask || !usual) masks[3] = bi.Masks[3];
    }
    const TBitFields fields(masks);
    for (int i = 0; i < 3; ++i)
      if (fields.Width[i] == 0) return Progress.Abort(TIEAbortKind::BadHeader);
    const bool plain = std::equal(masks, masks + 4, DefaultMasks32);
    TIEMask* mask = nullptr;
    if (AlphaMask && masks[3] != 0) {
      if (!*AlphaMask) *AlphaMask = std::make_unique<TIEMask>();
      mask = AlphaMask->get();
      mask->AllocateBits(W, H, 8);
      mask->Fill(255);
    }
    bool anyNonZero = false, anyBelowFull = false;
    for (Integer k = 0; k < H && !bad; ++k) {
      if (!IEProgressAt(Progress, k)) break;
      readRow(buf.data(), k);
      const Integer y = imageRow(k);
      Byte* d = Bitmap.GetScanline(y);
      const Byte* s = buf.data();
      if (plain) {
        for (Integer x = 0; x < W; ++x, s += 4, d += 3) {
          d[0] = s[0], d[1] = s[1], d[2] = s[2];
        }
      } else {
        for (Integer x = 0; x < W; ++x, s += 4, d += 3) {
          const Cardinal p = IEGetLE32(s);
          d[2] = fields.Get(p, 0);
          d[1] = fields.Get(p, 1);
          d[0] = fields.Get(p, 2);
        }
      }
      if (mask) {
        Byte* a = mask->GetScanline(y);
        s = buf.data();
        for (Integer x = 0; x < W; ++x, s += 4) {
          a[x] = plain ? s[3] : fields.Get(IEGetLE32(s), 3);
          anyNonZero |= a[x] != 0;
          anyBelowFull |= a[x] != 255;
        }
      }
    }
    if (mask) {
      if (!anyNonZero || !anyBelowFull) {
        AlphaMask->reset();
      } else {
        mask->SyncRect();
        mask->SyncFull();
      }
    }
  } else if (bi.BitCount == 16) {
    Cardinal masks[4] = {0x7C00, 0x03E0, 0x001F, 0};
    if (bi.Compression == 3)
      for (int i = 0; i < 3; ++i) masks[i] = bi.Masks[i] & 0xFFFF;
    const TBitFields fields(masks);
    for (int i = 0; i < 3; ++i)
      if (fields.Width[i] == 0) return Progress.Abort(TIEAbortKind::BadHeader);
    for (Integer k = 0; k < H && !bad; ++k) {
      if (!IEProgressAt(Progress, k)) return;
      readRow(buf.data(), k);
      Byte* d = Bitmap.GetScanline(imageRow(k));
      const Byte* s = buf.data();
      for (Integer x = 0; x < W; ++x, s += 2, d += 3) {
        const Cardinal p = IEGetLE16(s);
        d[2] = fields.Get(p, 0);
        d[1] = fields.Get(p, 1);
        d[0] = fields.Get(p, 2);
      }
    }
  } else if (bi.BitCount == 1 && pf == ie1g) {
    const size_t bytes = static_cast<size_t>((W + 7) / 8);
    for (Integer k = 0; k < H && !bad; ++k) {
      if (!IEProgressAt(Progress, k)) return;
      readRow(buf.data(), k);
      std::memcpy(Bitmap.GetScanline(imageRow(k)), buf.data(), bytes);
    }
    const TIERGBTriple white{255, 255, 255};
    if (bi.ColorCount >= 2 && bi.Palette[0] == white) {
      for (Integer y = 0; y < H; ++y) {
        Byte* row = Bitmap.GetScanline(y);
        for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<Byte>(~row[i]);
      }
    }
  } else {  // 1 bit with colours, 4 and 8 bits, uncompressed
    const Integer bits = bi.BitCount;
    for (Integer k = 0; k < H && !bad; ++k) {
      if (!IEProgressAt(Progress, k)) return;
      readRow(buf.data(), k);
      Byte* d = Bitmap.GetScanline(imageRow(k));
      for (Integer x = 0; x < W; ++x) {
        const Byte idx = bits == 8   ? buf[x]
                         : bits == 4 ? ((x & 1) ? (buf[x >> 1] & 15) : (buf[x >> 1] >> 4))
                                     : ((buf[x >> 3] >> (7 - (x & 7))) & 1);
        if (idx >= bi.ColorCount) bad = true;
        if (pf == ie8p) {
          d[x] = idx;
        } else {
          std::memcpy(d + x * 3, &bi.Palette[idx], 3);
        }
      }
    }
  }
  if (shortRead) IEAbortCutShort(Progress, Stream);
  else if (bad) Progress.Abort(TIEAbortKind::BadData);
}

bool IsBmpStream(TStream& Stream) {
  const Int64 pos = Stream.Position();
  Byte b[2] = {};
  const bool ok = IEReadExact(Stream, b, 2) && b[0] == 'B' && b[1] == 'M';
  Stream.Seek(pos, soBeginning);
  return ok;
}
