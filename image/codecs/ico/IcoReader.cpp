// Reading icons and cursors.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/codecs/ico/IcoCodec.h"
#include "image/codecs/png/PngCodec.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/MemoryStream.h"

namespace {

constexpr Integer DibHeaderSize = 40;

struct TIconEntry {
  Integer Width = 0, Height = 0, Colors = 0;
  Word Planes = 0, BitCount = 0;
  Cardinal Size = 0, Offset = 0;
};

// The Count entries of the directory after the 6-byte header; fewer when the stream ends inside
// it. A width or height byte of 0 (256 pixels, or a size only the image's own header gives) stays 0.
std::vector<TIconEntry> ReadDirectory(TStream& Stream, Integer Count) {
  std::vector<TIconEntry> entries;
  Byte e[16];
  for (Integer i = 0; i < Count && IEReadExact(Stream, e, 16); ++i)
    entries.push_back({e[0], e[1], e[2], IEGetLE16(e + 4), IEGetLE16(e + 6), IEGetLE32(e + 8), IEGetLE32(e + 12)});
  return entries;
}

// The smallest k with 2^k at least Colors (0 for no colours).
Integer BitsForColors(Integer Colors) {
  Integer k = 0;
  while ((1 << k) < Colors) ++k;
  return Colors == 0 ? 0 : k;
}

Integer IcoReaderDpiFromPpm(Integer Ppm, Integer Default) {
  const Integer dpi = static_cast<Integer>(std::nearbyint(Ppm / 100.0 * 2.54));
  return dpi < 1 ? Default : dpi;
}

bool IsWhite(const TIERGBTriple& C) { return C == TIERGBTriple{255, 255, 255}; }

// What one image of the directory needs to be decoded from its bytes.
struct TIconImage {
  const Byte* Data = nullptr;  // the entry's bytes, header first
  Integer Size = 0;
  Integer Width = 0, Height = 0, BitCount = 0;
  std::vector<TIERGBTriple> Palette;  // as stored before the colour rows; indexes beyond it are black
  TIERGBTriple Background;
};

// Where the rows of an image lie in its data: the colour rows after the header and the palette,
// then the AND rows.
struct TIconRows {
  Int64 RowLen, AndLen, Colours, Ands;
  bool AndPresent;
  explicit TIconRows(const TIconImage& Image)
      : RowLen((Int64(Image.Width) * Image.BitCount + 31) / 32 * 4),
        AndLen((Int64(Image.Width) + 31) / 32 * 4),
        Colours(DibHeaderSize + Int64(Image.Palette.size()) * 4),
        Ands(Colours + RowLen * Image.Height),
        AndPresent(Ands + AndLen * Image.Height <= Image.Size) {}
};

// Whether Image can be decoded, judged before anything is allocated: a bit count with a decoding
// (else unsupported), the colour rows inside the entry's data, the AND rows too except where they
// are optional (the entry's length, inside the file, is its account of them: rows beyond it are
// damaged, or above the floor a size beyond the data), a size within the readers' limits. False
// with the reason.
bool IconImageFits(const TIconImage& Image, const TIEIOProgressRec& Progress) {
  const Integer bits = Image.BitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    Progress.Abort(TIEAbortKind::Unsupported);
    return false;
  }
  const TIconRows rows(Image);
  const Int64 needed = rows.AndPresent || bits == 24 || bits == 32 ? rows.Ands : rows.Ands + rows.AndLen * Image.Height;
  return IEDataHold(Progress, needed, Image.Size, -1, Int64(Image.Width) * Image.Height) &&
         IESizeWithinLimits(Progress, Image.Width, Image.Height, 24);
}

