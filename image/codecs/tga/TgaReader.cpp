// Reading TGA images.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/tga/TgaCodec.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/DateTime.h"

namespace {

// A zero-terminated text field of at most Size bytes.
AnsiString TextField(const Byte* P, Integer Size) {
  const Byte* end = std::find(P, P + Size, 0);
  return AnsiString(reinterpret_cast<const char*>(P), static_cast<size_t>(end - P));
}

// The extension area's author, date, job, key colour, aspect ratio and gamma, when the footer
// names one that lies inside the stream.
void ReadExtensionArea(TStream& Stream, Int64 Start, TIOParamsVals& IOParams) {
  const Int64 size = Stream.Size();
  if (size - Start < TgaHeaderSize + TgaFooterSize) return;
  Byte footer[TgaFooterSize];
  Stream.SetPosition(size - TgaFooterSize);
  if (!IEReadExact(Stream, footer, TgaFooterSize) || std::memcmp(footer + 8, TgaSignature, 18) != 0) return;
  const Int64 at = Start + IEGetLE32(footer);
  Byte e[TgaExtensionSize];
  if (at > size - TgaExtensionSize) return;
  Stream.SetPosition(at);
  if (!IEReadExact(Stream, e, TgaExtensionSize)) return;
  IOParams.TGA_Author = TextField(e + 2, 41);
  const Word month = IEGetLE16(e + 367), day = IEGetLE16(e + 369), year = IEGetLE16(e + 371);
  const Word hour = IEGetLE16(e + 373), minute = IEGetLE16(e + 375), second = IEGetLE16(e + 377);
  TDateTime date, time;
  if (month && day && year && year < 2500 && month < 13 && day < 32 && hour < 24 && minute < 60 && second < 60 &&
      TryEncodeDate(year, month, day, date) && TryEncodeTime(hour, minute, second, 0, time))
    IOParams.TGA_Date = date + time;
  IOParams.TGA_JobName = TextField(e + 379, 41);
  IOParams.TGA_KeyColor = TIERGBTriple{e[473], e[472], e[471]};
  const Word aspectN = IEGetLE16(e + 474), aspectD = IEGetLE16(e + 476);
  if (aspectN && aspectD) IOParams.TGA_AspectRatio = double(aspectN) / aspectD;
  const Word gammaN = IEGetLE16(e + 478), gammaD = IEGetLE16(e + 480);
  if (gammaN && gammaD) IOParams.TGA_Gamma = double(gammaN) / gammaD;
}

// Pixels of the file into blue-green-red rows (and alpha), raw or run-length coded; a run-length
// packet that goes past a row's end goes on in the next row.
class TTgaRowDecoder {
 public:
  TTgaRowDecoder(TIEByteReader& Reader, Integer Depth, bool Rle, bool Grey, const std::array<TIERGBTriple, 256>& Palette,
                 const std::array<Byte, 256>& PaletteAlpha, bool MapAlpha)
      : FReader(Reader), FDepth(Depth), FBytes(Depth / 8), FRle(Rle), FGrey(Grey), FPalette(Palette),
        FPaletteAlpha(PaletteAlpha), FMapAlpha(MapAlpha) {}

  // False when the data end before the row is full (the rest of the row is black).
  bool Row(Byte* Bgr, Byte* Alpha, Integer Width) {
    Integer x = 0;
    while (x < Width) {
      if (FLeft == 0) {
        if (!FRle) {
          FLeft = Width, FRun = false;
        } else {
          const Integer h = FReader.Get();
          if (h < 0) break;
          FLeft = (h & 127) + 1, FRun = (h & 128) != 0;
          if (FRun && !Take(FValue)) break;
        }
      }
      const Integer n = std::min(FLeft, Width - x);
      for (Integer i = 0; i < n; ++i, ++x) {
        if (!FRun && !Take(FValue)) return Blank(Bgr, Width, x);
        Put(Bgr, Alpha, x);
      }
      FLeft -= n;
    }
    return x == Width || Blank(Bgr, Width, x);
  }

 private:
  bool Take(Byte* Value) { return FReader.Read(Value, FBytes) == FBytes; }
  bool Blank(Byte* Bgr, Integer Width, Integer From) {
    std::memset(Bgr + From * 3, 0, static_cast<size_t>(Width - From) * 3);
    return false;
  }
  void Put(Byte* Bgr, Byte* Alpha, Integer X) {
    Byte* d = Bgr + X * 3;
    switch (FDepth) {
      case 8: {
        const TIERGBTriple& c = FPalette[FValue[0]];
        d[0] = c.rgbtBlue, d[1] = c.rgbtGreen, d[2] = c.rgbtRed;
        if (Alpha && FMapAlpha) Alpha[X] = FPaletteAlpha[FValue[0]];
        break;
      }
      case 16: {
        if (FGrey) {  // grey and alpha bytes
          d[0] = d[1] = d[2] = FValue[0];
          if (Alpha) Alpha[X] = FValue[1];
          break;
        }
        const Word v = IEGetLE16(FValue);
        d[0] = static_cast<Byte>((v & 31) << 3), d[1] = static_cast<Byte>(((v >> 5) & 31) << 3);
        d[2] = static_cast<Byte>(((v >> 10) & 31) << 3);
        break;
      }
      default:
        d[0] = FValue[0], d[1] = FValue[1], d[2] = FValue[2];
        if (FDepth == 32 && Alpha) Alpha[X] = FValue[3];
    }
  }

