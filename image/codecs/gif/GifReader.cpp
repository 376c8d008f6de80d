#include <algorithm>
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/codecs/gif/GifImageData.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IESettings.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/Stream.h"

namespace {
// The decoded indexes of a frame, in global memory: it comes zero without being cleared (pixels the
// data never reaches stay index 0) and a large one on huge pages.
class TIndexBuffer {
 public:
  TIndexBuffer() = default;
  ~TIndexBuffer() { IEGlobalFree(FData); }
  TIndexBuffer(const TIndexBuffer&) = delete;
  TIndexBuffer& operator=(const TIndexBuffer&) = delete;
  void Allocate(Int64 Size) {
    IEGlobalFree(FData);
    FData = IEGlobalAlloc(static_cast<UInt64>(Size));
  }
  Byte* Data() const { return static_cast<Byte*>(FData); }

 private:
  void* FData = nullptr;
};

// A colour table of 2^(Bits) entries, blue-green-red, padded to 256 with black so that an index
// beyond the table paints black instead of reading past it.
struct TGifTable {
  bool Present = false;
  Integer Bits = 0;
  std::vector<TIERGBTriple> Colors = std::vector<TIERGBTriple>(256, TIERGBTriple{0, 0, 0});
};

bool ReadTable(TStream& Stream, Byte Packed, TGifTable& Table) {
  Table.Present = (Packed & 0x80) != 0;
  Table.Bits = (Packed & 7) + 1;
  if (!Table.Present) return true;
  Byte rgb[256 * 3];
  const Integer n = 1 << Table.Bits;
  if (!IEReadExact(Stream, rgb, n * 3)) return false;
  for (Integer i = 0; i < n; ++i) Table.Colors[i] = TIERGBTriple{rgb[i * 3 + 2], rgb[i * 3 + 1], rgb[i * 3]};
  return true;
}

// Skips data sub-blocks up to the terminator; False at the end of the stream.
bool SkipSubBlocks(TStream& Stream) {
  bool cut = false;
  GifSkipSubBlocks(Stream, cut);
  return !cut;
}

// An animation is drawn on a canvas of its logical screen, or of its largest image where that is
// larger: a size from the header like any other, judged before any image is read. The background
// fills what the frames leave, so only above the floor must the frames' rectangles (as far as
// their data reach) cover it; the readers' limits must take it with its alpha channel.
bool CanvasFits(TStream& Stream, const TIOParamsVals& IOParams, const TIEIOProgressRec& Progress) {
  const TGifImages images = GifScanImages(Stream);
  if (images.Count < 2) return true;
  const Int64 w = std::max(IOParams.GIF_WinWidth, images.Width), h = std::max(IOParams.GIF_WinHeight, images.Height);
  return IEDeclaredSizeFits(Progress, w * h, images.Covered, -1, w, h, 32);
}
}  // namespace

void ReadGifStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  const bool ParamsOnly = Options.ParamsOnly;
  std::unique_ptr<TIEMask>* const AlphaMask = Options.AlphaMask;
  Integer uncounted = 0;
  Integer& ImageCount = Options.ImageCount ? *Options.ImageCount : uncounted;
  ImageCount = 0;
  Progress.Report(0);
  if (Progress.IsAborting()) return;

  Byte header[13];
  if (!IEReadExact(Stream, header, 13)) return IEAbortCutShort(Progress, Stream);
  if (std::memcmp(header, "GIF", 3) != 0) return Progress.Abort(TIEAbortKind::BadHeader);
  IOParams.GIF_Version.assign(reinterpret_cast<const char*>(header), 6);
  IOParams.GIF_Version.push_back('\0');
  IOParams.GIF_WinWidth = IEGetLE16(header + 6);
  IOParams.GIF_WinHeight = IEGetLE16(header + 8);
  IOParams.GIF_Ratio = header[12];
  IOParams.SetDpiX(IEDefaultDpiX);
  IOParams.SetDpiY(IEDefaultDpiY);
  IOParams.SamplesPerPixel = 1;

  TGifTable global;
  if (!ReadTable(Stream, header[10], global)) return IEAbortCutShort(Progress, Stream);
  if (global.Present) IOParams.GIF_Background = global.Colors[header[11]];
  if (IEStreamRemaining(Stream) == 0) return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
  // A reading of the frames in order starts where the last one ended, not at the first frame again.
  TIEReadOptions::TGifCursor* const cursor = Options.GifCursor;
  const bool resumed = cursor && cursor->At > Stream.Position() && cursor->Passed <= IOParams.GIF_ImageIndex;
  if (resumed) {
    Stream.SetPosition(cursor->At);
    ImageCount = cursor->Passed;
  }
  if (!ParamsOnly && !resumed && !CanvasFits(Stream, IOParams, Progress)) return;

  Byte control[4] = {0, 0, 0, 0};  // graphic control of the chosen image
  // A file cut before the chosen image is complete fails; one cut after it (the later blocks and
  // the trailer missing) still gives that image.
  bool cut = false, chosenDone = false;
  while (!Progress.IsAborting()) {
    Byte tag;
    if (Stream.Read(&tag, 1) != 1) {
      cut = true;  // no trailer
      break;
    }
    if (tag == 0x3B) break;
    if (tag == 0x21) {
      Byte label;
      if (Stream.Read(&label, 1) != 1) {
        cut = true;
        break;
      }
      if (label == 0xF9 && ImageCount == IOParams.GIF_ImageIndex) {
        Byte block[6];  // size, 4 data bytes, terminator
        if (!IEReadExact(Stream, block, 6)) {
          cut = true;
          break;
        }
        std::memcpy(control, block + 1, 4);
        if (block[5] != 0 && !SkipSubBlocks(Stream)) cut = true;
      } else if (label == 0xFE) {
        for (;;) {
          Byte len;
          if (Stream.Read(&len, 1) != 1) {
            cut = true;
            break;
          }
          if (len == 0) break;
          char text[256];
          const Integer got = Stream.Read(text, len);
          const AnsiString line(text, static_cast<size_t>(std::find(text, text + got, '\0') - text));
          if (!line.empty() && !resumed) IOParams.GIF_Comments.Add(line);
          if (got < len) {
            cut = true;
            break;
          }
        }
      } else if (!SkipSubBlocks(Stream)) {
        cut = true;
      }
    } else if (tag == 0x2C) {
      Byte desc[9];
      TGifTable local;
      if (!IEReadExact(Stream, desc, 9) || !ReadTable(Stream, desc[8], local)) {
        cut = true;
        break;
      }
      if (ImageCount != IOParams.GIF_ImageIndex) {
        Byte codeSize;
        if (Stream.Read(&codeSize, 1) != 1 || !SkipSubBlocks(Stream)) cut = true;
        ++ImageCount;
        continue;
      }
      ++ImageCount;
      Progress.Report(30);
      if (Progress.IsAborting()) break;

      const TGifTable& table = local.Present ? local : global;
      const bool transparent = (control[0] & 1) != 0;
      const Byte transpIndex = control[3];
      const Integer width = IEGetLE16(desc + 4), height = IEGetLE16(desc + 6);
      IOParams.GIF_TranspColor = table.Colors[transpIndex];
      IOParams.GIF_XPos = IEGetLE16(desc);
      IOParams.GIF_YPos = IEGetLE16(desc + 2);
      IOParams.Width = width;
      IOParams.Height = height;
      IOParams.GIF_DelayTime = IEGetLE16(control + 1);
      IOParams.GIF_FlagTranspColor = transparent;
      IOParams.GIF_Interlaced = (desc[8] & 0x40) != 0;
      IOParams.GIF_Action = static_cast<Byte>((control[0] >> 2) & 7);

      TIndexBuffer indexes;
      bool complete = true;
      if (ParamsOnly) {
        // The image's parameters are all there; its data is not looked at.
        Byte codeSize;
        if (Stream.Read(&codeSize, 1) != 1 || !SkipSubBlocks(Stream)) cut = true;
      } else {
        const TGIFLZWDecompressFunc decode = IOParams.GIF_LZWDecompress ? IOParams.GIF_LZWDecompress : IEDefGIFLZWDecompress;
        const Int64 pixels = static_cast<Int64>(width) * height;
        // The frame's size against what its LZW data can give, before anything is allocated.
        bool dataCut = false;
        const Int64 coded = GifImageDataBytes(Stream, dataCut);
        if (!IEDeclaredSizeFits(Progress, pixels, IELargestDecoded(TIECoding::Lzw, coded), dataCut ? Stream.Size() : -1,
                                width, height, 8))
          break;
        if (!decode) {
          Progress.Abort(TIEAbortKind::Unsupported);  // no LZW decoder installed
          break;
        }
        indexes.Allocate(pixels);
        const Int64 before = Stream.Position();
        complete = decode(Stream, height, width, IOParams.GIF_Interlaced, indexes.Data());
        // The decoder puts the position back on bad data; it reads nothing at the end of the data.
        if (Stream.Position() == before) {
          if (IEStreamRemaining(Stream) == 0) Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
          else Progress.Abort(TIEAbortKind::BadData);
          break;
        }
        Progress.Report(70);
        if (Progress.IsAborting()) break;
      }

      // Without any colour table the image stays black.
      const Integer bits = table.Present ? table.Bits : 8;
      IOParams.FreeColorMap();
      TIERGBTriple* map = IOParams.AllocColorMap(1 << bits);
      std::copy(table.Colors.begin(), table.Colors.begin() + (1 << bits), map);
      IOParams.BitsPerSample = bits;
      if (ParamsOnly) {
        chosenDone = true;
        continue;
      }

      const auto& c = table.Colors;
      const bool bilevel = bits == 1 && c[0].rgbtRed == 0 && c[0].rgbtGreen == 0 && c[0].rgbtBlue == 0 &&
                           c[1].rgbtRed == 255 && c[1].rgbtGreen == 255 && c[1].rgbtBlue == 255;
      const TIEPixelFormat format = bilevel ? ie1g : IOParams.NativePixelFormat ? ie8p : ie24RGB;
      if (!IEAllocateChecked(Bitmap, width, height, format, Progress)) break;

      TIEMask* mask = nullptr;
      // Without a transparent colour the mask would come out full, and a full mask is dropped.
      if (AlphaMask && !transparent) AlphaMask->reset();
      if (AlphaMask && transparent) {
        if (!*AlphaMask) *AlphaMask = std::make_unique<TIEMask>();
        mask = AlphaMask->get();
        mask->AllocateBits(width, height, 8);
        mask->Fill(255);
      }
      if (format == ie8p) {
        for (Integer i = 0; i < (1 << bits); ++i) Bitmap.SetPaletteColor(i, c[i]);
      }
      const bool markTransparent = mask && transparent;
      for (Integer y = 0; y < height; ++y) {
        const Byte* src = indexes.Data() + static_cast<Int64>(y) * width;
        Byte* row = Bitmap.GetScanline(y);
        if (format == ie1g) {
          std::memset(row, 0, static_cast<size_t>((width + 7) / 8));
          for (Integer x = 0; x < width; ++x)
            if (src[x] & 1) row[x >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
        } else if (format == ie8p) {
          std::memcpy(row, src, static_cast<size_t>(width));
        } else {
          TIERGBTriple* px = reinterpret_cast<TIERGBTriple*>(row);
          for (Integer x = 0; x < width; ++x) px[x] = c[src[x]];
        }
        if (markTransparent) {
          Byte* m = mask->GetScanline(y);
          for (Integer x = 0; x < width; ++x)
            if (src[x] == transpIndex) m[x] = 0;
        }
      }
      if (mask) {
        mask->SyncFull();
        if (mask->Full) AlphaMask->reset();
      }
      // Data that ended before the last pixel: the rows decoded stay, the read fails.
      if (!complete) {
        if (IEStreamRemaining(Stream) == 0) Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
        else Progress.Abort(TIEAbortKind::BadData);  // the codes end early, or a code is out of place
        break;
      }
      chosenDone = true;
      if (cursor) {
        cursor->At = Stream.Position();
        cursor->Passed = ImageCount;
        // The rest of the file was counted by an earlier read.
        if (cursor->Count >= 0) {
          ImageCount = cursor->Count;
          Stream.SetPosition(cursor->End);
          break;
        }
      }
    }
    // Any other byte before the chosen image is done says the block before it did not end where
    // its sizes say (a byte put into or lost from it, its colours or data moved); after it, the
    // image read stands.
    else if (!chosenDone) {
      Progress.Abort(TIEAbortKind::BadData);
      break;
    }
  }
  if (cursor && cursor->Count < 0 && !Progress.IsAborting()) cursor->Count = ImageCount, cursor->End = Stream.Position();
  IOParams.SetImageCount(ImageCount);
  if (cut && !chosenDone) Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
  // A frame past the file's frames is no image, as every reader answers an index past its images.
  else if (!chosenDone && !Progress.IsAborting()) Progress.Abort(TIEAbortKind::NoImage);
  if (!Progress.IsAborting()) Progress.Report(100);
}

bool IsGifStream(TStream& Stream) {
  const Int64 pos = Stream.Position();
  Byte sig[4] = {0, 0, 0, 0};
  const bool ok = Stream.Read(sig, 4) == 4 && std::memcmp(sig, "GIF8", 4) == 0;
  Stream.Seek(pos, soBeginning);
  return ok;
}
