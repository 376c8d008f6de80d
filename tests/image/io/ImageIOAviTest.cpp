// Video files through the component: each frame as it was written (uncompressed, palette, RLE with
// delta frames), the frame delay, and damaged files failing cleanly with their reason, frame by
// frame and in one call.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "IOFileChecks.h"
#include "image/io/IEFormatRegistry.h"
#include "image/model/bitmap/TIEDibbitmap.h"
#include "support/ScratchDir.h"
#include "tests/platform/gdi/AviBuilder.h"

namespace {

using AviBytes = AviBuilder::Bytes;

class ImageIOAviTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildFormatRegistry(); }
  std::string Write(const std::string& Name, const AviBytes& File) {
    WriteFile(Dir / Name, File);
    return Dir / Name;
  }
  TScratchDir Dir;
};

// A bottom-up 24-bit frame of W x H whose pixel (x, y) (y from the top) is Colour(x, y, Seed).
TIERGBTriple Colour(Integer X, Integer Y, Integer Seed) {
  return TIERGBTriple{Byte(X * 40 + Seed), Byte(Y * 70 + Seed * 3), Byte(200 - X * 10 - Seed)};
}
AviBytes Frame24(Integer W, Integer H, Integer Seed, bool TopDown = false) {
  const Integer stride = (W * 3 + 3) / 4 * 4;
  AviBytes f(std::size_t(stride * H), 0);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      const TIERGBTriple c = Colour(x, y, Seed);
      const Integer row = TopDown ? y : H - 1 - y;
      std::memcpy(&f[std::size_t(row * stride + x * 3)], &c, 3);
    }
  return f;
}

void ExpectFrame(TIEBitmap& B, Integer W, Integer H, Integer Seed) {
  ASSERT_EQ(B.GetWidth(), W);
  ASSERT_EQ(B.GetHeight(), H);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) ASSERT_EQ(B.GetPixel24(x, y), Colour(x, y, Seed)) << x << "," << y;
}

