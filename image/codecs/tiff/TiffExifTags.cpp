/*
 * Carries image metadata between the EXIF fields of TIOParamsVals and TIFF directories, in both
 * directions. For writing, the main tags go into the caller's list, while the Exif and GPS tags
 * are gathered in lists of their own on the same stream; each of these is written out first, and
 * the place it landed becomes a tag of the main list, which is only filled here and not written.
 * For reading, the caller passes the three directories already loaded, and the fields are filled
 * from them tag by tag. Both directions share a convention for absent values, 0 for some fields
 * and -1 for others, so a default changed on one side must be changed on the other.
 */
#include "image/codecs/tiff/TiffExifTags.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/params/TIOParamsVals.h"

namespace {

// Both tags belong to the main directory, and their LONG value is what WriteIFD returned for the
// sub-directory.
constexpr Word TagExifIFD = 34665;
constexpr Word TagGpsIFD = 34853;

// An array of zeros counts as absent. That fits the reading side, where Rationals fills the array
// with zeros when the tag is missing, so such a tag is not added by a save.
template <std::size_t N>
bool AnyNonZero(const std::array<double, N>& A) {
  for (double v : A)
    if (v != 0) return true;
  return false;
}

template <std::size_t N>
std::vector<double> Values(const std::array<double, N>& A) {
  return {A.begin(), A.end()};
}

// Absent is the value that means "not set" for this field: 0 for some tags, -1 for those where 0
// is a real setting. Just the low 16 bits of V are stored.
void AddShortIf(TTIFFTagList& L, Word Tag, Integer V, Integer Absent) {
  if (V != Absent) L.AddShortTag(Tag, Word(V));
}
// The exact comparison of doubles works because the absent mark is a plain 0 or -1 that was
// assigned, not calculated.
void AddRationalIf(TTIFFTagList& L, Word Tag, double V, double Absent) {
  if (V != Absent) L.AddRational(Tag, V);
}
// SHORT when the value fits, LONG otherwise.
void AddDimension(TTIFFTagList& L, Word Tag, Integer V) {
  // Zero means no dimension. 65535 still goes out as a SHORT and 65536 as a LONG. A negative V is
  // a LONG of 2^31 or more that TIFFGetValue returned as signed, and the cast to Cardinal restores
  // its bits.
  if (V == 0) return;
  if (V > 0 && V <= 0xFFFF)
    L.AddShortTag(Tag, Word(V));
  else
    L.AddLongTag(Tag, Cardinal(V));
}

// The handler's directory as one block: the entries whose data is under Limit bytes, their data
// behind them at even positions, offsets made absolute for where the block lands (At).
std::vector<Byte> MakerNoteBlock(const TIETagsHandler& Handler, Cardinal At, Integer Limit) {
  std::vector<Byte> block;
  const Int64 size = Handler.Data.Size();
  // Too short to hold even one 12-byte entry. The empty result adds no count field either.
  if (size < 12) return block;
  const Byte* src = static_cast<const Byte*>(Handler.Data.Memory());
  const std::vector<Byte>& raw = Handler.Entries();
  // Two passes are needed: the data starts behind the last entry, so its place is known only once
  // the entries to keep have been counted.
  std::vector<TTIFFEntry> entries;
  for (Word i = 0; i < Handler.EntryCount(); ++i) {
    TTIFFEntry e;
    std::memcpy(&e.Tag, &raw[i * 12u], 2);
    std::memcpy(&e.DataType, &raw[i * 12u + 2], 2);
    std::memcpy(&e.DataNum, &raw[i * 12u + 4], 4);
    std::memcpy(&e.DataPos, &raw[i * 12u + 8], 4);
    const Int64 bytes = Int64(e.DataNum) * TIFFTypeSize(e.DataType);
    // The limit is exclusive: with 1024, an entry of 1023 bytes is kept and one of 1024 is
    // dropped.
    if (bytes >= Limit) continue;
    // Data the handler's block cannot hold is left out with its entry.
    if (bytes > 4 && Int64(e.DataPos) + bytes > size) continue;
    entries.push_back(e);
  }
  const Word count = Word(entries.size());
  block.resize(2 + 12 * std::size_t(count));
  std::memcpy(block.data(), &count, 2);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TTIFFEntry e = entries[i];
    const Int64 bytes = Int64(e.DataNum) * TIFFTypeSize(e.DataType);
    if (bytes > 4) {
      // Evens out the position within the block, which makes the file position even only if At is
      // even too. With two entries the data starts at 26; five bytes there end at 31, and one zero
      // moves the next data to 32.
      if (block.size() % 2) block.push_back(0);
      const std::size_t dataAt = block.size();
      block.insert(block.end(), src + e.DataPos, src + e.DataPos + bytes);
      // Up to here DataPos counted from the start of the handler's block, and the copy above
      // needed it that way. With At = 1000, data at 26 in the block gets the offset 1026.
      e.DataPos = At + Cardinal(dataAt);
    }
    // Taken anew for each entry and after the insert, because growing the vector may move its
    // memory.
    Byte* p = block.data() + 2 + 12 * i;
    std::memcpy(p, &e.Tag, 2);
    std::memcpy(p + 2, &e.DataType, 2);
    std::memcpy(p + 4, &e.DataNum, 4);
    std::memcpy(p + 8, &e.DataPos, 4);
  }
  return block;
}

