// The directory half of the TIFF reader: the header, the page, the tags into the parameter set.
#include <algorithm>
#include <cmath>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffExifTags.h"
#include "image/codecs/tiff/TiffVars.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/IEExifBlock.h"
#include "image/model/metadata/TIEICC.h"
#include "image/model/metadata/TIEImagingAnnot.h"
#include "image/model/mask/TIEMask.h"

namespace {

// Associated alpha (ExtraSamples 1) of 8-bit samples: the colours were stored multiplied by the
// alpha; the image keeps them straight. Where the alpha is 0 nothing can be recovered and the
// colours stay. Rows of 16-bit samples are divided as they are written, before they are cut.
void TiffReaderUnpremultiply(TIEBitmap& Bitmap, TIEMask& Alpha) {
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  if (format != ie24RGB && format != ie8g) return;
  const Integer channels = format == ie24RGB ? 3 : 1;
  const Integer w = std::min(Bitmap.GetWidth(), Alpha.Width()), h = std::min(Bitmap.GetHeight(), Alpha.Height());
  for (Integer y = 0; y < h; ++y) {
    Byte* row = Bitmap.GetScanline(y);
    const Byte* a = Alpha.GetScanline(y);
    for (Integer x = 0; x < w; ++x) {
      if (a[x] == 0 || a[x] == 255) continue;
      for (Integer c = 0; c < channels; ++c) {
        Byte& v = row[x * channels + c];
        v = static_cast<Byte>(std::min(255, (v * 255 + a[x] / 2) / a[x]));
      }
    }
  }
}

Byte CompressionCode(Word Compression, Integer T4Options) {
  switch (Compression) {
    case 1: return 0;
    case 2: return 1;
    case 3: return (T4Options & 1) ? 3 : 2;
    case 4: return 4;
    case 5: return 5;
    case 6: return 6;
    case 7: return 7;
    case 32773: return 8;
    case 32946: return 9;
    case 8: return 10;
    default: return 11;
  }
}

Integer RoundHalfEven(double V) {
  if (!(std::fabs(V) < 2.0e9)) return 0;
  return Integer(std::nearbyint(V));
}

void ReadImageTags(const TTIFFDirectory& D, TTIFFVars& V) {
  V.ImageWidth = TIFFGetValue(D, 256, 0);
  V.ImageLength = TIFFGetValue(D, 257, 0);
  V.SamplesPerPixel = TIFFGetValue(D, 277, 1);
  V.RowsPerStrip = TIFFGetValue(D, 278, V.ImageLength);
  if (Cardinal(V.RowsPerStrip) == 0xFFFFFFFFu) V.RowsPerStrip = V.ImageLength;
  V.TileWidth = TIFFGetValue(D, 322, -1);
  V.TileLength = TIFFGetValue(D, 323, -1);
  V.Photometric = Word(TIFFGetValue(D, 262, 2));
  V.PlanarConfig = TIFFGetValue(D, 284, 1);
  V.Orientation = TIFFGetValue(D, 274, 1);
  V.Compression = Word(TIFFGetValue(D, 259, 1));
  V.Predictor = TIFFGetValue(D, 317, 1);
  V.ResolutionUnit = TIFFGetValue(D, 296, 2);
  V.XResolution = TIFFGetRational(D, 282);
  V.YResolution = TIFFGetRational(D, 283);
  V.T4Options = TIFFGetValue(D, 292, 0);
  V.T6Options = TIFFGetValue(D, 293, 0);
  V.FillOrder = TIFFGetValue(D, 266, 1);
  V.XPosition = TIFFGetRational(D, 286);
  V.YPosition = TIFFGetRational(D, 287);
  V.DocumentName = TIFFGetString(D, 269);
  V.ImageDescription = TIFFGetString(D, 270);
  V.PageName = TIFFGetString(D, 285);
  V.PageNumber = TIFFGetItem(D, 297, 0);
  V.PageCount = TIFFGetItem(D, 297, 1);
  V.Software = TIFFGetString(D, 305);
  V.Artist = TIFFGetString(D, 315);
  V.JpegProc = TIFFGetValue(D, 512, 0);
  V.JpegIFOffset = TIFFGetValue(D, 513, 0);
  V.JpegIFLength = TIFFGetValue(D, 514, 0);
  for (Integer i = 0; i < 2; ++i) {
    V.YCbCrSubsampling[i] = TIFFGetItem(D, 530, i);
    if (V.YCbCrSubsampling[i] == 0) V.YCbCrSubsampling[i] = 2;
  }
  V.ExtraSamples = TIFFGetValue(D, 338, 0);
  V.StripOffsets = TIFFGetArray(D, 273);
  V.StripByteCounts = TIFFGetArray(D, 279);
  V.TileOffsets = TIFFGetArray(D, 324);
  V.TileByteCounts = TIFFGetArray(D, 325);
}

// The blocks of IPTC (33723), XMP (700), annotations (32932) and ICC (34675) into the parameter set.
void ReadBlocks(const TTIFFDirectory& D, TIOParamsVals& P) {
  const std::vector<Byte> iptc = TIFFGetBytes(D, 33723);
  if (iptc.empty())
    P.IPTC_Info.Clear();
  else
    P.IPTC_Info.LoadFromBuffer(iptc.data(), Integer(iptc.size()));
  P.XMP_Info.clear();
  const Integer xmp = TIFFFindTag(D, 700);
  if (xmp >= 0 && (D.Entries[std::size_t(xmp)].DataType == ttByte || D.Entries[std::size_t(xmp)].DataType == ttUndefined)) {
    const std::vector<Byte> bytes = TIFFGetBytes(D, 700);
    P.XMP_Info.assign(bytes.begin(), bytes.end());
  }
  // The annotations are replaced, not added to, so a second read of the same parameters holds one set.
  const std::vector<Byte> annotations = TIFFGetBytes(D, 32932);
  if (TIEImagingAnnot* held = P.ImagingAnnotIfAny()) held->Clear();
  if (!annotations.empty()) P.GetImagingAnnot()->LoadFromBuffer(annotations.data(), Integer(annotations.size()));
  const std::vector<Byte> icc = TIFFGetBytes(D, 34675);
  if (!icc.empty()) P.GetInputICCProfile()->LoadFromBuffer(icc.data(), Integer(icc.size()));
}

void FillParams(const TTIFFDirectory& Main, const TTIFFDirectory& Exif, const TTIFFDirectory& Gps, const TTIFFVars& V,
                TIOParamsVals& P) {
  P.Width = V.ImageWidth;
  P.Height = V.ImageLength;
  P.SamplesPerPixel = V.SamplesPerPixel;
  P.BitsPerSample = V.BitsPerSample;
  P.TIFF_Compression = CompressionCode(V.Compression, V.T4Options);
  if (V.Photometric <= 6) P.TIFF_Photometric = Byte(V.Photometric);
  else if (V.Photometric == 8) P.TIFF_Photometric = 7;
  P.TIFF_PlanarConfig = V.PlanarConfig;
  P.TIFF_DocumentName = V.DocumentName;
  P.TIFF_ImageDescription = V.ImageDescription;
  P.TIFF_PageName = V.PageName;
  P.TIFF_PageNumber = V.PageNumber;
  P.TIFF_PageCount = V.PageCount;
  P.TIFF_FillOrder = V.FillOrder;
  P.TIFF_ByteOrder = V.LittleEndian ? 1 : 0;
  TIFFReadExifTags(Main, Exif, Gps, P);
  P.SetTIFF_Orientation(V.Orientation);
  if (V.ColorMap.empty()) {
    P.FreeColorMap();
  } else {
    TIERGBTriple* map = P.AllocColorMap(Integer(V.ColorMap.size()));
    std::copy(V.ColorMap.begin(), V.ColorMap.end(), map);
  }
  if (Exif.Entries.empty()) P.EXIF_MakerNote.Clear();
  else TIFFGetMakerNote(Exif, P.EXIF_MakerNote);
  ReadBlocks(Main, P);

  const double factor = V.ResolutionUnit == 3 ? 2.54 : 1.0;
  const Integer dpiX = RoundHalfEven(V.XResolution * factor);
  const Integer dpiY = RoundHalfEven(V.YResolution * factor);
  P.SetDpiX(dpiX != 0 ? dpiX : IEDefaultDpiX);
  P.SetDpiY(dpiY != 0 ? dpiY : IEDefaultDpiY);
  // The exact resolution, after the setters that round it.
  P.EXIF_XResolution = V.XResolution * factor;
  P.EXIF_YResolution = V.YResolution * factor;
  const double x = V.XPosition * factor, y = V.YPosition * factor;
  P.TIFF_XPos = std::fabs(x) < 2.0e9 ? Integer(x) : 0;
  P.TIFF_YPos = std::fabs(y) < 2.0e9 ? Integer(y) : 0;
}

TTIFFDirectory EmptyDirectory(const TTIFFDirectory& Main) {
  TTIFFDirectory d;
  d.Stream = Main.Stream;
  d.Base = Main.Base;
  d.LittleEndian = Main.LittleEndian;
  d.Aborting = Main.Aborting;
  return d;
}

// The first directory at the value of Tag (an EXIF or GPS pointer); empty when there is none.
bool LoadLinked(const TTIFFDirectory& Main, Word Tag, TTIFFDirectory& Dir) {
  const Integer at = TIFFGetValue(Main, Tag, 0);
  return at > 0 && TIFFLoadDirectory(Dir, 0, Cardinal(at));
}

// Whether a value of the directory runs past the stream's end: the file is cut inside its
// directory's values, which writers put after the entries at the end of the file, or a byte lost
// among them moved the values before it (a colour map read one byte on). Any tag's tells, the image
// needs or not.
bool ValuesCut(const TTIFFDirectory& Dir) {
  const Int64 size = Dir.Stream->Size();
  for (const TTIFFEntry& e : Dir.Entries) {
    const Int64 bytes = Int64(e.DataNum) * TIFFTypeSize(e.DataType), at = Dir.Base + Int64(e.DataPos);
    if (bytes > 4 && at + bytes > size) return true;
  }
  return false;
}

// Why the first directory cannot be read: it starts or ends past the stream's end, or holds no
// entries.
void AbortFirstDirectory(const TTIFFDirectory& Dir, Cardinal First, TIEIOProgressRec& Progress) {
  TStream& s = *Dir.Stream;
  const Int64 size = s.Size(), at = Dir.Base + Int64(First);
  Byte n[2] = {0, 0};
  s.SetPosition(std::min(at, size));
  if (at + 2 > size || s.Read(n, 2) != 2) return Progress.Abort(TIEAbortKind::CutShort, size);
  const Int64 entries = Dir.LittleEndian ? n[0] | (n[1] << 8) : (n[0] << 8) | n[1];
  if (entries > 0 && at + 2 + entries * 12 > size) return Progress.Abort(TIEAbortKind::CutShort, size);
  Progress.Abort(TIEAbortKind::BadData);
}

void ReadPage(TIEBitmap& Bitmap, TStream& Stream, Integer& ImageCount, TIOParamsVals* Params,
              TIEIOProgressRec& Progress, bool ParamsOnly, std::unique_ptr<TIEMask>* AlphaMask, bool BaseFromPosition,
              bool IgnoreAlpha, bool ThumbnailMode) {
  TTIFFVars V;
  TTIFFDirectory main;
  main.Stream = &Stream;
  main.Base = BaseFromPosition ? Stream.Position() : 0;
  main.Aborting = Progress.Aborting;
  Byte header[8];
  if (!IEReadExact(Stream, header, 8)) return IEAbortCutShort(Progress, Stream);
  if (header[0] == 'I' && header[1] == 'I')
    main.LittleEndian = true;
  else if (header[0] == 'M' && header[1] == 'M')
    main.LittleEndian = false;
  else
    return Progress.Abort(TIEAbortKind::BadHeader);
  V.LittleEndian = main.LittleEndian;
  const Cardinal first = main.LittleEndian ? IEGetLE32(header + 4) : IEGetBE32(header + 4);
  // No directory at all, or a page (or sub-image) the file does not hold, is no image: every reader
  // answers an index past its images so. A first directory that cannot be read fails as such; a
  // cancelled walk is neither.
  if (first == 0) return Progress.Abort(TIEAbortKind::NoImage);
  if (!TIFFLoadDirectory(main, Params ? Params->TIFF_ImageIndex : -1, first, ImageCount)) {
    if (Progress.IsAborting()) return;
    if (ImageCount == 0) return AbortFirstDirectory(main, first, Progress);
    if (Params) Params->SetImageCount(ImageCount);
    return Progress.Abort(TIEAbortKind::NoImage);
  }
  TIOParamsVals& P = *Params;
  if (P.TIFF_SubIndex >= 0) {
    const Integer at = TIFFFindTag(main, 330);
    if (at < 0 || Cardinal(P.TIFF_SubIndex) >= main.Entries[std::size_t(at)].DataNum) {
      P.SetImageCount(ImageCount);
      return Progress.Abort(TIEAbortKind::NoImage);
    }
    // A sub-image that is there but cannot be reached is damage, not the main image.
    const Integer sub = TIFFGetItem(main, 330, P.TIFF_SubIndex);
    TTIFFDirectory subDir = EmptyDirectory(main);
    if (sub <= 0 || !TIFFLoadDirectory(subDir, 0, Cardinal(sub))) return Progress.Abort(TIEAbortKind::BadData);
    main = std::move(subDir);
  }
  TTIFFDirectory exif = EmptyDirectory(main), gps = EmptyDirectory(main);
  P.EXIF_HasEXIFData = false;
  if (LoadLinked(main, 34665, exif)) P.EXIF_HasEXIFData = true;
  if (LoadLinked(main, 34853, gps)) P.EXIF_HasEXIFData = true;

  ReadImageTags(main, V);
  if (!TIFFGetBitsPerSample(main, V.BitsPerSample)) return Progress.Abort(TIEAbortKind::Unsupported);
  if (V.SamplesPerPixel == 1 && V.BitsPerSample == 1 && V.Compression >= 1 && V.Compression <= 4 && V.Photometric == 2)
    V.Photometric = 0;
  V.JpegTables = TIFFGetBytes(main, 347);
  V.ColorMap = TIFFGetColorMap(main, V.BitsPerSample);
  P.SetImageCount(ImageCount);
  FillParams(main, exif, gps, V, P);

  if ((V.ImageWidth <= 0 || V.ImageLength <= 0) && !ThumbnailMode) return Progress.Abort(TIEAbortKind::BadData);
  if (V.Compression == 5) {
    V.LzwDecompress = P.TIFF_LZWDecompress ? P.TIFF_LZWDecompress : IEDefTIFFLZWDecompress;
    if (!V.LzwDecompress) return Progress.Abort(TIEAbortKind::Unsupported);  // no LZW decoder installed
  }
  // Every sample format has its verdict: unsigned (1) and undefined (4) samples are read as they
  // are, signed ones (2) as the decoding allows them (TIFFDecodeImage); floating-point and complex
  // samples (3, 5, 6) and the floating-point predictor have no decoder here (read as integers they
  // would give wrong pixels); any other value is no sample format at all. A sample without its own
  // item takes the first.
  const std::vector<Integer> formats = TIFFGetArray(main, 339);
  for (const Integer format : formats) {
    if (format == 3 || format == 5 || format == 6) return Progress.Abort(TIEAbortKind::Unsupported);
    if (format < 1 || format > 6) return Progress.Abort(TIEAbortKind::BadData);
  }
  const std::size_t samples = std::size_t(std::clamp(V.SamplesPerPixel, 0, 65535));
  for (std::size_t s = 0; s < samples && !formats.empty(); ++s)
    if ((s < formats.size() ? formats[s] : formats[0]) == 2) {
      V.SignedSamples.resize(samples, 0);
      V.SignedSamples[s] = 1;
    }
  if (V.Predictor == 3 && (V.Compression == 5 || V.Compression == 8 || V.Compression == 32946))
    return Progress.Abort(TIEAbortKind::Unsupported);
  if (ParamsOnly) return;
  if (ValuesCut(main)) return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());

