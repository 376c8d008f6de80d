// EXIF blocks to and from the parameter set: a round trip of every field, the block's TIFF form, the
// maker note, the thumbnail and its orientation, blocks from other byte orders, and damaged blocks.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "image/codecs/tiff/IEExif.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// Every field of the set with a value that is not its absent one; rationals with at most six
// decimals, so that they come back exactly.
void FillExif(TIOParamsVals& P) {
  P.EXIF_HasEXIFData = true;
  P.EXIF_ImageDescription = "Wheat sample 12";
  P.EXIF_Make = "Grain Lab";
  P.EXIF_Model = "Scanner X";
  P.SetEXIF_Orientation(1);
  P.EXIF_XResolution = 118.5;
  P.EXIF_YResolution = 120.25;
  P.EXIF_ResolutionUnit = 3;
  P.EXIF_Software = "vitreous";
  P.EXIF_Artist = "Lab";  // short texts stand in the entry
  P.EXIF_DateTime = "2026:12:12 07:00:00";
  P.EXIF_WhitePoint = {0.3127, 0.329};
  P.EXIF_PrimaryChromaticities = {0.64, 0.33, 0.3, 0.6, 0.15, 0.06};
  P.EXIF_YCbCrCoefficients = {0.299, 0.587, 0.114};
  P.EXIF_YCbCrPositioning = 2;
  P.EXIF_ReferenceBlackWhite = {0, 255, 128, 255, 128, 255};
  P.EXIF_Copyright = "(c) grain laboratory";
  P.EXIF_ExposureTime = 0.008;
  P.EXIF_FNumber = 5.6;
  P.EXIF_ExposureProgram = 3;
  P.EXIF_ISOSpeedRatings = {200, 400};
  P.EXIF_ExifVersion = "0230";
  P.EXIF_DateTimeOriginal = "2026:12:11 10:20:30";
  P.EXIF_DateTimeDigitized = "2026:12:11 10:20:31";
  P.EXIF_CompressedBitsPerPixel = 4;
  P.EXIF_ShutterSpeedValue = 6.965784;
  P.EXIF_ApertureValue = 4.970854;
  P.EXIF_BrightnessValue = -1.5;
  P.EXIF_ExposureBiasValue = -0.333333;
  P.EXIF_MaxApertureValue = 3.2;
  P.EXIF_SubjectDistance = 0.35;
  P.EXIF_MeteringMode = 5;
  P.EXIF_LightSource = 21;
  P.EXIF_Flash = 16;
  P.EXIF_FocalLength = 50;
  P.EXIF_SubsecTime = "123";
  P.EXIF_SubsecTimeOriginal = "45";
  P.EXIF_SubsecTimeDigitized = "6789";
  P.EXIF_FlashPixVersion = "0100";
  P.EXIF_ColorSpace = 1;
  P.EXIF_ExifImageWidth = 4000;
  P.EXIF_ExifImageHeight = 70000;  // too large for a SHORT
  P.EXIF_RelatedSoundFile = "SND00001.WAV";
  P.EXIF_FocalPlaneXResolution = 2000.5;
  P.EXIF_FocalPlaneYResolution = 2001.5;
  P.EXIF_FocalPlaneResolutionUnit = 3;
  P.EXIF_ExposureIndex = 100;
  P.EXIF_SensingMethod = 2;
  P.EXIF_FileSource = 3;
  P.EXIF_SceneType = 1;
  P.EXIF_UserCommentCode = std::string("ASCII\0\0\0", 8);
  P.EXIF_UserComment = "kernels under transmitted light";
  P.EXIF_XPTitle = u"Пшеница";
  P.EXIF_XPComment = u"comment";
  P.EXIF_XPAuthor = u"author";
  P.EXIF_XPKeywords = u"wheat;vitreous";
  P.EXIF_XPSubject = u"subject";
  P.EXIF_ExposureMode = 0;
  P.EXIF_WhiteBalance = 1;
  P.EXIF_DigitalZoomRatio = 0;
  P.EXIF_FocalLengthIn35mmFilm = 75;
  P.EXIF_SceneCaptureType = 0;
  P.EXIF_GainControl = 2;
  P.EXIF_Contrast = 1;
  P.EXIF_Saturation = 2;
  P.EXIF_Sharpness = 0;
  P.EXIF_SubjectDistanceRange = 3;
  P.EXIF_ImageUniqueID = "0123456789abcdef0123456789abcdef";
  P.EXIF_GPSVersionID = "2.2.0.0";
  P.EXIF_GPSLatitudeRef = "N";
  P.EXIF_GPSLatitudeDegrees = 55;
  P.EXIF_GPSLatitudeMinutes = 45;
  P.EXIF_GPSLatitudeSeconds = 20.5;
  P.EXIF_GPSLongitudeRef = "E";
  P.EXIF_GPSLongitudeDegrees = 37;
  P.EXIF_GPSLongitudeMinutes = 37;
  P.EXIF_GPSLongitudeSeconds = 4.25;
  P.EXIF_GPSAltitudeRef = "1";
  P.EXIF_GPSAltitude = 156.5;
  P.EXIF_GPSTimeStampHour = 7;
  P.EXIF_GPSTimeStampMinute = 1;
  P.EXIF_GPSTimeStampSecond = 2.5;
  P.EXIF_GPSSatellites = "GPS 5";
  P.EXIF_GPSStatus = "A";
  P.EXIF_GPSMeasureMode = "3";
  P.EXIF_GPSDOP = 1.5;
  P.EXIF_GPSSpeedRef = "K";
  P.EXIF_GPSSpeed = 0.5;
  P.EXIF_GPSTrackRef = "T";
  P.EXIF_GPSTrack = 90.5;
  P.EXIF_GPSImgDirectionRef = "M";
  P.EXIF_GPSImgDirection = 180.25;
  P.EXIF_GPSMapDatum = "WGS-84";
  P.EXIF_GPSDestLatitudeRef = "S";
  P.EXIF_GPSDestLatitudeDegrees = 1;
  P.EXIF_GPSDestLatitudeMinutes = 2;
  P.EXIF_GPSDestLatitudeSeconds = 3;
  P.EXIF_GPSDestLongitudeRef = "W";
  P.EXIF_GPSDestLongitudeDegrees = 4;
  P.EXIF_GPSDestLongitudeMinutes = 5;
  P.EXIF_GPSDestLongitudeSeconds = 6;
  P.EXIF_GPSDestBearingRef = "T";
  P.EXIF_GPSDestBearing = 45;
  P.EXIF_GPSDestDistanceRef = "K";
  P.EXIF_GPSDestDistance = 12.5;
  P.EXIF_GPSDateStamp = "2026:12:11";
}

