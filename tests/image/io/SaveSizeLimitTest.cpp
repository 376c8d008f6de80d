// Each writer's header holds a side in a field of its own width. An image whose side fits is written
// at its size, as file(1) and our reader read it; one a pixel larger is refused before the file is
// touched (an existing file keeps its bytes), never written with the side cut to its low bits.
// Formats whose fields hold any side this program can have (PNG, TIFF, PNM, BMP with an info
// header) write a 70000-pixel side.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "IOFileChecks.h"
#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

class SaveSizeLimitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TiffCodecUnit.Initialization();
    GifCodecUnit.Initialization();
    BuildFormatRegistry();
  }
  TScratchDir Dir;
};

// A W x H image of many colours (a GIF reader takes a side beyond 65000 only with data behind
// it), saved through a component under Name with the parameters Setup gives.
struct TSaved {
  bool Aborting = true;
  std::vector<Byte> Bytes;
};
TSaved SaveSizeLimitSave(const std::string& Path, Integer W, Integer H, const std::function<void(TIOParamsVals&)>& Setup) {
  TIEImageIO io(nullptr);
  TIEBitmap& image = *io.TargetImage();
  image.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) image.SetPixel24(x, y, TIERGBTriple{Byte(x * 7 + y * 3), Byte(x * 13 + y), Byte(x + y * 5)});
  if (Setup) Setup(io.IOParams());
  io.SaveToFile(Path);
  return {io.Aborting, ReadFile(Path)};
}

// Our reader's size of the file.
std::pair<Integer, Integer> ReadSize(const std::string& Path) {
  TIEImageIO io(nullptr);
  io.LoadFromFile(Path);
  EXPECT_FALSE(io.Aborting) << Path;
  return {io.TargetImage()->GetWidth(), io.TargetImage()->GetHeight()};
}

struct TLimitCase {
  const char* Name;  // the file's name: its extension chooses the writer
  std::function<void(TIOParamsVals&)> Setup;
  Integer Widest, Tallest;  // the largest sides written
  const char* Shown;        // file(1)'s words for a Widest x 1 image, %d the side (nil: file(1)
                            // reads it wrong)
  const char* ShownTall;    // for a 1 x Tallest one (nil: file(1) reads it wrong)
};

std::string With(const char* Pattern, Integer Side) {
  std::string s = Pattern;
  s.replace(s.find("%d"), 2, std::to_string(Side));
  return s;
}

TEST_F(SaveSizeLimitTest, SidesBeyondAHeaderFieldAreRefusedAndTheFileKept) {
  RequireTools({"file"});
  const TLimitCase cases[] = {
      {"a.gif", nullptr, 65535, 65535, "GIF image data, version 89a, %d x 1", "GIF image data, version 89a, 1 x %d"},
      {"a.bmp", [](TIOParamsVals& P) { P.BMP_HeaderVersion = 2; }, 65535, 65535, "OS/2 1.x format, %d x 1",
       "OS/2 1.x format, 1 x %d"},
      // file(1) reads a JPEG's sides as signed numbers: only our reader looks at them.
      {"a.jpg", nullptr, 65500, 65500, nullptr, nullptr},
      {"a.tga", nullptr, 65535, 65535, "%d x 1 x 24", "1 x %d x 24"},
      // PCX keeps the last column and row in 16 bits, and a plane's line length too: 24-bit lines
      // of 65535 pixels are 65536 bytes long, one more than the header holds.
      {"a.pcx", nullptr, 65534, 65536, "[0, 0] - [%d, 0]", "[0, 0] - [0, %d]"},
  };
  for (const TLimitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Dir / c.Name;
    for (const bool tall : {false, true}) {
      SCOPED_TRACE(tall ? "tall" : "wide");
      const Integer largest = tall ? c.Tallest : c.Widest;
      const Integer w = tall ? 1 : largest, h = tall ? largest : 1;
      const TSaved fits = SaveSizeLimitSave(path, w, h, c.Setup);
      ASSERT_FALSE(fits.Aborting);
      // PCX names its last column and row, the others their sizes.
      const Integer shownSide = std::string(c.Name) == "a.pcx" ? largest - 1 : largest;
      const char* shown = tall ? c.ShownTall : c.Shown;
      const std::string words = ShOutput("file -b '" + path + "'");
      if (shown) {
        EXPECT_NE(words.find(With(shown, shownSide)), std::string::npos) << words;
      }
      EXPECT_EQ(ReadSize(path), std::make_pair(w, h));
      // One pixel more, and far more: refused, the file written before left as it was.
      for (const Integer over : {largest + 1, 70000}) {
        SCOPED_TRACE(over);
        const TSaved refused = SaveSizeLimitSave(path, tall ? 1 : over, tall ? over : 1, c.Setup);
        EXPECT_TRUE(refused.Aborting);
        EXPECT_EQ(refused.Bytes, fits.Bytes);
      }
    }
  }
}

TEST_F(SaveSizeLimitTest, IconEntriesStopAt256) {
  RequireTools({"file"});
  const std::string path = Dir / "a.ico";
  auto sizes = [](Integer W, Integer H) {
    return [=](TIOParamsVals& P) {
      P.ICO_ImageSizes.fill({});
      P.ICO_ImageSizes[0] = {W, H};
      P.ICO_ImageBitCounts[0] = 24;
    };
  };
  const TSaved fits = SaveSizeLimitSave(path, 40, 30, sizes(256, 256));
  ASSERT_FALSE(fits.Aborting);
  const std::string words = ShOutput("file -b '" + path + "'");
  EXPECT_NE(words.find("1 icon, 256x256"), std::string::npos) << words;
  EXPECT_EQ(ReadSize(path), std::make_pair(256, 256));
  for (const auto& [w, h] : {std::pair{257, 16}, std::pair{16, 257}, std::pair{300, 300}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const TSaved refused = SaveSizeLimitSave(path, 40, 30, sizes(w, h));
    EXPECT_TRUE(refused.Aborting);
    EXPECT_EQ(refused.Bytes, fits.Bytes);
  }
}

TEST_F(SaveSizeLimitTest, FormatsWithWideFieldsWriteA70000PixelSide) {
  RequireTools({"file", "tiffinfo"});
  const struct {
    const char* Name;
    const char* Shown;
  } cases[] = {{"a.png", "PNG image data, 70000 x 1"},
               {"a.bmp", "70000 x 1 x 24"},
               {"a.ppm", "size = 70000 x 1"},
               {"a.tif", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Dir / c.Name;
    ASSERT_FALSE(SaveSizeLimitSave(path, 70000, 1, nullptr).Aborting);
    const std::string words =
        c.Shown ? ShOutput("file -b '" + path + "'") : ShOutput("tiffinfo '" + path + "' 2>/dev/null");
    EXPECT_NE(words.find(c.Shown ? c.Shown : "Image Width: 70000 Image Length: 1"), std::string::npos) << words;
    EXPECT_EQ(ReadSize(path), std::make_pair(70000, 1));
  }
}

}  // namespace
