// The parameter set: defaults and their order, the coupled setters, the resets and a copy of every
// field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ParamsFill.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/TIEICC.h"
#include "image/model/metadata/TIEImagingAnnot.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

namespace {
// Stands in for the I/O component: records what its attached view is told.
class TTestOwner : public TIOParamsOwner {
 public:
  // Off by default, so SetDefaults finds no size to take and leaves width and height alone until a
  // test switches it on.
  bool HasPlatformBitmap = false;
  Integer BitmapWidth = 0, BitmapHeight = 0;
  // Each call is appended, so a test can check how often the view was told and in what order, not
  // just the last value.
  std::vector<Integer> ViewDpiX, ViewDpiY;

  // On false the two output arguments stay untouched, so the caller must look at the result before
  // using them.
  bool GetPlatformBitmapSize(Integer& Width, Integer& Height) override {
    if (!HasPlatformBitmap) return false;
    Width = BitmapWidth;
    Height = BitmapHeight;
    return true;
  }
  void AttachedViewSetDpiX(Integer Value) override { ViewDpiX.push_back(Value); }
  void AttachedViewSetDpiY(Integer Value) override { ViewDpiY.push_back(Value); }
};

// Fields and Exif view the set as one of its base structures, so that == compares just the plain
// fields. The owner, the lists and the holders are checked separately. Both return a reference
// into p and copy nothing.
const TIOParamsFields& Fields(const TIOParamsVals& p) { return p; }
const TIOExifFields& Exif(const TIOParamsVals& p) { return p; }

// Copies the list into a vector, so that one EXPECT_EQ checks count, order and text together and
// prints both sides on failure.
std::vector<AnsiString> Lines(const TStringList& List) {
  std::vector<AnsiString> out;
  for (Integer i = 0; i < List.Count(); ++i) out.push_back(List.Strings(i));
  return out;
}

// The length comes from strlen, so the data ends at the first zero byte: "Exif\0data" is stored as
// the four bytes "Exif".
void AddMarker(TIOParamsVals& p, Byte Type, const char* Text) {
  p.JPEG_Markers.AddMarker(Type, Text, Word(std::strlen(Text)));
}

// The library-wide defaults are global, and some tests change the default resolution or the LZW
// hooks. Setting them anew before and after each test keeps such a change from reaching the next
// one.
class IOParams : public ::testing::Test {
 protected:
  void SetUp() override { IOInitializeSettings(); }
  void TearDown() override { IOInitializeSettings(); }
};
}  // namespace