std::vector<Byte> Save(TIOParamsVals& P) {
  std::vector<Byte> block;
  IESaveEXIFToBuffer(P, block);
  return block;
}

const TIOExifFields& Fields(const TIOParamsVals& P) { return P; }

TEST(ExifBlock, EveryFieldRoundTrips) {
  TIOParamsVals source;
  FillExif(source);
  const std::vector<Byte> block = Save(source);
  ASSERT_GT(block.size(), 14u);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 10), std::string("Exif\0\0II*\0", 10));

  TIOParamsVals back;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), back));
  // Spot checks first, so that a failure names a field.
  EXPECT_EQ(back.EXIF_Make, source.EXIF_Make);
  EXPECT_EQ(back.EXIF_ResolutionUnit, 3);
  EXPECT_EQ(back.EXIF_XResolution, 118.5);
  EXPECT_EQ(back.EXIF_ExposureBiasValue, -0.333333);
  EXPECT_EQ(back.EXIF_ExifImageHeight, 70000);
  EXPECT_EQ(back.EXIF_UserCommentCode, source.EXIF_UserCommentCode);
  EXPECT_EQ(back.EXIF_UserComment, source.EXIF_UserComment);
  EXPECT_EQ(back.EXIF_XPTitle, source.EXIF_XPTitle);
  EXPECT_EQ(back.EXIF_GPSVersionID, "2.2.0.0");
  EXPECT_EQ(back.EXIF_GPSLatitudeSeconds, 20.5);
  EXPECT_EQ(back.EXIF_GPSAltitudeRef, "1");
  EXPECT_EQ(back.EXIF_DigitalZoomRatio, 0);
  EXPECT_TRUE(Fields(back) == Fields(source));
  EXPECT_EQ(back.TIFF_Orientation, 1);
}