// Gathers the Exif tags in a list of its own, writes that as a directory and links it from Main.
// Fields that hold their absent value are passed over, so that the directory shows what was set
// and can be left out altogether.
void WriteExifDirectory(TTIFFTagList& Main, TStream& Stream, Int64 Base, TIEAbortFlag& Aborting, const TIOParamsVals& P) {
  TTIFFTagList L(Stream, Base, Aborting);
  AddRationalIf(L, 33434, P.EXIF_ExposureTime, 0);
  AddRationalIf(L, 33437, P.EXIF_FNumber, 0);
  AddShortIf(L, 34850, P.EXIF_ExposureProgram, 0);
  // The two numbers go out together if either is set, because TIFFReadExifTags takes them as items
  // 0 and 1 of one tag.
  if (P.EXIF_ISOSpeedRatings[0] || P.EXIF_ISOSpeedRatings[1])
    L.AddShorts(34855, {Word(P.EXIF_ISOSpeedRatings[0]), Word(P.EXIF_ISOSpeedRatings[1])});
  if (!P.EXIF_ExifVersion.empty()) L.AddShortString(36864, P.EXIF_ExifVersion);
  L.AddString(36867, P.EXIF_DateTimeOriginal);
  L.AddString(36868, P.EXIF_DateTimeDigitized);
  AddRationalIf(L, 37122, P.EXIF_CompressedBitsPerPixel, 0);
  AddRationalIf(L, 37377, P.EXIF_ShutterSpeedValue, 0);
  AddRationalIf(L, 37378, P.EXIF_ApertureValue, 0);
  AddRationalIf(L, 37379, P.EXIF_BrightnessValue, 0);
  AddRationalIf(L, 37380, P.EXIF_ExposureBiasValue, 0);
  AddRationalIf(L, 37381, P.EXIF_MaxApertureValue, 0);
  AddRationalIf(L, 37382, P.EXIF_SubjectDistance, 0);
  AddShortIf(L, 37383, P.EXIF_MeteringMode, 0);
  AddShortIf(L, 37384, P.EXIF_LightSource, 0);
  AddShortIf(L, 37385, P.EXIF_Flash, 0);
  AddRationalIf(L, 37386, P.EXIF_FocalLength, 0);
  L.AddString(37520, P.EXIF_SubsecTime);
  L.AddString(37521, P.EXIF_SubsecTimeOriginal);
  L.AddString(37522, P.EXIF_SubsecTimeDigitized);
  if (!P.EXIF_FlashPixVersion.empty()) L.AddShortString(40960, P.EXIF_FlashPixVersion);
  AddShortIf(L, 40961, P.EXIF_ColorSpace, 0);
  // The width and height may need more than 16 bits, so the type is chosen by value here, unlike
  // for the SHORT tags around them.
  AddDimension(L, 40962, P.EXIF_ExifImageWidth);
  AddDimension(L, 40963, P.EXIF_ExifImageHeight);
  L.AddString(40964, P.EXIF_RelatedSoundFile);
  AddRationalIf(L, 41486, P.EXIF_FocalPlaneXResolution, 0);
  AddRationalIf(L, 41487, P.EXIF_FocalPlaneYResolution, 0);
  AddShortIf(L, 41488, P.EXIF_FocalPlaneResolutionUnit, 0);
  AddRationalIf(L, 41493, P.EXIF_ExposureIndex, 0);
  AddShortIf(L, 41495, P.EXIF_SensingMethod, 0);
  AddShortIf(L, 41728, P.EXIF_FileSource, 0);
  AddShortIf(L, 41729, P.EXIF_SceneType, 0);
  // From here on the absent mark is -1, since 0 is a valid setting for these tags and has to be
  // written.
  AddShortIf(L, 41986, P.EXIF_ExposureMode, -1);
  AddShortIf(L, 41987, P.EXIF_WhiteBalance, -1);
  AddRationalIf(L, 41988, P.EXIF_DigitalZoomRatio, -1);
  AddShortIf(L, 41989, P.EXIF_FocalLengthIn35mmFilm, -1);
  AddShortIf(L, 41990, P.EXIF_SceneCaptureType, -1);
  AddShortIf(L, 41991, P.EXIF_GainControl, -1);
  AddShortIf(L, 41992, P.EXIF_Contrast, -1);
  AddShortIf(L, 41993, P.EXIF_Saturation, -1);
  AddShortIf(L, 41994, P.EXIF_Sharpness, -1);
  AddShortIf(L, 41996, P.EXIF_SubjectDistanceRange, -1);
  L.AddString(42016, P.EXIF_ImageUniqueID);
  if (!P.EXIF_UserComment.empty()) {
    // The character code takes exactly eight bytes, so that the reader finds the text after it.
    AnsiString code = P.EXIF_UserCommentCode;
    // A shorter code is filled with zeros and a longer one cut: "ASCII" gains three zero bytes.
    // TIFFReadExifTags splits the value at the same eighth byte.
    code.resize(8, '\0');
    const AnsiString all = code + P.EXIF_UserComment;
    L.AddBytes(37510, ttUndefined, std::vector<Byte>(all.begin(), all.end()));
  }
  // The same lower bound as in MakerNoteBlock, so that an empty block is not added as a tag.
  if (P.EXIF_MakerNote.Data.Size() >= 12) {
    // The order matters: Align comes first so that the even positions within the block are even in
    // the file. The block then carries absolute offsets for L.Offset(), so nothing may be added to
    // L between taking that offset and adding the bytes.
    L.Align();
    const std::vector<Byte> note = MakerNoteBlock(P.EXIF_MakerNote, L.Offset(), 1024);
    L.AddBytes(37500, ttUndefined, note);
  }
  // A directory without entries is not valid TIFF: leave it out.
  if (L.Empty()) return;
  // The sub-directory has to be written before Main gets its tag, because the tag's value is the
  // offset that comes back.
  Main.AddLongTag(TagExifIFD, L.WriteIFD(0));
}

