// Writing PCX images.
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/pcx/PcxCodec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEOneBit.h"
#include "image/model/quantize/TIEQuantizer.h"

namespace {

void PutPalette(Byte* Dest, const TIERGBTriple* Colors, Integer Count) {
  for (Integer i = 0; i < Count; ++i) {
    Dest[i * 3] = Colors[i].rgbtRed, Dest[i * 3 + 1] = Colors[i].rgbtGreen, Dest[i * 3 + 2] = Colors[i].rgbtBlue;
  }
}

}  // namespace

void WritePcxStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  const Integer W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
  // One bit per sample means a 1-bit file whatever the sample count; otherwise 8 x 3 gives 24 and
  // 4 x 1 gives 4.
  const Integer depth = IOParams.BitsPerSample == 1 ? 1 : IOParams.BitsPerSample * IOParams.SamplesPerPixel;
  // Other depths have no layout here; an empty image has no lines.
  if ((depth != 1 && depth != 4 && depth != 8 && depth != 24) || W < 1 || H < 1 || W > 65536 || H > 65536)
    return Progress.Abort();

  // Points at the caller's bitmap or at a converted copy, so the conversions never change the
  // caller's image.
  TIEBitmap* image = &Bitmap;
  std::unique_ptr<TIEBitmap> copy;
  TIERGBTriple colors[256] = {};
  if (depth == 1) {
    // With entry 0 left at zero this is black and white, which stays in force for an ie1g image
    // and for the ConvertTo fallback below.
    colors[1] = TIERGBTriple{255, 255, 255};
    if (Bitmap.GetPixelFormat() != ie1g) {
      TIERGBTriple dark, light;
      copy = IETwoColorsTo1Bit(Bitmap, dark, light);
      if (copy) {
        colors[0] = dark, colors[1] = light;
      } else {
        copy = std::make_unique<TIEBitmap>();
        copy->Assign(Bitmap);
        copy->ConvertTo(ie1g);
      }
      image = copy.get();
    }
  } else if (Bitmap.GetPixelFormat() != ie24RGB) {
    // The rows are read below as three bytes a pixel, blue first.
    copy = std::make_unique<TIEBitmap>();
    copy->Assign(Bitmap);
    copy->ConvertTo(ie24RGB);
    image = copy.get();
  }
  std::unique_ptr<TIEQuantizer> quantizer;
  // Built before the header is filled, because at 4 bits the header carries these colours; at 8
  // bits they follow the rows.
  if (depth == 4 || depth == 8) quantizer = std::make_unique<TIEQuantizer>(*image, 1 << depth, -1, colors);

  const Integer planes = depth == 24 ? 3 : 1;
  const Integer realBytes = depth == 1 ? (W + 7) / 8 : depth == 4 ? (W + 1) / 2 : W;
  // Lines are padded to an even length: 13 pixels take 2 bytes at 1 bit, 7 padded to 8 at 4 bits,
  // and 13 padded to 14 at 8 bits.
  const Integer bytesPerLine = (realBytes + 1) & ~1;
  // The header holds a plane's line length in 16 bits (a line of 65535 pixels takes 65536 bytes at 8
  // and 24 bits): a longer line is refused before anything is written, not cut to its low bits.
  if (bytesPerLine > 65535) return Progress.Abort();
  Byte h[PcxHeaderSize] = {};
  h[0] = 10;
  h[1] = static_cast<Byte>(IOParams.PCX_Version);
  h[2] = IOParams.PCX_RLE ? 1 : 0;
  h[3] = depth == 24 ? 8 : static_cast<Byte>(depth);
  // The corner at bytes 4 to 7 stays zero, so the last column and row are the size less one; even
  // 65536 then fits 16 bits.
  IEPutLE16(h + 8, static_cast<Cardinal>(W - 1));
  IEPutLE16(h + 10, static_cast<Cardinal>(H - 1));
  IEPutLE16(h + 12, static_cast<Cardinal>(IOParams.DpiX));
  IEPutLE16(h + 14, static_cast<Cardinal>(IOParams.DpiY));
  // At most 16 colours, 48 bytes, which end before the plane count at byte 65.
  if (depth <= 4) PutPalette(h + 16, colors, 1 << depth);
  h[65] = static_cast<Byte>(planes);
  IEPutLE16(h + 66, static_cast<Cardinal>(bytesPerLine));
  IEPutLE16(h + 68, depth == 24 ? 0 : 1);
  if (!SafeStreamWrite(Stream, Progress, h, PcxHeaderSize)) return;

  std::vector<Byte> line(static_cast<size_t>(bytesPerLine) * planes);
  std::vector<Byte> indexes(static_cast<size_t>(W));
  std::vector<Byte> code(static_cast<size_t>(PcxEncodedCapacity(bytesPerLine)));
  // Writes one plane line. Run-length coding takes only realBytes from Source, as EncodePcxLine
  // adds the padding byte itself; plain writing takes bytesPerLine from Plain, which must already
  // be padded.
  auto put = [&](const Byte* Source, Integer Stride, Integer Offset, const Byte* Plain) {
    if (!IOParams.PCX_RLE) return SafeStreamWrite(Stream, Progress, Plain, bytesPerLine);
    const Integer n = EncodePcxLine(code.data(), Source, realBytes, Stride, Offset);
    return SafeStreamWrite(Stream, Progress, code.data(), n);
  };
  IEProgressStart(Progress, H);
  for (Integer y = 0; y < H; ++y) {
    if (!IEProgressAt(Progress, y)) return;
    // Clears the padding byte, and the nibbles of the last row, which the 4-bit case only ORs
    // into.
    std::fill(line.begin(), line.end(), 0);
    const Byte* row = image->GetScanline(y);
    bool ok = true;
    switch (depth) {
      case 1:
        std::memcpy(line.data(), row, static_cast<size_t>(realBytes));
        ok = put(line.data(), 1, 0, line.data());
        break;
      case 4:
        IEQuantizedRowIndexes(*image, y, *quantizer, colors, 16, indexes.data());
        // The left pixel of a pair goes to the high nibble: indexes 5 and 9 make 0x59.
        for (Integer x = 0; x < W; ++x) line[x >> 1] |= static_cast<Byte>((indexes[x] & 15) << ((x & 1) ? 0 : 4));
        ok = put(line.data(), 1, 0, line.data());
        break;
      case 8:
        // One index is one byte here, so the indexes go straight into the line.
        IEQuantizedRowIndexes(*image, y, *quantizer, colors, 256, line.data());
        ok = put(line.data(), 1, 0, line.data());
        break;
      default:
        // Red, green and blue planes straight from the blue-green-red row.
        for (Integer p = 0; p < 3 && ok; ++p) {
          Byte* plain = line.data() + p * bytesPerLine;
          if (!IOParams.PCX_RLE)
            for (Integer x = 0; x < W; ++x) plain[x] = row[x * 3 + 2 - p];
          // The row holds blue first, so plane 0 starts at byte 2 for red. The encoder steps
          // through the row by 3 and needs no gathered plane; only plain writing fills one.
          ok = put(row, 3, 2 - p, plain);
        }
    }
    if (!ok) return;
  }
  IEProgressAt(Progress, H);
  // ReadPcxStream looks for the marker 769 bytes before the end of the data, so the palette must
  // come last and directly after the rows.
  if (depth == 8 && !Progress.IsAborting()) {
    Byte tail[769];
    tail[0] = 12;
    PutPalette(tail + 1, colors, 256);
    SafeStreamWrite(Stream, Progress, tail, 769);
  }
}

void PcxWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WritePcxStream(Stream, Bitmap, IOParams, Progress);
}
