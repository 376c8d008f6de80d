/*
 * Checks reading only an image's parameters, without its pixels, from files and streams, with the
 * format either detected or given by code. The suite converts one small picture into several
 * formats once, and the tests share those files through a static pointer. Each case uses a fresh
 * component and judges the outcome by the FileType left in its parameters, where 0 stands for no
 * format. Finish reports are counted as well, because they are due even when nothing could be
 * read.
 */
#include <gtest/gtest.h>

#include "DetectionCorpus.h"
#include "IOFileChecks.h"
#include "image/io/IEFormatRegistry.h"
#include "image/params/TIOParamsVals.h"
#include "platform/rtl/MemoryStream.h"

namespace {

class ImageIOParamsReadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Corpus = new TDetectionCorpus();
    for (const char* name : {"p.bmp", "p.png", "p.jpg", "p.gif", "p.ppm", "p.tif", "p.pcx", "p.tga"})
      Corpus->Convert("", name);
    // WBMP holds one bit per pixel, so this picture is reduced to black and white first.
    Corpus->Convert("-monochrome", "p.wbmp");
  }
  static void TearDownTestSuite() { delete Corpus; }
  void SetUp() override { BuildFormatRegistry(); }
  // Owned by the suite: created before its first test and deleted after its last, so a test must
  // neither free it nor alter files that another test reads.
  static TDetectionCorpus* Corpus;
};
TDetectionCorpus* ImageIOParamsReadTest::Corpus = nullptr;

// Progress and finish reports in order.
struct TReports {
  // One list takes both kinds of report, so a comparison checks their order as well as their
  // number.
  std::vector<std::string> Lines;
  void Watch(TIEImageIO& IO) {
    // Both handlers capture this, so the object must stay in place for as long as IO can report.
    IO.OnProgress = [this](TObject*, Integer p) { Lines.push_back("p" + std::to_string(p)); };
    IO.OnFinishWork = [this](TObject*) { Lines.push_back("finish"); };
  }
};

}  // namespace

