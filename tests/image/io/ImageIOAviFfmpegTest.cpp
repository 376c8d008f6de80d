// Video files written by ffmpeg, read frame by frame through the component and compared exactly with
// ffmpeg's own decoding of each frame (PNG, read back by ImageMagick): a second, independent writer of
// the format besides the test's own builder, with its padding, top-down rows and palette as it lays them out.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "IOFileChecks.h"
#include "image/io/IEFormatRegistry.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

struct AviCase {
  const char* PixFmt;
  const char* Size;
  const char* Rate;
  Integer Frames, Bits, Samples;
};
void PrintTo(const AviCase& Case, std::ostream* Out) { *Out << Case.PixFmt << " " << Case.Size << " at " << Case.Rate; }

// 16-bit frames count as 8 bits per sample, as 24 and 32 do: the bit count is 16, not 15.
const AviCase AviCases[] = {
    {"bgr24", "64x48", "5", 4, 8, 3},
    {"pal8", "64x48", "5", 4, 8, 1},
    // Rows that need padding to whole 32-bit words, and a rate that is not whole.
    {"bgr24", "63x47", "30000/1001", 3, 8, 3},
    {"pal8", "63x47", "30000/1001", 3, 8, 1},
    {"rgb555le", "63x47", "12", 3, 8, 3},
    {"bgra", "31x17", "25", 2, 8, 3},
};

class ImageIOAviFfmpegTest : public ::testing::TestWithParam<AviCase> {
 protected:
  void SetUp() override {
    RequireTools({"ffmpeg", "ffprobe", "convert"});
    BuildFormatRegistry();
  }
  TScratchDir Dir;
};

// The stream's rate as ffprobe reads it, as milliseconds per frame (truncated); -1 when unreadable.
Integer FfprobeDelay(const std::string& Path) {
  const std::string rate =
      ShOutput("ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate -of csv=p=0 '" + Path + "'");
  long long num = 0, den = 0;
  if (std::sscanf(rate.c_str(), "%lld/%lld", &num, &den) != 2 || num <= 0) return -1;
  return Integer(1000.0 * double(den) / double(num));
}

TEST_P(ImageIOAviFfmpegTest, EveryFrameAsFfmpegDecodesIt) {
  const AviCase& c = GetParam();
  const std::string avi = Dir / "clip.avi";
  ASSERT_TRUE(Sh("ffmpeg -v error -y -f lavfi -i testsrc=size=" + std::string(c.Size) + ":rate=" + c.Rate +
                 " -frames:v " + std::to_string(c.Frames) + " -c:v rawvideo -pix_fmt " + c.PixFmt + " '" + avi +
                 "'"));
  ASSERT_TRUE(Sh("ffmpeg -v error -i '" + avi + "' -vsync 0 '" +
                 Dir.Path() + "f%d.png'"));
  // ffmpeg's frame count: the PNGs it wrote.
  Integer extracted = 0;
  while (std::filesystem::exists(Dir / ("f" + std::to_string(extracted + 1) + ".png"))) ++extracted;
  ASSERT_EQ(extracted, c.Frames);
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(c.Size, "%dx%d", &w, &h), 2);

  TIEImageIO io(nullptr);
  ASSERT_EQ(io.OpenAVIFile(avi), extracted);
  ASSERT_FALSE(io.Aborting);
  EXPECT_EQ(io.IOParams().AVI_FrameCount, extracted);
  const Integer delay = FfprobeDelay(avi);
  ASSERT_GT(delay, 0);
  // Last frame first: each frame is read on its own, not as a step from the one before.
  for (Integer i = extracted - 1; i >= 0; --i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    io.LoadFromAVI(i);
    ASSERT_FALSE(io.Aborting);
    TIEBitmap& frame = *io.TargetImage();
    ASSERT_EQ(frame.GetWidth(), w);
    ASSERT_EQ(frame.GetHeight(), h);
    EXPECT_TRUE(SameRGB(MagickRGB(Dir / ("f" + std::to_string(i + 1) + ".png")), ImageRGB(frame), w));
    EXPECT_EQ(io.IOParams().AVI_FrameDelay, delay);
    EXPECT_EQ(io.IOParams().BitsPerSample, c.Bits);
    EXPECT_EQ(io.IOParams().SamplesPerPixel, c.Samples);
  }
  io.LoadFromAVI(extracted);
  EXPECT_TRUE(io.Aborting);
  io.CloseAVIFile();
}

INSTANTIATE_TEST_SUITE_P(RawVideo, ImageIOAviFfmpegTest, ::testing::ValuesIn(AviCases),
                         [](const ::testing::TestParamInfo<AviCase>& Info) {
                           std::string name = std::string(Info.param.PixFmt) + "_" + Info.param.Size;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
