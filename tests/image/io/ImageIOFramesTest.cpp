#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestCodec.h"
#include "image/params/IOSettings.h"
#include "platform/rtl/MemoryStream.h"

namespace {
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("vlet-io-") + name)).string();
}

// Records the reports of a component as text: "p<percent>" and "finish".
struct TReportLog {
  std::vector<std::string> Lines;
  void Watch(TIEImageIO& IO) {
    IO.OnProgress = [this](TObject*, Integer p) { Lines.push_back("p" + std::to_string(p)); };
    IO.OnFinishWork = [this](TObject*) { Lines.push_back("finish"); };
  }
};
}  // namespace

TEST(ImageIOFramesTest, StreamLoadReportsRowsThenHundredThenFinish) {
  TIEImageIO io(nullptr);
  TReportLog log;
  log.Watch(io);
  TTestCodec codec;
  codec.Height = 4;
  TMemoryStream stream;
  io.LoadFromStreamFrame(stream, ioBMP, codec.Reader());
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"p25", "p50", "p75", "p100", "p100", "finish"}));
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(io.TargetImage()->GetWidth(), 4);
  EXPECT_EQ(io.TargetImage()->GetScanline(3)[2], 3 * 16 + 2);
  EXPECT_EQ(io.IOParams().FileType, ioBMP);
  EXPECT_EQ(io.IOParams().FileName, "");
}

TEST(ImageIOFramesTest, FileLoadOutcomes) {
  const std::string path = TempPath("load.bin");
  std::ofstream(path) << "x";
  struct Case {
    const char* Name;
    Integer AbortAt, RaiseAt;
    bool Throws, Aborting;
    TIEFileFormatCode TypeAfter;
    const char* NameAfter;
  } cases[] = {
      {"success", -1, -1, false, false, ioPXM, "load.bin"},
      {"abort at row 2", 2, -1, false, true, ioPXM, "load.bin"},
      // An exception reaches the caller after the finish report; the previous file's name and type stay.
      {"reader raises", -1, 5, true, false, ioBMP, "before.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEImageIO io(nullptr);
    io.IOParams().FileName = "before.bmp";
    io.IOParams().FileType = ioBMP;
    TReportLog log;
    log.Watch(io);
    TTestCodec codec;
    codec.AbortAtRow = c.AbortAt;
    codec.RaiseAtRow = c.RaiseAt;
    codec.DpiX = 1;  // fixed to the default
    codec.DpiY = 2;  // kept
    if (c.Throws)
      EXPECT_THROW(io.LoadFromFileFrame(path, ioPXM, codec.Reader()), Exception);
    else
      io.LoadFromFileFrame(path, ioPXM, codec.Reader());
    EXPECT_EQ(io.Aborting, c.Aborting);
    EXPECT_EQ(io.IOParams().FileType, c.TypeAfter);
    const std::string expectName = std::string(c.NameAfter) == "load.bin" ? path : c.NameAfter;
    EXPECT_EQ(io.IOParams().FileName, expectName);
    EXPECT_EQ(io.IOParams().DpiX, c.Throws ? 1 : IEDefaultDpiX);
    EXPECT_EQ(io.IOParams().DpiY, 2);
    // 100 % only for a load that ran to its end.
    ASSERT_GE(log.Lines.size(), 2u);
    EXPECT_EQ(log.Lines[log.Lines.size() - 2] == "p100", !c.Aborting);
    EXPECT_EQ(log.Lines.back(), "finish");
  }
  std::filesystem::remove(path);
}

TEST(ImageIOFramesTest, MissingFileFinishesThenRaisesAndStaysAborting) {
  TIEImageIO io(nullptr);
  TReportLog log;
  log.Watch(io);
  std::vector<std::string> calls;
  TTestCodec codec;
  codec.Log = &calls;
  EXPECT_ANY_THROW(io.LoadFromFileFrame(TempPath("missing.none"), ioPXM, codec.Reader()));
  EXPECT_TRUE(io.Aborting);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"finish"}));
}

