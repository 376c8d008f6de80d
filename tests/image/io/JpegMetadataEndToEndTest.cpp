// A JPEG saved by the JPEG writer after the markers were prepared from EXIF, IPTC and XMP values,
// checked by ImageMagick (identify, and the profiles it extracts), by libtiff's tiffdump on the EXIF
// structure, and read back by our own reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "image/codecs/jpeg/JpegCodec.h"
#include "image/io/IEJpegMarkers.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

// A scratch folder that the tools run in.
class Scratch {
 public:
  std::string Path(const std::string& Name) const { return FDir / Name; }
  // The command's standard output; empty when it fails.
  std::string Output(const std::string& Command) const {
    return ShOutput("cd '" + FDir.Path() + "' && " + Command + " 2>/dev/null");
  }
  std::string Text(const std::string& Name) const { return ReadText(Path(Name)); }
  void Write(const std::string& Name, const void* Data, std::size_t Size) const { WriteFile(Path(Name), Data, Size); }

 private:
  TScratchDir FDir;
};

void Picture(TIEBitmap& B) {
  B.Allocate(64, 48, ie24RGB);
  for (Integer y = 0; y < 48; ++y)
    for (Integer x = 0; x < 64; ++x) B.SetPixel24(x, y, TIERGBTriple{Byte(x * 4), Byte(y * 5), 200});
}