// Decodes the colour rows and the AND mask of Image, which IconImageFits accepted, into Bitmap
// (allocated) and Mask (nil when the alpha is not wanted).
void DecodeIconImage(const TIconImage& Image, TIEBitmap& Bitmap, TIEMask* Mask) {
  const Integer W = Image.Width, H = Image.Height, bits = Image.BitCount;
  const TIconRows rows(Image);
  const Int64 rowLen = rows.RowLen, andLen = rows.AndLen, colours = rows.Colours, ands = rows.Ands;
  const bool andPresent = rows.AndPresent;
  const Byte* pixels = Image.Data + colours;
  const Byte* andRows = Image.Data + ands;
  auto colourRow = [&](Integer Y) { return pixels + (H - 1 - Y) * rowLen; };
  auto andBit = [&](Integer X, Integer Y) { return (andRows[(H - 1 - Y) * andLen + X / 8] >> (7 - X % 8)) & 1; };
  auto colour = [&](Integer Index) {
    return Index < static_cast<Integer>(Image.Palette.size()) ? Image.Palette[Index] : TIERGBTriple{0, 0, 0};
  };
  const Byte w = IsWhite(Image.Background) ? 1 : 0;
  // A 32-bit image whose alpha bytes are all 0 carries no alpha: the AND mask gives it.
  bool alphaBytes = false;
  if (bits == 32 && Mask)
    for (Integer y = 0; y < H && !alphaBytes; ++y) {
      const Byte* src = colourRow(y);
      for (Integer x = 0; x < W && !alphaBytes; ++x) alphaBytes = src[x * 4 + 3] != 0;
    }
  for (Integer y = 0; y < H; ++y) {
    const Byte* src = colourRow(y);
    Byte* row = Bitmap.GetScanline(y);
    Byte* alpha = Mask ? Mask->GetScanline(y) : nullptr;
    switch (bits) {
      case 1:
        std::memcpy(row, src, static_cast<size_t>((W + 7) / 8));
        for (Integer x = 0; x < W; ++x) {
          if (!andBit(x, y)) continue;
          if (alpha) alpha[x] = 0;
          const Byte bit = (row[x / 8] >> (7 - x % 8)) & 1;
          if (bit != w) row[x / 8] |= static_cast<Byte>(0x80 >> (x % 8));
          else row[x / 8] &= static_cast<Byte>(~(0x80 >> (x % 8)));
        }
        break;
      case 4:
      case 8:
        for (Integer x = 0; x < W; ++x) {
          const Integer index = bits == 8 ? src[x] : (x & 1 ? src[x / 2] & 15 : src[x / 2] >> 4);
          TIERGBTriple c = colour(index);
          if (andBit(x, y)) {
            c = Image.Background;
            if (alpha) alpha[x] = 0;
          }
          row[x * 3] = c.rgbtBlue, row[x * 3 + 1] = c.rgbtGreen, row[x * 3 + 2] = c.rgbtRed;
        }
        break;
      case 24:
        std::memcpy(row, src, static_cast<size_t>(W) * 3);
        if (alpha && andPresent)
          for (Integer x = 0; x < W; ++x) alpha[x] = andBit(x, y) ? 0 : 255;
        break;
      default:
        for (Integer x = 0; x < W; ++x) {
          std::memcpy(row + x * 3, src + x * 4, 3);
          if (alpha) alpha[x] = alphaBytes ? src[x * 4 + 3] : andPresent && andBit(x, y) ? 0 : 255;
        }
    }
  }
}

// The alpha channel a PNG entry brought, as a mask; the channel is taken off the image.
void TakePngAlpha(TIEBitmap& Bitmap, std::unique_ptr<TIEMask>* AlphaMask) {
  if (!Bitmap.HasAlphaChannel()) return;
  if (AlphaMask) {
    TIEBitmap& channel = *Bitmap.GetAlphaChannel();
    if (!*AlphaMask) *AlphaMask = std::make_unique<TIEMask>();
    TIEMask& mask = **AlphaMask;
    mask.AllocateBits(Bitmap.GetWidth(), Bitmap.GetHeight(), 8);
    for (Integer y = 0; y < Bitmap.GetHeight(); ++y)
      std::memcpy(mask.GetScanline(y), channel.GetScanline(y), static_cast<size_t>(Bitmap.GetWidth()));
    mask.SyncFull();
    if (mask.Full) AlphaMask->reset();
  }
  Bitmap.RemoveAlphaChannel();
}

enum class TIconKind { Icon, Cursor };