// A save writes beside the file and replaces it only when it succeeds: an abort or an exception
// leaves the file that was there byte for byte (or no file), and no temporary file behind.
TEST(ImageIOFramesTest, SaveOutcomes) {
  const std::filesystem::path folder = TempPath("save-folder");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  const std::string path = (folder / "save.bin").string();
  struct Case {
    const char* Name;
    Integer AbortAt, RaiseAt;
    bool Throws, Aborting, NameSet;
  } cases[] = {
      {"success", -1, -1, false, false, true},
      {"abort after row 1", 1, -1, false, true, true},
      {"writer raises", -1, 3, true, false, false},
  };
  for (const Case& c : cases) {
    for (bool existing : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (existing ? ", over a file" : ", new file"));
      std::filesystem::remove(path);
      if (existing) std::ofstream(path) << "the earlier file";
      TIEImageIO io(nullptr);
      io.TargetImage()->Allocate(3, 5, ie24RGB);
      TReportLog log;
      log.Watch(io);
      TTestCodec codec;
      codec.AbortAtRow = c.AbortAt;
      codec.RaiseAtRow = c.RaiseAt;
      if (c.Throws)
        EXPECT_THROW(io.SaveToFileFrame(path, ioBMP, codec.Writer()), Exception);
      else
        io.SaveToFileFrame(path, ioBMP, codec.Writer());
      EXPECT_EQ(io.Aborting, c.Aborting);
      EXPECT_EQ(io.IOParams().FileName, c.NameSet ? path : "");
      EXPECT_EQ(io.IOParams().FileType, c.NameSet ? ioBMP : ioUnknown);
      const bool written = !c.Throws && !c.Aborting;
      if (written) {
        // The file is complete (all rows flushed) before the caller sees the outcome.
        EXPECT_EQ(std::filesystem::file_size(path), 3u * 3 * 5);
      } else if (existing) {
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the earlier file");
      } else {
        EXPECT_FALSE(std::filesystem::exists(path));
      }
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), written || existing ? 1 : 0);
      EXPECT_EQ(log.Lines.back(), "finish");
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(ImageIOFramesTest, SaveToAFolderThatIsNotThereFinishesAndRaises) {
  TIEImageIO io(nullptr);
  io.TargetImage()->Allocate(2, 2, ie24RGB);
  TReportLog log;
  log.Watch(io);
  TTestCodec codec;
  EXPECT_ANY_THROW(io.SaveToFileFrame(TempPath("no-such-dir/x.bin"), ioBMP, codec.Writer()));
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"finish"}));
}

TEST(ImageIOFramesTest, NoImageSkipsTheWorkButStillFinishes) {
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(nullptr);
  ASSERT_EQ(io.TargetImage(), nullptr);
  TReportLog log;
  log.Watch(io);
  std::vector<std::string> calls;
  TTestCodec codec;
  codec.Log = &calls;
  TMemoryStream stream;
  io.LoadFromStreamFrame(stream, ioBMP, codec.Reader());
  io.SaveToStreamFrame(stream, ioBMP, codec.Writer());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"p100", "finish", "p100", "finish"}));
}

TEST(ImageIOFramesTest, FixDefaultDpi) {
  struct Case {
    Integer In, Out;
  } cases[] = {{0, 300}, {1, 300}, {2, 2}, {-5, 300}, {72, 72}};
  for (const Case& c : cases) {
    TIEImageIO io(nullptr);
    io.IOParams().SetDpiX(c.In);
    io.IOParams().SetDpiY(c.In);
    io.FixDefaultDpi();
    EXPECT_EQ(io.IOParams().DpiX, c.Out) << c.In;
    EXPECT_EQ(io.IOParams().DpiY, c.Out) << c.In;
  }
}

TEST(ImageIOFramesTest, AdjustDpiBySizeMakesPixelsSquare) {
  struct Case {
    Integer W, H, DpiX, DpiY, OutW, OutH, OutDpiX, OutDpiY;
  } cases[] = {
      {200, 100, 300, 150, 200, 200, 300, 300},
      {100, 200, 300, 150, 50, 200, 150, 150},
      {200, 100, 200, 300, 200, 66, 200, 200},  // the fraction is dropped
      {200, 1, 10, 300, 200, 1, 10, 10},        // a side never becomes 0
      {1, 200, 300, 10, 1, 200, 10, 10},
      {50, 40, 300, 300, 50, 40, 300, 300},     // square already: nothing
      {50, 40, 0, 300, 50, 40, 0, 300},         // unknown resolution: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.W << "x" << c.H << "@" << c.DpiX << "x" << c.DpiY);
    TIEImageIO io(nullptr);
    TIEBitmap& img = *io.TargetImage();
    img.Allocate(c.W, c.H, ie24RGB);
    for (Integer y = 0; y < c.H; ++y)
      for (Integer x = 0; x < c.W; ++x) img.GetScanline(y)[x * 3] = static_cast<Byte>(x * 255 / c.W);
    io.IOParams().Width = c.W;
    io.IOParams().Height = c.H;
    io.IOParams().DpiX = c.DpiX;
    io.IOParams().DpiY = c.DpiY;
    io.AdjustDpiBySize();
    EXPECT_EQ(img.GetWidth(), c.OutW);
    EXPECT_EQ(img.GetHeight(), c.OutH);
    EXPECT_EQ(io.IOParams().DpiX, c.OutDpiX);
    EXPECT_EQ(io.IOParams().DpiY, c.OutDpiY);
    // Nearest neighbour: the last column comes from the source's last quarter.
    const Integer last = img.GetScanline(img.GetHeight() - 1)[(c.OutW - 1) * 3];
    EXPECT_GE(last, (c.W - 1) * 255 / c.W - 255 / 4) << last;
  }
}