  V.Dir = &main;
  V.Params = &P;
  V.IgnoreAlpha = IgnoreAlpha;
  V.ThumbnailMode = ThumbnailMode;
  const bool alpha = (V.SamplesPerPixel == 4 && V.ExtraSamples == 2) ||
                     (V.SamplesPerPixel == 2 && V.BitsPerSample == 8) || (V.SamplesPerPixel == 4 && V.Photometric == 2);
  {
    TIEAccessScope access(Bitmap, iebaWrite);
    TIFFDecodeImage(V, Bitmap, Progress, !IgnoreAlpha && alpha ? AlphaMask : nullptr);
  }
  if (V.AlphaMask && V.ExtraSamples == 1 && V.BitsPerSample <= 8) TiffReaderUnpremultiply(Bitmap, *V.AlphaMask);
  if (P.TIFF_ApplyOrientation && !Bitmap.IsEmpty()) IEApplyExifOrientation(Bitmap, V.Orientation);
}

}  // namespace

bool TIFFGetBitsPerSample(const TTIFFDirectory& Dir, Integer& Bits) {
  const Integer at = TIFFFindTag(Dir, 258);
  if (at < 0) {
    Bits = 1;
    return true;
  }
  const TTIFFEntry& e = Dir.Entries[std::size_t(at)];
  if (e.DataNum <= 1) {
    Bits = TIFFGetValue(Dir, 258, 1);
    return true;
  }
  const std::vector<Integer> items = TIFFGetArray(Dir, 258);
  if (items.empty()) {
    Bits = TIFFGetValue(Dir, 258, 1);
    return true;
  }
  for (Integer v : items)
    if (v != items[0]) return false;
  Bits = items[0];
  return true;
}

