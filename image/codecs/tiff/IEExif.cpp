/*
 * Moves EXIF data between a TIFF structure and a TIOParamsVals. Both loaders read the fields into
 * a private parameter set first and copy them over only when the first directory could be read,
 * then fetch the thumbnail through the full TIFF reader. Saving builds the structure in a memory
 * stream, appends the thumbnail as a JPEG with its own directory, and patches in the offsets that
 * were unknown earlier. Offsets count from the TIFF header, so the loaders carry a base position
 * or strip what precedes it.
 */
#include "image/codecs/tiff/IEExif.h"
#include "image/model/core/IENestedDecoder.h"

#include <cstring>
#include <memory>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffExifTags.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IEAbortFlag.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/IEExifBlock.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// Shared by every thumbnail read here; each read opens its own run on it.
TIENestedDecoder ExifThumbnail("EXIF thumbnail (TIFF)");


// The "Exif" mark and its two zero bytes, which lie outside the TIFF structure.
constexpr Integer ExifHeaderSize = 6;
constexpr Integer MaxExifThumbnailSide = 400;

// Offsets count from Base; false when the header is not a TIFF one.
bool ReadHeader(TStream& Stream, Int64 Base, bool& LittleEndian, Cardinal& FirstIFD) {
  Byte h[8];
  Stream.SetPosition(Base);
  // A structure too short for byte order, magic number and first offset is refused.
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

// The result is bound to the stream but holds no entries until TIFFLoadDirectory fills it.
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
  // A missing pointer reads as 0 and leaves the directory unloaded, so callers get an empty one
  // rather than an error.
  const Integer at = TIFFGetValue(Main, Tag, 0);
  if (at > 0) TIFFLoadDirectory(d, 0, at);
  return d;
}

// The EXIF field set from the structure at Base. False when no first directory could be read.
bool ReadFields(TStream& Stream, Int64 Base, TIOParamsVals& Params) {
  bool little;
  Cardinal first;
  // The order of the tests matters: first is set only when ReadHeader succeeds. An offset of 0
  // means there is no directory.
  if (!ReadHeader(Stream, Base, little, first) || first == 0) return false;
  TTIFFDirectory main = NewDirectory(Stream, Base, little);
  if (!TIFFLoadDirectory(main, 0, first)) return false;
  // 34665 points to the EXIF directory and 34853 to the GPS one. Either may be absent without
  // failing the read.
  const TTIFFDirectory exif = SubDirectory(main, 34665);
  const TTIFFDirectory gps = SubDirectory(main, 34853);
  TIFFReadExifTags(main, exif, gps, Params);
  Params.EXIF_HasEXIFData = true;
  return true;
}

// The image of directory Index into Image through the TIFF reader in its thumbnail mode; false
// (Image empty) when there is none, it is larger than a thumbnail or it cannot be decoded.
bool ExifReadThumbnail(TStream& Stream, Int64 Base, Integer Index, TIEBitmap& Image, const TIEIOProgressRec& Load) {
  // Emptied first, so an old picture cannot pass for the result of a failed read.
  Image.FreeImage(true);
  TIOParamsVals params;
  params.TIFF_ImageIndex = Index;
  TIENestedRun run(ExifThumbnail, Load);
  // ReadTiffStream is given no base, so the stream has to stand at the TIFF header.
  Stream.SetPosition(Base);
  try {
    ReadTiffStream(Stream, Image, params, run.Progress(), {.ThumbnailMode = true});
  } catch (const Exception&) {
    // An exception is turned into a failed run, so a broken thumbnail does not cost the caller the
    // fields already read.
    run.Fail();
  }
  // The limit is inclusive: 400 by 400 is kept, 401 by 300 is dropped.
  const bool ok = !run.Failed() && !Image.IsEmpty() && Image.GetWidth() <= MaxExifThumbnailSide &&
                  Image.GetHeight() <= MaxExifThumbnailSide;
  if (!ok) Image.FreeImage(true);
  return ok;
}