TEST_F(IOParams, FreshOwnedSetHasTheDefaults) {
  TTestOwner owner;
  TIOParamsVals p(&owner);
  EXPECT_EQ(p.OwnerIO, &owner);
  EXPECT_EQ(p.BitsPerSample, 8);
  EXPECT_EQ(p.SamplesPerPixel, 3);
  EXPECT_EQ(p.DpiX, 300);
  EXPECT_EQ(p.DpiY, 300);
  EXPECT_EQ(p.FileType, ioUnknown);
  EXPECT_EQ(p.JPEG_Quality, 80);
  EXPECT_EQ(p.JPEG_ColorSpace, 2);
  EXPECT_EQ(p.JPEG_Scale, 1);
  EXPECT_EQ(p.JPEG_ScaleUsed, 1);
  EXPECT_EQ(p.TIFF_SubIndex, -1);
  EXPECT_EQ(p.TIFF_Photometric, 2);
  EXPECT_EQ(p.TIFF_PageNumber, -1);
  EXPECT_EQ(p.TIFF_PageCount, -1);
  EXPECT_EQ(p.TIFF_JPEGQuality, 80);
  EXPECT_EQ(p.TIFF_ByteOrder, 1);
  EXPECT_EQ(p.GIF_Version, "GIF89a");
  EXPECT_EQ(p.GIF_Action, 2);
  EXPECT_EQ(p.JP2_ColorSpace, 1);
  EXPECT_EQ(p.JP2_Rate, 1.0);
  EXPECT_EQ(p.PCX_Version, 5);
  EXPECT_TRUE(p.PCX_RLE);
  EXPECT_EQ(p.BMP_HeaderVersion, 1);
  EXPECT_EQ(p.ICO_BackgroundColor, (TIERGBTriple{255, 255, 255}));
  // Just the first icon slot is in use by default, 64 x 64 at 8 bits; the later slots checked here
  // are zero.
  EXPECT_EQ(p.ICO_ImageSizes[0], (TIEICOImageSize{64, 64}));
  EXPECT_EQ(p.ICO_ImageSizes[1], (TIEICOImageSize{0, 0}));
  EXPECT_EQ(p.ICO_ImageBitCounts[0], 8);
  EXPECT_EQ(p.ICO_ImageBitCounts[15], 0);
  EXPECT_EQ(p.CUR_BackgroundColor, (TIERGBTriple{255, 255, 255}));
  EXPECT_EQ(p.PNG_CompressionLevel, 5);
  EXPECT_TRUE(p.PSD_ReplaceLayers);
  EXPECT_TRUE(p.TGA_Compressed);
  // The date is taken when the defaults are set, so it is compared with today and not with a fixed
  // value.
  EXPECT_EQ(p.TGA_Date, Date());
  EXPECT_EQ(p.TGA_AspectRatio, 1.0);
  EXPECT_EQ(p.TGA_Gamma, 2.2);
  EXPECT_EQ(p.PS_PageWidth, 595);
  EXPECT_EQ(p.PS_PageHeight, 842);
  EXPECT_EQ(p.PS_Compression, 1);
  EXPECT_EQ(p.PS_Title, "No Title");
  EXPECT_EQ(p.PDF_PageWidth, 595);
  EXPECT_EQ(p.PDF_Compression, 2);
  EXPECT_EQ(p.RAW_Gamma, 0.6);
  EXPECT_EQ(p.RAW_Brightness, 1.0);
  EXPECT_TRUE(p.RAW_QuickInterpolate);
  EXPECT_EQ(p.RAWDATA_RowAlign, 8);
  // 0 is a legal value for these EXIF tags, so -1 marks them as absent.
  EXPECT_EQ(p.EXIF_ExposureMode, -1);
  EXPECT_EQ(p.EXIF_DigitalZoomRatio, -1.0);
  EXPECT_EQ(p.EXIF_SubjectDistanceRange, -1);
  EXPECT_EQ(p.ColorMapCount, 0);
  EXPECT_TRUE(p.ColorMap.empty());
  EXPECT_EQ(p.EXIF_Thumbnail, nullptr);
  // The IfAny getters report a holder without making one. The plain getters, such as
  // GetImagingAnnot, create it on request and would defeat these checks.
  EXPECT_EQ(p.ImagingAnnotIfAny(), nullptr);
  EXPECT_EQ(p.InputICCProfileIfAny(), nullptr);
  EXPECT_EQ(p.OutputICCProfileIfAny(), nullptr);
  EXPECT_EQ(p.DefaultICCProfileIfAny(), nullptr);
}

TEST_F(IOParams, SetDefaultsOrderDecidesTheCoupledFields) {
  TTestOwner owner;
  TIOParamsVals p(&owner);
  // The resolution setters ran first (EXIF resolution 300, view told 300), then ResetEXIF cleared
  // the EXIF side; the TIFF orientation was set to 1 before ResetEXIF cleared the EXIF one.
  EXPECT_EQ(p.EXIF_XResolution, 0.0);
  EXPECT_EQ(p.EXIF_YResolution, 0.0);
  // The vector holds exactly one entry: building the set tells the view its resolution once.
  EXPECT_EQ(owner.ViewDpiX, std::vector<Integer>{300});
  EXPECT_EQ(owner.ViewDpiY, std::vector<Integer>{300});
  EXPECT_EQ(p.TIFF_Orientation, 1);
  EXPECT_EQ(p.EXIF_Orientation, 0);
  // SetImageIndex(0) in the GIF step reaches every per-format index.
  p.SetImageIndex(4);
  p.JPEG_GetExifThumbnail = true;
  p.SetDefaults();
  EXPECT_EQ(p.ICO_ImageIndex, 0);
  EXPECT_EQ(p.CUR_ImageIndex, 0);
  EXPECT_EQ(p.DCX_ImageIndex, 0);
  EXPECT_FALSE(p.JPEG_GetExifThumbnail);
}