std::vector<TIERGBTriple> TIFFGetColorMap(const TTIFFDirectory& Dir, Integer Bits) {
  std::vector<TIERGBTriple> map;
  if (Bits < 1 || Bits > 16 || TIFFFindTag(Dir, 320) < 0) return map;
  const std::size_t n = std::size_t(1) << Bits;
  const std::vector<Integer> items = TIFFGetArray(Dir, 320);
  if (items.size() < 3 * n) return map;
  const Integer largest = *std::max_element(items.begin(), items.begin() + std::ptrdiff_t(3 * n));
  const Integer shift = largest < 256 ? 0 : 8;
  map.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    map[i] = TIERGBTriple{Byte(items[2 * n + i] >> shift), Byte(items[n + i] >> shift), Byte(items[i] >> shift)};
  return map;
}

void ReadTiffStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEReadOptions& Options) {
  Integer uncounted = 0;
  Integer& ImageCount = Options.ImageCount ? *Options.ImageCount : uncounted;
  ImageCount = 0;
  TIOParamsVals* const Params = &IOParams;
  try {
    ReadPage(Bitmap, Stream, ImageCount, Params, Progress, Options.ParamsOnly, Options.AlphaMask,
             Options.BaseFromPosition, Options.AlphaMask == nullptr, Options.ThumbnailMode);
  } catch (...) {
    if (Params && Params->InputICCProfileIfAny() && Params->InputICCProfileIfAny()->IsTransforming())
      Params->InputICCProfileIfAny()->FreeTransform();
    throw;
  }
  if (Params && Params->InputICCProfileIfAny() && Params->InputICCProfileIfAny()->IsTransforming())
    Params->InputICCProfileIfAny()->FreeTransform();
}