// Called only when a GPS version is set, and that one field decides for the whole directory.
// Numbers are written even when they are zero, since 0 is a valid coordinate or time; the
// reference letters are left out when empty.
void WriteGpsDirectory(TTIFFTagList& Main, TStream& Stream, Int64 Base, TIEAbortFlag& Aborting, const TIOParamsVals& P) {
  TTIFFTagList L(Stream, Base, Aborting);
  L.AddShortString(0, TIFFStringToVersion(P.EXIF_GPSVersionID));
  // Skips an empty text, so that no reference tag without a value is written.
  const auto ref = [&L](Word Tag, const AnsiString& Text) {
    if (!Text.empty()) L.AddShortString(Tag, Text);
  };
  ref(1, P.EXIF_GPSLatitudeRef);
  // Degrees, minutes and seconds are three items of one tag, in the order in which
  // TIFFReadExifTags asks for items 0, 1 and 2. The longitudes and the time stamp follow the same
  // pattern.
  L.AddRationals(2, {P.EXIF_GPSLatitudeDegrees, P.EXIF_GPSLatitudeMinutes, P.EXIF_GPSLatitudeSeconds});
  ref(3, P.EXIF_GPSLongitudeRef);
  L.AddRationals(4, {P.EXIF_GPSLongitudeDegrees, P.EXIF_GPSLongitudeMinutes, P.EXIF_GPSLongitudeSeconds});
  // The field holds the number as text, and the tag takes it as one byte. Empty or non-numeric
  // text gives 0.
  L.AddByteTag(5, Byte(std::atoi(P.EXIF_GPSAltitudeRef.c_str())));
  L.AddRational(6, P.EXIF_GPSAltitude);
  L.AddRationals(7, {P.EXIF_GPSTimeStampHour, P.EXIF_GPSTimeStampMinute, P.EXIF_GPSTimeStampSecond});
  L.AddString(8, P.EXIF_GPSSatellites);
  ref(9, P.EXIF_GPSStatus);
  ref(10, P.EXIF_GPSMeasureMode);
  L.AddRational(11, P.EXIF_GPSDOP);
  ref(12, P.EXIF_GPSSpeedRef);
  L.AddRational(13, P.EXIF_GPSSpeed);
  ref(14, P.EXIF_GPSTrackRef);
  L.AddRational(15, P.EXIF_GPSTrack);
  ref(16, P.EXIF_GPSImgDirectionRef);
  L.AddRational(17, P.EXIF_GPSImgDirection);
  L.AddString(18, P.EXIF_GPSMapDatum);
  ref(19, P.EXIF_GPSDestLatitudeRef);
  L.AddRationals(20, {P.EXIF_GPSDestLatitudeDegrees, P.EXIF_GPSDestLatitudeMinutes, P.EXIF_GPSDestLatitudeSeconds});
  ref(21, P.EXIF_GPSDestLongitudeRef);
  L.AddRationals(22, {P.EXIF_GPSDestLongitudeDegrees, P.EXIF_GPSDestLongitudeMinutes, P.EXIF_GPSDestLongitudeSeconds});
  ref(23, P.EXIF_GPSDestBearingRef);
  L.AddRational(24, P.EXIF_GPSDestBearing);
  ref(25, P.EXIF_GPSDestDistanceRef);
  L.AddRational(26, P.EXIF_GPSDestDistance);
  L.AddString(29, P.EXIF_GPSDateStamp);
  // There is no test for an empty list as in WriteExifDirectory, because the version tag is added
  // without a condition.
  Main.AddLongTag(TagGpsIFD, L.WriteIFD(0));
}

