// The TIFF writer: one image as a little-endian TIFF, a new file or a page linked into one.
#include <algorithm>
#include <memory>
#include <vector>

#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffExifTags.h"
#include "image/codecs/tiff/TiffPageLink.h"
#include "image/codecs/tiff/TiffStripWriter.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IEAbortFlag.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEColorKernels.h"
#include "image/model/kernels/IEOneBit.h"
#include "image/model/core/IEUtils.h"
#include "image/model/metadata/TIEICC.h"
#include "image/model/metadata/TIEImagingAnnot.h"
#include "image/model/quantize/TIEQuantizer.h"
#include "image/model/streams/ZLibStreams.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/tiff/TiffCcitt.h"

namespace {

enum : Byte { phWhiteIsZero = 0, phBlackIsZero = 1, phRGB = 2, phPalette = 3, phSeparated = 5, phYCbCr = 6, phCIELab = 7 };

// The TIFF code of the parameter set's compression and its two-dimensional flag.
Word CompressionOf(Byte Setting, bool& TwoD) {
  TwoD = Setting == 3;
  switch (Setting) {
    case 1: return 2;
    case 2:
    case 3: return 3;
    case 4: return 4;
    case 5: return 5;
    case 6: return 6;
    case 7: return 7;
    case 8: return 32773;
    case 9:
    case 10: return 32946;
    default: return 1;
  }
}

bool AlphaHasTransparency(TIEBitmap& Image) {
  if (!Image.HasAlphaChannel()) return false;
  TIEBitmap& a = *Image.GetAlphaChannel();
  const Integer w = std::min(a.GetWidth(), Image.GetWidth());
  for (Integer y = 0; y < a.GetHeight(); ++y) {
    const Byte* row = a.GetScanline(y);
    for (Integer x = 0; x < w; ++x)
      if (row[x] != 255) return true;
  }
  return false;
}

// Everything the tags and the strips are written from, decided before the first byte goes out.
struct TPlan {
  TIEBitmap* Image = nullptr;
  std::unique_ptr<TIEBitmap> Copy;  // a converted or inverted copy: the caller's image is never changed
  std::unique_ptr<TIEQuantizer> Quantizer;
  std::vector<TIERGBTriple> Palette;
  TTiffStripParams Strips;
  Byte Photometric = phRGB;  // the PhotometricInterpretation code written
  Integer Samples = 3;
  std::vector<Word> Bits;
};

void Reuse(TPlan& Plan, std::unique_ptr<TIEBitmap> Copy) {
  Plan.Copy = std::move(Copy);
  Plan.Image = Plan.Copy.get();
}

// The image, photometric and samples: the parameter set's wishes made consistent with the image.
void ChooseWriteLayout(TIEBitmap& Bitmap, TIOParamsVals& Params, TPlan& Plan) {
  Plan.Image = &Bitmap;
  if (Params.SamplesPerPixel == 1 && Params.BitsPerSample != 1 &&
      !(Params.BitsPerSample >= 2 && Params.BitsPerSample <= 8) && Params.BitsPerSample != 16)
    Params.BitsPerSample = 8;  // a sample size no row layout has
  const bool bilevel = Params.BitsPerSample == 1 && Params.SamplesPerPixel == 1;
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  if (bilevel && format != ie1g) {
    TIERGBTriple dark, light;
    std::unique_ptr<TIEBitmap> two = IETwoColorsTo1Bit(Bitmap, dark, light);
    Reuse(Plan, two ? std::move(two) : IEConvertedCopy(Bitmap, ie1g));
  } else if (!bilevel && format == ie1g) {
    Reuse(Plan, IEConvertedCopy(Bitmap, ie24RGB));
  } else if (format == ie32f || format == ieCIELab || format == ieNull) {
    Reuse(Plan, IEConvertedCopy(Bitmap, ie24RGB));
  }

  // Palette or grey output.
  TTiffStripParams& s = Plan.Strips;
  if (Params.SamplesPerPixel == 1 && !bilevel) {
    const Integer colours = std::min(1 << std::min(Params.BitsPerSample, 8), 256);
    Plan.Palette.assign(256, TIERGBTriple{0, 0, 0});
    Plan.Quantizer = std::make_unique<TIEQuantizer>(*Plan.Image, colours, -1, Plan.Palette.data());
    Plan.Palette.resize(std::size_t(colours));
    const Byte c = Params.TIFF_Compression;
    if (c != 5 && c != 8 && c != 9 && c != 10) Params.TIFF_Compression = 0;
    // An ie8p image keeps its own indexes, which only its palette describes.
    if (Plan.Quantizer->IsGrey() && Plan.Image->GetPixelFormat() != ie8p) {
      Params.TIFF_Photometric = phBlackIsZero;
    } else {
      Params.TIFF_Photometric = phPalette;
      if (Params.BitsPerSample == 16) Params.BitsPerSample = 8;
    }
  }

  // Photometric and samples, in this order.
  const TIEPixelFormat now = Plan.Image->GetPixelFormat();
  Byte& ph = Params.TIFF_Photometric;
  Integer& spp = Params.SamplesPerPixel;
  Integer& bps = Params.BitsPerSample;
  const auto rgb48 = [&] {
    if (now == ieRGB48) spp = 3, bps = 16, ph = phRGB;
  };
  if (ph == phPalette && spp > 1) ph = phRGB;
  rgb48();
  if (bps > 8 && spp > 1) spp = 3, bps = 8, ph = phRGB;
  if ((ph == phWhiteIsZero || ph == phBlackIsZero) && spp == 3 && bps == 8) ph = phRGB;
  if (ph == phRGB && spp == 1 && bps == 1) ph = phBlackIsZero;
  if (ph == phYCbCr && Params.TIFF_Compression != 6 && Params.TIFF_Compression != 7) ph = phRGB;
  if (ph == phRGB && spp > 3) spp = 3;
  rgb48();
  if (now == ieCMYK) spp = 4, bps = 8, ph = phSeparated;
  // Grey and palette rows come from the quantizer, which only one sample has.
  if ((ph == phWhiteIsZero || ph == phBlackIsZero || ph == phPalette) && spp != 1 && !bilevel) ph = phRGB;
  switch (ph) {
    case phWhiteIsZero:
    case phBlackIsZero: s.Photometric = TTiffPhotoChoice::Grey; break;
    case phPalette: s.Photometric = TTiffPhotoChoice::Palette; break;
    case phSeparated: s.Photometric = TTiffPhotoChoice::Separated; break;
    case phCIELab: s.Photometric = TTiffPhotoChoice::CIELab; break;
    default: s.Photometric = TTiffPhotoChoice::RGB; break;
  }
  // Grey, palette and 16-bit grey images are written as they are only as one-sample output.
  const bool oneSample = s.Photometric == TTiffPhotoChoice::Grey || s.Photometric == TTiffPhotoChoice::Palette;
  if ((now == ie8p || now == ie8g || now == ie16g) && !oneSample) Reuse(Plan, IEConvertedCopy(*Plan.Image, ie24RGB));
  s.BitsPerSample = bps;
  s.Quantizer = Plan.Quantizer.get();
  s.Palette = Plan.Palette.data();
  s.PaletteCount = Integer(Plan.Palette.size());
  s.Params = &Params;
}

// Compression, predictor and the JPEG colour space; the CCITT codes invert a copy of the image.
void ChooseCompression(TIOParamsVals& Params, TPlan& Plan) {
  TTiffStripParams& s = Plan.Strips;
  s.Compression = CompressionOf(Params.TIFF_Compression, s.TwoD);
  s.FillOrder = Params.TIFF_FillOrder == 2 ? 2 : 1;
  s.ZipLevel = Params.TIFF_ZIPCompression;
  s.JpegQuality = Params.TIFF_JPEGQuality;
  const TIEPixelFormat format = Plan.Image->GetPixelFormat();
  if (TiffIsCcitt(s.Compression) && format != ie1g) s.Compression = 1;
  // JPEG data has 8-bit samples: other images go uncompressed.
  if ((s.Compression == 6 || s.Compression == 7) && format != ie24RGB && format != ieCMYK) s.Compression = 1;
  if (s.Compression == 5) {
    s.Lzw = Params.TIFF_LZWCompress ? Params.TIFF_LZWCompress : IEDefTIFFLZWCompress;
    if (!s.Lzw) s.Compression = 1;
  }
  s.Alpha = s.Photometric == TTiffPhotoChoice::RGB && format == ie24RGB &&
            (s.Compression == 1 || s.Compression == 5 || s.Compression == 32773) && AlphaHasTransparency(*Plan.Image);
  // Only red, green, blue rows are differenced.
  s.Predictor = s.Compression == 5 && s.Photometric == TTiffPhotoChoice::RGB && format == ie24RGB && !s.Alpha ? 2 : 1;
  if (TiffIsCcitt(s.Compression)) {
    Reuse(Plan, IEConvertedCopy(*Plan.Image, ie1g));
    IEInvertBitmap(*Plan.Image);
  }
}

// PhotometricInterpretation, SamplesPerPixel and BitsPerSample as written.
void ChooseTags(TPlan& Plan) {
  TTiffStripParams& s = Plan.Strips;
  const TIEPixelFormat format = Plan.Image->GetPixelFormat();
  if (s.Compression == 6 || s.Compression == 7) {
    switch (s.JpegColorSpace) {
      case 1: s.Photometric = TTiffPhotoChoice::Grey; Plan.Photometric = phBlackIsZero; Plan.Samples = 1; break;
      case 2: s.Photometric = TTiffPhotoChoice::RGB; Plan.Photometric = phYCbCr; Plan.Samples = 3; break;
      case 3: s.Photometric = TTiffPhotoChoice::Separated; Plan.Photometric = phSeparated; Plan.Samples = 4; break;
      default: s.Photometric = TTiffPhotoChoice::RGB; Plan.Photometric = phRGB; Plan.Samples = 3; break;
    }
    Plan.Bits.assign(std::size_t(Plan.Samples), 8);
    return;
  }
  switch (format) {
    case ie1g:
      Plan.Photometric = TiffIsCcitt(s.Compression) ? phWhiteIsZero : phBlackIsZero;
      Plan.Samples = 1;
      Plan.Bits = {1};
      return;
    case ie8p:
    case ie8g:
    case ie16g:
      Plan.Photometric = s.Photometric == TTiffPhotoChoice::Palette ? phPalette : phBlackIsZero;
      Plan.Samples = 1;
      Plan.Bits = {Word(format == ie16g ? 16 : 8)};
      return;
    case ieCMYK:
      Plan.Photometric = phSeparated;
      Plan.Samples = 4;
      Plan.Bits.assign(4, 8);
      return;
    case ieRGB48:
      Plan.Photometric = phRGB;
      Plan.Samples = 3;
      Plan.Bits.assign(3, 16);
      return;
    default:
      break;
  }
  switch (s.Photometric) {
    case TTiffPhotoChoice::Grey:
    case TTiffPhotoChoice::Palette:
      Plan.Photometric = s.Photometric == TTiffPhotoChoice::Grey ? phBlackIsZero : phPalette;
      Plan.Samples = 1;
      Plan.Bits = {Word(s.BitsPerSample)};
      return;
    case TTiffPhotoChoice::Separated:
      Plan.Photometric = phSeparated;
      Plan.Samples = 4;
      break;
    case TTiffPhotoChoice::CIELab:
      Plan.Photometric = 8;
      Plan.Samples = 3;
      break;
    case TTiffPhotoChoice::RGB:
      Plan.Photometric = phRGB;
      Plan.Samples = s.Alpha ? 4 : 3;
      break;
  }
  Plan.Bits.assign(std::size_t(Plan.Samples), 8);
}

// The JPEG colour space of the JPEG compressions (4: RGB data, as 0).
Byte JpegColorSpaceOf(Byte Setting) {
  switch (Setting) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    default: return 0;
  }
}

