#include "image/codecs/tiff/IEExif.h"

#include <cstring>
#include <memory>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/tiff/TiffExifTags.h"
#include "image/io/params/TIOParamsVals.h"
#include "image/model/IEBitmap.h"
#include "image/model/IEExifBlock.h"
#include "platform/rtl/MemoryStream.h"

namespace {

constexpr Integer ExifHeaderSize = 6;
constexpr Integer MaxThumbnailSide = 400;

// Offsets count from Base; false when the header is not a TIFF one.
bool ReadHeader(TStream& Stream, Int64 Base, bool& LittleEndian, Cardinal& FirstIFD) {
  Byte h[8];
  Stream.SetPosition(Base);
  if (Stream.Read(h, 8) != 8) return false;
  if (h[0] == 'I' && h[1] == 'I') {
    LittleEndian = true;
    FirstIFD = IEGetLE32(h + 4);
  } else if (h[0] == 'M' && h[1] == 'M') {
    LittleEndian = false;
    FirstIFD = IEGetBE32(h + 4);
  } else {
    return false;
  }
  return true;
}

TTIFFDirectory NewDirectory(TStream& Stream, Int64 Base, bool LittleEndian) {
  TTIFFDirectory d;
  d.Stream = &Stream;
  d.Base = Base;
  d.LittleEndian = LittleEndian;
  return d;
}

// The first directory of the chain at the value of Tag in Main (an EXIF or GPS pointer).
TTIFFDirectory SubDirectory(const TTIFFDirectory& Main, Word Tag) {
  TTIFFDirectory d = NewDirectory(*Main.Stream, Main.Base, Main.LittleEndian);
  const Integer at = TIFFGetValue(Main, Tag, 0);
  Integer count = 0;
  if (at > 0) TIFFLoadDirectory(d, 0, at, count);
  return d;
}

// The EXIF field set from the structure at Base. False when no first directory could be read.
bool ReadFields(TStream& Stream, Int64 Base, TIOParamsVals& Params) {
  bool little;
  Cardinal first;
  if (!ReadHeader(Stream, Base, little, first) || first == 0) return false;
  TTIFFDirectory main = NewDirectory(Stream, Base, little);
  Integer count = 0;
  if (!TIFFLoadDirectory(main, 0, first, count)) return false;
  const TTIFFDirectory exif = SubDirectory(main, 34665);
  const TTIFFDirectory gps = SubDirectory(main, 34853);
  TIFFReadExifTags(main, exif, gps, Params);
  Params.EXIF_HasEXIFData = true;
  return true;
}

// Bytes [Offset, Offset + Count) of the structure, when they lie inside the stream.
bool ReadBlock(TStream& Stream, Int64 Base, Int64 Offset, Int64 Count, std::vector<Byte>& Out) {
  if (Offset <= 0 || Count <= 0 || Base + Offset + Count > Stream.Size()) return false;
  Out.resize(std::size_t(Count));
  Stream.SetPosition(Base + Offset);
  return Stream.Read(Out.data(), Integer(Count)) == Integer(Count);
}

bool DecodeJpeg(const std::vector<Byte>& Data, TIEBitmap& Image) {
  if (Data.size() < 4 || Data[0] != 0xFF || Data[1] != 0xD8) return false;
  TMemoryStream s;
  s.WriteBuffer(Data.data(), Integer(Data.size()));
  s.SetPosition(0);
  TIOParamsVals params;
  bool aborting = false;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  try {
    ReadJpegStream(s, nullptr, Image, params, progress, false, false, false, false, false, false, -1);
  } catch (const Exception&) {
    aborting = true;
  }
  return !aborting && !Image.IsEmpty() && Image.GetWidth() <= MaxThumbnailSide && Image.GetHeight() <= MaxThumbnailSide;
}

// Uncompressed chunky 8-bit RGB or grey strips.
bool DecodeStrips(const TTIFFDirectory& Dir, Integer Width, Integer Height, TIEBitmap& Image) {
  const Integer samples = TIFFGetValue(Dir, 277, 1);
  const Integer photometric = TIFFGetValue(Dir, 262, 2);
  if (TIFFGetItem(Dir, 258, 0) != 8 && TIFFFindTag(Dir, 258) >= 0) return false;
  if (TIFFGetValue(Dir, 284, 1) != 1) return false;
  const bool rgb = photometric == 2 && samples >= 3;
  const bool grey = (photometric == 0 || photometric == 1) && samples == 1;
  if (!rgb && !grey) return false;
  const std::vector<Integer> offsets = TIFFGetArray(Dir, 273);
  const std::vector<Integer> counts = TIFFGetArray(Dir, 279);
  Integer rowsPerStrip = TIFFGetValue(Dir, 278, Height);
  if (rowsPerStrip <= 0 || rowsPerStrip > Height) rowsPerStrip = Height;
  const Int64 rowBytes = Int64(Width) * samples;
  const std::size_t strips = std::size_t((Height + rowsPerStrip - 1) / rowsPerStrip);
  if (offsets.size() < strips || counts.size() < strips) return false;
  Image.Allocate(Width, Height, rgb ? ie24RGB : ie8g);
  std::vector<Byte> strip;
  for (std::size_t s = 0; s < strips; ++s) {
    const Integer first = Integer(s) * rowsPerStrip;
    const Integer rows = std::min(rowsPerStrip, Height - first);
    if (Int64(Cardinal(counts[s])) < rowBytes * rows) return false;
    if (!ReadBlock(*Dir.Stream, Dir.Base, Cardinal(offsets[s]), rowBytes * rows, strip)) return false;
    for (Integer r = 0; r < rows; ++r) {
      const Byte* src = strip.data() + r * rowBytes;
      Byte* dst = Image.GetScanline(first + r);
      if (grey) {
        std::memcpy(dst, src, std::size_t(Width));
        if (photometric == 0)
          for (Integer x = 0; x < Width; ++x) dst[x] = Byte(255 - dst[x]);
      } else {
        for (Integer x = 0; x < Width; ++x, src += samples, dst += 3) {
          dst[0] = src[2];
          dst[1] = src[1];
          dst[2] = src[0];
        }
      }
    }
  }
  return true;
}

// The image of directory Index into Image; false (Image empty) when there is none, it is larger
// than a thumbnail or it cannot be decoded.
bool ReadThumbnail(TStream& Stream, Int64 Base, Integer Index, TIEBitmap& Image) {
  Image.FreeImage(true);
  bool little;
  Cardinal first;
  if (!ReadHeader(Stream, Base, little, first) || first == 0) return false;
  TTIFFDirectory dir = NewDirectory(Stream, Base, little);
  Integer count = 0;
  if (!TIFFLoadDirectory(dir, Index, first, count)) return false;
  const Integer width = TIFFGetValue(dir, 256, 0);
  const Integer height = TIFFGetValue(dir, 257, 0);
  if (width > MaxThumbnailSide || height > MaxThumbnailSide || width < 0 || height < 0) return false;
  const Integer compression = TIFFGetValue(dir, 259, 1);
  bool ok = false;
  std::vector<Byte> data;
  if (compression == 6 || compression == 7) {
    const Integer at = TIFFGetValue(dir, 513, 0);
    const Integer length = TIFFGetValue(dir, 514, 0);
    if (at > 0 && length > 0) {
      ok = ReadBlock(Stream, Base, Cardinal(at), Cardinal(length), data) && DecodeJpeg(data, Image);
    } else {
      const Integer strip = TIFFGetItem(dir, 273, 0);
      const Integer size = TIFFGetItem(dir, 279, 0);
      ok = ReadBlock(Stream, Base, Cardinal(strip), Cardinal(size), data) && DecodeJpeg(data, Image);
    }
  } else if (compression == 1 && width > 0 && height > 0) {
    ok = DecodeStrips(dir, width, height, Image);
  }
  if (!ok) Image.FreeImage(true);
  return ok;
}

TIEBitmap& ThumbnailOf(TIOParamsVals& Params) {
  if (!Params.EXIF_Thumbnail) Params.EXIF_Thumbnail = std::make_unique<TIEBitmap>();
  Params.EXIF_Thumbnail->FreeImage(true);
  return *Params.EXIF_Thumbnail;
}

bool AllZero(TIEBitmap& Image) {
  if (Image.IsEmpty()) return true;
  const Integer bytes = Image.GetRowLen();
  for (Integer y = 0; y < Image.GetHeight(); ++y) {
    const Byte* row = Image.GetScanline(y);
    for (Integer i = 0; i < bytes; ++i)
      if (row[i]) return false;
  }
  return true;
}

// The orientation that undoes Orientation (the quarter turns swap, the rest undo themselves).
Integer InverseOrientation(Integer Orientation) {
  return Orientation == 6 ? 8 : Orientation == 8 ? 6 : Orientation;
}

void WriteThumbnail(TStream& Stream, bool& Aborting, TIEBitmap& Thumbnail, Integer Orientation, TTIFFTagList& Tags) {
  auto image = std::make_unique<TIEBitmap>();
  image->Allocate(Thumbnail.GetWidth(), Thumbnail.GetHeight(), ie24RGB);
  for (Integer y = 0; y < image->GetHeight(); ++y)
    IEGetRowBGR(Thumbnail, y, reinterpret_cast<TIERGBTriple*>(image->GetScanline(y)));
  IEApplyExifOrientation(*image, InverseOrientation(Orientation));

  TIOParamsVals params;
  params.JPEG_Quality = params.TIFF_JPEGQuality;
  TMemoryStream jpeg;
  bool jpegAborting = false;
  TIEIOProgressRec progress;
  progress.Aborting = &jpegAborting;
  WriteJpegStream(jpeg, *image, params, progress);
  if (jpegAborting) {
    Aborting = true;
    return;
  }
  const Byte* bytes = static_cast<const Byte*>(jpeg.Memory());
  const Integer size = Integer(jpeg.Size());
  Tags.Align();
  const Cardinal at = Tags.Offset();
  Tags.Write(bytes, size);
  Integer sos = 0;
  while (sos + 1 < size && !(bytes[sos] == 0xFF && bytes[sos + 1] == 0xDA)) ++sos;
  Tags.AddLongTag(256, Cardinal(image->GetWidth()));
  Tags.AddLongTag(257, Cardinal(image->GetHeight()));
  Tags.AddShorts(258, {8, 8, 8});
  Tags.AddShortTag(259, 6);
  Tags.AddShortTag(262, 6);
  Tags.AddShortTag(277, 3);
  Tags.AddLongTag(278, Cardinal(image->GetHeight()));
  Tags.AddLongTag(273, at + Cardinal(sos));
  Tags.AddLongTag(279, Cardinal(size - sos));
  Tags.AddRational(282, params.DpiX);
  Tags.AddRational(283, params.DpiY);
  Tags.AddShortTag(296, 2);
  Tags.AddLongTag(254, 0);
  Tags.AddShortTag(512, 1);
  Tags.AddLongTag(513, at);
  Tags.AddLongTag(514, Cardinal(size));
  Tags.AddShorts(530, {2, 2});
}

}  // namespace