TEST(JpegMetadataEndToEnd, ToolsSeeWhatWasPrepared) {
  Scratch dir;
  TIEBitmap image;
  Picture(image);
  TIOParamsVals params;
  params.JPEG_Quality = 90;
  params.EXIF_HasEXIFData = true;
  params.EXIF_Make = "Grain Lab";
  params.EXIF_Model = "Scanner X";
  params.EXIF_DateTimeOriginal = "2026:12:11 10:20:30";
  params.EXIF_ExifVersion = "0230";
  params.EXIF_FNumber = 5.6;
  params.EXIF_ISOSpeedRatings = {200, 0};
  params.SetEXIF_Orientation(1);
  params.EXIF_XResolution = 300;
  params.EXIF_YResolution = 300;
  params.EXIF_ResolutionUnit = 2;
  params.EXIF_GPSVersionID = "2.2.0.0";
  params.EXIF_GPSLatitudeRef = "N";
  params.EXIF_GPSLatitudeDegrees = 55;
  params.EXIF_GPSLatitudeMinutes = 45;
  params.EXIF_GPSLatitudeSeconds = 20.5;
  params.EXIF_Thumbnail = std::make_unique<TIEBitmap>();
  params.EXIF_Thumbnail->Allocate(32, 24, ie24RGB);
  params.EXIF_Thumbnail->Fill(0);
  params.IPTC_Info.AddBufferItem(2, 120, "wheat kernels", 13);
  params.IPTC_Info.AddBufferItem(2, 25, "vitreous", 8);
  params.XMP_Info = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                    "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:format>image/jpeg</dc:format>"
                    "</rdf:Description></rdf:RDF></x:xmpmeta>";

  IEPrepareJpegMarkers(params);
  TMemoryStream out;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  WriteJpegStream(out, image, params, progress);
  ASSERT_FALSE(aborting);
  dir.Write("x.jpg", out.Memory(), std::size_t(out.Size()));

  EXPECT_EQ(dir.Output("identify -format '%[EXIF:Make]|%[EXIF:Model]|%[EXIF:DateTimeOriginal]|%[EXIF:GPSLatitudeRef]' x.jpg"),
            "Grain Lab|Scanner X|2026:12:11 10:20:30|N");
  EXPECT_EQ(dir.Output("identify -format '%[EXIF:FNumber]|%[EXIF:GPSLatitude]' x.jpg"),
            "5600000/1000000|55000000/1000000, 45000000/1000000, 20500000/1000000");
  EXPECT_EQ(dir.Output("identify -format '%[IPTC:2:120]|%[IPTC:2:25]' x.jpg"), "wheat kernels|vitreous");

  // The profiles as ImageMagick extracts them.
  ASSERT_FALSE(dir.Output("convert x.jpg x.xmp && convert x.jpg x.iptc && convert x.jpg x.exif && echo ok").empty());
  EXPECT_EQ(dir.Text("x.xmp"), params.XMP_Info);
  const std::string iptc = dir.Text("x.iptc");
  EXPECT_NE(iptc.find(std::string("\x1C\x02\x78\x00\x0D" "wheat kernels", 18)), std::string::npos);
  EXPECT_NE(iptc.find(std::string("\x1C\x02\x19\x00\x08" "vitreous", 13)), std::string::npos);

  // libtiff reads the EXIF structure: the image tags, the EXIF and GPS pointers, and the thumbnail's
  // directory with its JPEG interchange format.
  const std::string exif = dir.Text("x.exif");
  const std::size_t tiffAt = exif.find("II*");
  ASSERT_NE(tiffAt, std::string::npos);
  dir.Write("x.tif", exif.data() + tiffAt, exif.size() - tiffAt);
  const std::string dump = dir.Output("tiffdump x.tif");
  EXPECT_NE(dump.find("Directory 0:"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Directory 1:"), std::string::npos) << dump;
  for (const char* tag : {"Make (271)", "Model (272)", "Orientation (274)", "34665", "34853", "JPEGInterchangeFormat (513)"})
    EXPECT_NE(dump.find(tag), std::string::npos) << tag << "\n" << dump;

  // Our reader gets the same values back, and a second preparation replaces rather than adds.
  TIEBitmap back;
  TIOParamsVals read;
  TMemoryStream in;
  in.WriteBuffer(out.Memory(), Integer(out.Size()));
  in.SetPosition(0);
  TIEAbortFlag readAborting;
  TIEIOProgressRec readProgress;
  readProgress.Aborting = &readAborting;
  ReadJpegStream(in, back, read, readProgress, {.DropAppliedICC = false, .ReadICC = false});
  ASSERT_FALSE(readAborting);
  EXPECT_EQ(read.EXIF_Make, "Grain Lab");
  EXPECT_EQ(read.EXIF_GPSLatitudeSeconds, 20.5);
  EXPECT_EQ(read.XMP_Info, params.XMP_Info);
  ASSERT_EQ(read.IPTC_Info.Count(), 2);
  EXPECT_EQ(read.IPTC_Info.GetDataSet(1), 25);
  ASSERT_TRUE(read.EXIF_Thumbnail);
  EXPECT_EQ(read.EXIF_Thumbnail->GetWidth(), 32);
  const Integer markers = read.JPEG_Markers.Count();
  read.IPTC_Info.UserChanged = true;
  IEPrepareJpegMarkers(read);
  EXPECT_EQ(read.JPEG_Markers.Count(), markers);
}

}  // namespace

namespace {

// A JPEG from our writer whose JFIF header is patched to unit 0 and density 1 x 1 (an aspect ratio
// only), with an EXIF block of the given resolution and orientation.
std::vector<Byte> AspectOnlyJpeg(double Resolution, Integer Unit, Integer Orientation) {
  auto image = std::make_unique<TIEBitmap>();
  image->Allocate(40, 20, ie24RGB);
  image->Fill(0);
  TIOParamsVals params;
  params.EXIF_HasEXIFData = true;
  params.EXIF_XResolution = Resolution;
  params.EXIF_YResolution = Resolution;
  params.EXIF_ResolutionUnit = Unit;
  params.SetEXIF_Orientation(Orientation);
  IEPrepareJpegMarkers(params);
  TMemoryStream out;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  WriteJpegStream(out, *image, params, progress);
  std::vector<Byte> bytes(static_cast<const Byte*>(out.Memory()), static_cast<const Byte*>(out.Memory()) + out.Size());
  // FF D8, FF E0, length, "JFIF\0", version (2), units, X density, Y density.
  EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 11), std::string("JFIF\0", 5));
  bytes[13] = 0;
  bytes[14] = 0;
  bytes[15] = 1;
  bytes[16] = 0;
  bytes[17] = 1;
  return bytes;
}

