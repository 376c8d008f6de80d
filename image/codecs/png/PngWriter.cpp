/*
 * Writes a bitmap as a PNG through libpng. The requested samples and bits, the pixel format and
 * the alpha mask first settle one kind of output, and from it follow the palette, the header
 * chunks and the way each row is prepared. The libpng calls that write run inside PngProtected,
 * and a failure there becomes an exception. A user's abort or an exception from the stream goes
 * through the abort flag instead, which ends the row loop without a throw.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IEAlphaChannelWrite.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/png/PngCodec.h"
#include "image/codecs/png/PngLibrary.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEOneBit.h"
#include "image/model/mask/TIEMask.h"
#include "image/model/quantize/TIEQuantizer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Stream.h"

namespace {
// libpng hands its callbacks a single pointer, so the stream and the progress travel together. The
// sink must outlive every write made through the png structure.
struct TPngSink {
  TStream* Stream;
  TIEIOProgressRec* Progress;
};

// An error callback must not return to libpng; the jump makes the surrounding PngProtected call
// report failure.
void PngWriteError(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void PngWriteWarning(png_structp, png_const_charp) {}

void PngWriteData(png_structp Png, png_bytep Data, size_t Length) {
  auto* sink = static_cast<TPngSink*>(png_get_io_ptr(Png));
  try {
    // The callback returns normally even after an exception, so libpng carries on until the row
    // loop sees the abort flag.
    if (!SafeStreamWrite(*sink->Stream, *sink->Progress, Data, static_cast<Integer>(Length))) return;
  } catch (...) {
    sink->Progress->Abort();  // the exception must not cross libpng's frames
  }
}

// Deliberately empty: given a null flush function, a libpng built with stdio falls back to its
// own, which takes the io pointer for a C FILE.
void PngFlushData(png_structp) {}

[[noreturn]] void CreatingFailed(const TPngStructs& Lib) {
  if (Lib.RanOutOfMemory()) throw EOutOfMemory("Out of memory while creating PNG");
  throw EInvalidGraphic("Error on creating PNG");
}

// Two colours become the 1-bit image of the darker and the lighter, Palette receiving both unless
// they are black and white; more are reduced to 1 bit.
std::unique_ptr<TIEBitmap> ToBilevel(TIEBitmap& Image, std::vector<TIERGBTriple>& Palette) {
  TIERGBTriple dark, light;
  std::unique_ptr<TIEBitmap> out = IETwoColorsTo1Bit(Image, dark, light);
  if (!out) return IEConvertedCopy(Image, ie1g);
  // The darker colour comes first because the row bits are written unchanged as palette indexes, 0
  // for the first entry and 1 for the second.
  if (!(dark == TIERGBTriple{0, 0, 0} && light == TIERGBTriple{255, 255, 255})) Palette = {dark, light};
  return out;
}

// A mask that is absent, not 8-bit or 255 throughout counts as opaque, which spares the output an
// alpha channel. The scan stops at the first other value.
bool MaskHasTransparency(const TIEMask* Mask) {
  if (!Mask || Mask->BitsPerPixel() != 8) return false;
  for (Integer y = 0; y < Mask->Height(); ++y) {
    const Byte* m = Mask->GetScanline(y);
    for (Integer x = 0; x < Mask->Width(); ++x)
      if (m[x] != 255) return true;
  }
  return false;
}

// Dots per inch to dots per metre: 300 gives 30000 / 2.54, rounded to 11811. A negative resolution
// becomes 0.
png_uint_32 PngWriterPixelsPerMetre(Integer Dpi) { return static_cast<png_uint_32>(std::max<Int64>(0, Round(Dpi * 100 / 2.54))); }
}  // namespace

void WritePngStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  const TIEMask* const AlphaMask = Options.AlphaMask;
  TIEAbortFlag localAborting;
  // A copy, so that a local abort flag can be put in when the caller gave none without leaving a
  // pointer to it in the caller's record. Counter and RowStep are copied back at the end, which a
  // throw skips.
  TIEIOProgressRec progress = Progress;
  if (!progress.Aborting) progress.Aborting = &localAborting;
  TPngStructs lib(true, nullptr, &PngWriteError, &PngWriteWarning);
  if (!lib.Ok()) CreatingFailed(lib);
  png_structp png = lib.Png;
  png_infop info = lib.Info;
  TPngSink sink{&Stream, &progress};
  png_set_write_fn(png, &sink, &PngWriteData, &PngFlushData);

  const Integer spp = IOParams.SamplesPerPixel;
  // One-sample output has only 1, 8 or 16 bits here; a request for 4, say, becomes 8, and the
  // caller sees the change in IOParams.
  if (spp == 1 && IOParams.BitsPerSample != 1 && IOParams.BitsPerSample != 8 && IOParams.BitsPerSample != 16)
    IOParams.BitsPerSample = 8;
  const Integer bps = IOParams.BitsPerSample;

  // The image to write: 1-bit output always from an ie1g image, any other from a colour one. Two
  // colours other than black and white stay as a two-entry palette.
  std::unique_ptr<TIEBitmap> copy;
  TIEBitmap* image = &Bitmap;
  std::vector<TIERGBTriple> palette;
  // Only the bits are tested, so three samples of 1 bit also end as a 1-bit image. Where a
  // conversion is needed, copy owns the result and image merely points to it.
  if (bps == 1) {
    if (Bitmap.GetPixelFormat() != ie1g) image = (copy = ToBilevel(Bitmap, palette)).get();
  } else if (Bitmap.GetPixelFormat() == ie1g) {
    image = (copy = IEConvertedCopy(Bitmap, ie24RGB)).get();
  }
  const Integer w = image->GetWidth(), h = image->GetHeight();
  const bool bilevel = image->GetPixelFormat() == ie1g;

  enum class TKind { Grey1, Palette1, Grey, Palette, PaletteAlpha, RGB, RGBA } kind;
  // The mask must cover the whole image, since rows are read from it up to w and h; a smaller one
  // is ignored. Bilevel output never carries alpha.
  const bool alpha = !bilevel && MaskHasTransparency(AlphaMask) && AlphaMask->Width() >= w && AlphaMask->Height() >= h;
  int depth = 8;
  std::unique_ptr<TIEQuantizer> quantizer;
  Integer colours = 0;  // entries the quantizer fills
  if (bilevel) {
    kind = palette.empty() ? TKind::Grey1 : TKind::Palette1;
    depth = 1;
  } else if (spp == 1 && alpha) {
    // Entry 0 is the transparent background; the quantizer's entries follow it.
    kind = TKind::PaletteAlpha;
    // At 8 bits this is min(256, 255) = 255, which with the background in entry 0 fills the 256
    // entries exactly.
    colours = std::min(1 << bps, 255);
    palette.assign(256, TIERGBTriple{0, 0, 0});
    palette[0] = IOParams.PNG_Background;
    quantizer = std::make_unique<TIEQuantizer>(*image, colours, -1, palette.data() + 1);
  } else if (spp == 1) {
    colours = 256;
    palette.assign(256, TIERGBTriple{0, 0, 0});
    quantizer = std::make_unique<TIEQuantizer>(*image, colours, -1, palette.data());
    // A grey result needs no palette: the samples are written directly, at 8 or 16 bits. A
    // coloured one keeps a depth of 8 even when 16 bits were asked for.
    if (quantizer->IsGrey()) {
      kind = TKind::Grey;
      depth = bps;
      palette.clear();
    } else {
      kind = TKind::Palette;
    }
  } else {
    kind = alpha ? TKind::RGBA : TKind::RGB;
  }
  const int colorType = kind == TKind::Grey1 || kind == TKind::Grey ? PNG_COLOR_TYPE_GRAY
                        : kind == TKind::RGB                       ? PNG_COLOR_TYPE_RGB
                        : kind == TKind::RGBA                      ? PNG_COLOR_TYPE_RGB_ALPHA
                                                                   : PNG_COLOR_TYPE_PALETTE;

  std::vector<png_color> plte;
  for (const auto& c : palette) plte.push_back(png_color{c.rgbtRed, c.rgbtGreen, c.rgbtBlue});
  // One alpha value is enough: it makes entry 0 transparent, and PNG treats palette entries beyond
  // the end of tRNS as opaque.
  png_byte trns[1] = {0};
  // Zeroed, so a grey image declares black as its background.
  png_color_16 background{};
  if (colorType == PNG_COLOR_TYPE_PALETTE)
    background.index = kind == TKind::PaletteAlpha
                           ? 0
                           : static_cast<png_byte>(IEFindNearestPaletteIndex(palette.data(), static_cast<Integer>(palette.size()), IEPackBGR(IOParams.PNG_Background)));
  else if (colorType != PNG_COLOR_TYPE_GRAY) {
    // 8-bit samples: a value above 255 would make libpng drop the chunk.
    background.red = IOParams.PNG_Background.rgbtRed;
    background.green = IOParams.PNG_Background.rgbtGreen;
    background.blue = IOParams.PNG_Background.rgbtBlue;
  }
  // A key without a value, or a value without a key, is left out.
  const Integer textCount = std::min(IOParams.PNG_TextKeys.Count(), IOParams.PNG_TextValues.Count());
  std::vector<AnsiString> textStrings;
  for (Integer i = 0; i < textCount; ++i) {
    textStrings.push_back(IOParams.PNG_TextKeys.Strings(i));
    textStrings.push_back(IOParams.PNG_TextValues.Strings(i));
  }
  std::vector<png_text> texts(static_cast<size_t>(textCount));
  // Pointers are taken only now that textStrings has stopped growing, because growth could move
  // the strings. Each pair sits at 2 * i and 2 * i + 1.
  for (Integer i = 0; i < textCount; ++i) {
    texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[i].key = textStrings[2 * i].data();
    texts[i].text = textStrings[2 * i + 1].data();
    texts[i].text_length = textStrings[2 * i + 1].size();
  }
  const bool interlaced = IOParams.PNG_Interlaced;
  const png_uint_32 ppmX = PngWriterPixelsPerMetre(IOParams.DpiX), ppmY = PngWriterPixelsPerMetre(IOParams.DpiY);
  const Byte filterCode = IOParams.PNG_Filter;
  const Integer level = IOParams.PNG_CompressionLevel;
  int passes = 1;

  if (!PngProtected(png, [&] {
        png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, colorType,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(png, info, ppmX, ppmY, PNG_RESOLUTION_METER);
        // These codes are not PNG's own filter numbers: 2 selects Paeth, which the format numbers
        // 4. Any other code leaves the choice to libpng.
        if (filterCode == 0) png_set_filter(png, 0, PNG_FILTER_NONE);
        if (filterCode == 1) png_set_filter(png, 0, PNG_FILTER_SUB);
        if (filterCode == 2) png_set_filter(png, 0, PNG_FILTER_PAETH);
        if (!plte.empty()) png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
        if (kind == TKind::PaletteAlpha) png_set_tRNS(png, info, trns, 1, nullptr);
        png_set_bKGD(png, info, &background);
        png_set_compression_level(png, level);
        // The prepared colour rows hold blue first, while PNG stores red first.
        if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA) png_set_bgr(png);
        if (textCount > 0) png_set_text(png, info, texts.data(), textCount);
        png_write_info(png, info);
        passes = png_set_interlace_handling(png);
      }))
    CreatingFailed(lib);

  // One prepared row: indexes, grey samples (16-bit ones big-endian) or blue-green-red(-alpha).
  const size_t rowBytes = kind == TKind::RGBA ? size_t(w) * 4 : kind == TKind::RGB ? size_t(w) * 3
                          : kind == TKind::Grey1 || kind == TKind::Palette1       ? size_t(w + 7) / 8
                                                                                  : size_t(w) * std::max(1, depth / 8);
  // Shared by all rows, so a prepared row is valid only until the next one is made. Ten pixels
  // take 2 bytes at 1 bit, 20 as 16-bit grey, 30 as colour and 40 with alpha.
  std::vector<Byte> rowBuffer(rowBytes);
  std::vector<TIERGBTriple> bgr(static_cast<size_t>(w));
  const TIEPixelFormat pf = image->GetPixelFormat();
  auto prepareRow = [&](Integer y) -> const Byte* {
    Byte* out = rowBuffer.data();
    switch (kind) {
      case TKind::Grey1:
      case TKind::Palette1:
        return image->GetScanline(y);
      case TKind::Palette:
        IEQuantizedRowIndexes(*image, y, *quantizer, palette.data(), colours, out);
        return out;
      case TKind::PaletteAlpha: {
        IEQuantizedRowIndexes(*image, y, *quantizer, palette.data() + 1, colours, out);
        const Byte* m = AlphaMask->GetScanline(y);
        // Palette transparency is all or nothing here: a mask value of 128 gives entry 0 just as 0
        // does. Opaque pixels move up by one past the background, so index 254 becomes 255 and
        // still fits a byte.
        for (Integer x = 0; x < w; ++x) out[x] = m[x] == 255 ? static_cast<Byte>(out[x] + 1) : 0;
        return out;
      }
      case TKind::RGB:
        // Such a scanline is already packed blue-green-red and goes out without a copy.
        if (pf == ie24RGB) return image->GetScanline(y);
        IEGetRowBGR(*image, y, reinterpret_cast<TIERGBTriple*>(out));
        return out;
      case TKind::RGBA: {
        IEGetRowBGR(*image, y, bgr.data());
        const Byte* m = AlphaMask->GetScanline(y);
        for (Integer x = 0; x < w; ++x) {
          out[4 * x] = bgr[x].rgbtBlue;
          out[4 * x + 1] = bgr[x].rgbtGreen;
          out[4 * x + 2] = bgr[x].rgbtRed;
          out[4 * x + 3] = m[x];
        }
        return out;
      }
      case TKind::Grey:
        // Only a 16-bit grey source keeps its full precision. Others are widened from 8 bits by
        // 257, which maps 255 to 65535 and 128 to 32896.
        if (depth == 16 && pf == ie16g) {
          const Word* src = reinterpret_cast<const Word*>(image->GetScanline(y));
          for (Integer x = 0; x < w; ++x) IEPutBE16(out + 2 * x, src[x]);
        } else if (pf == ie8g && depth == 8) {
          std::memcpy(out, image->GetScanline(y), static_cast<size_t>(w));
        } else {
          IEGetRowBGR(*image, y, bgr.data());
          for (Integer x = 0; x < w; ++x) {
            if (depth == 16)
              IEPutBE16(out + 2 * x, bgr[x].rgbtGreen * 257u);
            else
              out[x] = bgr[x].rgbtGreen;
          }
        }
        return out;
    }
    return out;
  };

  // Interlacing sends every row once per pass, so 100 rows in 7 passes count as 700.
  IEProgressStart(progress, h * passes);
  TIEAbortFlag* aborting = progress.Aborting;
  if (!PngProtected(png, [&] {
        // libpng wants the full set of rows in each pass and picks the pixels it needs itself, so
        // prepareRow must give the same row every time.
        for (int pass = 0; pass < passes && !IEAbortFlagIsSet(aborting); ++pass)
          for (Integer y = 0; y < h; ++y) {
            png_write_row(png, prepareRow(y));
            ++progress.Counter;
            progress.ReportRows();
            if (IEAbortFlagIsSet(aborting)) break;
          }
        // An aborted image is left without its closing chunk, and the function still returns
        // normally.
        if (!IEAbortFlagIsSet(aborting)) png_write_end(png, info);
      }))
    CreatingFailed(lib);
  Progress.Counter = progress.Counter;
  Progress.RowStep = progress.RowStep;
}

// This signature has no options to carry a mask, so the call goes through IEWriteWithAlphaChannel
// with WritePngStream as the writer.
void PngWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  IEWriteWithAlphaChannel(WritePngStream, Stream, Bitmap, IOParams, Progress);
}