TEST_F(IOParams, SetDefaultsCopiesTheLibraryWideLZWHooks) {
  TIOParamsVals before;
  EXPECT_EQ(before.TIFF_LZWDecompress, nullptr);
  EXPECT_EQ(before.GIF_LZWCompress, nullptr);
  IEDefTIFFLZWDecompress = &params_fill::TiffDecode;
  IEDefTIFFLZWCompress = &params_fill::TiffEncode;
  IEDefGIFLZWDecompress = &params_fill::GifDecode;
  IEDefGIFLZWCompress = &params_fill::GifEncode;
  // The hooks are read while the defaults are being set, so this set has to be built after the
  // four assignments above.
  TIOParamsVals p;
  EXPECT_EQ(p.TIFF_LZWDecompress, &params_fill::TiffDecode);
  EXPECT_EQ(p.TIFF_LZWCompress, &params_fill::TiffEncode);
  EXPECT_EQ(p.GIF_LZWDecompress, &params_fill::GifDecode);
  EXPECT_EQ(p.GIF_LZWCompress, &params_fill::GifEncode);
}

TEST_F(IOParams, SizeAndResolutionDependOnTheOwner) {
  // No owner: size and resolution are left as they are.
  TIOParamsVals alone;
  EXPECT_EQ(alone.DpiX, 0);
  EXPECT_EQ(alone.DpiY, 0);
  EXPECT_EQ(alone.Width, 0);
  EXPECT_EQ(alone.Height, 0);
  // Direct writes put four different numbers in place, so the comparison below shows which of them
  // a reset without an owner would touch.
  alone.Width = 5, alone.Height = 6, alone.DpiX = 7, alone.DpiY = 8;
  alone.SetDefaults();
  EXPECT_EQ((std::vector<Integer>{alone.Width, alone.Height, alone.DpiX, alone.DpiY}), (std::vector<Integer>{5, 6, 7, 8}));

  // An owner working on a platform bitmap gives its size; one that does not leaves the size.
  TTestOwner owner;
  TIOParamsVals p(&owner);
  p.Width = 11, p.Height = 12;
  p.SetDefaults();
  EXPECT_EQ(p.Width, 11);
  EXPECT_EQ(p.Height, 12);
  // The same set is reset again, this time with an owner that reports a bitmap, and 640 x 480
  // replaces the 11 x 12 set by hand.
  owner.HasPlatformBitmap = true, owner.BitmapWidth = 640, owner.BitmapHeight = 480;
  p.SetDefaults();
  EXPECT_EQ(p.Width, 640);
  EXPECT_EQ(p.Height, 480);

  // The default resolution is the library-wide one.
  IEDefaultDpiX = 96, IEDefaultDpiY = 72;
  p.SetDefaults();
  EXPECT_EQ(p.DpiX, 96);
  EXPECT_EQ(p.DpiY, 72);
  // The log already holds the 300 from the earlier resets, so just the last entry is of interest.
  EXPECT_EQ(owner.ViewDpiX.back(), 96);
  EXPECT_EQ(owner.ViewDpiY.back(), 72);
}

TEST_F(IOParams, SetDefaultsResetsEveryFieldButSizeAndResolution) {
  TIOParamsVals fresh;
  TIOParamsVals p;
  FillEveryPlainField(p);
  p.GIF_Comments.Add("c");
  p.PNM_Comments.Add("c");
  p.PNG_TextKeys.Add("k");
  p.PNG_TextValues.Add("v");
  AddMarker(p, 0xE2, "ICC");
  p.IPTC_Info.AddBufferItem(2, 120, "abc", 3);
  p.GetImagingAnnot()->Objects.push_back(std::make_unique<TIEImagingObject>());
  // Called for their effect: each getter creates its holder, so the reset has something to drop.
  p.GetInputICCProfile();
  p.GetOutputICCProfile();
  p.GetDefaultICCProfile();
  p.EXIF_Thumbnail = std::make_unique<TIEBitmap>(2, 2, ie24RGB);
  p.EXIF_MakerNote.Data.WriteBuffer("\0\0", 2);

  p.SetDefaults();
  // Without an owner SetDefaults leaves these four as filled. They are levelled with the fresh set
  // so that the comparison of all the plain fields can hold.
  p.Width = fresh.Width, p.Height = fresh.Height, p.DpiX = fresh.DpiX, p.DpiY = fresh.DpiY;
  EXPECT_TRUE(Fields(p) == Fields(fresh));
  EXPECT_TRUE(Exif(p) == Exif(fresh));
  // No count can be negative, so a sum of 0 means that each of the four lists is empty.
  EXPECT_EQ(p.GIF_Comments.Count() + p.PNM_Comments.Count() + p.PNG_TextKeys.Count() + p.PNG_TextValues.Count(), 0);
  EXPECT_EQ(p.JPEG_Markers.Count(), 0);
  EXPECT_EQ(p.IPTC_Info.Count(), 0);
  EXPECT_EQ(p.ImagingAnnotIfAny(), nullptr);
  EXPECT_EQ(p.InputICCProfileIfAny(), nullptr);
  EXPECT_EQ(p.OutputICCProfileIfAny(), nullptr);
  EXPECT_EQ(p.DefaultICCProfileIfAny(), nullptr);
  EXPECT_EQ(p.EXIF_Thumbnail, nullptr);
  EXPECT_EQ(p.EXIF_MakerNote.Data.Size(), 0);
}