TEST_F(ImageIOAviTest, UncompressedFramesOneByOne) {
  struct Case {
    const char* Name;
    bool Index, Absolute, Audio, TopDown;
  } cases[] = {
      {"indexed", true, false, false, false},      {"absolute index", true, true, false, false},
      {"no index", false, false, false, false},    {"audio stream first", true, false, true, false},
      {"top-down rows", true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    AviBuilder b;
    b.Width = 5, b.Height = c.TopDown ? -3 : 3;
    b.Index = c.Index, b.AbsoluteIndex = c.Absolute, b.AudioFirst = c.Audio;
    b.Rate = 30000, b.Scale = 1001;
    for (Integer i = 0; i < 3; ++i) b.Frames.push_back(Frame24(5, 3, i, c.TopDown));
    const std::string path = Write("a.avi", b.Build());
    TIEImageIO io(nullptr);
    ASSERT_EQ(io.OpenAVIFile(path), 3);
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(io.IOParams().AVI_FrameCount, 3);
    for (Integer i : {2, 0, 1}) {
      io.LoadFromAVI(i);
      EXPECT_FALSE(io.Aborting);
      ExpectFrame(*io.TargetImage(), 5, 3, i);
    }
    EXPECT_EQ(io.IOParams().AVI_FrameDelay, 33);  // 1 / (30000 / 1001) s
    EXPECT_EQ(io.IOParams().BitsPerSample, 8);
    EXPECT_EQ(io.IOParams().SamplesPerPixel, 3);
    // Past the last frame: nothing is taken, and the load says so.
    TFinishCount finish;
    finish.Watch(io);
    io.LoadFromAVI(3);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(finish.Count, 1);
    ExpectFrame(*io.TargetImage(), 5, 3, 1);
    io.CloseAVIFile();
    io.LoadFromAVI(0);
    EXPECT_TRUE(io.Aborting);
  }
}

TEST_F(ImageIOAviTest, LoadFromFileTakesTheImageIndexFrame) {
  AviBuilder b;
  b.Width = 6, b.Height = 2;
  for (Integer i = 0; i < 4; ++i) b.Frames.push_back(Frame24(6, 2, i * 5));
  const std::string path = Write("clip.avi", b.Build());
  TIEImageIO io(nullptr);
  io.IOParams().ImageIndex = 2;
  ExpectLoadedFromFile(io, path, ioAVI);
  EXPECT_EQ(io.IOParams().AVI_FrameDelay, 40);
  ExpectFrame(*io.TargetImage(), 6, 2, 10);
}

// Palette entries: index i is (i * 3, 255 - i, i) in red, green, blue.
AviBytes Palette(Integer Count) {
  AviBytes p;
  for (Integer i = 0; i < Count; ++i) p.insert(p.end(), {Byte(i), Byte(255 - i), Byte(i * 3), 0});
  return p;
}
TIERGBTriple Entry(Integer I) { return TIERGBTriple{Byte(I), Byte(255 - I), Byte(I * 3)}; }

TEST_F(ImageIOAviTest, PaletteAndRunLengthFrames) {
  // 8-bit frames: rows bottom-up, 4 bytes wide.
  AviBuilder p;
  p.Width = 4, p.Height = 2, p.BitCount = 8, p.Palette = Palette(256);
  p.Frames = {{10, 11, 12, 13, 20, 21, 22, 23}};
  TIEImageIO io(nullptr);
  ASSERT_EQ(io.OpenAVIFile(Write("p.avi", p.Build())), 1);
  io.LoadFromAVI(0);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(io.IOParams().BitsPerSample, 8);
  EXPECT_EQ(io.IOParams().SamplesPerPixel, 1);
  EXPECT_EQ(io.TargetImage()->GetPixel24(0, 0), Entry(20));
  EXPECT_EQ(io.TargetImage()->GetPixel24(3, 1), Entry(13));

  // RLE8: a key frame filling 4 x 3, then a delta frame that skips to the middle row's second
  // pixel and changes two pixels, then a frame that is empty (the one before it again).
  AviBuilder r = p;
  r.Height = 3, r.Compression = 1;
  r.Frames = {
      {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 0, 4, 4, 5, 6, 7, 0, 1},  // rows 1 1 1 1, 2 2 3 3, 4 5 6 7 from the bottom
      {0, 2, 1, 1, 2, 9, 0, 1},                                 // delta (1, 1), two 9s, end
      {},
  };
  r.Key = {true, false, false};
  ASSERT_EQ(io.OpenAVIFile(Write("r.avi", r.Build())), 3);
  auto row = [&](Integer y) {
    std::vector<TIERGBTriple> v;
    for (Integer x = 0; x < 4; ++x) v.push_back(io.TargetImage()->GetPixel24(x, y));
    return v;
  };
  using V = std::vector<TIERGBTriple>;
  // Straight to the delta frame: the key frame is drawn under it.
  for (Integer i : {1, 0, 2, 1}) {
    SCOPED_TRACE(i);
    io.LoadFromAVI(i);
    ASSERT_FALSE(io.Aborting);
    EXPECT_EQ(row(2), (V{Entry(1), Entry(1), Entry(1), Entry(1)}));
    const Integer changed = i == 0 ? 2 : 9;
    EXPECT_EQ(row(1), (V{Entry(2), Entry(changed), Entry(i == 0 ? 3 : 9), Entry(3)}));
    EXPECT_EQ(row(0), (V{Entry(4), Entry(5), Entry(6), Entry(7)}));
  }

  // RLE4: one row of 1, 2, 1, 2 and 7, 7, 7, 7.
  AviBuilder f = p;
  f.BitCount = 4, f.Compression = 2, f.Palette = Palette(16);
  f.Frames = {{4, 0x12, 0, 0, 4, 0x77, 0, 1}};
  ASSERT_EQ(io.OpenAVIFile(Write("f.avi", f.Build())), 1);
  io.LoadFromAVI(0);
  ASSERT_FALSE(io.Aborting);
  EXPECT_EQ(io.IOParams().BitsPerSample, 4);
  EXPECT_EQ(row(1), (V{Entry(1), Entry(2), Entry(1), Entry(2)}));
  EXPECT_EQ(row(0), (V{Entry(7), Entry(7), Entry(7), Entry(7)}));
}

TEST_F(ImageIOAviTest, DamagedFilesFailCleanly) {
  AviBuilder good;
  good.Frames = {Frame24(4, 2, 0), Frame24(4, 2, 1)};
  const AviBytes file = good.Build();
  struct Case {
    const char* Name;
    AviBytes File;
    Integer Frames;  // what the open answers
    bool FrameLoads;
    TIEAbortKind Why;  // the refused open's reason, or else frame 0's
  };
  auto cut = [&](std::size_t n) { return AviBytes(file.begin(), file.begin() + std::ptrdiff_t(n)); };
  auto patched = [&](std::size_t at, std::uint32_t v) {
    AviBytes b = file;
    for (int k = 0; k < 4; ++k) b[at + std::size_t(k)] = Byte(v >> (8 * k));
    return b;
  };
  AviBuilder noRate = good;
  noRate.Rate = 0;
  AviBuilder mjpg = good;
  mjpg.Compression = 0x47504A4D;  // "MJPG"
  AviBuilder rle24 = good;
  rle24.Compression = 1;  // RLE8 on a 24-bit format
  AviBuilder shortFrame = good;
  shortFrame.Frames[1].resize(5);
  AviBuilder longer = good;
  longer.LengthOverride = 9;  // the header promises frames the file does not hold
  AviBuilder hugeRle;
  hugeRle.Width = 50000, hugeRle.Height = 50000, hugeRle.BitCount = 8, hugeRle.Compression = 1;
  hugeRle.Palette = Palette(256);
  hugeRle.Frames = {{0, 1}, {0, 1}};  // each frame only ends its picture
  const std::size_t idx1 = file.size() - 2 * 16 - 8;
  using K = TIEAbortKind;
  Case cases[] = {
      {"cut in the header list", cut(60), 0, false, K::CutShort},
      {"cut in the movie list", cut(idx1 - 10), 0, false, K::CutShort},
      {"not RIFF", patched(0, 0x46464952 + 1), 0, false, K::BadHeader},
      {"list size past the data", patched(16, 0x7FFFFFF0), 0, false, K::BadData},
      {"index entry past the movie list", patched(idx1 + 8 + 16 + 8, 0x00FFFFFF), 0, false, K::BadData},
      {"unknown compression", mjpg.Build(), 0, false, K::Unsupported},
      {"RLE8 on 24 bits", rle24.Build(), 0, false, K::Unsupported},
      {"an RLE frame far larger than its data", hugeRle.Build(), 2, false, K::BadData},
      {"rate 0", noRate.Build(), 2, true, K::None},
      {"a frame shorter than its rows", shortFrame.Build(), 2, true, K::None},
      {"more frames promised than held", longer.Build(), 9, true, K::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Write("bad.avi", c.File);
    TIEImageIO io(nullptr);
    FillTestImage(*io.TargetImage(), 5, 4, 0);
    EXPECT_EQ(io.OpenAVIFile(path), c.Frames);
    EXPECT_EQ(io.Aborting, c.Frames == 0);
    EXPECT_EQ(io.IOParams().AVI_FrameCount, c.Frames);
    if (c.Frames == 0) {
      EXPECT_EQ(io.AbortReason.Kind, c.Why);
      // A cut file ends at its size.
      EXPECT_EQ(io.AbortReason.At, c.Why == K::CutShort ? Int64(c.File.size()) : -1);
    }
    // Without a file open there is no frame to take.
    io.LoadFromAVI(0);
    EXPECT_EQ(io.Aborting, !c.FrameLoads);
    EXPECT_EQ(io.AbortReason.Kind, c.Frames == 0 ? K::NoImage : c.Why);
    if (c.FrameLoads) {
      EXPECT_EQ(io.IOParams().AVI_FrameDelay, std::string(c.Name) == "rate 0" ? 0 : 40);
    } else {
      EXPECT_EQ(io.TargetImage()->GetWidth(), 5);
    }
    // The frame that is missing or short fails alone, as damaged data.
    io.LoadFromAVI(1);
    if (c.FrameLoads) {
      const bool fails = std::string(c.Name) == "a frame shorter than its rows";
      EXPECT_EQ(io.Aborting, fails);
      EXPECT_EQ(io.AbortReason.Kind, fails ? K::BadData : K::None);
    }
    io.LoadFromAVI(c.Frames == 9 ? 5 : 2);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(io.AbortReason.Kind, c.Frames == 9 ? K::BadData : K::NoImage);  // promised but not held: damaged
    io.CloseAVIFile();

    // The one-call road (open, frame 0, close) ends with the same reason, reported finished once.
    TIEImageIO one(nullptr);
    FillTestImage(*one.TargetImage(), 5, 4, 0);
    TFinishCount finished;
    finished.Watch(one);
    one.LoadFromFile(path);
    EXPECT_EQ(one.Aborting, !c.FrameLoads);
    EXPECT_EQ(one.AbortReason.Kind, c.Why);
    EXPECT_EQ(one.AbortReason.At, c.Why == K::CutShort ? Int64(c.File.size()) : -1);
    EXPECT_EQ(finished.Count, 1);
    EXPECT_EQ(one.IOParams().FileType, ioAVI);
    if (!c.FrameLoads) {
      EXPECT_EQ(one.TargetImage()->GetWidth(), 5);
    }
  }
}

}  // namespace

namespace {
// How many of the process's open files are Path.
Integer OpenHandlesTo(const std::string& Path) {
  Integer n = 0;
  const std::string real = std::filesystem::canonical(Path).string();
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(e.path(), ec);
    if (!ec && target.string() == real) ++n;
  }
  return n;
}
}  // namespace

