// GIF loads through the I/O component: animations made by ImageMagick and giflib's gifbuild, the
// composed image checked against ImageMagick's own coalesced frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DetectionCorpus.h"
#include "IOFileChecks.h"
#include "image/codecs/gif/GifCodecUnit.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/TIEImageIO.h"
#include "image/codecs/gif/GifCodec.h"
#include "support/ImagePixels.h"
#include "image/params/IOSettings.h"
#include "image/model/core/IEUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// Five frames on a 20x16 screen: a red full frame, a blue block, a lime block disposed to the
// background, a yellow block, and a 6x6 frame whose right half is transparent.
const char* const kAnimation =
    "/usr/bin/convert -size 6x6 xc:none -fill white -draw 'rectangle 0,0 2,5' half.png && "
    "/usr/bin/convert -comment 'first note' -dispose none -page 20x16+0+0 -size 20x16 xc:red "
    "+comment -page 20x16+3+2 -size 8x6 xc:blue "
    "-dispose background -page 20x16+10+5 -size 6x6 xc:lime "
    "-dispose none -page 20x16+2+9 -size 5x5 xc:yellow "
    "-page 20x16+1+1 half.png anim.gif";

// A black-and-white animation whose second frame reaches past the screen's right and bottom edges
// and whose third lies wholly outside it.
const char* const kBilevelOutside = R"(screen width 8
screen height 6
screen colors 2
screen background 0
pixel aspect byte 0
screen map
	rgb 000 000 000 is 0
	rgb 255 255 255 is 1
end
graphics control
	disposal mode 1
	transparent index -1
end
image # 1
image left 0
image top 0
image bits 8 by 6
00000000
00000000
00000000
00000000
00000000
00000000
graphics control
	disposal mode 1
	transparent index -1
end
image # 2
image left 6
image top 4
image bits 4 by 3
1111
1001
1111
graphics control
	disposal mode 1
	transparent index -1
end
image # 3
image left 30
image top 2
image bits 2 by 2
11
11
)";

// One 4x3 image whose palette entry 2 (red 10, green 20, blue 30) is transparent; the background
// entry 1 is (200, 100, 50).
const char* const kTransparentSingle = R"(screen width 4
screen height 3
screen colors 4
screen background 1
pixel aspect byte 0
screen map
	rgb 000 000 255 is 0
	rgb 200 100 050 is 1
	rgb 010 020 030 is 2
	rgb 255 255 255 is 3
end
graphics control
	disposal mode 1
	transparent index 2
end
image # 1
image left 0
image top 0
image bits 4 by 3
0220
3223
0000
)";

// A 4x3 screen whose second frame (5x4 at 2,1) is larger than the screen; background entry 1.
const char* const kLargerFrame = R"(screen width 4
screen height 3
screen colors 4
screen background 1
pixel aspect byte 0
screen map
	rgb 000 000 000 is 0
	rgb 200 100 050 is 1
	rgb 000 255 000 is 2
	rgb 255 255 255 is 3
end
graphics control
	disposal mode 1
	transparent index -1
end
image # 1
image left 0
image top 0
image bits 4 by 3
0000
0000
0000
graphics control
	disposal mode 1
	transparent index -1
end
image # 2
image left 2
image top 1
image bits 5 by 4
22222
22222
22222
22222
)";

// A red first frame, then a black-and-white frame (its own two-colour table) over part of it.
const char* const kColourThenBilevel = R"(screen width 4
screen height 2
screen colors 2
screen background 0
pixel aspect byte 0
screen map
	rgb 255 000 000 is 0
	rgb 000 000 255 is 1
end
graphics control
	disposal mode 1
	transparent index -1
end
image # 1
image left 0
image top 0
image bits 4 by 2
0000
0000
graphics control
	disposal mode 1
	transparent index -1
end
image # 2
image left 1
image top 0
image map
	rgb 000 000 000 is 0
	rgb 255 255 255 is 1
end
image bits 2 by 1
01
)";