TEST(ExifBlock, AbsentValuesStayAbsentAndNoGpsWithoutVersion) {
  TIOParamsVals source;
  source.EXIF_HasEXIFData = true;
  source.EXIF_Make = "Only make";
  source.SetEXIF_Orientation(3);
  TIOParamsVals back;
  FillExif(back);  // everything is overwritten by what the block holds
  const std::vector<Byte> block = Save(source);
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), back));
  EXPECT_EQ(back.EXIF_Make, "Only make");
  EXPECT_EQ(back.EXIF_Orientation, 3);
  EXPECT_EQ(back.TIFF_Orientation, 3);
  EXPECT_EQ(back.EXIF_ExposureMode, -1);
  EXPECT_EQ(back.EXIF_DigitalZoomRatio, -1);
  EXPECT_EQ(back.EXIF_GPSVersionID, "");
  EXPECT_EQ(back.EXIF_GPSAltitudeRef, "0");
  EXPECT_EQ(back.EXIF_XPTitle, u"");
  EXPECT_EQ(back.EXIF_ExifVersion, "");
  // Saving what was read gives the same block.
  EXPECT_EQ(Save(back), block);
}

TEST(ExifBlock, NotExifChangesNothing) {
  TIOParamsVals p;
  p.EXIF_Make = "kept";
  const std::string data("Exifx\0II*\0\x08\0\0\0", 14);
  EXPECT_FALSE(IELoadEXIFFromBuffer(reinterpret_cast<const Byte*>(data.data()), Integer(data.size()), p));
  EXPECT_EQ(p.EXIF_Make, "kept");
  EXPECT_FALSE(p.EXIF_HasEXIFData);
}

TEST(ExifBlock, MakerNoteTravelsWithItsData) {
  // A directory of two entries: a SHORT in the entry and ten bytes of UNDEFINED data behind it.
  std::vector<Byte> note = {2, 0,
                            0x01, 0, 3, 0, 1, 0, 0, 0, 7, 0, 0, 0,
                            0x02, 0, 7, 0, 10, 0, 0, 0, 26, 0, 0, 0};
  for (Byte b = 0; b < 10; ++b) note.push_back(Byte('a' + b));
  TIOParamsVals source;
  source.EXIF_HasEXIFData = true;
  source.EXIF_MakerNote.Data.WriteBuffer(note.data(), Integer(note.size()));
  source.EXIF_MakerNote.LoadTags();
  const std::vector<Byte> block = Save(source);
  TIOParamsVals back;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), back));
  ASSERT_EQ(back.EXIF_MakerNote.EntryCount(), 2);
  const auto& e = back.EXIF_MakerNote.Entries();
  EXPECT_EQ(e[0], 0x01);
  EXPECT_EQ(e[8], 7);  // the value in the entry
  const Cardinal at = e[20] | (e[21] << 8) | (e[22] << 16) | (Cardinal(e[23]) << 24);
  const Byte* data = static_cast<const Byte*>(back.EXIF_MakerNote.Data.Memory());
  ASSERT_LE(at + 10, back.EXIF_MakerNote.Data.Size());
  EXPECT_EQ(std::string(data + at, data + at + 10), "abcdefghij");
}

// A 160 x 120 picture: left half red, right half blue, so turns show.
std::unique_ptr<TIEBitmap> Halves(Integer W, Integer H) {
  auto b = std::make_unique<TIEBitmap>();
  b->Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x)
      b->SetPixel24(x, y, x < W / 2 ? TIERGBTriple{0, 0, 255} : TIERGBTriple{255, 0, 0});
  return b;
}

bool Reddish(const TIERGBTriple& C) { return C.rgbtRed > 200 && C.rgbtBlue < 60; }
bool Bluish(const TIERGBTriple& C) { return C.rgbtBlue > 200 && C.rgbtRed < 60; }

TEST(ExifBlock, ThumbnailIsTurnedUprightAndStoredAsTheOrientationExpects) {
  TIOParamsVals source;
  source.EXIF_HasEXIFData = true;
  source.SetEXIF_Orientation(6);
  source.EXIF_Thumbnail = Halves(160, 120);
  const std::vector<Byte> block = Save(source);

  TIOParamsVals back;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), back));
  ASSERT_TRUE(back.EXIF_Thumbnail);
  TIEBitmap& t = *back.EXIF_Thumbnail;
  // What was given upright comes back upright.
  ASSERT_EQ(t.GetWidth(), 160);
  ASSERT_EQ(t.GetHeight(), 120);
  EXPECT_TRUE(Reddish(t.GetPixelRGB(10, 60)));
  EXPECT_TRUE(Bluish(t.GetPixelRGB(150, 60)));
  EXPECT_EQ(back.EXIF_Orientation, 6);

  // A second round keeps it so.
  const std::vector<Byte> again = Save(back);
  TIOParamsVals third;
  ASSERT_TRUE(IELoadEXIFFromBuffer(again.data(), Integer(again.size()), third));
  ASSERT_EQ(third.EXIF_Thumbnail->GetWidth(), 160);
  EXPECT_TRUE(Reddish(third.EXIF_Thumbnail->GetPixelRGB(10, 60)));
}