bool IELoadEXIFFromBuffer(const Byte* Data, Integer Length, TIOParamsVals& Params) {
  if (!IEIsExifBlock(Data, Length)) return false;
  TMemoryStream stream;
  if (Length > ExifHeaderSize) stream.WriteBuffer(Data + ExifHeaderSize, Length - ExifHeaderSize);
  // A private set without owner: its defaults must not reach the component's view.
  TIOParamsVals read;
  if (!ReadFields(stream, 0, read)) return true;
  TIEBitmap& thumbnail = ThumbnailOf(Params);
  static_cast<TIOExifFields&>(Params) = static_cast<const TIOExifFields&>(read);
  Params.SetEXIF_Orientation(read.EXIF_Orientation);
  Params.EXIF_MakerNote.Assign(read.EXIF_MakerNote);
  Params.EXIF_HasEXIFData = true;
  if (ReadThumbnail(stream, 0, 1, thumbnail)) IEApplyExifOrientation(thumbnail, Params.EXIF_Orientation);
  return true;
}

bool IELoadEXIFFromStream(TStream& Stream, TIOParamsVals& Params) {
  const Int64 start = Stream.Position();
  TIOParamsVals read;
  if (ReadFields(Stream, start, read)) {
    TIEBitmap& thumbnail = ThumbnailOf(Params);
    static_cast<TIOExifFields&>(Params) = static_cast<const TIOExifFields&>(read);
    Params.SetEXIF_Orientation(read.EXIF_Orientation);
    Params.EXIF_MakerNote.Assign(read.EXIF_MakerNote);
    Params.EXIF_HasEXIFData = true;
    if (!ReadThumbnail(Stream, start, 0, thumbnail) || AllZero(thumbnail))
      if (!ReadThumbnail(Stream, start, 1, thumbnail) || AllZero(thumbnail)) thumbnail.FreeImage(true);
  }
  Stream.SetPosition(start);
  return true;
}

