// Writing icons: one DIB with its AND mask per requested size and bit count.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/ico/IcoCodec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/resample/IEResampleDispatch.h"
#include "image/model/quantize/TIEQuantizer.h"

namespace {

// The bit count written for a requested one (0: from the samples of the parameter set).
Integer IconBitCount(Integer Requested, const TIOParamsVals& P) {
  // Requests other than 0, 1, 4, 8 and 32 become 24, so 16 is written as 24. With 0 the sample
  // layout decides: 3 samples of 8 bits give 24, and a layout not listed, such as one sample of 8
  // bits, gives 8.
  switch (Requested) {
    case 1:
    case 4:
    case 8:
    case 32: return Requested;
    case 0:
      if (P.SamplesPerPixel == 1 && P.BitsPerSample == 1) return 1;
      if (P.SamplesPerPixel == 1 && P.BitsPerSample == 4) return 4;
      if (P.SamplesPerPixel == 3 && P.BitsPerSample == 8) return 24;
      if (P.SamplesPerPixel == 4 && P.BitsPerSample == 8) return 32;
      return 8;
    default: return 24;
  }
}

// An inch is 2.54 cm, so 96 dpi gives 3779.5, rounded to 3780.
Cardinal PixelsPerMetre(Integer Dpi) { return static_cast<Cardinal>(std::lround(Dpi / 2.54 * 100)); }

// What the directory needs to know of an image, held in memory until all images are out.
struct TDirectoryEntry {
  Integer Width = 0, Height = 0, BitCount = 0;
  Cardinal Size = 0, Offset = 0;
};

// One image at the stream's position; answers its byte count.
Int64 WriteIconImage(TStream& Stream, TIEBitmap& Image, Integer Bits, TIOParamsVals& IOParams,
                     TIEIOProgressRec& Progress) {
  const Int64 at = Stream.Position();
  const Integer W = Image.GetWidth(), H = Image.GetHeight();
  // Both row lengths are padded to whole 32-bit words. With W = 17 and 4 bits, the 68 bits of
  // colour take 12 bytes and the 17 mask bits take 4.
  const Integer rowLen = (W * Bits + 31) / 32 * 4, andLen = (W + 31) / 32 * 4;
  TIEBitmap* alpha = Image.HasAlphaChannel() ? Image.GetAlphaChannel() : nullptr;
  // Any alpha below 255 counts as transparent here, so a half-transparent pixel is masked too.
  // Without an alpha channel no pixel is.
  auto transparent = [&](Integer X, Integer Y) { return alpha && alpha->GetScanline(Y)[X] != 255; };

  // Fields not set below stay 0, among them the compression (none) and the palette counts (the
  // full palette for the depth).
  Byte h[40] = {};
  IEPutLE32(h, 40);
  IEPutLE32(h + 4, static_cast<Cardinal>(W));
  // An icon's DIB counts the colour rows and the mask rows together, so a 32-pixel image states
  // 64.
  IEPutLE32(h + 8, static_cast<Cardinal>(2 * H));
  IEPutLE16(h + 12, 1);
  IEPutLE16(h + 14, static_cast<Cardinal>(Bits));
  // The true size of the colour rows and the AND mask (not width x height div 8 for the mask).
  if (Bits <= 8) IEPutLE32(h + 20, static_cast<Cardinal>(Int64(H) * (rowLen + andLen)));
  IEPutLE32(h + 24, PixelsPerMetre(IOParams.DpiX));
  IEPutLE32(h + 28, PixelsPerMetre(IOParams.DpiY));
  SafeStreamWrite(Stream, Progress, h, 40);

  // Index 0 of a 4- or 8-bit palette is black and marks the transparent pixels.
  std::unique_ptr<TIEQuantizer> quantizer;
  // The zero fill matters: it makes entry 0 black for each palette depth.
  TIERGBTriple colours[256] = {};
  const Integer entries = Bits <= 8 ? 1 << Bits : 0;
  if (Bits == 4 || Bits == 8) {
    // The quantizer gets one colour less than the palette holds and fills from entry 1 on: 15
    // colours for 4 bits, 255 for 8. Its indexes are therefore one lower than those in the file.
    quantizer = std::make_unique<TIEQuantizer>(Image, entries - 1, -1, colours + 1);
    // The palette is also handed to the parameter set. Each indexed entry replaces the one before,
    // so the last one written stays there.
    IOParams.FreeColorMap();
    std::copy_n(colours, entries, IOParams.AllocColorMap(entries));
  } else if (Bits == 1) {
    // A 1-bit image needs no quantizer: a clear bit is black and a set bit white, which matches
    // copying its rows as they are.
    colours[1] = TIERGBTriple{255, 255, 255};
  }
  // Four bytes per colour, the fourth left 0. For 24 and 32 bits there are no entries and nothing
  // is written.
  std::vector<Byte> quads(static_cast<size_t>(entries) * 4, 0);
  for (Integer i = 0; i < entries; ++i) std::memcpy(&quads[i * 4], &colours[i], 3);
  SafeStreamWrite(Stream, Progress, quads.data(), static_cast<Integer>(quads.size()));

  std::vector<Byte> row(static_cast<size_t>(rowLen)), indexes(static_cast<size_t>(W));
  // DIB rows are stored from the bottom up, and so are the mask rows further down.
  for (Integer y = H - 1; y >= 0; --y) {
    // Needed for each row, since the 4-bit case ORs its halves into the bytes and the padding has
    // to be 0.
    std::fill(row.begin(), row.end(), 0);
    const Byte* src = Image.GetScanline(y);
    switch (Bits) {
      case 1: std::memcpy(row.data(), src, static_cast<size_t>((W + 7) / 8)); break;
      case 4:
      case 8:
        IEQuantizedRowIndexes(Image, y, *quantizer, colours + 1, entries - 1, indexes.data());
        for (Integer x = 0; x < W; ++x) {
          // The quantizer's index moves up by one to skip the reserved entry 0. At 4 bits the even
          // pixel takes the high half: values 3 and 10 make the byte 3A.
          const Byte v = transparent(x, y) ? 0 : static_cast<Byte>(indexes[x] + 1);
          if (Bits == 8) row[x] = v;
          else row[x / 2] |= static_cast<Byte>(x & 1 ? v : v << 4);
        }
        break;
      case 24: std::memcpy(row.data(), src, static_cast<size_t>(W) * 3); break;
      default:
        for (Integer x = 0; x < W; ++x) {
          // The alpha byte keeps its full range in a 32-bit entry, while the mask below only knows
          // transparent or not. Without an alpha channel it is 255, opaque.
          std::memcpy(&row[x * 4], src + x * 3, 3);
          row[x * 4 + 3] = alpha ? alpha->GetScanline(y)[x] : 255;
        }
    }
    SafeStreamWrite(Stream, Progress, row.data(), rowLen);
  }
  std::vector<Byte> andRow(static_cast<size_t>(andLen));
  for (Integer y = H - 1; y >= 0; --y) {
    // The leftmost pixel sits in the highest bit: x = 10 sets 20 hex in byte 1.
    std::fill(andRow.begin(), andRow.end(), 0);
    if (Bits != 24)
      for (Integer x = 0; x < W; ++x)
        if (transparent(x, y)) andRow[x / 8] |= static_cast<Byte>(0x80 >> (x % 8));
    SafeStreamWrite(Stream, Progress, andRow.data(), andLen);
  }
  // Covers header, palette, colour rows and mask: a 32 x 32 image at 4 bits takes 40 + 64 + 512 +
  // 128 = 744 bytes.
  return Stream.Position() - at;
}

}  // namespace

