/*
 * Drives the loads and saves of TIEImageIO that choose a codec by file extension, by contents or
 * by format code, over files, streams and memory buffers. The fixture makes one set of sample
 * files with ImageMagick for the whole suite and keeps the source pixels as reference. Around each
 * test it rebuilds the format registry, because one test adds a format of its own. The tests then
 * compare what a caller can see after a call: the Aborting flag, the number of finish reports, the
 * file type and name left in IOParams, and the image or file itself. Failures are checked as
 * closely as successes: a failed load has to leave the old image, a failed save the old file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "DetectionCorpus.h"
#include "IOFileChecks.h"
#include "image/codecs/gif/GifLzw.h"
#include "image/io/IEFormatRegistry.h"
#include "image/params/TIOParamsVals.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/MemoryStream.h"

namespace {

class ImageIOEntryTest : public ::testing::Test {
 protected:
  // Runs once, before the first test. The tests share these r.* files and only read them; a test
  // that needs a damaged or renamed variant changes the bytes in memory or goes through CopyAs,
  // and a new test must do the same or it will disturb the others.
  static void SetUpTestSuite() {
    Corpus = new TDetectionCorpus();
    Corpus->Convert("", "r.bmp", "BMP3");
    Corpus->Convert("", "r.png");
    Corpus->Convert("-quality 95", "r.jpg");
    Corpus->Convert("", "r.ppm");
    Corpus->Convert("", "r.gif");
    Corpus->Convert("", "r.tif");
    Corpus->Convert("", "r.pcx");
    Corpus->Convert("", "r.tga");
    // ImageMagick leaves a bottom-up file's rows in the order it wrote them: top-down as the reference.
    Corpus->Convert("-orient TopLeft", "top-down.tga");
    Corpus->Convert("-compress RLE", "r.psd");
    Ref = new TRefImage(ReadPpmFile(Corpus->Path("src.ppm")));
  }
  static void TearDownTestSuite() {
    delete Corpus;
    delete Ref;
  }
  void SetUp() override {
    RequireTools({"convert"});  // the corpus is made by ImageMagick
    // The registry is state outside the fixture, so it is built afresh here. Several tests count
    // on .xyz having no record, although another test registers one.
    BuildFormatRegistry();
    GifInstallLzwCoders();
  }
  // Rebuilding after the test matters for the record made by XyzRecord: its handlers hold pointers
  // to counters that are locals of the test body, and those are gone once the body returns.
  void TearDown() override { BuildFormatRegistry(); }

  // Static because googletest constructs a new fixture object for each test, while the corpus and
  // the reference must last from SetUpTestSuite to TearDownTestSuite.
  static TDetectionCorpus* Corpus;
  static TRefImage* Ref;
};
TDetectionCorpus* ImageIOEntryTest::Corpus = nullptr;
TRefImage* ImageIOEntryTest::Ref = nullptr;

// Type serves twice: it is the code handed to the loads by format, and the file type expected from
// the loads that find the format themselves.
struct TLoadCase {
  const char* File;
  TIEFileFormatCode Type;
  Integer Tolerance;  // largest channel difference to ImageMagick's own pixels
};
// GIF reduces colours; JPEG is lossy.
const TLoadCase GoodFiles[] = {
    {"r.bmp", ioBMP, 0}, {"r.png", ioPNG, 0}, {"r.ppm", ioPXM, 0}, {"r.jpg", ioJPEG, 24}, {"r.gif", ioGIF, 40},
    {"r.pcx", ioPCX, 0}, {"top-down.tga", ioTGA, 0}, {"r.psd", ioPSD, 0},
};

// A progress handler that stops the save at its first report below 100 %.
void StopAfterFirstRows(TIEImageIO& IO) {
  // The lambda refers to the component that stores it, so it lives no longer than IO does. Reports
  // of 0 and 100 pass without effect; the image must therefore have enough rows to give a report
  // in between, or the save runs to its end.
  IO.OnProgress = [&IO](TObject*, Integer Percent) {
    if (Percent > 0 && Percent < 100) IO.Aborting = true;
  };
}

// Goes through char, which may be signed: the byte 0x89 that starts a PNG can arrive as -119 and
// converts back to 137, so the bytes match the file.
std::vector<Byte> FileBytes(const std::string& Path) {
  const std::string text = ReadText(Path);
  return std::vector<Byte>(text.begin(), text.end());
}

}  // namespace

// Takes each of the eight files down six roads, 48 loads in all, and expects the same result from
// each road apart from the recorded file name.
TEST_F(ImageIOEntryTest, LoadsByExtensionByContentsAndFromMemory) {
  for (const TLoadCase& c : GoodFiles) {
    SCOPED_TRACE(c.File);
    const std::string path = Corpus->Path(c.File);
    const std::vector<Byte> bytes = FileBytes(path);
    // File goes by the extension; Auto, Stream and Buffer have to find the format in the contents;
    // the two roads ending in Format are given the code.
    enum Road { File, Auto, Stream, StreamFormat, Buffer, BufferFormat };
    for (Road road : {File, Auto, Stream, StreamFormat, Buffer, BufferFormat}) {
      SCOPED_TRACE(road);
      TIEImageIO io(nullptr);
      io.Aborting = true;  // a success clears it
      TFinishCount finish;
      finish.Watch(io);
      TMemoryStream stream;
      FillStream(stream, bytes);
      switch (road) {
        case File: io.LoadFromFile(path); break;
        case Auto: io.LoadFromFileAuto(path); break;
        case Stream: io.LoadFromStream(stream); break;
        case StreamFormat: io.LoadFromStreamFormat(stream, c.Type); break;
        // A format of 0 names no codec, so the type expected below has to come from the bytes.
        case Buffer: io.LoadFromBuffer(bytes.data(), Integer(bytes.size()), 0); break;
        case BufferFormat: io.LoadFromBuffer(bytes.data(), Integer(bytes.size()), c.Type); break;
      }
      EXPECT_FALSE(io.Aborting);
      EXPECT_EQ(finish.Count, 1);
      EXPECT_EQ(io.IOParams().FileType, c.Type);
      // Streams and buffers have no name to record, so the name must be empty for them. The
      // condition groups as (File or Auto) ? path : "".
      EXPECT_EQ(io.IOParams().FileName, road == File || road == Auto ? path : "");
      EXPECT_LE(MaxChannelDiff(*io.TargetImage(), *Ref), c.Tolerance);
    }
  }
}

TEST_F(ImageIOEntryTest, WrongExtension) {
  // A PNG named .bmp: the extension chooses the BMP reader, which refuses it; the contents decide
  // for LoadFromFileAuto.
  const std::string path = Corpus->CopyAs("r.png", "png-named.bmp");
  // One component serves both loads, so the second also shows that a success clears the Aborting
  // flag left by the failure before it.
  TIEImageIO io(nullptr);
  io.LoadFromFile(path);
  EXPECT_TRUE(io.Aborting);
  io.LoadFromFileAuto(path);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(io.IOParams().FileType, ioPNG);
  EXPECT_EQ(MaxChannelDiff(*io.TargetImage(), *Ref), 0);
}

// Each case fails at a different point: no record for the extension or code, contents nobody
// recognises, a source that cannot be opened, or a reader that meets damaged data. The caller must
// see the same outcome for all of them.
TEST_F(ImageIOEntryTest, WhatCannotBeLoadedFailsVisibly) {
  const std::string noRecord = Corpus->CopyAs("r.png", "picture.xyz");
  const std::string avi = Corpus->Path("clip.avi");
  // Builds just the start of an AVI file: "RIFF", a four-byte length, the form type "AVI " with
  // its blank, and "LIST". That makes 4 + 4 + 8 = 16 bytes, filled up with zeros to 120.
  std::vector<Byte> aviBytes = Bytes("RIFF");
  PutLE32(aviBytes, 100);
  const std::vector<Byte> tag = Bytes("AVI LIST");
  aviBytes.insert(aviBytes.end(), tag.begin(), tag.end());
  aviBytes.resize(120, 0);
  Corpus->WriteFile("clip.avi", aviBytes);
  // The lambdas capture the names and bytes above by reference, so those must stay declared before
  // this table and unchanged until the loop has run.
  struct Case {
    const char* Name;
    std::function<void(TIEImageIO&)> Load;
  } cases[] = {
      {"extension without a record", [&](TIEImageIO& io) { io.LoadFromFile(noRecord); }},
      {"code without a record", [&](TIEImageIO& io) { io.LoadFromFileFormat(Corpus->Path("r.png"), 99); }},
      {"unused code 22", [&](TIEImageIO& io) { io.LoadFromFileFormat(Corpus->Path("r.png"), 22); }},
      {"stream of unknown contents",
       [&](TIEImageIO& io) {
         TMemoryStream s;
         FillStream(s, std::vector<Byte>(300, 0x33));
         io.LoadFromStream(s);
       }},
      {"AVI stream (no record)",
       [&](TIEImageIO& io) {
         TMemoryStream s;
         FillStream(s, aviBytes);
         io.LoadFromStream(s);
       }},
      {"AVI file", [&](TIEImageIO& io) { io.LoadFromFile(avi); }},
      {"stream code without a record",
       [&](TIEImageIO& io) {
         TMemoryStream s;
         FillStream(s, FileBytes(Corpus->Path("r.png")));
         io.LoadFromStreamFormat(s, 15);
       }},
      {"web address nobody answers", [&](TIEImageIO& io) { io.LoadFromFile("http://127.0.0.1:1/a.png"); }},
      {"write-only format by code", [&](TIEImageIO& io) { io.LoadFromFileFormat(Corpus->CopyAs("r.png", "a.eps"), ioPS); }},
      {"TIFF cut before its directory",
       [&](TIEImageIO& io) {
         std::vector<Byte> cut = FileBytes(Corpus->Path("r.tif"));
         // The header at the front survives, but the offset in it now points past the end of the
         // data, where the directory used to be.
         cut.resize(cut.size() / 2);
         TMemoryStream s;
         FillStream(s, cut);
         io.LoadFromStreamTIFF(s);
       }},
      {"PCX with a bad header",
       [&](TIEImageIO& io) {
         std::vector<Byte> bad = FileBytes(Corpus->Path("r.pcx"));
         // A PCX file begins with the byte 10; any other value there means the data is not PCX.
         bad[0] = 11;
         TMemoryStream s;
         FillStream(s, bad);
         io.LoadFromStreamPCX(s);
       }},
      {"TGA with a bad depth",
       [&](TIEImageIO& io) {
         std::vector<Byte> bad = FileBytes(Corpus->Path("r.tga"));
         // Byte 16 of a TGA header is the number of bits per pixel, and 12 is not a depth the
         // format uses.
         bad[16] = 12;
         TMemoryStream s;
         FillStream(s, bad);
         io.LoadFromStreamFormat(s, ioTGA);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEImageIO io(nullptr);
    // A small image of known size stands in the component before the load, so a reader that
    // allocates before it has checked its input shows up in the size checks below.
    FillTestImage(*io.TargetImage(), 5, 4, 1);
    io.Aborting = false;  // as a previous success left it
    TFinishCount finish;
    finish.Watch(io);
    c.Load(io);
    EXPECT_TRUE(io.Aborting);
    // Failing does not skip the finish report: a program waiting for it must get it exactly once.
    // Saves refused by the entry point differ, see SavesThatCannotWriteLeaveFilesAlone.
    EXPECT_EQ(finish.Count, 1);
    // Nothing was made up: the image is the one from before.
    EXPECT_EQ(io.TargetImage()->GetWidth(), 5);
    EXPECT_EQ(io.TargetImage()->GetHeight(), 4);
  }
}

// The mixed spellings x.JPG, x.Png and x.TIFF show that the case of the extension does not matter.
// Several extensions share one code, such as .dib with .bmp and .fax with .tif.
TEST_F(ImageIOEntryTest, SaveToFileChoosesByExtension) {
  struct Case {
    const char* Name;
    // The beginning of what IdentifyFile returns for the written file. An outside tool judges the
    // format, so a writer and reader that share a mistake cannot hide it.
    const char* Identify;
    TIEFileFormatCode Type;
  } cases[] = {
      {"x.JPG", "JPEG", ioJPEG}, {"x.jpeg", "JPEG", ioJPEG}, {"x.Png", "PNG", ioPNG},
      {"x.bmp", "BMP", ioBMP},   {"x.dib", "BMP", ioBMP},    {"x.ppm", "PPM", ioPXM},
      {"x.pgm", "P", ioPXM},     {"x.gif", "GIF", ioGIF},    {"x.wbmp", "WBMP", ioWBMP},
      {"x.tif", "TIFF", ioTIFF}, {"x.TIFF", "TIFF", ioTIFF}, {"x.fax", "TIFF", ioTIFF},
      {"x.psd", "PSD", ioPSD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEImageIO io(nullptr);
    FillTestImage(*io.TargetImage(), 20, 10, 2);
    TFinishCount finish;
    finish.Watch(io);
    const std::string path = Corpus->Path(c.Name);
    io.SaveToFile(path);
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(finish.Count, 1);
    EXPECT_EQ(io.IOParams().FileType, c.Type);
    EXPECT_EQ(io.IOParams().FileName, path);
    const std::string id = IdentifyFile(path);
    // rfind with start position 0 can match at the front only, which makes this a "starts with"
    // test.
    EXPECT_EQ(id.rfind(c.Identify, 0), 0u) << id;
    EXPECT_NE(id.find(" 20 10"), std::string::npos) << id;
  }
}

TEST_F(ImageIOEntryTest, SaveToFileWritesPdf) {
  RequireTools({"pdfinfo", "pdfimages"});
  TIEImageIO io(nullptr);
  FillTestImage(*io.TargetImage(), 20, 10, 2);
  TFinishCount finish;
  finish.Watch(io);
  const std::string path = Corpus->Path("x.pdf");
  io.SaveToFile(path);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(finish.Count, 1);
  EXPECT_EQ(io.IOParams().FileType, ioPDF);
  const std::string info = ShOutput("pdfinfo '" + path + "'");
  // The run of blanks is pdfinfo's own column padding and has to match it exactly.
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  // Colour images reach the writer as 24-bit RGB; the default compression leaves them uncompressed.
  const std::string listed = ShOutput("pdfimages -list '" + path + "' | tail -n 1");
  // The last row of the listing describes the one image on the page. Had the PDF no image, that
  // row would be part of the heading and neither search would succeed.
  EXPECT_NE(listed.find(" 20 "), std::string::npos) << listed;
  EXPECT_NE(listed.find("rgb"), std::string::npos) << listed;
}

TEST_F(ImageIOEntryTest, SaveToFileWritesPostScript) {
  RequireTools({"gs"});
  TIEImageIO io(nullptr);
  FillTestImage(*io.TargetImage(), 20, 10, 3);
  // A grey image reaches the writer as a 24-bit copy; the component's image keeps its format.
  io.TargetImage()->SetPixelFormat(ie8g);
  // Matches the page to the 20 by 10 image, so one pixel covers one point when Ghostscript draws
  // it.
  io.IOParams().PS_PageWidth = 20;
  io.IOParams().PS_PageHeight = 10;
  TFinishCount finish;
  finish.Watch(io);
  const std::string path = Corpus->Path("x.eps");
  io.SaveToFile(path);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(finish.Count, 1);
  EXPECT_EQ(io.IOParams().FileType, ioPS);
  EXPECT_EQ(io.TargetImage()->GetPixelFormat(), ie8g);
  // The parameters describe the 24-bit copy that was written, hence three samples although the
  // component's image is still grey.
  EXPECT_EQ(io.IOParams().SamplesPerPixel, 3);
  // 720 dpi is ten dots per point, so each source pixel becomes a block of 10 by 10 dots and the
  // page 200 by 100. The sampling below relies on that scale.
  ASSERT_TRUE(Sh("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r720 -dDEVICEWIDTHPOINTS=20 -dDEVICEHEIGHTPOINTS=10 "
                 "-dFIXEDMEDIA -sOutputFile='" + Corpus->Path("x-eps.png") + "' '" + path + "'"));
  const TBytes rendered = MagickRGB(Corpus->Path("x-eps.png"));
  const TBytes source = ImageRGB(*io.TargetImage());
  ASSERT_EQ(rendered.size(), std::size_t(200 * 100 * 3));
  TBytes centres;
  // Takes the dot in the middle of each block, away from edges shared with neighbours. Pixel x =
  // 2, y = 1 is read at column 25 of row 15, which is byte (15 * 200 + 25) * 3 = 9075.
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 20; ++x)
      for (Integer k = 0; k < 3; ++k) centres.push_back(rendered[std::size_t(((y * 10 + 5) * 200 + x * 10 + 5) * 3 + k)]);
  EXPECT_TRUE(SameRGB(source, centres, 20));
}

// No operation of the program opens these documents: the test sets them, as a program would.
TEST_F(ImageIOEntryTest, FreeingTheComponentEndsItsOpenDocuments) {
  RequireTools({"gs", "qpdf", "pdfinfo"});
  const std::string psPath = Corpus->Path("open.ps"), pdfPath = Corpus->Path("open.pdf");
  {
    TIEImageIO io(nullptr);
    FillTestImage(*io.TargetImage(), 20, 10, 4);
    TIEIOProgressRec progress;
    auto psStream = std::make_unique<TFileStream>(psPath, fmCreate);
    // The document and its stream go together: pages are added through the local pointers first,
    // since both are empty once SetPostScriptDocument has taken them over.
    TPsDocumentPtr ps = BeginPostScriptDocument(*psStream, io.IOParams());
    AddPostScriptPage(*ps, *psStream, *io.TargetImage(), progress, io.IOParams());
    io.SetPostScriptDocument(std::move(ps), std::move(psStream));
    TPdfDocumentPtr pdf = BeginPdfDocument();
    AddPdfPage(*pdf, *io.TargetImage(), io.IOParams(), progress);
    // AddPdfPage was given no stream, so up to here the page exists in memory only. The component
    // gets a file to write it to when the document ends.
    io.SetPdfDocument(std::move(pdf), std::make_unique<TFileStream>(pdfPath, fmCreate));
    // Checked while the component is alive: the PostScript has no trailer yet and the PDF file is
    // still empty. That proves the endings found after the block were written by the destructor.
    EXPECT_EQ(ReadText(psPath).find("%%Trailer"), std::string::npos);
    EXPECT_EQ(ReadText(pdfPath), "");
  }
  // The closing brace above destroyed the component, which must end both documents and close their
  // files before other programs read them.
  EXPECT_TRUE(ReadText(psPath).ends_with("showpage\r\n%%Trailer\r\nend\r\n%%EOF\r\n"));
  EXPECT_TRUE(Sh("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + psPath + "'"));
  const std::string check = ShOutput("qpdf --check '" + pdfPath + "' 2>&1");
  EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
  EXPECT_NE(ShOutput("pdfinfo '" + pdfPath + "'").find("Pages:           1"), std::string::npos);
}

// Runs each name twice, once with no file there and once over a file, because a refused save must
// neither create nor damage anything.
TEST_F(ImageIOEntryTest, SavesThatCannotWriteLeaveFilesAlone) {
  struct Case {
    const char* Name;
    bool Finishes;  // a member without a codec reports; a refusal by the entry point does not
  } cases[] = {
      {"x.pix", false}, {"x.xif", false}, {"x.iev", false}, {"x.lyr", false}, {"x.all", false},
      {"x.xyz", false}, {"x", false},     {"x.cur", false}, {"x.wmf", false}, {"x.nef", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (bool existing : {false, true}) {
      const std::string path = Corpus->Path(std::string("keep-") + c.Name);
      // Clears the name in both rounds, so that the round without a file does not start with one
      // left from before.
      std::remove(path.c_str());
      if (existing) Corpus->WriteFile(std::string("keep-") + c.Name, Bytes("precious"));
      TIEImageIO io(nullptr);
      FillTestImage(*io.TargetImage(), 8, 8, 0);
      TFinishCount finish;
      finish.Watch(io);
      io.SaveToFile(path);
      EXPECT_TRUE(io.Aborting);
      EXPECT_EQ(finish.Count, c.Finishes ? 1 : 0);
      // One comparison covers both rounds: no file may appear where there was none, and the
      // existing one may not vanish.
      EXPECT_EQ(FileExists(path), existing);
      if (existing) {
        EXPECT_EQ(ReadText(path), "precious");
      }
      // A refused name is not recorded either; compare SaveToFileChoosesByExtension, where a
      // successful save stores the path.
      EXPECT_EQ(io.IOParams().FileName, "");
    }
  }
}

// A save that the writer refuses or that stops half way replaces nothing: the file that was there
// stays byte for byte (the PNM writer has no form for these images; the others are stopped by the
// progress handler after their first rows).
TEST_F(ImageIOEntryTest, FailedSavesKeepTheEarlierFile) {
  struct Case {
    const char* Name;
    std::function<void(TIEImageIO&)> Prepare;
  } cases[] = {
      {"x.ppm", [](TIEImageIO& io) {  // 16 colours as a native 4-bit BMP load gives them
         TIEBitmap& b = *io.TargetImage();
         // Replaces the 40 by 30 image that the loop made. Each column has its own palette entry:
         // column 15 uses index 15, the colour (240, 0, 240).
         b.Allocate(16, 4, ie8p);
         for (Integer i = 0; i < 16; ++i) b.SetPaletteColor(i, TIERGBTriple{Byte(i * 16), 0, Byte(255 - i)});
         for (Integer y = 0; y < 4; ++y)
           for (Integer x = 0; x < 16; ++x) b.SetPixel8(x, y, Byte(x));
         io.IOParams().BitsPerSample = 4;
         io.IOParams().SamplesPerPixel = 1;
       }},
      {"x.pgm", [](TIEImageIO& io) {  // ie16g as a native 16-bit PNG load gives it
         io.TargetImage()->Allocate(8, 8, ie16g);
         io.TargetImage()->Fill(1000);
         io.IOParams().BitsPerSample = 16;
         io.IOParams().SamplesPerPixel = 1;
       }},
      {"y.ppm", [](TIEImageIO& io) {  // 16 bits with one sample
         // Here the image is plain 8-bit grey and the request for 16 bits comes from the
         // parameters alone.
         io.TargetImage()->Allocate(8, 8, ie8g);
         io.IOParams().BitsPerSample = 16;
         io.IOParams().SamplesPerPixel = 1;
       }},
      {"x.png", [](TIEImageIO& io) { StopAfterFirstRows(io); }},
      {"x.bmp", [](TIEImageIO& io) { StopAfterFirstRows(io); }},
      {"x.jpg", [](TIEImageIO& io) { StopAfterFirstRows(io); }},
      {"x.pcx", [](TIEImageIO& io) { StopAfterFirstRows(io); }},
      {"x.dcx", [](TIEImageIO& io) { StopAfterFirstRows(io); }},
      {"x.tga", [](TIEImageIO& io) { StopAfterFirstRows(io); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The prefix keeps these files apart from the x.* files that other tests save into the same
    // corpus folder.
    const std::string name = std::string("earlier-") + c.Name, path = Corpus->Path(name);
    Corpus->WriteFile(name, Bytes("the earlier file"));
    TIEImageIO io(nullptr);
    FillTestImage(*io.TargetImage(), 40, 30, 2);
    // Has to follow FillTestImage, since some cases allocate another image, and precede the save,
    // since the others install the progress handler that stops it.
    c.Prepare(io);
    io.SaveToFile(path);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(ReadText(path), "the earlier file");
  }
}

TEST_F(ImageIOEntryTest, SaveToStreamByCode) {
  TIEImageIO io(nullptr);
  FillTestImage(*io.TargetImage(), 6, 5, 0);
  // Codes that have no writer: nothing is written, and what the stream held stays.
  for (TIEFileFormatCode code : {ioCUR, ioWMF, ioEMF, ioAVI, ioRAW, ioBMPRAW, ioIEV, 22, 99}) {
    SCOPED_TRACE(code);
    TMemoryStream s;
    FillStream(s, Bytes("held"));
    // With the position at the end, even a single stray byte would grow the stream beyond 4. From
    // the start, up to four bytes could be overwritten without changing the size.
    s.Seek(0, soEnd);
    // The component is reused and each refusal sets the flag, so it is cleared to make every code
    // prove its own failure.
    io.Aborting = false;
    io.SaveToStream(s, code);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(s.Size(), 4);
  }
  // The flag is still set from the last refused code, so the first save here must clear it. Each
  // code is then read back by the same code, which keeps near relatives such as PCX and DCX apart.
  for (TIEFileFormatCode code : {ioBMP, ioPNG, ioJPEG, ioGIF, ioPXM, ioWBMP, ioPCX, ioDCX, ioTGA, ioJP2, ioJ2K, ioTIFF}) {
    SCOPED_TRACE(code);
    TMemoryStream s;
    io.SaveToStream(s, code);
    EXPECT_FALSE(io.Aborting);
    // Writing left the position behind the data; the reader needs it at the start.
    s.SetPosition(0);
    TIEImageIO back(nullptr);
    back.LoadFromStreamFormat(s, code);
    EXPECT_FALSE(back.Aborting);
    EXPECT_EQ(back.IOParams().FileType, code);
    EXPECT_EQ(back.TargetImage()->GetWidth(), 6);
  }
}

namespace {

constexpr TIEFileFormatCode ioXYZ = 1000;

// A registered format: "XYZ!", width and height bytes, then one grey byte per pixel.
TIEFormatRecord XyzRecord(Integer* Reads, Integer* Writes) {
  // The handlers keep the two counter pointers, so the counters must outlive the record's stay in
  // the registry.
  TIEFormatRecord r;
  r.FileType = ioXYZ;
  r.FullName = "Test format";
  // Upper case here while the test saves h.xyz: the lookup must ignore case.
  r.Extensions = "XYZ";
  r.ReadFunction = [Reads](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, TIEIOProgressRec& R) {
    // Counted before any check, so a read that fails counts too.
    ++*Reads;
    Byte head[6];
    // Short or foreign data is reported through Abort, while a width of 0 further down raises an
    // exception. The two are the ways a reader can fail, and the test's bad.xyz uses the second.
    if (S.Read(head, 6) != 6 || std::memcmp(head, "XYZ!", 4) != 0) return R.Abort();
    P.Width = head[4];
    P.Height = head[5];
    if (head[4] == 0) throw Exception("bad size");
    // The size is already in P at this point; a caller that wants the parameters alone must find
    // its bitmap untouched.
    if (ParamsOnly) return;
    B.Allocate(head[4], head[5], ie8g);
    for (Integer y = 0; y < head[5]; ++y) S.ReadBuffer(B.GetScanline(y), head[4]);
  };
  r.WriteFunction = [Writes](TStream& S, TIEBitmap& B, TIOParamsVals&, TIEIOProgressRec&) {
    ++*Writes;
    // Each side is stored in one byte, so the format holds images up to 255 by 255; a width of 256
    // would be written as 0.
    const Byte head[6] = {'X', 'Y', 'Z', '!', Byte(B.GetWidth()), Byte(B.GetHeight())};
    S.WriteBuffer(head, 6);
    for (Integer y = 0; y < B.GetHeight(); ++y)
      for (Integer x = 0; x < B.GetWidth(); ++x) {
        // Stores green as the grey value, which is why the test compares the loaded pixel with the
        // green of the original.
        const Byte grey = B.GetPixelRGB(x, y).rgbtGreen;
        S.WriteBuffer(&grey, 1);
      }
  };
  r.TryFunction = [](TStream& S, TIEFileFormatCode) -> bool {
    // Leaves the position four bytes on. ReadFunction expects the same four bytes again, so
    // whoever calls this must rewind before reading.
    char head[4] = {};
    return S.Read(head, 4) == 4 && std::memcmp(head, "XYZ!", 4) == 0;
  };
  return r;
}

}  // namespace

TEST_F(ImageIOEntryTest, RegisteredFormatReadsAndWritesThroughItsHandlers) {
  Integer reads = 0, writes = 0;
  RegisterFormat(XyzRecord(&reads, &writes));
  const std::string path = Corpus->Path("h.xyz");
  TIEImageIO io(nullptr);
  FillTestImage(*io.TargetImage(), 7, 3, 0);
  const Byte green = io.TargetImage()->GetPixelRGB(2, 1).rgbtGreen;
  TFinishCount finish;
  finish.Watch(io);

  io.SaveToFile(path);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(io.IOParams().FileType, ioXYZ);
  EXPECT_EQ(ReadText(path).substr(0, 6), std::string("XYZ!\x07\x03"));

  TMemoryStream stream;
  io.SaveToStream(stream, ioXYZ);
  EXPECT_EQ(writes, 2);
  // Six header bytes and 7 * 3 = 21 pixels, 27 in all.
  EXPECT_EQ(stream.Size(), 6 + 21);

  struct Road {
    const char* Name;
    std::function<void(TIEImageIO&)> Load;
    // Works as a flag: any text means the road goes through the file and must record its path, an
    // empty one means a stream with no name.
    const char* FileName;
  } roads[] = {
      {"file by extension", [&](TIEImageIO& in) { in.LoadFromFile(path); }, "h.xyz"},
      {"file by code", [&](TIEImageIO& in) { in.LoadFromFileFormat(path, ioXYZ); }, "h.xyz"},
      {"file by contents", [&](TIEImageIO& in) { in.LoadFromFileAuto(path); }, "h.xyz"},
      {"stream by contents",
       [&](TIEImageIO& in) {
         // The save left the stream at its end, and so does each load, so both stream roads rewind
         // it first.
         stream.SetPosition(0);
         in.LoadFromStream(stream);
       },
       ""},
      {"stream by code",
       [&](TIEImageIO& in) {
         stream.SetPosition(0);
         in.LoadFromStreamFormat(stream, ioXYZ);
       },
       ""},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.Name);
    const Integer before = reads;
    TIEImageIO in(nullptr);
    TFinishCount done;
    done.Watch(in);
    r.Load(in);
    EXPECT_FALSE(in.Aborting);
    EXPECT_EQ(done.Count, 1);
    // Exactly one read per load: finding the format by contents has to use TryFunction and not try
    // out the reader.
    EXPECT_EQ(reads, before + 1);
    EXPECT_EQ(in.IOParams().FileType, ioXYZ);
    EXPECT_EQ(in.IOParams().FileName, *r.FileName ? path : "");
    EXPECT_EQ(in.TargetImage()->GetWidth(), 7);
    EXPECT_EQ(in.TargetImage()->GetPixel8(2, 1), green);
  }

  // A handler that raises is a failed read, not an exception for the caller.
  Corpus->WriteFile("bad.xyz", Bytes(std::string("XYZ!\0\3", 6)));
  // The file just written has width 0 and height 3, which makes ReadFunction raise "bad size". Its
  // text needs the explicit length 6, because the zero byte would otherwise end the string after
  // "XYZ!".
  TIEImageIO bad(nullptr);
  EXPECT_NO_THROW(bad.LoadFromFile(Corpus->Path("bad.xyz")));
  EXPECT_TRUE(bad.Aborting);
}