// A set without a resolution gives the library's default; a resolution of 0 is not written.
void WriteResolution(TTIFFTagList& Tags, const TIOParamsVals& Params) {
  const Integer x = Params.DpiX > 0 ? Params.DpiX : IEDefaultDpiX;
  const Integer y = Params.DpiY > 0 ? Params.DpiY : IEDefaultDpiY;
  if (x <= 0 || y <= 0) return;
  Tags.AddRational(282, x);
  Tags.AddRational(283, y);
  Tags.AddShortTag(296, 2);
}

// IPTC, XMP, annotations, ICC and the colour map.
void WriteBlocks(TTIFFTagList& Tags, TIOParamsVals& Params, const TPlan* Plan) {
  if (Params.IPTC_Info.Count() > 0) {
    std::vector<Byte> iptc;
    Params.IPTC_Info.SaveToBuffer(iptc, false);
    // LONG items: the block is padded to whole items so that no reader takes bytes beyond it.
    iptc.resize((iptc.size() + 3) / 4 * 4, 0);
    if (!iptc.empty()) Tags.AddBytes(33723, ttLong, iptc);
  }
  if (!Params.XMP_Info.empty())
    Tags.AddBytes(700, ttByte, std::vector<Byte>(Params.XMP_Info.begin(), Params.XMP_Info.end()));
  if (const TIEImagingAnnot* annot = Params.ImagingAnnotIfAny(); annot && annot->Count() > 0) {
    std::vector<Byte> bytes;
    annot->SaveToBuffer(bytes);
    if (!bytes.empty()) Tags.AddBytes(32932, ttByte, bytes);
  }
  // The profile's bytes are carried along: none is ever opened on this platform.
  if (const TIEICC* icc = Params.InputICCProfileIfAny(); icc && icc->ProfileSize() > 0 && !icc->Applied)
    Tags.AddBytes(34675, ttUndefined, icc->ProfileData());
  if (Plan && Plan->Photometric == phPalette) {
    const std::size_t n = std::size_t(1) << Plan->Bits[0];
    std::vector<Word> map(3 * n, 0);
    for (std::size_t i = 0; i < n && i < Plan->Palette.size(); ++i) {
      map[i] = Word(Plan->Palette[i].rgbtRed * 257);
      map[n + i] = Word(Plan->Palette[i].rgbtGreen * 257);
      map[2 * n + i] = Word(Plan->Palette[i].rgbtBlue * 257);
    }
    Tags.AddShorts(320, map);
  }
}