// The array's size sets how many items are asked for. An item that the tag lacks is 0, so an
// absent tag gives an array of zeros, which AnyNonZero later takes as not set.
template <std::size_t N>
void Rationals(const TTIFFDirectory& D, Word Tag, std::array<double, N>& Out) {
  for (std::size_t i = 0; i < N; ++i) Out[i] = TIFFGetRationalItem(D, Tag, Integer(i));
}

}  // namespace

// Adds the main tags to the caller's list and writes the two sub-directories to Stream at once.
// The caller writes Main itself afterwards, when it holds their offsets. With Resolution false,
// tags 282, 283 and 296 are left out.
void TIFFWriteExifTags(TTIFFTagList& Main, TStream& Stream, Int64 Base, TIEAbortFlag& Aborting, const TIOParamsVals& P,
                       bool Resolution) {
  Main.AddString(270, P.EXIF_ImageDescription);
  // The resolution keeps its unit and its fraction: a centimetre value written as inches, or cut to
  // a whole number, would change the image's stated size.
  if (Resolution) {
    AddRationalIf(Main, 282, P.EXIF_XResolution, 0);
    AddRationalIf(Main, 283, P.EXIF_YResolution, 0);
  }
  AddShortIf(Main, 274, P.TIFF_Orientation, 0);
  // A unit outside 1 to 3 is written as 2, the inch, which is also what TIFFReadExifTags assumes
  // when the tag is absent. Unlike the two resolutions, the unit is written even when they are 0.
  if (Resolution)
    Main.AddShortTag(296, Word(P.EXIF_ResolutionUnit >= 1 && P.EXIF_ResolutionUnit <= 3 ? P.EXIF_ResolutionUnit : 2));
  Main.AddString(305, P.EXIF_Software);
  Main.AddWideString(40091, P.EXIF_XPTitle);
  Main.AddWideString(40092, P.EXIF_XPComment);
  Main.AddWideString(40093, P.EXIF_XPAuthor);
  Main.AddWideString(40094, P.EXIF_XPKeywords);
  Main.AddWideString(40095, P.EXIF_XPSubject);
  Main.AddString(315, P.EXIF_Artist);
  Main.AddString(271, P.EXIF_Make);
  Main.AddString(272, P.EXIF_Model);
  Main.AddString(306, P.EXIF_DateTime);
  // For this and the three arrays below, one value other than zero is enough to write the whole
  // array, zeros included, so that each item keeps its index.
  if (AnyNonZero(P.EXIF_WhitePoint)) Main.AddRationals(318, Values(P.EXIF_WhitePoint));
  AddShortIf(Main, 531, P.EXIF_YCbCrPositioning, 0);
  if (AnyNonZero(P.EXIF_PrimaryChromaticities)) Main.AddRationals(319, Values(P.EXIF_PrimaryChromaticities));
  if (AnyNonZero(P.EXIF_YCbCrCoefficients)) Main.AddRationals(529, Values(P.EXIF_YCbCrCoefficients));
  if (AnyNonZero(P.EXIF_ReferenceBlackWhite)) Main.AddRationals(532, Values(P.EXIF_ReferenceBlackWhite));
  Main.AddString(33432, P.EXIF_Copyright);
  // Both calls add a link to Main, so they have to run before the caller writes the main
  // directory.
  WriteExifDirectory(Main, Stream, Base, Aborting, P);
  if (!P.EXIF_GPSVersionID.empty()) WriteGpsDirectory(Main, Stream, Base, Aborting, P);
}