TEST_F(ImageIOParamsReadTest, FileAndStreamReads) {
  struct Case {
    const char* File;
    TIEFileFormatCode FromFile;    // ParamsFromFile
    TIEFileFormatCode FromStream;  // ParamsFromStream
  } cases[] = {
      {"p.bmp", ioBMP, ioBMP}, {"p.png", ioPNG, ioPNG}, {"p.jpg", ioJPEG, ioJPEG}, {"p.gif", ioGIF, ioGIF},
      {"p.ppm", ioPXM, ioPXM}, {"p.tif", ioTIFF, ioTIFF}, {"p.pcx", ioPCX, ioPCX},
      {"p.tga", ioTGA, ioTGA},
      // Never recognised by its contents.
      {"p.wbmp", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const std::string path = Corpus->Path(c.File);
    TIEImageIO io(nullptr);
    TReports reports;
    reports.Watch(io);
    io.ParamsFromFile(path);
    EXPECT_EQ(io.IOParams().FileType, c.FromFile);
    EXPECT_EQ(io.IOParams().FileName, path);
    // An unrecognised file has no size to compare; the others must give the 40 x 30 of the shared
    // picture.
    if (c.FromFile != 0) {
      EXPECT_EQ(io.IOParams().Width, 40);
      EXPECT_EQ(io.IOParams().Height, 30);
      EXPECT_FALSE(io.Aborting);
    }
    EXPECT_TRUE(io.TargetImage()->IsEmpty());  // the header only
    // Holds for p.wbmp too: a read that recognises nothing still reports 100 once and then finish.
    EXPECT_EQ(reports.Lines, (std::vector<std::string>{"p100", "finish"}));

    TMemoryStream s;
    s.LoadFromFile(path);
    s.SetPosition(0);
    TIEImageIO io2(nullptr);
    TReports reports2;
    reports2.Watch(io2);
    io2.ParamsFromStream(s);
    EXPECT_EQ(io2.IOParams().FileType, c.FromStream);
    // A stream carries no file name, in contrast to the file read above, which keeps the path even
    // when the type is 0.
    EXPECT_EQ(io2.IOParams().FileName, "");
    if (c.FromStream != 0) {
      EXPECT_EQ(io2.IOParams().Width, 40);
    }
    EXPECT_EQ(reports2.Lines, (std::vector<std::string>{"p100", "finish"}));
  }
}

TEST_F(ImageIOParamsReadTest, ByCodeAndWhenContentsAndNameDisagree) {
  // JPEG bytes under a TIFF name: detection ends with type 0, while the same file read with ioJPEG
  // gives ioJPEG, so an explicit code overrides the extension.
  const std::string jpegAsTif = Corpus->CopyAs("p.jpg", "photo.tif");
  const std::string wbmp = Corpus->Path("p.wbmp");
  const std::string ps = Corpus->CopyAs("p.jpg", "doc.ps");
  struct Case {
    const char* Name;
    std::function<void(TIEImageIO&)> Read;
    // Expected FileType afterwards. A nonzero value alone does not prove that a header was read,
    // as the PostScript case by code shows.
    TIEFileFormatCode Type;
  } cases[] = {
      {"JPEG named .tif", [&](TIEImageIO& io) { io.ParamsFromFile(jpegAsTif); }, 0},
      {"JPEG named .tif, by code", [&](TIEImageIO& io) { io.ParamsFromFileFormat(jpegAsTif, ioJPEG); }, ioJPEG},
      {"WBMP by code", [&](TIEImageIO& io) { io.ParamsFromFileFormat(wbmp, ioWBMP); }, ioWBMP},
      // No reader for PostScript: nothing is read and the code stays.
      {"PostScript by code", [&](TIEImageIO& io) { io.ParamsFromFileFormat(ps, ioPS); }, ioPS},
      {"PostScript by name", [&](TIEImageIO& io) { io.ParamsFromFile(ps); }, 0},
      {"file not there", [&](TIEImageIO& io) { io.ParamsFromFile(Corpus->Path("none.png")); }, 0},
      {"file not there, by code", [&](TIEImageIO& io) { io.ParamsFromFileFormat(Corpus->Path("none.png"), ioPNG); }, 0},
      {"PNG read as BMP", [&](TIEImageIO& io) { io.ParamsFromFileFormat(Corpus->Path("p.png"), ioBMP); }, 0},
      {"stream of nothing known",
       [&](TIEImageIO& io) {
         TMemoryStream s;
         FillStream(s, std::vector<Byte>(200, 7));
         io.ParamsFromStream(s);
       },
       0},
      {"stream, TIFF by code",
       [&](TIEImageIO& io) {
         TMemoryStream s;
         s.LoadFromFile(Corpus->Path("p.tif"));
         io.ParamsFromStreamFormat(s, ioTIFF);
       },
       ioTIFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEImageIO io(nullptr);
    TFinishCount finish;
    finish.Watch(io);
    // Failures, a missing file included, must show in the parameters and the single finish report,
    // not as an exception.
    EXPECT_NO_THROW(c.Read(io));
    EXPECT_EQ(io.IOParams().FileType, c.Type);
    EXPECT_EQ(finish.Count, 1);
  }
}

TEST_F(ImageIOParamsReadTest, ParamsThenLoadFinishTwice) {
  // The application's road: the handler of OnFinishWork runs once for each step.
  const std::string path = Corpus->Path("p.png");
  TIEImageIO io(nullptr);
  TFinishCount finish;
  finish.Watch(io);
  ASSERT_TRUE(IsReadableFileExtension(path));
  io.ParamsFromFile(path);
  ASSERT_EQ(io.IOParams().FileType, ioPNG);
  io.LoadFromFile(path);
  EXPECT_EQ(finish.Count, 2);
  EXPECT_EQ(io.TargetImage()->GetWidth(), 40);
}