void ReadIconFile(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                  const TIEReadOptions& Options, TIconKind Kind) {
  const bool ParamsOnly = Options.ParamsOnly;
  std::unique_ptr<TIEMask>* const AlphaMask = Options.AlphaMask;
  const bool icon = Kind == TIconKind::Icon;
  const Int64 start = Stream.Position();
  Byte h[6];
  if (!IEReadExact(Stream, h, 6)) return IEAbortCutShort(Progress, Stream);
  if (icon && h[0] == 'B' && h[1] == 'M') {
    Stream.SetPosition(start);
    TIEReadOptions bmp;
    bmp.ParamsOnly = ParamsOnly;
    bmp.DataLength = Stream.Size();
    bmp.AlphaMask = AlphaMask;
    return ReadBmpStream(Stream, Bitmap, IOParams, Progress, bmp);
  }
  const Integer count = IEGetLE16(h + 4);
  const std::vector<TIconEntry> all = ReadDirectory(Stream, count);
  const Integer index = icon ? IOParams.ICO_ImageIndex : IOParams.CUR_ImageIndex;
  if (icon) {
    IOParams.ICO_ImageSizes.fill({});
    IOParams.ICO_ImageBitCounts.fill(0);
    for (size_t i = 0; i < all.size() && i < IOParams.ICO_ImageSizes.size(); ++i) {
      const TIconEntry& e = all[i];
      IOParams.ICO_ImageSizes[i] = {e.Width ? e.Width : 256, e.Height ? e.Height : 256};
      IOParams.ICO_ImageBitCounts[i] = e.BitCount ? e.BitCount : e.Colors ? BitsForColors(e.Colors) : 24;
    }
  }
  // A directory cut short, or without the entry asked for, gives no image: a failed read.
  if (static_cast<Integer>(all.size()) < count) return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
  if (index < 0 || index >= count) return Progress.Abort(TIEAbortKind::NoImage);

  const TIconEntry entry = all[static_cast<size_t>(index)];
  if (!icon) {
    IOParams.CUR_HotSpotX = entry.Planes;
    IOParams.CUR_HotSpotY = entry.BitCount;
  }

  // The entry's bytes must lie inside the stream; everything below reads inside them.
  const Int64 at = start + entry.Offset;
  if (entry.Size < 8) return Progress.Abort(TIEAbortKind::BadData);
  if (at > Stream.Size() || Int64(entry.Size) > Stream.Size() - at)
    return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
  std::vector<Byte> data(entry.Size);
  Stream.SetPosition(at);
  if (!IEReadExact(Stream, data.data(), entry.Size)) return IEAbortCutShort(Progress, Stream);

  static const Byte PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(data.data(), PngSignature, 8) == 0) {
    TCustomMemoryStream png(data.data(), Int64(data.size()));
    ReadPngStream(png, Bitmap, IOParams, Progress, {.ParamsOnly = ParamsOnly});
    if (!ParamsOnly && !Progress.IsAborting()) TakePngAlpha(Bitmap, AlphaMask);
    return;
  }
  if (data.size() < DibHeaderSize) return Progress.Abort(TIEAbortKind::BadData);
  const Byte* dib = data.data();
  IOParams.DpiX = IcoReaderDpiFromPpm(static_cast<Integer>(IEGetLE32(dib + 24)), IEDefaultDpiX);
  IOParams.DpiY = IcoReaderDpiFromPpm(static_cast<Integer>(IEGetLE32(dib + 28)), IEDefaultDpiY);
  Integer bits = IEGetLE16(dib + 14);
  if (bits == 0 && icon) bits = entry.BitCount;
  if (bits == 0) bits = BitsForColors(entry.Colors);
  if (bits == 0 || bits > 32) return Progress.Abort(TIEAbortKind::Unsupported);

  const Integer headerWidth = static_cast<Integer>(IEGetLE32(dib + 4));
  const Integer headerHeight = static_cast<Integer>(IEGetLE32(dib + 8)) / 2;
  Integer W = entry.Width ? entry.Width : headerWidth, H = entry.Height ? entry.Height : headerHeight;
  if (icon && entry.Width && headerWidth && headerWidth != entry.Width && headerWidth < 2048 &&
      IEGetLE32(dib + 8) < 2048)
    W = headerWidth, H = headerHeight;
  if (icon) {
    IOParams.BitsPerSample = bits > 8 ? 8 : bits;
    IOParams.SamplesPerPixel = bits > 8 ? (bits == 32 ? 4 : 3) : 1;
  } else {
    IOParams.BitsPerSample = bits, IOParams.SamplesPerPixel = 1;
  }

  // Icons carry 2^bits entries; a cursor as many as its entry counts (indexes past them are black).
  Integer paletteCount = 0;
  if (bits <= 8) {
    paletteCount = 1 << bits;
    if (!icon && entry.Colors) paletteCount = std::min(entry.Colors == 255 ? 256 : entry.Colors, paletteCount);
  }
  IOParams.FreeColorMap();
  std::vector<TIERGBTriple> palette;
  if (DibHeaderSize + Int64(paletteCount) * 4 > Int64(data.size())) return Progress.Abort(TIEAbortKind::BadData);
  for (Integer i = 0; i < paletteCount; ++i) {
    const Byte* q = dib + DibHeaderSize + 4 * i;
    palette.push_back(TIERGBTriple{q[0], q[1], q[2]});
  }
  if (paletteCount) std::copy(palette.begin(), palette.end(), IOParams.AllocColorMap(paletteCount));
  IOParams.Width = W;
  IOParams.Height = H;
  if (ParamsOnly) return;

  TIconImage image;
  image.Data = dib, image.Size = static_cast<Integer>(data.size());
  image.Width = W, image.Height = H, image.BitCount = bits;
  image.Palette = std::move(palette);
  image.Background = icon ? IOParams.ICO_BackgroundColor : IOParams.CUR_BackgroundColor;
  if (!IconImageFits(image, Progress)) return;
  if (!IEAllocateChecked(Bitmap, W, H, bits == 1 ? ie1g : ie24RGB, Progress)) return;
  TIEMask* mask = nullptr;
  if (AlphaMask) {
    if (!*AlphaMask) *AlphaMask = std::make_unique<TIEMask>();
    mask = AlphaMask->get();
    mask->AllocateBits(W, H, 8);
    mask->Fill(255);
    mask->Full = false;
  }
  DecodeIconImage(image, Bitmap, mask);
  if (mask && icon) {
    mask->SyncFull();
    if (mask->Full) AlphaMask->reset();
  }
}

}  // namespace

void ReadIcoStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  ReadIconFile(Stream, Bitmap, IOParams, Progress, Options, TIconKind::Icon);
}

void ReadCurStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  ReadIconFile(Stream, Bitmap, IOParams, Progress, Options, TIconKind::Cursor);
}
