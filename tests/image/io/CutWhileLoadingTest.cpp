// A file cut while it loads (its writer not yet done, a disk that let go of it), cut below the bytes
// the reader has already taken: the load fails as cut short at the file's length when the read
// failed, as the file system reports it afterwards, not where the reader had come to. Files of
// ImageMagick, each cut to a tenth once the load reports 30 %.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EveryReaderFixture.h"
#include "image/io/TIEImageIO.h"

namespace {

class CutWhileLoadingTest : public TEveryReaderTest {};

TEST_F(CutWhileLoadingTest, TheReasonNamesTheFilesLength) {
  RequireTools({"convert"});
  ASSERT_TRUE(Corpus.Run("convert -size 1500x1000 -seed 7 plasma:fractal -depth 8 src.ppm"));
  const std::pair<const char*, const char*> files[] = {
      {"a.png", "PNG24:"},          {"interlaced.png", "-interlace PNG PNG24:"},
      {"a.jpg", "JPEG:"},           {"a.bmp", "BMP3:"},
      {"a.tif", "-compress none TIFF:"}, {"lzw.tif", "-compress lzw TIFF:"},
      {"zip.tif", "-compress zip TIFF:"}, {"packbits.tif", "-compress rle TIFF:"},
      {"jpeg.tif", "-compress jpeg TIFF:"}, {"a.pcx", "PCX:"},
      {"a.tga", "TGA:"},            {"a.ppm", "PPM:"}};
  for (const auto& [name, as] : files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Corpus.Run(std::string("convert src.ppm ") + as + name));
    const std::string file = Corpus.Path(name);
    const auto whole = std::filesystem::file_size(file);
    bool cut = false;
    TIEImageIO io(nullptr);
    io.OnProgress = [&](TObject*, Integer Percent) {
      if (!cut && Percent > 30 && Percent < 100) {
        cut = true;
        std::filesystem::resize_file(file, whole / 10);
      }
    };
    io.LoadFromFile(file);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(int(io.AbortReason.Kind), int(TIEAbortKind::CutShort));
    EXPECT_EQ(io.AbortReason.At, Int64(std::filesystem::file_size(file)));
  }
}

}  // namespace