TEST(ExifBlock, StoredThumbnailOfOrientationSixTurnsOnLoad) {
  // A block written with orientation 1 holds the stored picture as given; the same bytes read with
  // orientation 6 in place turn it by a quarter clockwise.
  TIOParamsVals source;
  source.EXIF_HasEXIFData = true;
  source.SetEXIF_Orientation(1);
  source.EXIF_Thumbnail = Halves(160, 120);
  std::vector<Byte> block = Save(source);
  // Orientation 274 is a SHORT in the first directory's entries: find and patch it.
  bool patched = false;
  const Cardinal ifd = block[10] | (block[11] << 8);
  const Integer n = block[6 + ifd] | (block[7 + ifd] << 8);
  for (Integer i = 0; i < n; ++i) {
    Byte* e = block.data() + 6 + ifd + 2 + 12 * i;
    if (e[0] == 0x12 && e[1] == 0x01) {
      e[8] = 6;
      patched = true;
    }
  }
  ASSERT_TRUE(patched);
  TIOParamsVals back;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), back));
  TIEBitmap& t = *back.EXIF_Thumbnail;
  ASSERT_EQ(t.GetWidth(), 120);
  ASSERT_EQ(t.GetHeight(), 160);
  // Clockwise: the left (red) half is now on top.
  EXPECT_TRUE(Reddish(t.GetPixelRGB(60, 10)));
  EXPECT_TRUE(Bluish(t.GetPixelRGB(60, 150)));
}

TEST(ExifBlock, LargeThumbnailIsRefusedButFieldsAreRead) {
  TIOParamsVals source;
  source.EXIF_HasEXIFData = true;
  source.EXIF_Model = "big";
  source.EXIF_Thumbnail = Halves(640, 480);
  const std::vector<Byte> block = Save(source);
  TIOParamsVals back;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), back));
  EXPECT_EQ(back.EXIF_Model, "big");
  ASSERT_TRUE(back.EXIF_Thumbnail);
  EXPECT_TRUE(back.EXIF_Thumbnail->IsEmpty());
}

TEST(ExifBlock, BigEndianBlockReadsTheSameNumbers) {
  // "MM": Orientation SHORT 8 and Make "Acme" in the entry, ResolutionUnit SHORT 3, XResolution
  // RATIONAL 300/1 and an EXIF directory with ISO 2 x SHORT (100, 200) in the entry.
  const std::vector<Byte> block = {
      'E', 'x', 'i', 'f', 0, 0,
      'M', 'M', 0, 42, 0, 0, 0, 8,
      0, 5,
      0x01, 0x0F, 0, 2, 0, 0, 0, 4, 'A', 'c', 'm', 'e',
      0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0,
      0x01, 0x1A, 0, 5, 0, 0, 0, 1, 0, 0, 0, 74,
      0x01, 0x28, 0, 3, 0, 0, 0, 1, 0, 3, 0, 0,
      0x87, 0x69, 0, 4, 0, 0, 0, 1, 0, 0, 0, 82,
      0, 0, 0, 0,
      0, 0, 1, 44, 0, 0, 0, 1,  // 300/1 at 74
      0, 1,                     // EXIF directory at 82
      0x88, 0x27, 0, 3, 0, 0, 0, 2, 0, 100, 0, 200,
      0, 0, 0, 0};
  TIOParamsVals back;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), back));
  EXPECT_TRUE(back.EXIF_HasEXIFData);
  EXPECT_EQ(back.EXIF_Make, "Acme");
  EXPECT_EQ(back.EXIF_Orientation, 8);
  EXPECT_EQ(back.EXIF_ResolutionUnit, 3);
  EXPECT_EQ(back.EXIF_XResolution, 300);
  EXPECT_EQ(back.GetEXIF_ISOSpeedRatings(0), 100);
  EXPECT_EQ(back.GetEXIF_ISOSpeedRatings(1), 200);
}

