#include <algorithm>
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IECodecPalette.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/io/params/IOSettings.h"
#include "image/io/params/TIOParamsVals.h"
#include "image/model/IEBitmap.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/MemoryStream.h"

namespace {
Byte NearestIndex(const std::vector<TIERGBTriple>& Palette, Integer Count, const TIERGBTriple& C) {
  Integer best = 0, bestD = 1 << 30;
  for (Integer i = 0; i < Count; ++i) {
    const Integer dr = Palette[i].rgbtRed - C.rgbtRed, dg = Palette[i].rgbtGreen - C.rgbtGreen,
                  db = Palette[i].rgbtBlue - C.rgbtBlue;
    const Integer d = dr * dr + dg * dg + db * db;
    if (d < bestD) bestD = d, best = i;
  }
  return static_cast<Byte>(best);
}

void Put16(std::vector<Byte>& Out, Integer V) {
  Out.push_back(static_cast<Byte>(V));
  Out.push_back(static_cast<Byte>(V >> 8));
}
}  // namespace

void WriteGifStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  Progress.Report(0);
  if (Progress.IsAborting()) return;
  const Integer width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  const TIEPixelFormat pf = Bitmap.GetPixelFormat();
  // GIF indexes hold 1 to 8 bits.
  const Integer b = std::clamp(IOParams.BitsPerSample, 1, 8);
  const bool alpha = Bitmap.HasAlphaChannel();
  Integer c = 1 << b;
  if (alpha) {
    --c;
    IOParams.GIF_FlagTranspColor = true;
  }

  std::vector<Byte> indexes(static_cast<size_t>(width) * height + 9, 0);
  std::vector<TIERGBTriple> palette(1 << b, TIERGBTriple{0, 0, 0});
  if (pf == ie1g && c >= 2) {
    palette[1] = TIERGBTriple{255, 255, 255};
    for (Integer y = 0; y < height; ++y) {
      const Byte* row = Bitmap.GetScanline(y);
      Byte* dst = indexes.data() + static_cast<Int64>(y) * width;
      for (Integer x = 0; x < width; ++x) dst[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
  } else {
    // A palette image whose indexes may not fit the smaller table goes through its colours.
    std::unique_ptr<TIEBitmap> colours;
    TIEBitmap* source = &Bitmap;
    if (pf == ie8p && c < 256) {
      colours = std::make_unique<TIEBitmap>(width, height, ie24RGB);
      for (Integer y = 0; y < height; ++y)
        IEGetRowBGR(Bitmap, y, reinterpret_cast<TIERGBTriple*>(colours->GetScanline(y)));
      source = colours.get();
    }
    TIECodecPalette quantizer(*source, c);
    std::copy(quantizer.Colors().begin(), quantizer.Colors().end(), palette.begin());
    TIEBitmap* alphaChannel = alpha ? Bitmap.GetAlphaChannel() : nullptr;
    for (Integer y = 0; y < height; ++y) {
      Byte* dst = indexes.data() + static_cast<Int64>(y) * width;
      quantizer.RowIndexes(y, dst);
      if (alphaChannel) {
        const Byte* a = alphaChannel->GetScanline(y);
        for (Integer x = 0; x < width; ++x)
          if (a[x] != 255) dst[x] = static_cast<Byte>(c);
      }
    }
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
  head.push_back(NearestIndex(palette, c, IOParams.GIF_Background));
  head.push_back(0);
  for (const auto& e : palette) {
    head.push_back(e.rgbtRed);
    head.push_back(e.rgbtGreen);
    head.push_back(e.rgbtBlue);
  }
  const Byte transpIndex = alpha ? static_cast<Byte>(c) : NearestIndex(palette, c, IOParams.GIF_TranspColor);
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
  TFileStream file(FileName, fmCreate);
  WriteGifStream(file, Bitmap, IOParams, Progress);
}

void GifWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteGifStream(Stream, Bitmap, IOParams, Progress);
}
