#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEOneBit.h"
#include "image/model/quantize/TIEQuantizer.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ReplacingFileStream.h"

namespace {
void Put16(std::vector<Byte>& Out, Integer V) {
  Out.push_back(static_cast<Byte>(V));
  Out.push_back(static_cast<Byte>(V >> 8));
}
}  // namespace

void WriteGifStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  Progress.Report(0);
  if (Progress.IsAborting()) return;
  const Integer width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  // The screen and the image descriptor hold each side in 16 bits: a larger side is refused before
  // anything is written, not cut to its low bits.
  if (width > 65535 || height > 65535) return Progress.Abort();
  const TIEPixelFormat pf = Bitmap.GetPixelFormat();
  // GIF indexes hold 1 to 8 bits.
  const Integer b = std::clamp(IOParams.BitsPerSample, 1, 8);
  const bool alpha = Bitmap.HasAlphaChannel();
  Integer c = 1 << b;
  if (alpha) {
    --c;
    IOParams.GIF_FlagTranspColor = true;
  }

  // The image to write: 1 bit from an ie1g image (two colours mapped exactly and kept as the table,
  // darker first; more reduced to black and white). An ie1g image keeps its black and white at any
  // depth: through the grey ramp of a small table its white would become the ramp's top entry (192
  // of 4 entries).
  std::unique_ptr<TIEBitmap> converted;
  TIEBitmap* image = &Bitmap;
  TIERGBTriple dark{0, 0, 0}, light{255, 255, 255};
  if (b == 1 && pf != ie1g) {
    converted = IETwoColorsTo1Bit(Bitmap, dark, light);
    if (!converted) {
      dark = TIERGBTriple{0, 0, 0}, light = TIERGBTriple{255, 255, 255};
      converted = std::make_unique<TIEBitmap>();
      converted->Assign(Bitmap);
      converted->ConvertTo(ie1g);
    }
    image = converted.get();
  }

  std::vector<Byte> indexes(static_cast<size_t>(width) * height + 9, 0);
  std::vector<TIERGBTriple> palette(1 << b, TIERGBTriple{0, 0, 0});
  std::unique_ptr<TIEQuantizer> quantizer;
  TIEBitmap* alphaChannel = alpha ? Bitmap.GetAlphaChannel() : nullptr;
  if (image->GetPixelFormat() == ie1g && c >= 2) {
    palette[0] = dark, palette[1] = light;
    for (Integer y = 0; y < height; ++y) {
      const Byte* row = image->GetScanline(y);
      Byte* dst = indexes.data() + static_cast<Int64>(y) * width;
      for (Integer x = 0; x < width; ++x) dst[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
  } else {
    quantizer = std::make_unique<TIEQuantizer>(*image, c, -1, palette.data());
    for (Integer y = 0; y < height; ++y)
      IEQuantizedRowIndexes(*image, y, *quantizer, palette.data(), c, indexes.data() + static_cast<Int64>(y) * width);
  }
  if (alphaChannel)
    for (Integer y = 0; y < height; ++y) {
      Byte* dst = indexes.data() + static_cast<Int64>(y) * width;
      const Byte* a = alphaChannel->GetScanline(y);
      for (Integer x = 0; x < width; ++x)
        if (a[x] != 255) dst[x] = static_cast<Byte>(c);
    }
  Progress.Report(30);
  if (Progress.IsAborting()) return;

  std::vector<Byte> head;
  AnsiString version = IOParams.GIF_Version.substr(0, 6);
  if (version.size() < 6 || version.compare(0, 3, "GIF") != 0) version = "GIF89a";
  head.insert(head.end(), version.begin(), version.end());
  Put16(head, width);
  Put16(head, height);
  head.push_back(static_cast<Byte>((b - 1) | ((b - 1) << 4) | 0x80));
  // A background colour the image may not hold: the nearest entry.
  const Integer background = quantizer && image->GetPixelFormat() == ie24RGB
                                 ? IEQuantizedIndex(*quantizer, palette.data(), c, IOParams.GIF_Background)
                                 : IEFindNearestPaletteIndex(palette.data(), c, IEPackBGR(IOParams.GIF_Background));
  head.push_back(static_cast<Byte>(background));
  head.push_back(0);
  for (const auto& e : palette) {
    head.push_back(e.rgbtRed);
    head.push_back(e.rgbtGreen);
    head.push_back(e.rgbtBlue);
  }
  const Byte transpIndex =
      alpha ? static_cast<Byte>(c)
            : static_cast<Byte>(IEFindNearestPaletteIndex(palette.data(), c, IEPackBGR(IOParams.GIF_TranspColor)));
  const Byte control[] = {0x21, 0xF9, 4,
                          static_cast<Byte>(((IOParams.GIF_Action & 7) << 2) | (IOParams.GIF_FlagTranspColor ? 1 : 0)),
                          static_cast<Byte>(IOParams.GIF_DelayTime), static_cast<Byte>(IOParams.GIF_DelayTime >> 8),
                          transpIndex, 0};
  head.insert(head.end(), control, control + sizeof control);
  head.push_back(0x2C);
  Put16(head, IOParams.GIF_XPos);
  Put16(head, IOParams.GIF_YPos);
  Put16(head, width);
  Put16(head, height);
  head.push_back(IOParams.GIF_Interlaced ? 0x40 : 0);
  if (!SafeStreamWrite(Stream, Progress, head.data(), static_cast<Integer>(head.size()))) return;
  Progress.Report(70);
  if (Progress.IsAborting()) return;

  const TGIFLZWCompressFunc encode = IOParams.GIF_LZWCompress ? IOParams.GIF_LZWCompress : IEDefGIFLZWCompress;
  if (!encode) {
    Progress.Abort();
    return;
  }
  // Encoded in memory first so that a short write to the real stream is seen.
  TMemoryStream data;
  encode(data, height, width, IOParams.GIF_Interlaced, indexes.data(), b);
  if (!SafeStreamWrite(Stream, Progress, data.Memory(), static_cast<Integer>(data.Size()))) return;

  // Comments: a line longer than a sub-block goes into several, and an empty one is left out, since
  // a zero length would end the extension early.
  std::vector<Byte> tail = {0x21, 0xFE};
  for (Integer i = 0; i < IOParams.GIF_Comments.Count(); ++i) {
    const AnsiString line = IOParams.GIF_Comments.Strings(i);
    for (size_t p = 0; p < line.size(); p += 255) {
      const size_t n = std::min<size_t>(255, line.size() - p);
      tail.push_back(static_cast<Byte>(n));
      tail.insert(tail.end(), line.begin() + static_cast<std::ptrdiff_t>(p),
                  line.begin() + static_cast<std::ptrdiff_t>(p + n));
    }
  }
  tail.push_back(0);
  tail.push_back(0x3B);
  if (!SafeStreamWrite(Stream, Progress, tail.data(), static_cast<Integer>(tail.size()))) return;
  Progress.Report(100);
}

void WriteGifFile(const AnsiString& FileName, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  TReplacingFileStream file(FileName);
  WriteGifStream(file, Bitmap, IOParams, Progress);
  if (!Progress.IsAborting()) file.Commit();
}

void GifWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteGifStream(Stream, Bitmap, IOParams, Progress);
}
