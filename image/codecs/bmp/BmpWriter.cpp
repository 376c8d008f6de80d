// Writing BMP files.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEOneBit.h"
#include "image/model/core/IEUtils.h"
#include "image/model/quantize/TIEQuantizer.h"

namespace {

// Dots per inch to pixels per metre, rounded to the nearest whole number: 96 gives 3779.5 and so
// 3780.
Integer PpmFromDpi(Integer Dpi) { return static_cast<Integer>(std::nearbyint(Dpi / 2.54 * 100)); }

}  // namespace

// Both headers go out first with gaps, then the palette and the rows from the bottom up, and at
// the end the headers are written again with the sizes filled in. The stream must therefore be
// able to seek. Each failed write returns at once and leaves what was written so far.
void WriteBmpStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  const bool SaveAlpha = Options.SaveAlpha;
  const Integer W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
  Integer bits;
  // Only 1 and 4 in BitsPerSample decide the depth by themselves. With any other value
  // SamplesPerPixel chooses between a 256-colour palette and true colour, where an alpha channel
  // makes 32 bits instead of 24.
  if (IOParams.BitsPerSample == 1 || IOParams.BitsPerSample == 4) bits = IOParams.BitsPerSample;
  else if (IOParams.SamplesPerPixel == 1) bits = 8;
  else bits = Bitmap.HasAlphaChannel() ? 32 : 24;

  const bool core = IOParams.BMP_HeaderVersion == 2;
  // The old core header holds each side in 16 bits: a larger image is refused before anything is
  // written, not cut to its low bits.
  if (core && (W > 65535 || H > 65535)) return Progress.Abort();

  // Offsets in the file header count from here, so the image may be written behind other data in
  // the stream.
  const Int64 start = Stream.Position();
  Byte fh[14] = {};
  IEPutLE16(fh, 0x4D42);
  if (!SafeStreamWrite(Stream, Progress, fh, 14)) return;

  const Integer headerSize = core ? 12 : (IOParams.BMP_HeaderVersion == 3 ? 64 : 40);
  const bool rleFlag = IOParams.BMP_Compression == 1 && (bits == 4 || bits == 8);
  // The core header has no compression field, so its rows are stored unpacked even when RLE is
  // asked for.
  const bool rle = rleFlag && !core;
  Byte ih[64] = {};
  IEPutLE32(ih, static_cast<Cardinal>(headerSize));
  if (core) {
    IEPutLE16(ih + 4, static_cast<Cardinal>(W));
    IEPutLE16(ih + 6, static_cast<Cardinal>(H));
    IEPutLE16(ih + 8, 1);
  } else {
    IEPutLE32(ih + 4, static_cast<Cardinal>(W));
    IEPutLE32(ih + 8, static_cast<Cardinal>(H));
    IEPutLE16(ih + 12, 1);
    IEPutLE32(ih + 16, rle ? (bits == 4 ? 2 : 1) : 0);
    IEPutLE32(ih + 24, static_cast<Cardinal>(PpmFromDpi(IOParams.DpiX)));
    IEPutLE32(ih + 28, static_cast<Cardinal>(PpmFromDpi(IOParams.DpiY)));
    // Palette images declare 2, 16 or 256 colours, true colour declares 0.
    IEPutLE32(ih + 32, bits <= 8 ? 1u << bits : 0);
    // Shifting a 32-bit value by 32 is undefined, hence the remainder: 32 bits gives 1 << 0.
    IEPutLE32(ih + 36, 1u << (bits % 32));
  }
  if (!SafeStreamWrite(Stream, Progress, ih, headerSize)) return;

  // Entries take three bytes behind a core header and four, the last one zero, behind the others.
  // The same colours are copied into the colour map of IOParams, which then describes the palette
  // as written.
  auto writePalette = [&](const TIERGBTriple* Colors, Integer Count) {
    std::vector<Byte> out;
    for (Integer i = 0; i < Count; ++i) {
      out.push_back(Colors[i].rgbtBlue);
      out.push_back(Colors[i].rgbtGreen);
      out.push_back(Colors[i].rgbtRed);
      if (!core) out.push_back(0);
    }
    TIERGBTriple* map = IOParams.AllocColorMap(Count);
    std::memcpy(map, Colors, static_cast<size_t>(Count) * 3);
    return SafeStreamWrite(Stream, Progress, out.data(), static_cast<Integer>(out.size()));
  };

  // Rows are padded to a multiple of four bytes: 10 pixels of 24 bits need 30 bytes, and (240 +
  // 31) / 32 * 4 gives 32.
  const Integer rowLen = (W * bits + 31) / 32 * 4;
  std::vector<Byte> row(static_cast<size_t>(rowLen) + 4);
  IEProgressStart(Progress, H);
  Int64 pixelStart = 0;
  bool stopped = false;
  // The flag tells a row loop that was stopped from one that ran to its end; after a stop the
  // headers are not patched.
  auto nextRow = [&](Integer Done) {
    if (!IEProgressAt(Progress, Done)) stopped = true;
    return !stopped;
  };

  if (bits == 4 || bits == 8) {
    const Integer count = 1 << bits;
    // A 1-bit image keeps black and white as entries 0 and 1: through the grey ramp of 16 entries
    // its white would become 240.
    const bool bilevel = Bitmap.GetPixelFormat() == ie1g;
    std::vector<TIERGBTriple> colours(static_cast<size_t>(count));
    std::unique_ptr<TIEQuantizer> quantizer;
    // The vector starts zeroed, so entry 0 is black already. The quantizer fills the colours in
    // its constructor and has to exist before the palette is written.
    if (bilevel) colours[1] = TIERGBTriple{255, 255, 255};
    else quantizer = std::make_unique<TIEQuantizer>(Bitmap, count, -1, colours.data());
    if (!writePalette(colours.data(), count)) return;
    pixelStart = Stream.Position();
    std::vector<Byte> idx(static_cast<size_t>(W));
    std::vector<Byte> enc(static_cast<size_t>(BmpRleRowCapacity(W)));
    // Row r = 0 is the lowest scanline, H - 1, because the height in the header is positive and
    // the file runs from bottom to top.
    for (Integer r = 0; r < H && nextRow(r); ++r) {
      if (bilevel) {
        const Byte* bits1 = Bitmap.GetScanline(H - 1 - r);
        for (Integer x = 0; x < W; ++x) idx[x] = IEGetBit(bits1, static_cast<Cardinal>(x)) ? 1 : 0;
      } else {
        IEQuantizedRowIndexes(Bitmap, H - 1 - r, *quantizer, colours.data(), count, idx.data());
      }
      if (rle) {
        const Integer n = bits == 4 ? EncodeBmpRle4Row(idx.data(), W, enc.data()) : EncodeBmpRle8Row(idx.data(), W, enc.data());
        if (!SafeStreamWrite(Stream, Progress, enc.data(), n)) return;
        // Packed rows vary in length and carry their own end-of-line code, so the padding to
        // rowLen does not apply.
        continue;
      }
      // Clearing gives zero padding, and the 4-bit packing below needs it because it only ORs into
      // the bytes.
      std::fill(row.begin(), row.end(), 0);
      if (bits == 8) {
        std::memcpy(row.data(), idx.data(), static_cast<size_t>(W));
      } else {
        // The even pixel goes to the high half: indexes 3 and 10 become 0x3A.
        for (Integer x = 0; x < W; ++x) row[x >> 1] |= static_cast<Byte>((idx[x] & 15) << ((x & 1) ? 0 : 4));
      }
      if (!SafeStreamWrite(Stream, Progress, row.data(), rowLen)) return;
    }
    if (!stopped && rleFlag) {
      const Byte eob[2] = {0, 1};
      if (!SafeStreamWrite(Stream, Progress, eob, 2)) return;
    }
  } else if (bits == 1) {
    // Two colours keep theirs (darker first); more are reduced to black and white.
    TIERGBTriple pal[2] = {{0, 0, 0}, {255, 255, 255}};
    // Owns the reduced copy when one is needed, so the caller's bitmap is not converted; image
    // points at whichever of the two is written.
    std::unique_ptr<TIEBitmap> bilevel;
    TIEBitmap* image = &Bitmap;
    if (Bitmap.GetPixelFormat() != ie1g) {
      TIERGBTriple dark, light;
      bilevel = IETwoColorsTo1Bit(Bitmap, dark, light);
      if (bilevel) {
        pal[0] = dark;
        pal[1] = light;
      } else {
        bilevel = std::make_unique<TIEBitmap>();
        bilevel->Assign(Bitmap);
        bilevel->ConvertTo(ie1g);
      }
      image = bilevel.get();
    }
    if (!writePalette(pal, 2)) return;
    pixelStart = Stream.Position();
    for (Integer r = 0; r < H && nextRow(r); ++r) {
      std::fill(row.begin(), row.end(), 0);
      std::memcpy(row.data(), image->GetScanline(H - 1 - r), static_cast<size_t>((W + 7) / 8));
      if (!SafeStreamWrite(Stream, Progress, row.data(), rowLen)) return;
    }
  } else {
    pixelStart = Stream.Position();
    std::vector<TIERGBTriple> bgr(static_cast<size_t>(W));
    // Without a channel to save, the fourth byte of every 32-bit pixel becomes 255.
    TIEBitmap* alpha = bits == 32 && SaveAlpha ? Bitmap.GetAlphaChannel() : nullptr;
    for (Integer r = 0; r < H && nextRow(r); ++r) {
      const Integer y = H - 1 - r;
      std::fill(row.begin(), row.end(), 0);
      if (bits == 24) {
        IEGetRowBGR(Bitmap, y, reinterpret_cast<TIERGBTriple*>(row.data()));
      } else {
        IEGetRowBGR(Bitmap, y, bgr.data());
        const Byte* a = alpha ? alpha->GetScanline(y) : nullptr;
        for (Integer x = 0; x < W; ++x) {
          Byte* d = row.data() + x * 4;
          d[0] = bgr[x].rgbtBlue, d[1] = bgr[x].rgbtGreen, d[2] = bgr[x].rgbtRed;
          d[3] = a ? a[x] : 255;
        }
      }
      if (!SafeStreamWrite(Stream, Progress, row.data(), rowLen)) return;
    }
  }
  // After a stop the first headers remain, with file size, pixel offset and bit count still zero.
  if (stopped || Progress.IsAborting()) return;

  // Patch both headers now that sizes and offsets are known.
  const Int64 end = Stream.Position();
  // For a 24-bit image of 10 x 2 pixels with the 40-byte header the pixels start at 14 + 40 = 54,
  // and the file size is 54 + 2 * 32 = 118.
  IEPutLE32(fh + 2, static_cast<Cardinal>(end - start));
  IEPutLE32(fh + 10, static_cast<Cardinal>(pixelStart - start));
  if (core) {
    IEPutLE16(ih + 10, static_cast<Cardinal>(bits));
  } else {
    IEPutLE16(ih + 14, static_cast<Cardinal>(bits));
    IEPutLE32(ih + 20, static_cast<Cardinal>(end - pixelStart));
  }
  // The second pass has the same lengths as the first, so it replaces just the headers. The
  // position then returns to the end, ready for whatever the caller writes next.
  Stream.Seek(start, soBeginning);
  if (SafeStreamWrite(Stream, Progress, fh, 14)) SafeStreamWrite(Stream, Progress, ih, headerSize);
  Stream.Seek(end, soBeginning);
}

void BmpWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteBmpStream(Stream, Bitmap, IOParams, Progress, {.SaveAlpha = IOParams.BMP_UseAlpha});
}