struct TRgba {
  Integer Width = 0, Height = 0;
  std::vector<Byte> Pixels;  // red, green, blue, alpha
  const Byte* At(Integer x, Integer y) const { return Pixels.data() + (static_cast<size_t>(y) * Width + x) * 4; }
};

class ImageIOGifTest : public ::testing::Test {
 protected:
  // The GIF codec's start-up installs its LZW decoder as the default of every new parameter set.
  static void SetUpTestSuite() { GifCodecUnit.Initialization(); }

  TDetectionCorpus Corpus;

  std::string Make(const char* Command) {
    EXPECT_TRUE(Corpus.Run(Command)) << Command;
    return Corpus.Path("anim.gif");
  }
  std::string Build(const std::string& Name, const char* Text) {
    Corpus.WriteFile(Name + ".txt", Bytes(Text));
    EXPECT_TRUE(Corpus.Run("(gifbuild " + Name + ".txt > " + Name + ".gif)")) << Name;
    return Corpus.Path(Name + ".gif");
  }
  // ImageMagick's coalesced frame Index of the file, at the logical screen's size.
  TRgba Coalesced(const std::string& Gif, Integer Index, Integer Width, Integer Height) {
    const std::string name = "coalesced-" + std::to_string(Index) + ".rgba";
    if (Gif != FCoalescedFrom) {
      EXPECT_TRUE(Corpus.Run("/usr/bin/convert '" + Gif + "' -coalesce -depth 8 'coalesced-%d.rgba'"));
      FCoalescedFrom = Gif;
    }
    TRgba result{Width, Height, Corpus.ReadFile(name)};
    EXPECT_EQ(result.Pixels.size(), static_cast<size_t>(Width) * Height * 4) << name;
    return result;
  }

 private:
  std::string FCoalescedFrom;
};

// The image's colours where the oracle is opaque, and its alpha everywhere (0 where the oracle is
// transparent). The first difference is reported.
void ExpectSameAs(TIEBitmap& Image, const TRgba& Oracle) {
  ASSERT_EQ(Image.GetWidth(), Oracle.Width);
  ASSERT_EQ(Image.GetHeight(), Oracle.Height);
  if (Oracle.Pixels.size() != static_cast<size_t>(Oracle.Width) * Oracle.Height * 4) return;
  for (Integer y = 0; y < Oracle.Height; ++y)
    for (Integer x = 0; x < Oracle.Width; ++x) {
      const Byte* o = Oracle.At(x, y);
      const Byte alpha = Image.HasAlphaChannel() ? Image.GetAlpha(x, y) : 255;
      ASSERT_EQ(alpha, o[3]) << "alpha at " << x << "," << y;
      if (o[3] == 0) continue;
      const TIERGBTriple c = Image.GetPixelRGB(x, y);
      ASSERT_EQ((std::vector<int>{c.rgbtRed, c.rgbtGreen, c.rgbtBlue}), (std::vector<int>{o[0], o[1], o[2]}))
          << "colour at " << x << "," << y;
    }
}

void WatchReports(TIEImageIO& IO, std::vector<std::string>& Log) {
  IO.OnProgress = [&Log](TObject*, Integer p) { Log.push_back("p" + std::to_string(p)); };
  IO.OnFinishWork = [&Log](TObject*) { Log.push_back("finish"); };
}

// A decoder that fails (reads nothing) on its third call and decodes otherwise.
Integer GDecodeCalls = 0;
bool DecodeFailingThird(TStream& Stream, Integer Height, Integer Width, bool Interlaced, Byte* Buffer) {
  if (++GDecodeCalls == 3) return false;
  return IEDefGIFLZWDecompress(Stream, Height, Width, Interlaced, Buffer);
}
}  // namespace