// The pages afterwards. Bitmap nil writes only the metadata.
Integer WriteTiffPages(TStream& Stream, bool Append, TIEBitmap* Bitmap, TIOParamsVals& Params,
                       TIEIOProgressRec& Progress) {
  TIEAbortFlag localAborting;
  TIEIOProgressRec progress = Progress;
  if (!progress.Aborting) progress.Aborting = &localAborting;
  TIEAbortFlag& aborting = *progress.Aborting;

  std::unique_ptr<TPlan> plan;
  if (Bitmap && !Bitmap->IsEmpty()) {
    plan = std::make_unique<TPlan>();
    ChooseWriteLayout(*Bitmap, Params, *plan);
    ChooseCompression(Params, *plan);
    plan->Strips.JpegColorSpace = JpegColorSpaceOf(Params.TIFF_JPEGColorSpace);
    ChooseTags(*plan);
  }

  const Int64 base = Stream.Position();
  Integer pages = 1;
  TTiffPageLink link;
  if (Append) {
    if (!TIFFFindPageLink(Stream, base, Params.TIFF_ImageIndex, link)) {
      IESetAbortFlag(&aborting);
      return 0;
    }
    pages = link.PageCount + 1;
    Stream.Seek(0, soEnd);
  } else {
    const Byte placeholder[8] = {};
    SafeStreamWrite(&Stream, aborting, placeholder, 8);
  }

  TTIFFTagList tags(Stream, base, aborting);
  try {
    if (Params.EXIF_HasEXIFData) {
      TIFFWriteExifTags(tags, Stream, base, aborting, Params, false);
    } else {
      tags.AddString(270, Params.TIFF_ImageDescription);
    }
    // The image's own resolution in inches: the EXIF fields stay in the EXIF directory.
    WriteResolution(tags, Params);
    if (plan) {
      TIEBitmap& image = *plan->Image;
      const TTiffStripParams& s = plan->Strips;
      tags.AddLongTag(256, Cardinal(image.GetWidth()));
      tags.AddLongTag(257, Cardinal(image.GetHeight()));
      tags.AddShorts(258, plan->Bits);
      tags.AddShortTag(259, s.Compression);
      tags.AddShortTag(262, plan->Photometric);
      tags.AddString(269, Params.TIFF_DocumentName);
      if (TiffIsCcitt(s.Compression)) {
        tags.AddShortTag(266, Word(s.FillOrder));
        tags.AddShortTag(284, 1);
        tags.AddShortTag(327, 0);
      }
      {
        TIEAccessScope readOnly(image, iebaRead);
        if (s.Compression == 6) TIFFWriteOldJpeg(image, tags, progress, s);
        else TIFFWriteStrips(image, tags, progress, s);
      }
      if (IEAbortFlagIsSet(&aborting)) return pages;
      tags.AddShortTag(277, Word(plan->Samples));
      if (s.Alpha) tags.AddShortTag(338, 2);  // unassociated: the colours are written straight
      if (s.Predictor == 2) tags.AddShortTag(317, 2);
      tags.AddString(285, Params.TIFF_PageName);
      if (Params.TIFF_XPos != 0) tags.AddRational(286, Params.TIFF_XPos);
      if (Params.TIFF_YPos != 0) tags.AddRational(287, Params.TIFF_YPos);
      // Each fax coding has its own options tag; the other one draws a warning from readers.
      if (s.Compression == 3) tags.AddLongTag(292, s.TwoD ? 1 : 0);
      if (s.Compression == 4) tags.AddLongTag(293, 0);
      tags.AddLongTag(254, 0);
      if (Params.TIFF_PageNumber >= 0 || Params.TIFF_PageCount >= 0)
        tags.AddShorts(297, {Word(Params.TIFF_PageNumber), Word(Params.TIFF_PageCount)});
    }
    WriteBlocks(tags, Params, plan.get());
  } catch (const EStreamError&) {
    IESetAbortFlag(&aborting);
  } catch (const EZLibError&) {
    IESetAbortFlag(&aborting);
  }
  if (IEAbortFlagIsSet(&aborting)) return pages;

  // The directory first: a file whose directory did not go out completely is never linked to it.
  const Cardinal ifd = tags.WriteIFD(Append ? link.Held : 0);
  if (IEAbortFlagIsSet(&aborting)) return pages;
  const Int64 end = Stream.Position();
  if (Append) {
    Stream.SetPosition(base + link.LinkAt);
    SafeStreamWrite(&Stream, aborting, &ifd, 4);
  } else {
    const Byte header[4] = {'I', 'I', 42, 0};
    Stream.SetPosition(base);
    SafeStreamWrite(&Stream, aborting, header, 4);
    SafeStreamWrite(&Stream, aborting, &ifd, 4);
  }
  Stream.SetPosition(end);
  return pages;
}

}  // namespace

void WriteTiffStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& Params, TIEIOProgressRec& Progress,
                     const TIEWriteOptions& Options) {
  const Integer pages = WriteTiffPages(Stream, Options.Append, &Bitmap, Params, Progress);
  if (Options.PageCount) *Options.PageCount = pages;
}

void TiffWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteTiffStream(Stream, Bitmap, IOParams, Progress);
}