TEST_F(IOParams, AssignCopiesEveryField) {
  TTestOwner sourceOwner, destOwner;
  TIOParamsVals source(&sourceOwner);
  FillEveryPlainField(source);
  // The setter stores 72.9 as the EXIF value and 72 as DpiX. The vertical EXIF value is written
  // directly, so it does not match DpiY at all. A copy that derived one from the other would lose
  // one of the two.
  source.SetXResolution(72.9);
  source.EXIF_YResolution = 150.25;
  source.GIF_Comments.Add("gif comment");
  source.PNM_Comments.Add("pnm 1");
  source.PNM_Comments.Add("pnm 2");
  source.PNG_TextKeys.Add("Title");
  source.PNG_TextValues.Add("Grain");
  AddMarker(source, 0xE1, "Exif\0data");
  AddMarker(source, 0xFE, "a comment");
  source.IPTC_Info.AddBufferItem(2, 120, "caption", 7);
  source.IPTC_Info.AddBufferItem(2, 25, "kw", 2);
  auto mark = std::make_unique<TIEImagingObject>();
  mark->Attributes[0] = 4;
  mark->Points = {{1, 2}, {3, 4}, {5, 6}};
  mark->Text = "note";
  mark->HasText = true;
  mark->Image = std::make_unique<TIEBitmap>(3, 2, ie24RGB);
  mark->Image->Fill(0x123456);
  source.GetImagingAnnot()->Objects.push_back(std::move(mark));
  const Byte profile[] = {1, 2, 3, 4, 5};
  source.GetInputICCProfile()->LoadFromBuffer(profile, 5);
  source.GetOutputICCProfile()->LoadFromBuffer(profile, 3);
  // The three profiles get different bytes: all five, the first three and the last four. A copy
  // that mixes up the holders cannot pass.
  source.GetDefaultICCProfile()->LoadFromBuffer(profile + 1, 4);
  source.EXIF_Thumbnail = std::make_unique<TIEBitmap>(4, 3, ie24RGB);
  source.EXIF_Thumbnail->Fill(0x0000FF);
  // Laid out as a little-endian tag directory: the count 1 in two bytes, then one 12-byte entry
  // with tag 0x010F, type 2, count 1 and the four value bytes 'A', 'B', 0, 0. That makes 14 bytes.
  const Byte makerNote[] = {1, 0, 0x0F, 0x01, 2, 0, 1, 0, 0, 0, 'A', 'B', 0, 0};
  source.EXIF_MakerNote.Data.WriteBuffer(makerNote, sizeof(makerNote));
  // Writing to the stream does not parse it. LoadTags builds the entries that are compared with
  // the copy's at the end.
  source.EXIF_MakerNote.LoadTags();

  TIOParamsVals dest(&destOwner);
  dest.Assign(source);

  EXPECT_TRUE(Fields(dest) == Fields(source));
  EXPECT_TRUE(Exif(dest) == Exif(source));
  // Assign copies the contents but not the owner, so the destination goes on reporting to its own
  // view.
  EXPECT_EQ(dest.OwnerIO, &destOwner);
  // The view follows through the setters; the exact EXIF resolution survives them.
  EXPECT_EQ(destOwner.ViewDpiX.back(), 72);
  EXPECT_EQ(destOwner.ViewDpiY.back(), source.DpiY);
  EXPECT_EQ(dest.EXIF_XResolution, 72.9);
  EXPECT_EQ(dest.EXIF_YResolution, 150.25);

  EXPECT_EQ(Lines(dest.GIF_Comments), Lines(source.GIF_Comments));
  EXPECT_EQ(Lines(dest.PNM_Comments), Lines(source.PNM_Comments));
  EXPECT_EQ(Lines(dest.PNG_TextKeys), Lines(source.PNG_TextKeys));
  EXPECT_EQ(Lines(dest.PNG_TextValues), Lines(source.PNG_TextValues));
  ASSERT_EQ(dest.JPEG_Markers.Count(), 2);
  EXPECT_EQ(dest.JPEG_Markers.GetMarkerType(1), 0xFE);
  EXPECT_EQ(std::memcmp(dest.JPEG_Markers.GetMarkerData(1), "a comment", 9), 0);
  ASSERT_EQ(dest.IPTC_Info.Count(), 2);
  EXPECT_EQ(dest.IPTC_Info.GetDataSet(0), 120);
  EXPECT_EQ(dest.IPTC_Info.GetBuffer(0), (std::vector<Byte>{'c', 'a', 'p', 't', 'i', 'o', 'n'}));
  EXPECT_EQ(dest.IPTC_Info.GetRecordNumber(1), 2);
  EXPECT_TRUE(dest.IPTC_Info.UserChanged);

  // Holders are deep copies: own objects, same content.
  TIEImagingAnnot* annot = dest.ImagingAnnotIfAny();
  ASSERT_NE(annot, nullptr);
  EXPECT_NE(annot, source.ImagingAnnotIfAny());
  // The copied annotations must point to the set that holds them now, not to the one they came
  // from.
  EXPECT_EQ(annot->Parent, &dest);
  ASSERT_EQ(annot->Count(), 1);
  const TIEImagingObject& copied = *annot->Objects[0];
  EXPECT_EQ(copied.Attributes, source.ImagingAnnotIfAny()->Objects[0]->Attributes);
  EXPECT_EQ(copied.Points, (std::vector<TIEImagingObject::TPoint32>{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(copied.Text, "note");
  ASSERT_NE(copied.Image, nullptr);
  // The picture inside the mark has to be a second bitmap as well, since each mark holds its image
  // in a unique_ptr.
  EXPECT_NE(copied.Image.get(), source.ImagingAnnotIfAny()->Objects[0]->Image.get());
  EXPECT_EQ(copied.Image->GetWidth(), 3);
  EXPECT_EQ(copied.Image->GetScanline(1)[0], 0x12);  // blue of TColor 0x123456

  EXPECT_EQ(dest.InputICCProfileIfAny()->ProfileData(), (std::vector<Byte>{1, 2, 3, 4, 5}));
  EXPECT_EQ(dest.OutputICCProfileIfAny()->ProfileData(), (std::vector<Byte>{1, 2, 3}));
  EXPECT_EQ(dest.DefaultICCProfileIfAny()->ProfileData(), (std::vector<Byte>{2, 3, 4, 5}));
  EXPECT_NE(dest.InputICCProfileIfAny(), source.InputICCProfileIfAny());

  ASSERT_NE(dest.EXIF_Thumbnail, nullptr);
  EXPECT_NE(dest.EXIF_Thumbnail.get(), source.EXIF_Thumbnail.get());
  EXPECT_EQ(dest.EXIF_Thumbnail->GetWidth(), 4);
  // Byte 2 of a pixel is red in a BGR row, and the colour 0x0000FF is pure red.
  EXPECT_EQ(dest.EXIF_Thumbnail->GetScanline(2)[2], 0xFF);

  EXPECT_EQ(dest.EXIF_MakerNote.Data.Size(), Int64(sizeof(makerNote)));
  EXPECT_EQ(dest.EXIF_MakerNote.EntryCount(), 1);
  EXPECT_EQ(dest.EXIF_MakerNote.Entries(), source.EXIF_MakerNote.Entries());

  // The copy does not share: changing the source afterwards leaves it.
  source.GIF_Comments.Clear();
  // The source gives up its comment and its profile, while the destination must still have one
  // comment and all five profile bytes.
  source.GetInputICCProfile()->Free();
  EXPECT_EQ(dest.GIF_Comments.Count(), 1);
  EXPECT_EQ(dest.InputICCProfileIfAny()->ProfileSize(), 5);
}

// Copying from an empty set must also remove what the destination had. If Assign skipped the
// holders missing in the source, the old profiles, annotations, thumbnail and colour map would
// stay behind.
TEST_F(IOParams, AssignDropsHoldersTheSourceLacks) {
  TIOParamsVals source;
  TIOParamsVals dest;
  dest.GetImagingAnnot()->Objects.push_back(std::make_unique<TIEImagingObject>());
  dest.GetInputICCProfile();
  dest.GetOutputICCProfile();
  dest.GetDefaultICCProfile();
  dest.EXIF_Thumbnail = std::make_unique<TIEBitmap>(2, 2, ie24RGB);
  dest.AllocColorMap(16);
  dest.Assign(source);
  EXPECT_EQ(dest.ImagingAnnotIfAny(), nullptr);
  EXPECT_EQ(dest.InputICCProfileIfAny(), nullptr);
  EXPECT_EQ(dest.OutputICCProfileIfAny(), nullptr);
  EXPECT_EQ(dest.DefaultICCProfileIfAny(), nullptr);
  EXPECT_EQ(dest.EXIF_Thumbnail, nullptr);
  EXPECT_EQ(dest.ColorMapCount, 0);
  EXPECT_TRUE(dest.ColorMap.empty());
}

TEST_F(IOParams, AssignKeepsEachFormatsOwnIndex) {
  TIOParamsVals source;
  source.SetImageIndex(3);
  // SetImageIndex has just put 3 into every per-format index; these two lines make GIF and TIFF
  // differ. If Assign applied the common index last, both would come back as 3, while the ICO
  // index shows that an untouched one does stay 3.
  source.GIF_ImageIndex = 5;
  source.TIFF_ImageIndex = 7;
  TIOParamsVals dest;
  dest.Assign(source);
  EXPECT_EQ(dest.ImageIndex, 3);
  EXPECT_EQ(dest.GIF_ImageIndex, 5);
  EXPECT_EQ(dest.TIFF_ImageIndex, 7);
  EXPECT_EQ(dest.ICO_ImageIndex, 3);
}

TEST_F(IOParams, ResolutionSetters) {
  TTestOwner owner;
  TIOParamsVals p(&owner);
  // Building the set has already told the view 300. Clearing the log leaves just the calls made by
  // this test.
  owner.ViewDpiX.clear();
  p.SetDpiX(200);
  EXPECT_EQ(p.DpiX, 200);
  EXPECT_EQ(p.EXIF_XResolution, 200.0);
  p.SetDpiY(150);
  EXPECT_EQ(p.DpiY, 150);
  EXPECT_EQ(p.EXIF_YResolution, 150.0);
  p.SetXResolution(72.9);
  // The fraction is cut off and not rounded: 72.9 gives 72, and 0.5 below gives 0. The EXIF field
  // keeps the exact number.
  EXPECT_EQ(p.DpiX, 72);
  EXPECT_EQ(p.EXIF_XResolution, 72.9);
  p.SetYResolution(0.5);
  EXPECT_EQ(p.DpiY, 0);
  EXPECT_EQ(p.EXIF_YResolution, 0.5);
  EXPECT_EQ(owner.ViewDpiX, (std::vector<Integer>{200, 72}));
  EXPECT_EQ(owner.ViewDpiY.back(), 0);  // the view itself ignores 0
  // A resolution from a file that no integer holds saturates instead of overflowing.
  p.SetXResolution(1e12);
  EXPECT_EQ(p.DpiX, 2147483647);
  EXPECT_EQ(p.EXIF_XResolution, 1e12);
  // Not a number has no integer either, and DpiY becomes 0 rather than the upper limit.
  p.SetYResolution(std::nan(""));
  EXPECT_EQ(p.DpiY, 0);
}

TEST_F(IOParams, IndexCountThumbnailAndOrientationSetters) {
  TIOParamsVals p;
  p.SetImageIndex(3);
  EXPECT_EQ((std::vector<Integer>{p.ImageIndex, p.TIFF_ImageIndex, p.DCX_ImageIndex, p.GIF_ImageIndex, p.ICO_ImageIndex,
                                  p.CUR_ImageIndex}),
            std::vector<Integer>(6, 3));
  p.SetImageCount(9);
  // One call sets the common count and the TIFF, AVI and GIF ones. Comparing with a vector of four
  // equal values checks them together.
  EXPECT_EQ((std::vector<Integer>{p.ImageCount, p.TIFF_ImageCount, p.AVI_FrameCount, p.GIF_ImageCount}),
            std::vector<Integer>(4, 9));
  // The common switch reaches the JPEG flag but not the RAW one, which has a setter of its own.
  p.SetGetExifThumbnail(true);
  EXPECT_TRUE(p.GetExifThumbnail);
  EXPECT_TRUE(p.JPEG_GetExifThumbnail);
  EXPECT_FALSE(p.RAW_GetExifThumbnail);
  p.SetRAW_GetExifThumbnail(true);
  EXPECT_TRUE(p.RAW_GetExifThumbnail);
  // The coupling works in both directions: setting either orientation writes the other.
  p.SetTIFF_Orientation(6);
  EXPECT_EQ(p.EXIF_Orientation, 6);
  p.SetEXIF_Orientation(8);
  EXPECT_EQ(p.TIFF_Orientation, 8);
}

TEST_F(IOParams, ExifArrayItems) {
  TIOParamsVals p;
  p.SetEXIF_ISOSpeedRatings(1, 400);
  p.SetEXIF_WhitePoint(1, 0.329);
  p.SetEXIF_PrimaryChromaticities(5, 0.06);
  p.SetEXIF_YCbCrCoefficients(2, 0.114);
  p.SetEXIF_ReferenceBlackWhite(5, 255);
  EXPECT_EQ(p.GetEXIF_ISOSpeedRatings(1), 400);
  // Setting item 1 must leave item 0 at its default.
  EXPECT_EQ(p.EXIF_ISOSpeedRatings[0], 0);
  EXPECT_EQ(p.GetEXIF_WhitePoint(1), 0.329);
  EXPECT_EQ(p.GetEXIF_PrimaryChromaticities(5), 0.06);
  EXPECT_EQ(p.GetEXIF_YCbCrCoefficients(2), 0.114);
  EXPECT_EQ(p.GetEXIF_ReferenceBlackWhite(5), 255.0);
  // Each index here is just outside its array: 2 of two items, -1, 3 of three and 6 of six.
  // Readers and writers both raise an error instead of touching a neighbouring field.
  EXPECT_THROW(p.SetEXIF_ISOSpeedRatings(2, 1), EListError);
  EXPECT_THROW(p.GetEXIF_WhitePoint(-1), EListError);
  EXPECT_THROW(p.SetEXIF_YCbCrCoefficients(3, 1), EListError);
  EXPECT_THROW(p.GetEXIF_ReferenceBlackWhite(6), EListError);
}

TEST_F(IOParams, ResetInfoKeepsWritingOptions) {
  TIOParamsVals p;
  p.JPEG_Quality = 55;
  p.TIFF_Compression = 5;
  p.PNG_CompressionLevel = 9;
  p.TIFF_DocumentName = p.TIFF_ImageDescription = p.TIFF_PageName = "t";
  p.TGA_ImageID = p.TGA_Author = p.TGA_JobName = "t";
  p.XMP_Info = "<x/>";
  p.EXIF_Make = "camera";
  p.EXIF_HasEXIFData = true;
  p.GIF_Comments.Add("c");
  p.PNG_TextKeys.Add("k");
  p.PNG_TextValues.Add("v");
  p.PNM_Comments.Add("c");
  AddMarker(p, 0xFE, "comment");
  p.IPTC_Info.AddBufferItem(2, 5, "x", 1);
  // Set to false by hand, so that the true expected after the reset can come just from ResetInfo.
  p.IPTC_Info.UserChanged = false;
  p.GetImagingAnnot();
  p.GetInputICCProfile();
  p.GetOutputICCProfile();
  p.AllocColorMap(2);

  p.ResetInfo();
  EXPECT_EQ(p.JPEG_Quality, 55);
  EXPECT_EQ(p.TIFF_Compression, 5);
  EXPECT_EQ(p.PNG_CompressionLevel, 9);
  // Joining the texts gives an empty string just when each of them is empty.
  EXPECT_EQ(p.TIFF_DocumentName + p.TIFF_ImageDescription + p.TIFF_PageName, "");
  EXPECT_EQ(p.TGA_ImageID + p.TGA_Author + p.TGA_JobName + p.XMP_Info + p.EXIF_Make, "");
  EXPECT_FALSE(p.EXIF_HasEXIFData);
  EXPECT_EQ(p.GIF_Comments.Count() + p.PNG_TextKeys.Count() + p.PNG_TextValues.Count() + p.PNM_Comments.Count(), 0);
  EXPECT_EQ(p.JPEG_Markers.Count(), 0);
  EXPECT_EQ(p.IPTC_Info.Count(), 0);
  EXPECT_TRUE(p.IPTC_Info.UserChanged);
  EXPECT_EQ(p.ImagingAnnotIfAny(), nullptr);
  EXPECT_EQ(p.InputICCProfileIfAny(), nullptr);
  // The output profile and the colour map survive, while the input profile, which ResetInfo treats
  // as part of the image's information, is dropped.
  EXPECT_NE(p.OutputICCProfileIfAny(), nullptr);
  EXPECT_EQ(p.ColorMapCount, 2);
}

TEST_F(IOParams, ResetEXIFRemovesOnlyTheFirstExifMarker) {
  TIOParamsVals p;
  AddMarker(p, 0xE1, "Ex");  // too short to be an EXIF block
  AddMarker(p, 0xE1, "http://ns.adobe.com/xap/1.0/");
  AddMarker(p, 0xE2, "Exif-like but APP2");
  AddMarker(p, 0xE1, "Exif first");
  AddMarker(p, 0xE1, "Exif second");
  p.EXIF_Thumbnail = std::make_unique<TIEBitmap>(2, 2, ie24RGB);
  p.EXIF_MakerNote.Data.WriteBuffer("\0\0", 2);
  p.EXIF_GPSVersionID = "2.2";
  p.EXIF_WhiteBalance = 1;
  p.EXIF_DigitalZoomRatio = 2.0;
  p.SetEXIF_WhitePoint(0, 0.3);
  p.EXIF_XPTitle = WideString(1, u't');

  p.ResetEXIF();
  // Of the five markers the fourth goes, the first APP1 that starts with "Exif". What stays keeps
  // its order: the short one, the http one, the APP2 one, and "Exif second" at index 3.
  ASSERT_EQ(p.JPEG_Markers.Count(), 4);
  EXPECT_EQ(std::memcmp(p.JPEG_Markers.GetMarkerData(3), "Exif second", 11), 0);
  EXPECT_EQ(std::memcmp(p.JPEG_Markers.GetMarkerData(1), "http", 4), 0);
  EXPECT_EQ(p.JPEG_Markers.GetMarkerType(2), 0xE2);
  EXPECT_EQ(p.EXIF_Thumbnail, nullptr);
  EXPECT_EQ(p.EXIF_MakerNote.Data.Size(), 0);
  // Comparing with a freshly made structure covers all the EXIF fields at once, including those
  // that reset to -1.
  EXPECT_TRUE(Exif(p) == TIOExifFields{});
  EXPECT_EQ(p.EXIF_WhiteBalance, -1);
  EXPECT_EQ(p.EXIF_DigitalZoomRatio, -1.0);
}

TEST_F(IOParams, ColorMapBlock) {
  TIOParamsVals p;
  TIERGBTriple* map = p.AllocColorMap(4);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(p.ColorMapCount, 4);
  EXPECT_EQ(map[3], (TIERGBTriple{0, 0, 0}));
  // A negative count gives no block, and the map allocated before is dropped with it, so the count
  // falls back to 0.
  EXPECT_EQ(p.AllocColorMap(-1), nullptr);
  EXPECT_EQ(p.ColorMapCount, 0);
}

TEST_F(IOParams, ProfilesAndAnnotationsAreMadeOnRequest) {
  TIOParamsVals p;
  TIEICC* input = p.GetInputICCProfile();
  // The second call returns the same object, so a caller can fill a profile through repeated
  // getter calls.
  EXPECT_EQ(p.GetInputICCProfile(), input);
  EXPECT_EQ(input->ProfileSize(), 0);
  // The output profile is the system sRGB one: nothing of it is kept as bytes.
  EXPECT_EQ(p.GetOutputICCProfile()->ProfileSize(), 0);
  EXPECT_NE(p.GetDefaultICCProfile(), input);
  EXPECT_EQ(p.GetImagingAnnot()->Parent, &p);
}

TEST_F(IOParams, MakerNoteNeverTrustsItsEntryCount) {
  // The count says 500 entries; the block holds one whole entry and half of another.
  std::vector<Byte> block{0xF4, 0x01};
  // Two count bytes and 18 more make 20. One 12-byte entry fits and 6 bytes remain, too few for a
  // second. 0xF4, 0x01 reads as 500 in little-endian order.
  for (int i = 0; i < 18; ++i) block.push_back(Byte(i));
  TIOParamsVals p;
  p.EXIF_MakerNote.Data.WriteBuffer(block.data(), Integer(block.size()));
  p.EXIF_MakerNote.LoadTags();
  EXPECT_EQ(p.EXIF_MakerNote.EntryCount(), 1);
  // Bytes 2 to 13 are the one whole entry: the count before it and the 6 bytes after it are left
  // out.
  EXPECT_EQ(p.EXIF_MakerNote.Entries(), std::vector<Byte>(block.begin() + 2, block.begin() + 14));
  // Copies are reloaded from the copied stream.
  TIOParamsVals copy;
  copy.Assign(p);
  EXPECT_EQ(copy.EXIF_MakerNote.EntryCount(), 1);
  EXPECT_EQ(copy.EXIF_MakerNote.Entries(), p.EXIF_MakerNote.Entries());
}