TEST_F(ImageIOGifTest, EachWantedFrameShowsTheAnimationUpToIt) {
  const std::string gif = Make(kAnimation);
  for (Integer want = 0; want < 5; ++want) {
    SCOPED_TRACE("frame " + std::to_string(want));
    TIEImageIO io(nullptr);
    io.IOParams().GIF_ImageIndex = want;
    EXPECT_EQ(io.LoadFromFileGIF(gif), 5);
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(io.IOParams().GIF_ImageIndex, want);
    EXPECT_EQ(io.IOParams().GIF_ImageCount, 5);
    EXPECT_EQ(io.IOParams().FileType, ioGIF);
    EXPECT_EQ(io.IOParams().FileName, gif);
    // The canvas stands for the frame.
    EXPECT_EQ(io.IOParams().GIF_XPos, 0);
    EXPECT_EQ(io.IOParams().GIF_Action, 2);
    EXPECT_EQ(io.TargetImage()->GetPixelFormat(), ie24RGB);
    ExpectSameAs(*io.TargetImage(), Coalesced(gif, want, 20, 16));
    // Each pass reads the whole file: its one comment is listed once.
    EXPECT_EQ(io.IOParams().GIF_Comments.Count(), 1);
  }
}

// Every frame of animations that use each disposal (0 none, 1 keep, 2 background, 3 previous)
// over frames with transparent holes, as ImageMagick coalesces them: a frame kept over a white
// screen, one restored to it, one kept (900 pixels of the last frame showed the restored one);
// disposal 3 after 2 and after 3; a first frame restored or cleared.
TEST_F(ImageIOGifTest, EveryDisposalShowsEachFrameAsImageMagickCoalescesIt) {
  ASSERT_TRUE(Corpus.Run("/usr/bin/convert -size 12x12 xc:red -alpha set \\( -size 6x6 xc:none \\) -geometry +3+3 "
                         "-compose Copy -composite holed.png"));
  ASSERT_TRUE(Corpus.Run("/usr/bin/convert -size 10x10 xc:none -fill blue -draw 'circle 5,5 5,1' ring.png"));
  const char* const animations[] = {
      "/usr/bin/convert -dispose none -size 100x80 xc:white -dispose previous \\( -size 30x30 xc:red -repage "
      "100x80+10+10 \\) -dispose none \\( -size 30x30 xc:blue -repage 100x80+50+40 \\) -loop 0 anim.gif",
      // Kept, restored, cleared, restored after cleared, restored after restored, kept.
      "/usr/bin/convert -dispose none -size 24x20 xc:yellow "
      "-dispose previous \\( holed.png -repage 24x20+2+2 \\) "
      "-dispose background \\( ring.png -repage 24x20+6+5 \\) "
      "-dispose previous \\( holed.png -repage 24x20+9+6 \\) "
      "-dispose previous \\( ring.png -repage 24x20+12+9 \\) "
      "-dispose none \\( ring.png -repage 24x20+1+9 \\) "
      "-dispose undefined \\( holed.png -repage 24x20+11+1 \\) -loop 0 anim.gif",
      // A first frame restored to nothing, then cleared frames over transparent ones.
      "/usr/bin/convert -dispose previous \\( holed.png -repage 24x20+0+0 \\) "
      "-dispose background \\( ring.png -repage 24x20+4+4 \\) "
      "-dispose previous \\( ring.png -repage 24x20+8+8 \\) "
      "-dispose none \\( holed.png -repage 24x20+10+6 \\) -loop 0 anim.gif",
  };
  for (const char* const& make : animations) {
    Make(make);
    const std::string gif = Corpus.CopyAs("anim.gif", "disposals-" + std::to_string(&make - animations) + ".gif");
    TIEImageIO probe(nullptr);
    const Integer frames = probe.LoadFromFileGIF(gif);
    ASSERT_GE(frames, 3) << make;
    const Integer w = probe.IOParams().GIF_WinWidth, h = probe.IOParams().GIF_WinHeight;
    for (Integer want = 0; want < frames; ++want) {
      SCOPED_TRACE(std::string(make) + ": frame " + std::to_string(want));
      TIEImageIO io(nullptr);
      io.IOParams().GIF_ImageIndex = want;
      ASSERT_EQ(io.LoadFromFileGIF(gif), frames);
      ASSERT_FALSE(io.Aborting);
      ExpectSameAs(*io.TargetImage(), Coalesced(gif, want, w, h));
    }
  }
}

