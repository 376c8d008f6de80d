// Writing TGA images.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IEAlphaChannelWrite.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/tga/TgaCodec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEOneBit.h"
#include "image/model/core/IEUtils.h"
#include "image/model/mask/TIEMask.h"
#include "image/model/quantize/TIEQuantizer.h"
#include "platform/rtl/DateTime.h"

// Packs one row into TGA run-length packets in Dest and returns the bytes used; Dest must have
// room for the worst case. A packet's first byte holds its pixel count less one, with the high bit
// set for a run, which stores its pixel once. One-byte pixels A A A B C become 0x82 A, 0x01 B C:
// five bytes. As each call sees a single row, no packet crosses into the next one.
Integer EncodeTgaRow(const Byte* Pixels, Integer Count, Integer PixelBytes, Byte* Dest) {
  auto same = [&](Integer A, Integer B) {
    return std::memcmp(Pixels + A * PixelBytes, Pixels + B * PixelBytes, static_cast<size_t>(PixelBytes)) == 0;
  };
  Integer out = 0;
  for (Integer i = 0; i < Count;) {
    if (i + 1 < Count && same(i, i + 1)) {
      // The test above has already matched two pixels. The cap of 128 is the largest count that,
      // less one, fits the seven low bits.
      Integer n = 2;
      while (n < 128 && i + n < Count && same(i, i + n)) ++n;
      Dest[out++] = static_cast<Byte>((n - 1) | 128);
      std::memcpy(Dest + out, Pixels + i * PixelBytes, static_cast<size_t>(PixelBytes));
      out += PixelBytes;
      i += n;
      continue;
    }
    // Up to the first pair of equal neighbours; 128 only when that reaches the row's end.
    const Integer most = Count - i == 128 ? 128 : 127;
    // Pixel i is known to differ from its neighbour or to be the last, so it is taken unchecked.
    // The loop looks one pixel ahead and stops before a pixel equal to its successor: in A B C C
    // the literal packet takes A B and leaves C C to a run.
    Integer n = 1;
    while (n < most && i + n < Count && !(i + n + 1 < Count && same(i + n, i + n + 1))) ++n;
    Dest[out++] = static_cast<Byte>(n - 1);
    std::memcpy(Dest + out, Pixels + i * PixelBytes, static_cast<size_t>(n * PixelBytes));
    out += n * PixelBytes;
    i += n;
  }
  return out;
}

namespace {

// Copies Text into a zero-filled field, cut to leave its terminating zero.
void PutText(Byte* Field, Integer Size, const AnsiString& Text) {
  // Only the characters are copied, so the terminator is the zero already in the field: a Size of
  // 41 takes at most 40 characters.
  std::memcpy(Field, Text.data(), std::min<size_t>(Text.size(), static_cast<size_t>(Size - 1)));
}

}  // namespace