// Creates the bitmap when Params has none and empties it in either case. Params keeps ownership;
// callers only borrow the reference.
TIEBitmap& ThumbnailOf(TIOParamsVals& Params) {
  if (!Params.EXIF_Thumbnail) Params.EXIF_Thumbnail = std::make_unique<TIEBitmap>();
  Params.EXIF_Thumbnail->FreeImage(true);
  return *Params.EXIF_Thumbnail;
}

bool AllZero(TIEBitmap& Image) {
  // An empty image counts as all zero, so the caller treats it like a black one.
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

// Turns a 24-bit copy of the thumbnail, encodes it as JPEG in memory, then writes the bytes and
// their tags through Tags. If the encoder aborts, Aborting is set and nothing has been added to
// Tags.
void WriteThumbnail(TStream& Stream, TIEAbortFlag& Aborting, TIEBitmap& Thumbnail, Integer Orientation, TTIFFTagList& Tags) {
  auto image = std::make_unique<TIEBitmap>();
  image->Allocate(Thumbnail.GetWidth(), Thumbnail.GetHeight(), ie24RGB);
  for (Integer y = 0; y < image->GetHeight(); ++y)
    IEGetRowBGR(Thumbnail, y, reinterpret_cast<TIERGBTriple*>(image->GetScanline(y)));
  // A quarter turn swaps the sides: 160 by 120 with orientation 6 becomes 120 by 160. The size
  // tags below therefore come from image, not from Thumbnail.
  IEApplyExifOrientation(*image, InverseOrientation(Orientation));

  TIOParamsVals params;
  params.JPEG_Quality = params.TIFF_JPEGQuality;
  TMemoryStream jpeg;
  // The encoder gets its own flag, and its failure is passed on to the caller's below.
  TIEAbortFlag jpegAborting;
  TIEIOProgressRec progress;
  progress.Aborting = &jpegAborting;
  WriteJpegStream(jpeg, *image, params, progress);
  if (jpegAborting) {
    IESetAbortFlag(&Aborting);
    return;
  }
  const Byte* bytes = static_cast<const Byte*>(jpeg.Memory());
  const Integer size = Integer(jpeg.Size());
  // Align comes before Offset, and Offset before Write, so that at is the position of the first
  // JPEG byte.
  Tags.Align();
  const Cardinal at = Tags.Offset();
  Tags.Write(bytes, size);
  // Finds the start-of-scan marker, FF DA, which separates the JPEG's tables from its picture
  // data.
  Integer sos = 0;
  while (sos + 1 < size && !(bytes[sos] == 0xFF && bytes[sos + 1] == 0xDA)) ++sos;
  Tags.AddLongTag(256, Cardinal(image->GetWidth()));
  Tags.AddLongTag(257, Cardinal(image->GetHeight()));
  Tags.AddShorts(258, {8, 8, 8});
  Tags.AddShortTag(259, 6);
  Tags.AddShortTag(262, 6);
  Tags.AddShortTag(277, 3);
  Tags.AddLongTag(278, Cardinal(image->GetHeight()));
  // The JPEG is described twice: tags 273 and 279 cover the part from the scan marker, 513 and 514
  // the whole stream. With at 200, size 5000 and sos 600, the strip starts at 800 and is 4400
  // bytes long.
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

bool IELoadEXIFFromBuffer(const Byte* Data, Integer Length, TIOParamsVals& Params, const TIEIOProgressRec& Load) {
  if (!IEIsExifBlock(Data, Length)) return false;
  TMemoryStream stream;
  // Dropping the prefix makes offsets count from 0. A block of just the prefix gives an empty
  // stream, which ReadFields refuses.
  if (Length > ExifHeaderSize) stream.WriteBuffer(Data + ExifHeaderSize, Length - ExifHeaderSize);
  // A private set without owner: its defaults must not reach the component's view.
  TIOParamsVals read;
  // The result is still True: the block was EXIF, though nothing could be taken from it, and
  // Params is unchanged.
  if (!ReadFields(stream, 0, read)) return true;
  TIEBitmap& thumbnail = ThumbnailOf(Params);
  // Only the TIOExifFields part is assigned; orientation and maker note are carried over
  // separately below.
  static_cast<TIOExifFields&>(Params) = static_cast<const TIOExifFields&>(read);
  Params.SetEXIF_Orientation(read.EXIF_Orientation);
  Params.EXIF_MakerNote.Assign(read.EXIF_MakerNote);
  Params.EXIF_HasEXIFData = true;
  // Index 1 is the second directory. The turn uses the orientation set just above, so it must come
  // after it.
  if (ExifReadThumbnail(stream, 0, 1, thumbnail, Load)) IEApplyExifOrientation(thumbnail, Params.EXIF_Orientation);
  return true;
}

bool IELoadEXIFFromStream(TStream& Stream, TIOParamsVals& Params, const TIEIOProgressRec& Load) {
  const Int64 start = Stream.Position();
  TIOParamsVals read;
  if (ReadFields(Stream, start, read)) {
    TIEBitmap& thumbnail = ThumbnailOf(Params);
    static_cast<TIOExifFields&>(Params) = static_cast<const TIOExifFields&>(read);
    Params.SetEXIF_Orientation(read.EXIF_Orientation);
    Params.EXIF_MakerNote.Assign(read.EXIF_MakerNote);
    Params.EXIF_HasEXIFData = true;
    // The first directory is tried before the second. The last FreeImage matters for a picture
    // that decoded but is all black, since a failed read has already emptied it.
    if (!ExifReadThumbnail(Stream, start, 0, thumbnail, Load) || AllZero(thumbnail))
      if (!ExifReadThumbnail(Stream, start, 1, thumbnail, Load) || AllZero(thumbnail)) thumbnail.FreeImage(true);
  }
  // Reached after a failed read too, so the position is restored either way.
  Stream.SetPosition(start);
  return true;
}

void IESaveEXIFToBuffer(TIOParamsVals& Params, std::vector<Byte>& Buffer) {
  TMemoryStream stream;
  TIEAbortFlag aborting;
  const Byte placeholder[8] = {};
  // Holds the header's place, so that offsets handed out from here on are already final; the real
  // header needs the directory's position, known only after WriteIFD.
  stream.WriteBuffer(placeholder, 8);
  TTIFFTagList main(stream, 0, aborting);
  TIFFWriteExifTags(main, stream, 0, aborting, Params);
  const Cardinal mainAt = main.WriteIFD(0);
  const Byte header[8] = {'I', 'I', 42, 0, Byte(mainAt), Byte(mainAt >> 8), Byte(mainAt >> 16), Byte(mainAt >> 24)};
  const Int64 end = stream.Position();
  stream.SetPosition(0);
  stream.WriteBuffer(header, 8);
  // Back to the end, because the thumbnail is appended from the current position.
  stream.SetPosition(end);

  if (Params.EXIF_Thumbnail && !Params.EXIF_Thumbnail->IsEmpty()) {
    TTIFFTagList thumb(stream, 0, aborting);
    WriteThumbnail(stream, aborting, *Params.EXIF_Thumbnail, Params.TIFF_Orientation, thumb);
    if (aborting) {
      // Cuts the stream back to the finished main directory, whose next-directory field is still
      // 0, so the block remains valid without a thumbnail.
      stream.SetSize(end);  // no half-written thumbnail behind the directories
    } else {
      const Cardinal thumbAt = thumb.WriteIFD(0);
      // Link it as the second directory: the first one's next-directory field.
      Word n;
      std::memcpy(&n, static_cast<const Byte*>(stream.Memory()) + mainAt, 2);
      // A directory is a 2-byte count, 12 bytes per entry and then the next offset: at 100 with 10
      // entries, that field is at 100 + 2 + 120 = 222.
      stream.SetPosition(Int64(mainAt) + 2 + 12 * Int64(n));
      stream.WriteBuffer(&thumbAt, 4);
    }
  }

  // The prefix is added only now, outside the stream, so no offset has to allow for it. Earlier
  // contents of Buffer are replaced.
  Buffer.assign({'E', 'x', 'i', 'f', 0, 0});
  const Byte* bytes = static_cast<const Byte*>(stream.Memory());
  Buffer.insert(Buffer.end(), bytes, bytes + stream.Size());
}