TEST_F(ImageIOGifTest, DisposedFrameIsClearedToTheBackgroundBeforeTheNext) {
  const std::string gif = Make(kAnimation);
  TIEImageIO io(nullptr);
  io.IOParams().GIF_ImageIndex = 3;
  ASSERT_EQ(io.LoadFromFileGIF(gif), 5);
  TIEBitmap& image = *io.TargetImage();
  // Frame 2 (lime at 10,5, 6x6) had disposal 2: its rectangle is the background colour (red,
  // the global colour 0) with alpha 0; frame 1's blue and frame 3's yellow stay.
  for (Integer y = 5; y < 11; ++y)
    for (Integer x = 10; x < 16; ++x) {
      ASSERT_EQ(image.GetAlpha(x, y), 0) << x << "," << y;
      ASSERT_EQ(image.GetPixelRGB(x, y), IECreateRGB(255, 0, 0)) << x << "," << y;
    }
  EXPECT_EQ(image.GetPixelRGB(4, 3), IECreateRGB(0, 0, 255));
  EXPECT_EQ(image.GetPixelRGB(3, 10), IECreateRGB(255, 255, 0));
  EXPECT_EQ(image.GetAlpha(0, 0), 255);
  // Without transparency in the last frame the background is the file's background colour.
  EXPECT_EQ(io.GetBackground(), IEColorSwapRB(IECreateRGB(255, 0, 0)));
}

TEST_F(ImageIOGifTest, TransparentPixelsOfTheLastFrameShowWhatLiesBelow) {
  const std::string gif = Make(kAnimation);
  TIEImageIO io(nullptr);
  io.IOParams().GIF_ImageIndex = 4;
  ASSERT_EQ(io.LoadFromFileGIF(gif), 5);
  TIEBitmap& image = *io.TargetImage();
  EXPECT_EQ(image.GetPixelRGB(1, 1), IECreateRGB(255, 255, 255));  // opaque half, exact
  EXPECT_EQ(image.GetPixelRGB(5, 3), IECreateRGB(0, 0, 255));      // transparent half over blue
  EXPECT_EQ(image.GetPixelRGB(5, 1), IECreateRGB(255, 0, 0));      // transparent half over red
  EXPECT_EQ(image.GetAlpha(5, 1), 255);
  EXPECT_TRUE(io.IOParams().GIF_FlagTranspColor);
  EXPECT_EQ(io.GetBackground(), IEColorSwapRB(io.IOParams().GIF_TranspColor));
}

TEST_F(ImageIOGifTest, ProgressIsReportedPerFrame) {
  const std::string gif = Make(kAnimation);
  TIEImageIO io(nullptr);
  std::vector<std::string> log;
  WatchReports(io, log);
  io.IOParams().GIF_ImageIndex = 4;
  TMemoryStream stream;
  stream.LoadFromFile(gif);
  ASSERT_EQ(io.LoadFromStreamGIF(stream), 5);
  EXPECT_EQ(log, (std::vector<std::string>{"p0", "p20", "p40", "p60", "p80", "p100", "finish"}));
  EXPECT_EQ(io.IOParams().FileName, "");
}

TEST_F(ImageIOGifTest, SingleFrameIsLoadedWithoutComposition) {
  Make("/usr/bin/convert -page 20x16+3+2 -size 7x5 xc:orange anim.gif");
  TIEImageIO io(nullptr);
  EXPECT_EQ(io.LoadFromFileGIF(Corpus.Path("anim.gif")), 1);
  TIEBitmap& image = *io.TargetImage();
  // The frame itself, at its own size and place, not a screen-sized canvas.
  EXPECT_EQ(image.GetWidth(), 7);
  EXPECT_EQ(image.GetHeight(), 5);
  EXPECT_EQ(io.IOParams().GIF_XPos, 3);
  EXPECT_EQ(io.IOParams().GIF_YPos, 2);
  EXPECT_FALSE(image.HasAlphaChannel());
  EXPECT_EQ(image.GetPixelRGB(6, 4), IECreateRGB(255, 165, 0));
}