TEST(ExifBlock, DamagedBlocksFailCleanly) {
  TIOParamsVals source;
  FillExif(source);
  source.EXIF_Thumbnail = Halves(40, 30);
  const std::vector<Byte> block = Save(source);

  // Every cut: fields that could not be read are not made up, nothing is read outside the block.
  for (std::size_t cut = 5; cut < block.size(); cut += 7) {
    TIOParamsVals back;
    EXPECT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(cut), back));
  }
  // A block without a TIFF header leaves the set as it was.
  TIOParamsVals kept;
  kept.EXIF_Make = "kept";
  const std::string bad("Exif\0\0XX*\0\x08\0\0\0", 14);
  EXPECT_TRUE(IELoadEXIFFromBuffer(reinterpret_cast<const Byte*>(bad.data()), Integer(bad.size()), kept));
  EXPECT_EQ(kept.EXIF_Make, "kept");
  EXPECT_FALSE(kept.EXIF_HasEXIFData);

  // Bytes overwritten all over the structure (counts, offsets, types): reading ends without fault.
  std::vector<Byte> damaged = block;
  Cardinal seed = 12345;
  for (Integer round = 0; round < 3000; ++round) {
    damaged = block;
    for (Integer k = 0; k < 4; ++k) {
      seed = seed * 1103515245u + 12345u;
      const std::size_t at = 6 + (seed >> 8) % (block.size() - 6);
      seed = seed * 1103515245u + 12345u;
      damaged[at] = Byte(seed >> 16);
    }
    TIOParamsVals back;
    IELoadEXIFFromBuffer(damaged.data(), Integer(damaged.size()), back);
  }
}

TEST(ExifBlock, LoadFromStreamKeepsThePosition) {
  TIOParamsVals source;
  FillExif(source);
  source.EXIF_Thumbnail = Halves(40, 30);
  const std::vector<Byte> block = Save(source);
  TMemoryStream s;
  const std::string lead(10, 'z');
  s.WriteBuffer(lead.data(), 10);
  s.WriteBuffer(block.data() + 6, Integer(block.size() - 6));
  s.SetPosition(10);
  TIOParamsVals back;
  EXPECT_TRUE(IELoadEXIFFromStream(s, back));
  EXPECT_EQ(s.Position(), 10);
  EXPECT_EQ(back.EXIF_Model, source.EXIF_Model);
  EXPECT_TRUE(Fields(back) == Fields(source));
  // The first directory holds no image, so the thumbnail comes from the second.
  ASSERT_TRUE(back.EXIF_Thumbnail);
  EXPECT_EQ(back.EXIF_Thumbnail->GetWidth(), 40);
}

}  // namespace

namespace {

// An EXIF block around a hand-made little-endian first directory; Extra follows the directory.
std::vector<Byte> LittleBlock(const std::vector<std::array<Cardinal, 4>>& Entries, Cardinal Next,
                              const std::vector<Byte>& Extra) {
  std::vector<Byte> b = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
  const auto put16 = [&b](Cardinal V) { b.insert(b.end(), {Byte(V), Byte(V >> 8)}); };
  const auto put32 = [&b](Cardinal V) { b.insert(b.end(), {Byte(V), Byte(V >> 8), Byte(V >> 16), Byte(V >> 24)}); };
  put16(Cardinal(Entries.size()));
  for (const auto& e : Entries) {
    put16(e[0]);
    put16(e[1]);
    put32(e[2]);
    put32(e[3]);
  }
  put32(Next);
  b.insert(b.end(), Extra.begin(), Extra.end());
  return b;
}

TEST(ExifBlock, MakerNoteWithAnUnknownTypeIsDropped) {
  // First directory: Make "Abc" and the EXIF pointer; the EXIF directory holds only the maker note,
  // whose third entry has type 13.
  const Cardinal exifAt = 8 + 2 + 2 * 12 + 4;  // 38
  const Cardinal noteAt = exifAt + 2 + 12 + 4;  // 56
  std::vector<Byte> extra = {1, 0, 0x7C, 0x92, 7, 0, 38, 0, 0, 0, Byte(noteAt), 0, 0, 0, 0, 0, 0, 0};
  std::vector<Byte> note = {3, 0};
  for (Word type : {3, 4, 13}) {
    const std::vector<Byte> entry = {Byte(type), 0x10, Byte(type), 0, 1, 0, 0, 0, 5, 0, 0, 0};
    note.insert(note.end(), entry.begin(), entry.end());
  }
  extra.insert(extra.end(), note.begin(), note.end());
  std::vector<Byte> block = LittleBlock({{271, 2, 3, 'A' | ('b' << 8) | ('c' << 16)}, {34665, 4, 1, exifAt}}, 0, extra);
  TIOParamsVals p;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), p));
  EXPECT_EQ(p.EXIF_Make, "Abc");
  EXPECT_EQ(p.EXIF_MakerNote.EntryCount(), 0);
  EXPECT_EQ(p.EXIF_MakerNote.Data.Size(), 0);

  // The same note with a known third type is handed over whole.
  block[block.size() - 10] = 3;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), p));
  EXPECT_EQ(p.EXIF_MakerNote.EntryCount(), 3);
}