// M supplies the main tags, E the Exif tags and G the GPS tags. A directory with no entries is
// allowed: each getter then returns its default. Fields are assigned whether or not their tag is
// there, so values from an earlier read do not remain.
void TIFFReadExifTags(const TTIFFDirectory& M, const TTIFFDirectory& E, const TTIFFDirectory& G, TIOParamsVals& P) {
  P.EXIF_ImageDescription = TIFFGetString(M, 270);
  P.EXIF_Make = TIFFGetString(M, 271);
  P.EXIF_Model = TIFFGetString(M, 272);
  // An absent orientation becomes 1, the upright position in TIFF.
  P.SetEXIF_Orientation(TIFFGetValue(M, 274, 1));
  P.EXIF_XResolution = TIFFGetRational(M, 282);
  P.EXIF_YResolution = TIFFGetRational(M, 283);
  P.EXIF_ResolutionUnit = TIFFGetValue(M, 296, 2);
  P.EXIF_Software = TIFFGetString(M, 305);
  P.EXIF_Artist = TIFFGetString(M, 315);
  P.EXIF_DateTime = TIFFGetString(M, 306);
  Rationals(M, 318, P.EXIF_WhitePoint);
  Rationals(M, 319, P.EXIF_PrimaryChromaticities);
  Rationals(M, 529, P.EXIF_YCbCrCoefficients);
  P.EXIF_YCbCrPositioning = TIFFGetValue(M, 531, 0);
  Rationals(M, 532, P.EXIF_ReferenceBlackWhite);
  P.EXIF_Copyright = TIFFGetString(M, 33432);
  P.EXIF_XPTitle = TIFFGetWideString(M, 40091);
  P.EXIF_XPComment = TIFFGetWideString(M, 40092);
  P.EXIF_XPAuthor = TIFFGetWideString(M, 40093);
  P.EXIF_XPKeywords = TIFFGetWideString(M, 40094);
  P.EXIF_XPSubject = TIFFGetWideString(M, 40095);

  P.EXIF_ExposureTime = TIFFGetRational(E, 33434);
  P.EXIF_FNumber = TIFFGetRational(E, 33437);
  P.EXIF_ExposureProgram = TIFFGetValue(E, 34850, 0);
  // TIFFGetItem gives 0 for an item past the count, so a file with the single value 400 yields 400
  // and 0, and a save writes both.
  P.EXIF_ISOSpeedRatings = {TIFFGetItem(E, 34855, 0), TIFFGetItem(E, 34855, 1)};
  P.EXIF_ExifVersion = TIFFGetShortString(E, 36864);
  P.EXIF_DateTimeOriginal = TIFFGetString(E, 36867);
  P.EXIF_DateTimeDigitized = TIFFGetString(E, 36868);
  P.EXIF_CompressedBitsPerPixel = TIFFGetRational(E, 37122);
  P.EXIF_ShutterSpeedValue = TIFFGetRational(E, 37377);
  P.EXIF_ApertureValue = TIFFGetRational(E, 37378);
  P.EXIF_BrightnessValue = TIFFGetRational(E, 37379);
  P.EXIF_ExposureBiasValue = TIFFGetRational(E, 37380);
  P.EXIF_MaxApertureValue = TIFFGetRational(E, 37381);
  P.EXIF_SubjectDistance = TIFFGetRational(E, 37382);
  P.EXIF_MeteringMode = TIFFGetValue(E, 37383, 0);
  P.EXIF_LightSource = TIFFGetValue(E, 37384, 0);
  P.EXIF_Flash = TIFFGetValue(E, 37385, 0);
  P.EXIF_FocalLength = TIFFGetRational(E, 37386);
  P.EXIF_SubsecTime = TIFFGetString(E, 37520);
  P.EXIF_SubsecTimeOriginal = TIFFGetString(E, 37521);
  P.EXIF_SubsecTimeDigitized = TIFFGetString(E, 37522);
  P.EXIF_FlashPixVersion = TIFFGetShortString(E, 40960);
  P.EXIF_ColorSpace = TIFFGetValue(E, 40961, 0);
  // AddDimension may have stored a SHORT or a LONG. TIFFGetValue goes by the entry's type, so one
  // call serves both.
  P.EXIF_ExifImageWidth = TIFFGetValue(E, 40962, 0);
  P.EXIF_ExifImageHeight = TIFFGetValue(E, 40963, 0);
  P.EXIF_RelatedSoundFile = TIFFGetString(E, 40964);
  P.EXIF_FocalPlaneXResolution = TIFFGetRational(E, 41486);
  P.EXIF_FocalPlaneYResolution = TIFFGetRational(E, 41487);
  P.EXIF_FocalPlaneResolutionUnit = TIFFGetValue(E, 41488, 0);
  P.EXIF_ExposureIndex = TIFFGetRational(E, 41493);
  P.EXIF_SensingMethod = TIFFGetValue(E, 41495, 0);
  P.EXIF_FileSource = TIFFGetValue(E, 41728, 0);
  P.EXIF_SceneType = TIFFGetValue(E, 41729, 0);
  const AnsiString comment = TIFFGetString(E, 37510);
  P.EXIF_UserCommentCode = comment.substr(0, 8);
  // The size test is needed because substr throws when its start lies past the end; the call above
  // starts at 0 and is valid even for an empty text.
  P.EXIF_UserComment = comment.size() > 8 ? comment.substr(8) : AnsiString();
  // Absent values stay absent (-1), so that a read and a save add no tags the file did not have.
  const bool hasExif = !E.Entries.empty();
  // Presence has to be asked for separately, as TIFFGetRational returns 0 both for an absent tag
  // and for a stored zero.
  const auto optional = [&](Word Tag) { return hasExif && TIFFFindTag(E, Tag) >= 0; };
  // These tags are SHORTs, whose values run from 0 to 65535, so a stored one cannot be mistaken
  // for -1.
  const auto optionalValue = [&](Word Tag) { return optional(Tag) ? TIFFGetValue(E, Tag, -1) : -1; };
  P.EXIF_ExposureMode = optionalValue(41986);
  P.EXIF_WhiteBalance = optionalValue(41987);
  // Uses -1 as its absent mark like the settings around it, which matches the test in
  // WriteExifDirectory; a stored 0 is kept and written again.
  P.EXIF_DigitalZoomRatio = optional(41988) ? TIFFGetRational(E, 41988) : -1.0;
  P.EXIF_FocalLengthIn35mmFilm = optionalValue(41989);
  P.EXIF_SceneCaptureType = optionalValue(41990);
  P.EXIF_GainControl = optionalValue(41991);
  P.EXIF_Contrast = optionalValue(41992);
  P.EXIF_Saturation = optionalValue(41993);
  P.EXIF_Sharpness = optionalValue(41994);
  P.EXIF_SubjectDistanceRange = optionalValue(41996);
  P.EXIF_ImageUniqueID = TIFFGetString(E, 42016);
  // Clears the handler before it looks for the tag, so a file without a maker note leaves none
  // from an earlier read.
  TIFFGetMakerNote(E, P.EXIF_MakerNote);

  P.EXIF_GPSVersionID = G.Entries.empty() ? AnsiString() : TIFFVersionToString(TIFFGetShortString(G, 0));
  // Without tag 0 the version stays empty, and TIFFWriteExifTags takes that as the sign to write
  // no GPS directory.
  if (TIFFFindTag(G, 0) < 0) P.EXIF_GPSVersionID.clear();
  P.EXIF_GPSLatitudeRef = TIFFGetShortString(G, 1);
  // Each item is fetched on its own, so a tag with fewer than three values still gives the ones it
  // has, and 0 for the rest.
  P.EXIF_GPSLatitudeDegrees = TIFFGetRationalItem(G, 2, 0);
  P.EXIF_GPSLatitudeMinutes = TIFFGetRationalItem(G, 2, 1);
  P.EXIF_GPSLatitudeSeconds = TIFFGetRationalItem(G, 2, 2);
  P.EXIF_GPSLongitudeRef = TIFFGetShortString(G, 3);
  P.EXIF_GPSLongitudeDegrees = TIFFGetRationalItem(G, 4, 0);
  P.EXIF_GPSLongitudeMinutes = TIFFGetRationalItem(G, 4, 1);
  P.EXIF_GPSLongitudeSeconds = TIFFGetRationalItem(G, 4, 2);
  // Kept as the number's text, which the atoi in WriteGpsDirectory turns back into a byte. An
  // absent tag gives "0".
  P.EXIF_GPSAltitudeRef = std::to_string(TIFFGetValue(G, 5, 0));
  P.EXIF_GPSAltitude = TIFFGetRational(G, 6);
  P.EXIF_GPSTimeStampHour = TIFFGetRationalItem(G, 7, 0);
  P.EXIF_GPSTimeStampMinute = TIFFGetRationalItem(G, 7, 1);
  P.EXIF_GPSTimeStampSecond = TIFFGetRationalItem(G, 7, 2);
  P.EXIF_GPSSatellites = TIFFGetString(G, 8);
  P.EXIF_GPSStatus = TIFFGetShortString(G, 9);
  P.EXIF_GPSMeasureMode = TIFFGetShortString(G, 10);
  P.EXIF_GPSDOP = TIFFGetRational(G, 11);
  P.EXIF_GPSSpeedRef = TIFFGetShortString(G, 12);
  P.EXIF_GPSSpeed = TIFFGetRational(G, 13);
  P.EXIF_GPSTrackRef = TIFFGetShortString(G, 14);
  P.EXIF_GPSTrack = TIFFGetRational(G, 15);
  P.EXIF_GPSImgDirectionRef = TIFFGetShortString(G, 16);
  P.EXIF_GPSImgDirection = TIFFGetRational(G, 17);
  P.EXIF_GPSMapDatum = TIFFGetString(G, 18);
  P.EXIF_GPSDestLatitudeRef = TIFFGetShortString(G, 19);
  P.EXIF_GPSDestLatitudeDegrees = TIFFGetRationalItem(G, 20, 0);
  P.EXIF_GPSDestLatitudeMinutes = TIFFGetRationalItem(G, 20, 1);
  P.EXIF_GPSDestLatitudeSeconds = TIFFGetRationalItem(G, 20, 2);
  P.EXIF_GPSDestLongitudeRef = TIFFGetShortString(G, 21);
  P.EXIF_GPSDestLongitudeDegrees = TIFFGetRationalItem(G, 22, 0);
  P.EXIF_GPSDestLongitudeMinutes = TIFFGetRationalItem(G, 22, 1);
  P.EXIF_GPSDestLongitudeSeconds = TIFFGetRationalItem(G, 22, 2);
  P.EXIF_GPSDestBearingRef = TIFFGetShortString(G, 23);
  P.EXIF_GPSDestBearing = TIFFGetRational(G, 24);
  P.EXIF_GPSDestDistanceRef = TIFFGetShortString(G, 25);
  P.EXIF_GPSDestDistance = TIFFGetRational(G, 26);
  P.EXIF_GPSDateStamp = TIFFGetString(G, 29);
}