TEST_F(ImageIOGifTest, FramesReachingPastTheScreenAreClippedToIt) {
  const std::string gif = Build("outside", kBilevelOutside);
  for (Integer want : {1, 2}) {
    SCOPED_TRACE(want);
    TIEImageIO io(nullptr);
    io.IOParams().GIF_ImageIndex = want;
    EXPECT_EQ(io.LoadFromFileGIF(gif), 3);
    EXPECT_FALSE(io.Aborting);
    // Bilevel frames come back as a bilevel image of the screen's size.
    EXPECT_EQ(io.TargetImage()->GetPixelFormat(), ie1g);
    ExpectSameAs(*io.TargetImage(), Coalesced(gif, want, 8, 6));
  }
}

TEST_F(ImageIOGifTest, ColoursOfEarlierFramesSurviveABilevelLastFrame) {
  const std::string gif = Build("mixed", kColourThenBilevel);
  TIEImageIO io(nullptr);
  io.IOParams().GIF_ImageIndex = 1;
  EXPECT_EQ(io.LoadFromFileGIF(gif), 2);
  EXPECT_EQ(io.TargetImage()->GetPixelFormat(), ie24RGB);
  ExpectSameAs(*io.TargetImage(), Coalesced(gif, 1, 4, 2));
}

TEST_F(ImageIOGifTest, FrameLargerThanTheScreenEnlargesTheCanvasTopLeft) {
  const std::string gif = Build("larger", kLargerFrame);
  TIEImageIO io(nullptr);
  io.IOParams().GIF_ImageIndex = 1;
  EXPECT_EQ(io.LoadFromFileGIF(gif), 2);
  TIEBitmap& image = *io.TargetImage();
  // The canvas grows to the frame's size (5x4); the new area is background and opaque, and the
  // frame is cut where it passes the grown canvas.
  ASSERT_EQ(image.GetWidth(), 5);
  ASSERT_EQ(image.GetHeight(), 4);
  const TIERGBTriple black = IECreateRGB(0, 0, 0), green = IECreateRGB(0, 255, 0), back = IECreateRGB(200, 100, 50);
  const char* rows[] = {"kkkkb", "kkggg", "kkggg", "bbggg"};
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 5; ++x) {
      const char c = rows[y][x];
      EXPECT_EQ(image.GetPixelRGB(x, y), c == 'k' ? black : c == 'g' ? green : back) << x << "," << y;
      EXPECT_EQ(image.GetAlpha(x, y), 255) << x << "," << y;
    }
}

TEST_F(ImageIOGifTest, TransparencyGoesIntoTheAlphaChannel) {
  const std::string gif = Build("transparent", kTransparentSingle);
  TIEImageIO io(nullptr);
  EXPECT_EQ(io.LoadFromFileGIF(gif), 1);
  TIEBitmap& image = *io.TargetImage();
  const char* rows[] = {"0220", "3223", "0000"};
  for (Integer y = 0; y < 3; ++y)
    for (Integer x = 0; x < 4; ++x) EXPECT_EQ(image.GetAlpha(x, y), rows[y][x] == '2' ? 0 : 255) << x << "," << y;
  EXPECT_FALSE(image.GetAlphaChannel()->Full);
  EXPECT_EQ(image.GetPixelRGB(0, 1), IECreateRGB(255, 255, 255));
  // The background is the transparent colour, not the file's background entry.
  EXPECT_EQ(io.GetBackground(), IEColorSwapRB(IECreateRGB(10, 20, 30)));
}

TEST_F(ImageIOGifTest, NativePaletteFramesComeBackAsPaletteImages) {
  const std::string gif = Make(kAnimation);
  TIEImageIO io(nullptr);
  io.SetNativePixelFormat(true);
  io.IOParams().GIF_ImageIndex = 3;
  ASSERT_EQ(io.LoadFromFileGIF(gif), 5);
  EXPECT_EQ(io.TargetImage()->GetPixelFormat(), ie8p);
  ExpectSameAs(*io.TargetImage(), Coalesced(gif, 3, 20, 16));
}

