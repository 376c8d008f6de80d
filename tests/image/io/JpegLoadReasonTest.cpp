// The JPEG reader's refusals on the program's road: a load from a file ends aborted with the
// reason the program shows, and leaves its image by the load guard's rule. An arithmetic-coded
// stream of a few hundred bytes that declares 46000 x 31000 is refused for its coding at once,
// before anything is made for it, while a real near-blank arithmetic picture of 6000 x 4000 still
// loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EveryReaderFixture.h"
#include "IOFileChecks.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IETempFile.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

using TJpegLoadBytes = std::vector<Byte>;

// Writes Width x Height into the frame header (SOF0 to SOF2, SOF9, SOF10).
void SetFrame(TJpegLoadBytes& J, Word Width, Word Height) {
  for (std::size_t at = 2; at + 9 < J.size() && J[at] == 0xFF; at += 2 + ((J[at + 2] << 8) | J[at + 3]))
    if ((J[at + 1] >= 0xC0 && J[at + 1] <= 0xC2) || J[at + 1] == 0xC9 || J[at + 1] == 0xCA) {
      J[at + 5] = Byte(Height >> 8), J[at + 6] = Byte(Height), J[at + 7] = Byte(Width >> 8), J[at + 8] = Byte(Width);
      return;
    }
  ADD_FAILURE() << "no frame header";
}

TLoadLeft JpegLoadOver(TIEImageIO& IO, const std::string& Path) { return LoadOverTestImage(IO, Path, 3); }

// The program's loads, every reader registered.
class JpegLoadReason : public TEveryReaderTest {};

TEST_F(JpegLoadReason, DataThatDoNotFillTheImageFailTheLoadAndLeaveItEmpty) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 200x400 -seed 3 plasma: -depth 8 '" + dir / "src.ppm" + "'"));
  ASSERT_TRUE(Sh("convert -size 200x200 -seed 3 plasma: -depth 8 '" + dir / "top.ppm" + "'"));
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "h.jpg" + "' '" + dir / "top.ppm" + "'"));
  ASSERT_TRUE(Sh("cjpeg -arithmetic -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  // The frame says 400 rows, the data hold 200 and end with the end marker.
  TJpegLoadBytes tall = ReadFile(dir / "h.jpg");
  SetFrame(tall, 200, 400);
  WriteFile(dir / "tall.jpg", tall);
  const TJpegLoadBytes whole = ReadFile(dir / "a.jpg");
  WriteFile(dir / "cut.jpg", TJpegLoadBytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)));

  TIEImageIO io(nullptr);
  EXPECT_EQ(JpegLoadOver(io, dir / "tall.jpg"), TLoadLeft::Empty);
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(int(io.AbortReason.Kind), int(TIEAbortKind::BadData));

  EXPECT_EQ(JpegLoadOver(io, dir / "cut.jpg"), TLoadLeft::Empty);
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(int(io.AbortReason.Kind), int(TIEAbortKind::CutShort));
  EXPECT_EQ(io.AbortReason.At, Int64(whole.size() / 2));

  EXPECT_EQ(JpegLoadOver(io, dir / "a.jpg"), TLoadLeft::Other);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(io.TargetImage()->GetHeight(), 400);
}

TEST_F(JpegLoadReason, ArithmeticCodingAboveTheFloorIsRefusedAtOnce) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 16x16 xc:white '" + dir / "blank.ppm" + "'"));
  TIEImageIO io(nullptr);
  // 16385 x 16385 is the first square at the floor of 2^28 pixels.
  const struct {
    const char* Options;
    Word Width, Height;
    TIEAbortKind Kind;
  } cases[] = {{"-arithmetic", 46000, 31000, TIEAbortKind::LargeArithmetic},
               {"-arithmetic -progressive", 46000, 31000, TIEAbortKind::LargeArithmetic},
               {"-arithmetic", 16385, 16385, TIEAbortKind::LargeArithmetic},
               {"-progressive", 46000, 31000, TIEAbortKind::SizeBeyondData}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Options) + " " + std::to_string(c.Width));
    ASSERT_TRUE(Sh(std::string("cjpeg ") + c.Options + " -outfile '" + dir / "blank.jpg" + "' '" + dir / "blank.ppm" + "'"));
    TJpegLoadBytes huge = ReadFile(dir / "blank.jpg");
    ASSERT_LT(huge.size(), 600u);
    SetFrame(huge, c.Width, c.Height);
    WriteFile(dir / "huge.jpg", huge);
    // ImageMagick reads that size from its header (djpeg would decode all of it, a minute of the run).
    EXPECT_EQ(ShOutput("identify -ping -format '%w %h' '" + dir / "huge.jpg" + "'"),
              std::to_string(c.Width) + " " + std::to_string(c.Height));

    // A temporary file for the image could not be made there: the refusal comes first.
    const AnsiString savedFolder = IETempFolder;
    IETempFolder = "/nonexistent-folder-of-vlet/";
    const TLoadLeft left = JpegLoadOver(io, dir / "huge.jpg");
    IETempFolder = savedFolder;
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(int(io.AbortReason.Kind), int(c.Kind));
    EXPECT_EQ(left, TLoadLeft::AsItWas);
  }

  // A real picture of that kind: white with a few marks, 24 megapixels in a few kilobytes.
  ASSERT_TRUE(Sh("convert -size 6000x4000 xc:white -fill black -draw 'rectangle 100,100 400,300' "
                 "-draw 'circle 3000,2000 3100,2100' -draw 'rectangle 5500,3700 5900,3900' ppm:- | "
                 "cjpeg -arithmetic -outfile '" + dir / "tray.jpg" + "'"));
  EXPECT_LT(ReadFile(dir / "tray.jpg").size(), 65536u);
  EXPECT_EQ(JpegLoadOver(io, dir / "tray.jpg"), TLoadLeft::Other);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(io.TargetImage()->GetWidth(), 6000);
  EXPECT_EQ(io.TargetImage()->GetHeight(), 4000);
  EXPECT_EQ(io.TargetImage()->GetPixelRGB(3000, 2000).rgbtRed, 0);
  EXPECT_EQ(io.TargetImage()->GetPixelRGB(10, 3990).rgbtRed, 255);
}

}  // namespace