// Writers that take only ie24RGB and ie1g get an ie24RGB copy; the others, and ie1g images, get the
// image as it is; the caller's image never changes.
TEST(ImageIOFramesTest, SaveHandsColourOnlyWritersAnRGBCopy) {
  struct Case {
    TIEFileFormatCode Format;
    TIEPixelFormat Given, Written;
  } cases[] = {{ioJPEG, ie8g, ie24RGB}, {ioPCX, ie8p, ie24RGB}, {ioTGA, ie16g, ie24RGB}, {ioJPEG, ie1g, ie1g},
               {ioBMP, ie8g, ie8g},     {ioPNG, ie16g, ie16g},  {ioGIF, ie8p, ie8p},      {1234, ieRGB48, ie24RGB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Format << " " << IEPixelFormatName(c.Given));
    TIEImageIO io(nullptr);
    io.TargetImage()->Allocate(3, 2, c.Given);
    io.TargetImage()->Fill(0);
    TIEPixelFormat written = ieNull;
    TMemoryStream stream;
    io.SaveToStreamFrame(stream, c.Format,
                         [&](TStream&, TIEBitmap& B, TIOParamsVals&, TIEIOProgressRec&, const TIEWriteOptions&) {
                           written = B.GetPixelFormat();
                         });
    EXPECT_EQ(written, c.Written);
    EXPECT_EQ(io.TargetImage()->GetPixelFormat(), c.Given);
  }
}

TEST(ImageIOFramesTest, FilteredDpiAdjustmentResamplesInColour) {
  TIEImageIO io(nullptr);
  TIEBitmap& image = *io.TargetImage();
  image.Allocate(8, 4, ie8g);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 8; ++x) image.SetPixel8(x, y, static_cast<Byte>(x * 30));
  image.GetAlphaChannel()->Fill(200);
  io.IOParams().Width = 8;
  io.IOParams().Height = 4;
  io.IOParams().DpiX = 100;
  io.IOParams().DpiY = 50;  // each row twice as tall as a column is wide: the rows double
  io.FilteredAdjustDPI = true;
  io.AdjustDpiBySize();
  ASSERT_EQ(image.GetPixelFormat(), ie24RGB);
  EXPECT_EQ(image.GetWidth(), 8);
  EXPECT_EQ(image.GetHeight(), 8);
  EXPECT_EQ(io.IOParams().DpiY, 100);
  // The fast linear filter: an unchanged width still takes the mean of each column and the next.
  for (Integer y = 0; y < 8; ++y) EXPECT_EQ(image.GetPixel24(3, y), (TIERGBTriple{105, 105, 105}));
  EXPECT_EQ(image.GetAlpha(5, 7), 200);
}

// Memory that a file asks for and the machine cannot give is a failed read like any other: no
// exception leaves the load, the aborting flag is set and the load still finishes.
TEST(ImageIOFramesTest, AFailedAllocationInTheReaderIsAFailedRead) {
  TIEImageIO io(nullptr);
  TReportLog log;
  log.Watch(io);
  TTestCodec codec;
  codec.OutOfMemoryAtRow = 2;
  TMemoryStream stream;
  EXPECT_NO_THROW(io.LoadFromStreamFrame(stream, ioBMP, codec.Reader()));
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(io.IOParams().FileType, ioBMP);
  ASSERT_FALSE(log.Lines.empty());
  EXPECT_EQ(log.Lines.back(), "finish");
}