// A frame that fails after earlier ones were composed fails the load: the image is left empty, as
// every failed load leaves an image it made, not showing a frame that was not asked for; at the
// size of the composed frames too.
TEST_F(ImageIOGifTest, ReaderFailureLeavesTheComposedImageEmpty) {
  const std::string gif = Make(kAnimation);
  for (const bool sameSize : {false, true}) {
    SCOPED_TRACE(sameSize);
    TIEImageIO io(nullptr);
    if (sameSize) FillTestImage(*io.TargetImage(), 20, 16, 2);
    io.IOParams().GIF_ImageIndex = 4;
    io.IOParams().GIF_LZWDecompress = DecodeFailingThird;
    GDecodeCalls = 0;
    std::vector<std::string> log;
    WatchReports(io, log);
    io.LoadFromFileGIF(gif);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(io.IOParams().GIF_ImageIndex, 4);
    // Frames 0 and 1 were taken; frame 2 failed.
    EXPECT_TRUE(io.TargetImage()->IsEmpty());
    EXPECT_EQ(io.TargetImage()->GetWidth(), 0);
    EXPECT_EQ(log.back(), "finish");
  }
}

TEST_F(ImageIOGifTest, WantedFrameBeyondTheCountIsNoImage) {
  const std::string gif = Make(kAnimation);
  TIEImageIO io(nullptr);
  io.TargetImage()->Allocate(3, 2, ie24RGB);
  io.IOParams().GIF_ImageIndex = 9;
  EXPECT_EQ(io.LoadFromFileGIF(gif), 5);
  EXPECT_EQ(io.AbortReason.Kind, TIEAbortKind::NoImage);
  EXPECT_EQ(io.IOParams().GIF_ImageIndex, 9);
  EXPECT_EQ(io.TargetImage()->GetWidth(), 3);
}

TEST_F(ImageIOGifTest, FileWithoutImagesLoadsNothingAndSaysSo) {
  // Header, a two-entry global table and the trailer.
  std::vector<Byte> data = Bytes("GIF89a");
  for (Byte b : {4, 0, 3, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x3B}) data.push_back(b);
  TMemoryStream stream;
  FillStream(stream, data);
  TIEImageIO io(nullptr);
  io.TargetImage()->Allocate(2, 2, ie24RGB);
  io.TargetImage()->Fill(0xFFFFFF);
  std::vector<std::string> log;
  WatchReports(io, log);
  EXPECT_EQ(io.LoadFromStreamGIF(stream), 0);
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(io.TargetImage()->GetWidth(), 2);
  EXPECT_EQ(io.TargetImage()->GetPixelRGB(1, 1), IECreateRGB(255, 255, 255));
  EXPECT_EQ(log.back(), "finish");
}

TEST_F(ImageIOGifTest, MissingFileRaisesBeforeAnyReport) {
  TIEImageIO io(nullptr);
  std::vector<std::string> log;
  WatchReports(io, log);
  EXPECT_THROW(io.LoadFromFileGIF(Corpus.Path("none.gif")), Exception);
  EXPECT_TRUE(log.empty());
}

