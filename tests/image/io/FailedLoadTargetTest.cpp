// One rule for the image a failed load leaves, whatever the reader: as it was when the file is
// refused before the image is made (a header cut short), empty once it was made (data cut short),
// never a full-size image partly decoded. Every reader is given files that ImageMagick wrote and
// then cut, in its header and in its data.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "EveryReaderFixture.h"
#include "IOFileChecks.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/MemoryStream.h"

namespace {

class FailedLoadTargetTest : public TEveryReaderTest {};

// Loads Path into a 5 x 4 test image; Loaded tells whether the load succeeded, and Whole whether
// the image is then the file's 40 x 30.
TLoadLeft LoadOver(const std::string& Path, bool& Loaded, bool* Whole = nullptr) {
  TIEImageIO io(nullptr);
  const TLoadLeft left = LoadOverTestImage(io, Path, 9);
  Loaded = !io.Aborting;
  if (Whole) *Whole = io.TargetImage()->GetWidth() == 40 && io.TargetImage()->GetHeight() == 30;
  return left;
}

TEST_F(FailedLoadTargetTest, CutFilesLeaveTheImageAsItWasOrEmpty) {
  ASSERT_TRUE(Corpus.Run("convert -size 40x30 -seed 5 plasma: -depth 8 src.ppm"));
  const struct {
    const char* File;
    const char* Convert;  // ImageMagick's output format and options
    std::size_t HeaderCut;  // a length that ends inside the header
  } cases[] = {
      {"a.bmp", "BMP3:", 20},
      {"a.gif", "GIF:", 8},
      {"a.tif", "-compress none TIFF:", 6},
      {"lzw.tif", "-compress lzw TIFF:", 6},
      {"a.pcx", "PCX:", 40},
      {"a.dcx", "DCX:", 6},
      {"a.tga", "TGA:", 10},
      {"rle.tga", "-compress rle TGA:", 10},
      {"a.png", "PNG:", 20},
      {"a.jpg", "JPEG:", 10},
      {"a.ppm", "PPM:", 4},
      {"a.psd", "PSD:", 14},
      {"a.jp2", "JP2:", 20},
      {"a.ico", "ICO:", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    ASSERT_TRUE(Corpus.Run(std::string("convert src.ppm ") + c.Convert + c.File));
    const std::vector<Byte> whole = Corpus.ReadFile(c.File);
    bool loaded = false;
    ASSERT_EQ(LoadOver(Corpus.Path(c.File), loaded), TLoadLeft::Other);
    ASSERT_TRUE(loaded);
    // Cut in the header: nothing was made.
    Corpus.WriteFile(c.File, std::vector<Byte>(whole.begin(), whole.begin() + std::ptrdiff_t(c.HeaderCut)));
    EXPECT_STREQ(LoadLeftName(LoadOver(Corpus.Path(c.File), loaded)), LoadLeftName(TLoadLeft::AsItWas));
    EXPECT_FALSE(loaded);
    // Cut in the data, at a half and near the end: refused, and no part of a picture left. (A
    // TIFF's directory comes last there: the end cut takes only its trailing values, and the whole
    // image still loads.)
    for (const std::size_t keep : {whole.size() / 2, whole.size() - 40}) {
      SCOPED_TRACE(keep);
      Corpus.WriteFile(c.File, std::vector<Byte>(whole.begin(), whole.begin() + std::ptrdiff_t(keep)));
      bool wholeImage = false;
      const TLoadLeft left = LoadOver(Corpus.Path(c.File), loaded, &wholeImage);
      if (loaded) {
        EXPECT_TRUE(wholeImage);
      } else {
        EXPECT_NE(LoadLeftName(left), LoadLeftName(TLoadLeft::Other)) << "left " << LoadLeftName(left);
      }
    }
  }
}

// The image keeps its alpha channel too until the reader makes the image: a header refused, or
// memory that ran out before the reader allocated anything, leave it whole; memory that ran out
// after it leaves it empty.
TEST_F(FailedLoadTargetTest, AnImageTheReaderNeverMadeKeepsItsAlpha) {
  ASSERT_TRUE(Corpus.Run("convert -size 40x30 -seed 5 plasma: -depth 8 src.ppm"));
  auto withAlpha = [](TIEImageIO& IO) {
    TIEBitmap& image = *IO.TargetImage();
    FillTestImage(image, 5, 4, 9);
    image.GetAlphaChannel()->Fill(77);
    image.GetAlphaChannel()->SetAlpha(0, 0, 0);  // not Full
  };
  auto keptWithAlpha = [](TIEImageIO& IO) {
    TIEBitmap& image = *IO.TargetImage();
    TIEBitmap before;
    FillTestImage(before, 5, 4, 9);
    if (image.GetWidth() != 5 || image.GetHeight() != 4 || !image.HasAlphaChannel()) return false;
    for (Integer y = 0; y < 4; ++y)
      for (Integer x = 0; x < 5; ++x)
        if (!(image.GetPixelRGB(x, y) == before.GetPixelRGB(x, y)) || image.GetAlpha(x, y) != (x + y == 0 ? 0 : 77))
          return false;
    return true;
  };
  const struct {
    const char* File;
    const char* Convert;
    std::ptrdiff_t HeaderCut;
  } headers[] = {{"a.bmp", "BMP3:", 20}, {"a.png", "PNG:", 20}, {"a.gif", "GIF:", 8}, {"a.tif", "TIFF:", 6},
                 {"a.psd", "PSD:", 14}};
  for (const auto& [file, convert, cut] : headers) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(Corpus.Run(std::string("convert src.ppm ") + convert + file));
    const std::vector<Byte> whole = Corpus.ReadFile(file);
    Corpus.WriteFile(file, std::vector<Byte>(whole.begin(), whole.begin() + cut));
    TIEImageIO io(nullptr);
    withAlpha(io);
    io.LoadFromFile(Corpus.Path(file));
    EXPECT_TRUE(io.Aborting);
    EXPECT_TRUE(keptWithAlpha(io));
  }
  // A reader whose memory runs out before it allocates the image, and one whose runs out after.
  for (const bool allocated : {false, true}) {
    SCOPED_TRACE(allocated ? "after the image" : "before the image");
    TIEImageIO io(nullptr);
    withAlpha(io);
    TMemoryStream none;
    io.LoadFromStreamFrame(none, ioBMP, [allocated](TStream&, TIEBitmap& Bitmap, TIOParamsVals&, TIEIOProgressRec&,
                                                    const TIEReadOptions&) {
      if (allocated) Bitmap.Allocate(40, 30, ie24RGB);
      throw std::bad_alloc();
    });
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(int(io.AbortReason.Kind), int(TIEAbortKind::TooLarge));
    if (allocated) EXPECT_TRUE(io.TargetImage()->IsEmpty());
    else EXPECT_TRUE(keptWithAlpha(io));
  }
}

}  // namespace