void IESaveEXIFToBuffer(TIOParamsVals& Params, std::vector<Byte>& Buffer) {
  TMemoryStream stream;
  bool aborting = false;
  const Byte placeholder[8] = {};
  stream.WriteBuffer(placeholder, 8);
  TTIFFTagList main(stream, 0, aborting);
  TIFFWriteExifTags(main, stream, 0, aborting, Params);
  const Cardinal mainAt = main.WriteIFD(0);
  const Byte header[8] = {'I', 'I', 42, 0, Byte(mainAt), Byte(mainAt >> 8), Byte(mainAt >> 16), Byte(mainAt >> 24)};
  const Int64 end = stream.Position();
  stream.SetPosition(0);
  stream.WriteBuffer(header, 8);
  stream.SetPosition(end);

  if (Params.EXIF_Thumbnail && !Params.EXIF_Thumbnail->IsEmpty()) {
    TTIFFTagList thumb(stream, 0, aborting);
    WriteThumbnail(stream, aborting, *Params.EXIF_Thumbnail, Params.TIFF_Orientation, thumb);
    if (aborting) {
      stream.SetSize(end);  // no half-written thumbnail behind the directories
    } else {
      const Cardinal thumbAt = thumb.WriteIFD(0);
      // Link it as the second directory: the first one's next-directory field.
      Word n;
      std::memcpy(&n, static_cast<const Byte*>(stream.Memory()) + mainAt, 2);
      stream.SetPosition(Int64(mainAt) + 2 + 12 * Int64(n));
      stream.WriteBuffer(&thumbAt, 4);
    }
  }

  Buffer.assign({'E', 'x', 'i', 'f', 0, 0});
  const Byte* bytes = static_cast<const Byte*>(stream.Memory());
  Buffer.insert(Buffer.end(), bytes, bytes + stream.Size());
}