TEST(JpegMetadataEndToEnd, ReaderTakesTheExifResolutionAndOrientation) {
  struct Case {
    double Resolution;
    Integer Unit, Dpi;
  };
  for (const Case& c : {Case{72, 2, 72}, Case{28.35, 3, 72}}) {
    const std::vector<Byte> data = AspectOnlyJpeg(c.Resolution, c.Unit, 1);
    TMemoryStream in;
    in.WriteBuffer(data.data(), Integer(data.size()));
    in.SetPosition(0);
    TIEBitmap back;
    TIOParamsVals read;
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    ReadJpegStream(in, back, read, progress, {.DropAppliedICC = false, .ReadICC = false});
    ASSERT_FALSE(aborting);
    EXPECT_EQ(read.DpiX, c.Dpi) << c.Resolution;
    EXPECT_EQ(read.DpiY, c.Dpi) << c.Resolution;
  }

  // Orientation 6 turns the image only when asked to.
  const std::vector<Byte> data = AspectOnlyJpeg(72, 2, 6);
  for (bool apply : {false, true}) {
    TMemoryStream in;
    in.WriteBuffer(data.data(), Integer(data.size()));
    in.SetPosition(0);
    TIEBitmap back;
    TIOParamsVals read;
    read.JPEG_ApplyOrientation = apply;
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    ReadJpegStream(in, back, read, progress, {.DropAppliedICC = false, .ReadICC = false});
    EXPECT_EQ(read.EXIF_Orientation, 6);
    EXPECT_EQ(back.GetWidth(), apply ? 20 : 40);
  }
}

}  // namespace

namespace {

// A 64 x 48 JPEG from our writer, with a 32 x 24 grey EXIF thumbnail when asked.
std::vector<Byte> JpegWithThumbnail(bool Thumbnail) {
  TIEBitmap image;
  Picture(image);
  TIOParamsVals params;
  params.EXIF_HasEXIFData = true;
  params.EXIF_Make = "Grain Lab";
  if (Thumbnail) {
    params.EXIF_Thumbnail = std::make_unique<TIEBitmap>();
    params.EXIF_Thumbnail->Allocate(32, 24, ie24RGB);
    params.EXIF_Thumbnail->Fill(0x808080);
  }
  IEPrepareJpegMarkers(params);
  TMemoryStream out;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  WriteJpegStream(out, image, params, progress);
  EXPECT_FALSE(aborting);
  return {static_cast<const Byte*>(out.Memory()), static_cast<const Byte*>(out.Memory()) + out.Size()};
}

TEST(JpegMetadataEndToEnd, ThumbnailModeReadsOnlyTheExifThumbnail) {
  // Thumbnail present or not, at the start of the stream or behind other bytes.
  for (bool thumbnail : {true, false})
    for (Integer lead : {0, 13}) {
      const std::vector<Byte> data = JpegWithThumbnail(thumbnail);
      TMemoryStream in;
      const std::vector<Byte> junk(std::size_t(lead), 0x55);
      if (lead) in.WriteBuffer(junk.data(), lead);
      in.WriteBuffer(data.data(), Integer(data.size()));
      in.SetPosition(lead);
      TIEBitmap back;
      TIOParamsVals read;
      read.SetGetExifThumbnail(true);
      TIEAbortFlag aborting;
      TIEIOProgressRec progress;
      progress.Aborting = &aborting;
      ReadJpegStream(in, back, read, progress, {.DropAppliedICC = false, .ReadICC = false});
      SCOPED_TRACE(::testing::Message() << "thumbnail " << thumbnail << " lead " << lead);
      ASSERT_FALSE(aborting);
      // The flags stay set for the next read, and the image's own size is reported either way.
      EXPECT_TRUE(read.GetExifThumbnail);
      EXPECT_TRUE(read.JPEG_GetExifThumbnail);
      EXPECT_EQ(read.Width, 64);
      EXPECT_EQ(read.Height, 48);
      EXPECT_EQ(read.EXIF_Make, "Grain Lab");
      ASSERT_EQ(back.GetWidth(), thumbnail ? 32 : 64);
      ASSERT_EQ(back.GetHeight(), thumbnail ? 24 : 48);
      const TIERGBTriple p = back.GetPixelRGB(5, 5);
      if (thumbnail) {
        EXPECT_NEAR(p.rgbtGreen, 0x80, 2);
      } else {
        EXPECT_NEAR(p.rgbtRed, 200, 6);  // the picture's own pixel, not the grey thumbnail
      }
    }
}

}  // namespace