// Reserves the header and directory, appends the images, then goes back to fill in the directory,
// so the stream must be able to seek. IOParams is changed on the way: its colour map, and for a
// bitmap that is not 24-bit its sample fields.
void WriteIcoStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const std::vector<TIEICOImageSize>& Sizes, const std::vector<Integer>& BitCounts) {
  // Sizes and bit counts are matched by index, and the surplus of the longer list is ignored. The
  // count has to fit the header's 16-bit field.
  const Integer n = static_cast<Integer>(std::min(Sizes.size(), BitCounts.size()));
  if (n == 0 || n > 65535 || Bitmap.IsEmpty()) return Progress.Abort();
  // A directory entry holds each side in a byte, 0 standing for 256: a larger entry is refused
  // before anything is written, not cut to its low bits.
  for (Integer i = 0; i < n; ++i)
    if (Sizes[i].Width < 1 || Sizes[i].Height < 1 || Sizes[i].Width > 256 || Sizes[i].Height > 256)
      return Progress.Abort();
  const Int64 start = Stream.Position();
  Byte h[6] = {0, 0, 1, 0, 0, 0};
  IEPutLE16(h + 4, static_cast<Cardinal>(n));
  SafeStreamWrite(Stream, Progress, h, 6);
  // The directory is written last, once the sizes and places are known.
  const std::vector<Byte> blank(static_cast<size_t>(n) * 16, 0);
  SafeStreamWrite(Stream, Progress, blank.data(), static_cast<Integer>(blank.size()));

  IOParams.FreeColorMap();
  // Makes a requested bit count of 0 come out as 1 for such a bitmap.
  if (Bitmap.GetPixelFormat() != ie24RGB) IOParams.BitsPerSample = 1, IOParams.SamplesPerPixel = 1;
  std::vector<TDirectoryEntry> written;
  const double step = 100.0 / n;
  for (Integer i = 0; i < n; ++i) {
    Progress.Report(static_cast<Integer>(i * step));
    // Stopping here leaves a usable directory for the images already written, because only those
    // are counted and listed.
    if (Progress.IsAborting()) break;
    TIEBitmap work;
    // Each entry is scaled from the full bitmap, not from the entry before, so losses don't add
    // up.
    work.Assign(Bitmap);
    TIEBitmap image;
    image.Allocate(Sizes[i].Width, Sizes[i].Height, work.GetPixelFormat());
    // 1-bit pixels have no levels between black and white to interpolate, hence no filter for
    // them.
    IEResample(work, image, work.GetPixelFormat() == ie1g ? rfNone : rfFastLinear, nullptr, {});
    const Integer bits = IconBitCount(BitCounts[i], IOParams);
    // A 1-bit entry of a colour image is thresholded; other entries of a 1-bit image take its colours.
    if (bits == 1 && image.GetPixelFormat() != ie1g) image.ConvertTo(ie1g);
    if (bits != 1 && image.GetPixelFormat() != ie24RGB) image.ConvertTo(ie24RGB);
    // Offsets count from the start of the icon, not of the stream, so an icon may sit inside other
    // data. With two entries the first image is at 6 + 2 * 16 = 38.
    TDirectoryEntry e{Sizes[i].Width, Sizes[i].Height, bits, 0, static_cast<Cardinal>(Stream.Position() - start)};
    e.Size = static_cast<Cardinal>(WriteIconImage(Stream, image, bits, IOParams, Progress));
    written.push_back(e);
  }

  // Kept so that the stream is left after the last image once the directory is filled in.
  const Int64 end = Stream.Position();
  // After an abort this is less than n. The unused directory slots stay blank and the offsets
  // remain right, as they were taken with all n slots in place.
  IEPutLE16(h + 4, static_cast<Cardinal>(written.size()));
  Stream.SetPosition(start);
  SafeStreamWrite(Stream, Progress, h, 6);
  for (const TDirectoryEntry& e : written) {
    Byte d[16] = {};
    d[0] = static_cast<Byte>(e.Width), d[1] = static_cast<Byte>(e.Height);
    if (e.BitCount > 8) {
      IEPutLE16(d + 4, 1);
      IEPutLE16(d + 6, static_cast<Cardinal>(e.BitCount));
    } else {
      // Files rely on 255 for 256 colours, with planes and bit count 0.
      d[2] = static_cast<Byte>(std::min(1 << e.BitCount, 255));
    }
    IEPutLE32(d + 8, e.Size);
    IEPutLE32(d + 12, e.Offset);
    SafeStreamWrite(Stream, Progress, d, 16);
  }
  Stream.SetPosition(end);
}

void IcoImageList(const TIOParamsVals& IOParams, std::vector<TIEICOImageSize>& Sizes, std::vector<Integer>& BitCounts) {
  Sizes.clear();
  BitCounts.clear();
  // The first entry with a width of 0 or less ends the list. The bit counts are read with the same
  // index and must reach at least as far.
  for (size_t i = 0; i < IOParams.ICO_ImageSizes.size() && IOParams.ICO_ImageSizes[i].Width > 0; ++i) {
    Sizes.push_back(IOParams.ICO_ImageSizes[i]);
    BitCounts.push_back(IOParams.ICO_ImageBitCounts[i]);
  }
}

// Takes the entries from the parameter set. An empty list aborts before anything is written.
void WriteIcoStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  std::vector<TIEICOImageSize> sizes;
  std::vector<Integer> bitCounts;
  IcoImageList(IOParams, sizes, bitCounts);
  WriteIcoStream(Stream, Bitmap, IOParams, Progress, sizes, bitCounts);
}

void IcoWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteIcoStream(Stream, Bitmap, IOParams, Progress);
}