// The file save goes through the codec's own file entry: the same bytes as the stream save, read
// by giflib and ImageMagick, and an existing file replaced whole.
TEST_F(ImageIOGifTest, FileSaveGoesThroughTheCodecsFileEntry) {
  const TIEFormatDescriptor* gif = IEFindFormatDescriptor(ioGIF);
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->FileWriter, &WriteGifFile);
  TIEImageIO io(nullptr);
  TIEBitmap& image = *io.TargetImage();
  image.Allocate(23, 11, ie24RGB);
  for (Integer y = 0; y < 11; ++y)
    for (Integer x = 0; x < 23; ++x)
      image.SetPixel24(x, y, TIERGBTriple{static_cast<Byte>(x * 11), static_cast<Byte>(y * 23), 90});
  io.IOParams().BitsPerSample = 8;
  io.IOParams().GIF_Comments.Add("saved");
  const std::string path = Corpus.Path("saved.gif");
  Corpus.WriteFile("saved.gif", Bytes("an older and much longer file than the one that replaces it, by far"));
  std::vector<std::string> log;
  WatchReports(io, log);
  io.SaveToFile(path.c_str());
  ASSERT_FALSE(io.Aborting);
  EXPECT_EQ(log.back(), "finish");
  EXPECT_EQ(io.IOParams().FileType, ioGIF);
  EXPECT_EQ(io.IOParams().FileName, path);
  TMemoryStream stream;
  io.SaveToStream(stream, ioGIF);
  const TBytes file = Corpus.ReadFile("saved.gif");
  ASSERT_EQ(file.size(), static_cast<size_t>(stream.Size()));
  EXPECT_EQ(std::memcmp(file.data(), stream.Memory(), file.size()), 0);
  const std::string listing = ShOutput("giftext '" + path + "'");
  EXPECT_NE(listing.find("GIF file terminated normally"), std::string::npos) << listing;
  EXPECT_NE(listing.find("saved"), std::string::npos) << listing;
  EXPECT_EQ(MagickSize(path), (std::pair<int, int>{23, 11}));
  // 23 x 11 distinct colours fit the palette: ImageMagick reads them back exactly.
  EXPECT_EQ(MagickRGB(path), ImageRGB(image));

  // A folder that does not exist: the save raises, with Aborting set and the finish report given.
  log.clear();
  EXPECT_ANY_THROW(io.SaveToFile(Corpus.Path("missing/folder.gif").c_str()));
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(log.back(), "finish");
}

namespace {
// A stream over bytes in memory that is not a memory stream, and counts its reads.
class TCountingStream : public TStream {
 public:
  explicit TCountingStream(const TBytes& Data) { FData.Write(Data.data(), Integer(Data.size())), FData.SetPosition(0); }
  Integer Read(void* Buffer, Integer Count) override {
    ++Reads;
    return FData.Read(Buffer, Count);
  }
  Integer Write(const void*, Integer) override { return 0; }
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override { return FData.Seek(Offset, Origin); }
  Integer Reads = 0;

 private:
  TMemoryStream FData;
};
}  // namespace

// The last of 1000 frames read from a stream outside memory: every frame's pass goes through the
// file from its start, which must be read once, not once or twice a frame in single bytes.
TEST_F(ImageIOGifTest, AFrameFarIntoAFileReadsTheFileOnce) {
  // 1000 frames of one white pixel on a 40 x 25 screen, each at its own place.
  TBytes gif = {'G', 'I', 'F', '8', '9', 'a', 40, 0, 25, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  for (Integer i = 0; i < 1000; ++i) {
    const TBytes frame = {0x2C, Byte(i % 40), 0, Byte(i / 40), 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0};
    gif.insert(gif.end(), frame.begin(), frame.end());
  }
  gif.push_back(0x3B);
  Corpus.WriteFile("many.gif", gif);
  EXPECT_EQ(ShOutput("cd '" + Corpus.Dir() + "' && identify -format '%n %W %H\\n' many.gif | head -1"), "1000 40 25\n");
  EXPECT_EQ(ShOutput("cd '" + Corpus.Dir() + "' && convert many.gif -coalesce -delete 0--2 -format "
                     "'%[pixel:p{39,24}] %[pixel:p{0,0}]' info:"),
            "srgb(255,255,255) srgb(255,255,255)");

  TCountingStream stream(gif);
  TIEImageIO io(nullptr);
  TIEBitmap& image = *io.TargetImage();
  io.IOParams().GIF_ImageIndex = 999;
  io.LoadFromStreamGIF(stream);
  ASSERT_FALSE(io.Aborting);
  EXPECT_EQ(image.GetWidth(), 40);
  EXPECT_EQ(image.GetHeight(), 25);
  EXPECT_EQ(image.GetPixelRGB(39, 24), (TIERGBTriple{255, 255, 255}));
  EXPECT_EQ(image.GetPixelRGB(0, 0), (TIERGBTriple{255, 255, 255}));
  // The file is 15 KB: a few reads take it whole.
  EXPECT_LE(stream.Reads, 16);
}