  TIEByteReader& FReader;
  const Integer FDepth, FBytes;
  const bool FRle, FGrey;
  const std::array<TIERGBTriple, 256>& FPalette;
  const std::array<Byte, 256>& FPaletteAlpha;
  const bool FMapAlpha;
  Integer FLeft = 0;  // pixels left in the pending packet
  bool FRun = false;
  Byte FValue[4] = {};
};

}  // namespace

void ReadTgaStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  const bool ParamsOnly = Options.ParamsOnly;
  std::unique_ptr<TIEMask>* const AlphaMask = Options.AlphaMask;
  const Int64 start = Stream.Position();
  IOParams.TGA_Author.clear();
  IOParams.TGA_JobName.clear();
  IOParams.TGA_Date = Date();
  IOParams.TGA_KeyColor = TIERGBTriple{0, 0, 0};
  IOParams.TGA_AspectRatio = 1.0;
  IOParams.TGA_Gamma = 2.2;
  ReadExtensionArea(Stream, start, IOParams);

  Stream.SetPosition(start);
  TIEByteReader reader(Stream, 8192);
  Byte h[TgaHeaderSize];
  if (reader.Read(h, TgaHeaderSize) != TgaHeaderSize) return IEAbortCutShort(Progress, Stream);
  IOParams.TGA_OriginX = IEGetLE16(h + 8);
  IOParams.TGA_OriginY = IEGetLE16(h + 10);
  const Integer mapType = h[1], imageType = h[2], depth = h[16], descriptor = h[17];
  const bool typeOk = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 ||
                      imageType == 11;
  const bool depthOk = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
  if (!typeOk || !depthOk || mapType > 1) return Progress.Abort(TIEAbortKind::BadHeader);

  Byte id[255];
  const Integer idLength = h[0];
  if (reader.Read(id, idLength) != idLength) return IEAbortCutShort(Progress, Stream);
  IOParams.TGA_ImageID = TextField(id, idLength);

  std::array<TIERGBTriple, 256> palette;
  std::array<Byte, 256> paletteAlpha;
  paletteAlpha.fill(255);
  for (Integer i = 0; i < 256; ++i)
    palette[i] = TIERGBTriple{Byte(64 * (i & 3) + 60), Byte(32 * ((i >> 2) & 7) + 28), Byte(32 * (i >> 5) + 28)};
  bool mapAlpha = false;
  const Integer first = IEGetLE16(h + 3), length = IEGetLE16(h + 5), entryBits = h[7];
  if (mapType == 1) {
    const Integer entryBytes = (entryBits + 7) / 8;
    if (Int64(length) * entryBytes > reader.Remaining()) return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
    const bool readable = entryBits == 15 || entryBits == 16 || entryBits == 24 || entryBits == 32;
    Byte e[32];  // entries of up to 255 bits are read to be skipped
    for (Integer n = 0; n < length; ++n) {
      if (reader.Read(e, entryBytes) != entryBytes) return IEAbortCutShort(Progress, Stream);
      // Entries past the 256 the palette holds, and entries of sizes it does not read, are skipped.
      const Integer at = first + n;
      if (!readable || at > 255) continue;
      if (entryBytes == 2) {
        const Word v = IEGetLE16(e);
        palette[at] = TIERGBTriple{Byte((v & 31) << 3), Byte(((v >> 5) & 31) << 3), Byte(((v >> 10) & 31) << 3)};
      } else {
        palette[at] = TIERGBTriple{e[0], e[1], e[2]};
        if (entryBytes == 4) paletteAlpha[at] = e[3], mapAlpha = true;
      }
    }
    const Integer count = std::min(length, 256);
    IOParams.FreeColorMap();
    std::copy_n(palette.begin(), count, IOParams.AllocColorMap(count));
    IOParams.TGA_Grayscale = false;
  } else if (depth == 8) {
    for (Integer i = 0; i < 256; ++i) palette[i] = TIERGBTriple{Byte(i), Byte(i), Byte(i)};
    IOParams.TGA_Grayscale = true;
  } else if (depth == 1) {
    palette[0] = TIERGBTriple{0, 0, 0};
    palette[1] = TIERGBTriple{255, 255, 255};
  }
  const bool rle = imageType >= 9;
  IOParams.TGA_Compressed = rle;
  // Grey images of 16 bits hold a grey and an alpha byte per pixel.
  const bool grey = imageType == 3 || imageType == 11;

  const Integer W = IEGetLE16(h + 12), H = IEGetLE16(h + 14);
  IOParams.Width = W;
  IOParams.Height = H;
  IOParams.DpiX = IEDefaultDpiX;
  IOParams.DpiY = IEDefaultDpiY;
  switch (depth) {
    case 1: IOParams.BitsPerSample = 1, IOParams.SamplesPerPixel = 1; break;
    case 8: IOParams.BitsPerSample = 8, IOParams.SamplesPerPixel = 1; break;
    case 16:
      if (grey) IOParams.BitsPerSample = 8, IOParams.SamplesPerPixel = 2;
      else IOParams.BitsPerSample = 5, IOParams.SamplesPerPixel = 3;
      break;
    case 24: IOParams.BitsPerSample = 8, IOParams.SamplesPerPixel = 3; break;
    case 32: IOParams.BitsPerSample = 8, IOParams.SamplesPerPixel = 4; break;
    default: break;  // 4 bits: not decoded
  }
  if (ParamsOnly) return;
  // An image left unfilled is not a read.
  if (W == 0 || H == 0) return Progress.Abort(TIEAbortKind::BadHeader);
  if (depth == 4 || (depth == 1 && rle)) return Progress.Abort(TIEAbortKind::Unsupported);
  // The header's size against what the data can describe, before anything is allocated: every raw
  // row must be there, and a run-length packet gives at most 128 pixels. A TGA gives no account of
  // its data's length: raw rows, whose length the header fixes, that the rest of the file cannot
  // hold were cut there.
  const Int64 pixelBytes = depth == 1 ? 1 : depth / 8;
  const bool bilevel = depth == 1;
  const Int64 needed = bilevel ? H : Int64(W) * H;
  const Int64 left = reader.Remaining();
  const Int64 describable = rle       ? IELargestDecoded(TIECoding::TgaRle, left, pixelBytes)
                            : bilevel ? IELargestDecoded(TIECoding::Plain, left, (W + 7) / 8)
                                      : IELargestDecoded(TIECoding::Plain, left, pixelBytes);
  if (!IEDeclaredSizeFits(Progress, needed, describable, rle ? -1 : Stream.Size(), W, H, bilevel ? 1 : 24))
    return;
  if (!IEAllocateChecked(Bitmap, W, H, bilevel ? ie1g : ie24RGB, Progress)) return;

  TIEMask* mask = nullptr;
  std::vector<Byte> alpha;
  if (AlphaMask && (depth == 32 || (grey && depth == 16) || (mapType == 1 && entryBits == 32 && depth == 8))) {
    if (!*AlphaMask) *AlphaMask = std::make_unique<TIEMask>();
    mask = AlphaMask->get();
    mask->AllocateBits(W, H, 8);
    mask->Fill(255);
    mask->Full = false;
    alpha.assign(static_cast<size_t>(W), 255);
  }

  const bool topDown = descriptor & 0x20, rightToLeft = descriptor & 0x10;
  const Integer rowBytes = depth == 1 ? (W + 7) / 8 : W * 3;
  std::vector<Byte> row(static_cast<size_t>(rowBytes));
  TTgaRowDecoder decoder(reader, depth, rle, grey, palette, paletteAlpha, mapAlpha);
  bool complete = true;
  IEProgressStart(Progress, H);
  for (Integer r = 0; r < H && !Progress.IsAborting(); ++r) {
    const Integer y = topDown ? r : H - 1 - r;
    if (depth == 1) {
      complete = reader.Read(row.data(), rowBytes) == rowBytes;
    } else {
      complete = decoder.Row(row.data(), mask ? alpha.data() : nullptr, W);
      if (rightToLeft) {
        TIERGBTriple* px = reinterpret_cast<TIERGBTriple*>(row.data());
        std::reverse(px, px + W);
        if (mask) std::reverse(alpha.begin(), alpha.end());
      }
    }
    std::memcpy(Bitmap.GetScanline(y), row.data(), static_cast<size_t>(rowBytes));
    if (mask) std::memcpy(mask->GetScanline(y), alpha.data(), static_cast<size_t>(W));
    if (!IEProgressRowDone(Progress) || !complete) break;
  }
  if (mask) {
    mask->SyncRect();
    if (mask->IsEmpty()) AlphaMask->reset();
  }
  // A file cut short keeps the rows it had, but is not a good read.
  // The file's end, also where it was cut below the bytes already read.
  if (!complete) IEAbortCutShort(Progress, Stream);
}