TEST(ExifBlock, DirectoryChainThatPointsAtItselfEnds) {
  // The first directory's next link points back at itself: the thumbnail directory is not found
  // again and again, and the fields are read once.
  const std::vector<Byte> block = LittleBlock({{272, 2, 4, 'M' | ('o' << 8) | ('d' << 16) | ('l' << 24)}}, 8, {});
  TIOParamsVals p;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), p));
  EXPECT_EQ(p.EXIF_Model, "Modl");
  ASSERT_TRUE(p.EXIF_Thumbnail);
  EXPECT_TRUE(p.EXIF_Thumbnail->IsEmpty());
}

TEST(ExifBlock, UncompressedThumbnailStrips) {
  // A 2 x 2 RGB thumbnail in two strips of one row, with the next link of the first directory.
  const Cardinal ifd1 = 8 + 2 + 12 + 4;  // 26
  std::vector<Byte> extra;
  const auto put16 = [&extra](Cardinal V) { extra.insert(extra.end(), {Byte(V), Byte(V >> 8)}); };
  const auto put32 = [&extra](Cardinal V) {
    extra.insert(extra.end(), {Byte(V), Byte(V >> 8), Byte(V >> 16), Byte(V >> 24)});
  };
  const std::vector<std::array<Cardinal, 4>> entries = {
      {256, 3, 1, 2}, {257, 3, 1, 2}, {258, 3, 1, 8}, {259, 3, 1, 1}, {262, 3, 1, 2}, {273, 4, 2, 0},
      {277, 3, 1, 3}, {278, 3, 1, 1}, {279, 4, 2, 0}};
  const Cardinal arrays = ifd1 + 2 + 12 * Cardinal(entries.size()) + 4;
  const Cardinal pixels = arrays + 16;
  put16(Cardinal(entries.size()));
  for (auto e : entries) {
    if (e[0] == 273) e[3] = arrays;
    if (e[0] == 279) e[3] = arrays + 8;
    put16(e[0]);
    put16(e[1]);
    put32(e[2]);
    put32(e[3]);
  }
  put32(0);
  put32(pixels);
  put32(pixels + 6);
  put32(6);
  put32(6);
  extra.insert(extra.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30});
  std::vector<Byte> block = LittleBlock({{274, 3, 1, 1}}, ifd1, extra);
  TIOParamsVals p;
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), p));
  TIEBitmap& t = *p.EXIF_Thumbnail;
  ASSERT_EQ(t.GetWidth(), 2);
  ASSERT_EQ(t.GetHeight(), 2);
  EXPECT_EQ(t.GetPixelRGB(0, 0), (TIERGBTriple{0, 0, 255}));
  EXPECT_EQ(t.GetPixelRGB(1, 0), (TIERGBTriple{0, 255, 0}));
  EXPECT_EQ(t.GetPixelRGB(0, 1), (TIERGBTriple{255, 0, 0}));
  EXPECT_EQ(t.GetPixelRGB(1, 1), (TIERGBTriple{30, 20, 10}));

  // The second strip cut short: no thumbnail rather than a half-filled one.
  block.resize(block.size() - 3);
  ASSERT_TRUE(IELoadEXIFFromBuffer(block.data(), Integer(block.size()), p));
  EXPECT_TRUE(p.EXIF_Thumbnail->IsEmpty());
}

}  // namespace