// A video file opened as a media graph: stopped on its first frame, its size, the frame painted
// stretched into the position it was given, and the file closed when the component goes.
TEST_F(ImageIOAviTest, MediaFileOpensAsAGraphAndClosesWithTheComponent) {
  AviBuilder b;
  b.Width = 5, b.Height = 3;
  for (Integer i = 0; i < 2; ++i) b.Frames.push_back(Frame24(5, 3, i + 4));
  const std::string path = Write("media.avi", b.Build());
  auto io = std::make_unique<TIEImageIO>(nullptr);
  TIEDirectShow* media = io->OpenMedia(path);
  ASSERT_NE(media, nullptr);
  EXPECT_FALSE(io->Aborting);
  EXPECT_EQ(io->OpenMediaFile(), media);
  EXPECT_TRUE(media->Connected());
  EXPECT_EQ(media->GetGraphState(), 0);
  EXPECT_EQ(OpenHandlesTo(path), 1);
  Integer w = 0, h = 0;
  media->GetNativeVideoSize(w, h);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  TIEDibbitmap target;
  target.Allocate(10, 6, ie24RGB);
  media->SetVideoPosition(TRect{0, 0, 5, 3}, TRect{0, 0, 10, 6});
  media->RepaintVideo(nullptr, target.DC());
  for (Integer y = 0; y < 6; ++y)
    for (Integer x = 0; x < 10; ++x) {
      const TIERGBTriple* row = reinterpret_cast<const TIERGBTriple*>(target.GetScanline(y));
      ASSERT_EQ(row[x], Colour(x / 2, y / 2, 4)) << x << "," << y;
    }

  // Another file replaces it; one that cannot be read leaves none open.
  const std::string other = Write("other.avi", b.Build());
  ASSERT_NE(io->OpenMedia(other), nullptr);
  EXPECT_EQ(OpenHandlesTo(path), 0);
  WriteFile(Dir / "bad.avi", AviBytes{'R', 'I', 'F', 'F', 0, 0, 0, 0});
  EXPECT_EQ(io->OpenMedia(Dir / "bad.avi"), nullptr);
  EXPECT_TRUE(io->Aborting);
  EXPECT_EQ(io->OpenMediaFile(), nullptr);
  EXPECT_EQ(OpenHandlesTo(other), 0);

  ASSERT_NE(io->OpenMedia(path), nullptr);
  EXPECT_EQ(OpenHandlesTo(path), 1);
  io.reset();
  EXPECT_EQ(OpenHandlesTo(path), 0);
}