// Writes header, ID, colour map, rows, extension area and footer in that order. The depth chosen
// first decides which working copy the rows come from and how they are packed. Bitmap's pixels are
// left alone, but IOParams can change: compression may be switched off and the colour map
// replaced.
void WriteTgaStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  const TIEMask* const AlphaMask = Options.AlphaMask;
  const TIEPixelFormat pf = Bitmap.GetPixelFormat();
  const Integer W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
  // The header stores width and height in 16 bits, hence the 65535 limit. The abort comes before
  // anything is written.
  if ((pf != ie24RGB && pf != ie1g) || W < 1 || H < 1 || W > 65535 || H > 65535) return Progress.Abort();
  // The footer's offset counts from the start of the image, which need not be the start of the
  // stream.
  const Int64 start = Stream.Position();

  // Sixteen colours: no reader takes 4-bit pixels, so they are written as 8-bit indexes into a
  // 16-entry map.
  Integer depth = 24;
  bool sixteen = false;
  if (IOParams.SamplesPerPixel == 1) {
    // Other sample sizes of one sample have no depth of their own: they are written as 8 bits.
    depth = IOParams.BitsPerSample == 1 ? 1 : 8;
    sixteen = IOParams.BitsPerSample == 4;
  } else if (AlphaMask && !AlphaMask->Full && AlphaMask->BitsPerPixel() == 8 && AlphaMask->Width() == W &&
             AlphaMask->Height() == H) {
    // Alpha is written only from an 8-bit mask of the image's own size that is not Full; otherwise
    // the image stays at 24 bits. The row loop relies on this check when it reads the mask.
    depth = 32;
  }
  // Run-length coding is kept for 8-bit and 24-bit rows other than sixteen-colour ones. The flag
  // is cleared in IOParams itself, so the caller sees what was really written.
  if (depth == 1 || sixteen || depth == 32) IOParams.TGA_Compressed = false;
  const bool rle = IOParams.TGA_Compressed;

  TIEBitmap* image = &Bitmap;
  std::unique_ptr<TIEBitmap> bilevel;
  if (depth == 1 && pf != ie1g) {
    TIERGBTriple dark, light;
    // A null result means this conversion did not apply; a copy is then reduced through its pixel
    // format. The unique_ptr has to outlive the row loop, because image only borrows from it.
    bilevel = IETwoColorsTo1Bit(Bitmap, dark, light);
    if (!bilevel) {
      bilevel = std::make_unique<TIEBitmap>();
      bilevel->Assign(Bitmap);
      bilevel->SetPixelFormat(ie1g);
    }
    image = bilevel.get();
  }
  // The depth comes from the parameters, which may be another image's (a fresh component's, the
  // file loaded before): true-colour rows are taken from a 24-bit copy of any other image.
  std::unique_ptr<TIEBitmap> trueColour;
  if ((depth == 24 || depth == 32) && pf != ie24RGB) {
    trueColour = IEConvertedCopy(Bitmap, ie24RGB);
    image = trueColour.get();
  }
  TIERGBTriple palette[256] = {};
  std::unique_ptr<TIEQuantizer> quantizer;
  const Integer colours = sixteen ? 16 : 256;
  if (depth == 8) {
    quantizer = std::make_unique<TIEQuantizer>(*image, colours, -1, palette);
    IOParams.FreeColorMap();
    std::copy_n(palette, colours, IOParams.AllocColorMap(colours));
  }
  // Sixteen-colour images are always mapped, even when greyscale is asked for.
  const bool grey = depth == 8 && !sixteen && IOParams.TGA_Grayscale;
  const bool mapped = depth == 8 && !grey;

  // The ID's length and its zero share one byte.
  const AnsiString id = IOParams.TGA_ImageID.substr(0, 254);
  Byte h[TgaHeaderSize] = {};
  h[0] = static_cast<Byte>(id.size() + 1);
  h[1] = mapped ? 1 : 0;
  // Image types are 1 mapped, 2 true colour and 3 grey or bilevel; adding 8 marks run-length
  // coding, so a compressed mapped image is 1 + 8 = 9.
  h[2] = static_cast<Byte>((depth == 1 || grey ? 3 : mapped ? 1 : 2) + (rle ? 8 : 0));
  IEPutLE16(h + 5, static_cast<Cardinal>(mapped || grey ? colours : 0));
  h[7] = mapped || grey ? 24 : 0;
  IEPutLE16(h + 8, static_cast<Cardinal>(IOParams.TGA_OriginX));
  IEPutLE16(h + 10, static_cast<Cardinal>(IOParams.TGA_OriginY));
  IEPutLE16(h + 12, static_cast<Cardinal>(W));
  IEPutLE16(h + 14, static_cast<Cardinal>(H));
  h[16] = static_cast<Byte>(depth);
  // Bit 0x20 puts the first row at the top, matching the loop that writes from y = 0 down. The 8
  // in 0x28 is the number of alpha bits per pixel.
  h[17] = depth == 32 ? 0x28 : 0x20;
  SafeStreamWrite(Stream, Progress, h, TgaHeaderSize);
  SafeStreamWrite(Stream, Progress, id.c_str(), static_cast<Integer>(id.size() + 1));
  if (mapped) SafeStreamWrite(Stream, Progress, palette, colours * 3);

  const Integer pixelBytes = depth == 32 ? 4 : depth == 24 ? 3 : 1;
  // Bilevel rows are packed eight pixels to a byte and rounded up: 10 pixels take 2 bytes.
  const Integer rowBytes = depth == 1 ? (W + 7) / 8 : W * pixelBytes;
  std::vector<Byte> row(static_cast<size_t>(std::max(rowBytes, W * 3)));
  std::vector<Byte> code(rle ? static_cast<size_t>(TgaRleCapacity(W, pixelBytes)) : 0);
  IEProgressStart(Progress, H);
  for (Integer y = 0; y < H; ++y) {
    const Byte* src = image->GetScanline(y);
    switch (depth) {
      case 1: std::memcpy(row.data(), src, static_cast<size_t>(rowBytes)); break;
      case 8:
        IEQuantizedRowIndexes(*image, y, *quantizer, palette, colours, row.data());
        // Each index is replaced in place by the grey level of its palette colour, so the file
        // needs no map to show it.
        if (grey)
          for (Integer x = 0; x < W; ++x) row[x] = static_cast<Byte>(IERGBToGray(palette[row[x]]));
        break;
      case 24: std::memcpy(row.data(), src, static_cast<size_t>(rowBytes)); break;
      default: {
        const Byte* a = AlphaMask->GetScanline(y);
        for (Integer x = 0; x < W; ++x) {
          // The three colour bytes keep their order and the mask's value becomes the fourth.
          std::memcpy(&row[x * 4], src + x * 3, 3);
          row[x * 4 + 3] = a[x];
        }
      }
    }
    if (rle) {
      // The row is encoded while the arguments are evaluated, so code is filled before the write
      // starts.
      SafeStreamWrite(Stream, Progress, code.data(), EncodeTgaRow(row.data(), W, pixelBytes, code.data()));
    } else {
      SafeStreamWrite(Stream, Progress, row.data(), rowBytes);
    }
    IEProgressRowDone(Progress);
  }

  Byte e[TgaExtensionSize] = {};
  IEPutLE16(e, TgaExtensionSize);
  PutText(e + 2, 41, IOParams.TGA_Author);
  Word year, month, day, hour, minute, second, ms;
  DecodeDate(IOParams.TGA_Date, year, month, day);
  DecodeTime(IOParams.TGA_Date, hour, minute, second, ms);
  const Word stamp[6] = {month, day, year, hour, minute, second};
  // The six words fill bytes 367 to 378, right up to the job name at 379.
  for (Integer i = 0; i < 6; ++i) IEPutLE16(e + 367 + 2 * i, stamp[i]);
  PutText(e + 379, 41, IOParams.TGA_JobName);
  e[471] = IOParams.TGA_KeyColor.rgbtRed, e[472] = IOParams.TGA_KeyColor.rgbtGreen;
  e[473] = IOParams.TGA_KeyColor.rgbtBlue;
  // Ratios over 10000 in 16-bit fields: what does not fit is stored as the largest that does.
  auto ratio = [](double V) { return static_cast<Cardinal>(std::clamp(std::trunc(V * 10000), 0.0, 65535.0)); };
  // A ratio of 1.5 is stored as 15000 over 10000, while 7 would need 70000 and is stored as 65535.
  IEPutLE16(e + 474, ratio(IOParams.TGA_AspectRatio));
  IEPutLE16(e + 476, 10000);
  IEPutLE16(e + 478, ratio(IOParams.TGA_Gamma));
  IEPutLE16(e + 480, 10000);
  // Must be taken before the extension area is written, since the footer points to its first byte.
  const Int64 extension = Stream.Position() - start;
  SafeStreamWrite(Stream, Progress, e, TgaExtensionSize);
  Byte footer[TgaFooterSize] = {};
  // The second offset, bytes 4 to 7, stays zero: there is no developer area.
  IEPutLE32(footer, static_cast<Cardinal>(extension));
  std::memcpy(footer + 8, TgaSignature, 18);
  SafeStreamWrite(Stream, Progress, footer, TgaFooterSize);
}

// The handler's signature has no write options, so the writer goes through the alpha helper, whose
// callback takes the options that carry the mask.
void TgaWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  IEWriteWithAlphaChannel(WriteTgaStream, Stream, Bitmap, IOParams, Progress);
}
