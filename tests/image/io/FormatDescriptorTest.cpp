// The table of built-in formats: the registry agrees with it, a codec is plugged in whole, and a
// format whose codec is not there yet fails the same way on every road.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <unistd.h>

#include "DetectionCorpus.h"
#include "IOFileChecks.h"
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/IEFormatRegistry.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/IEMaskExchange.h"
#include "image/model/mask/TIEMask.h"
#include "image/params/TIOParamsVals.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/StrUtils.h"

namespace {

std::vector<AnsiString> SplitList(const char* List) {
  std::vector<AnsiString> parts;
  const AnsiString text = List;
  std::size_t start = 0;
  while (!text.empty()) {
    const std::size_t semi = text.find(';', start);
    parts.push_back(text.substr(start, semi == AnsiString::npos ? AnsiString::npos : semi - start));
    if (semi == AnsiString::npos) break;
    start = semi + 1;
  }
  return parts;
}

std::vector<AnsiString> SaveExtensionsOf(const TIEFormatDescriptor& D) {
  return SplitList(D.SaveExtensions ? D.SaveExtensions : D.Extensions);
}

class FormatDescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildFormatRegistry();
    FDir = std::filesystem::temp_directory_path() / ("vlet-io-formats-" + std::to_string(::getpid()));
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(FDir, ignored);
  }
  std::string Path(const std::string& Name) const { return (FDir / Name).string(); }
  std::filesystem::path FDir;
};

}  // namespace

TEST_F(FormatDescriptorTest, TheRegistryIsTheTableInItsOrder) {
  std::set<TIEFileFormatCode> codes;
  Integer index = 0;
  for (const TIEFormatDescriptor& d : IEFormatDescriptors()) {
    SCOPED_TRACE(d.Code);
    EXPECT_TRUE(codes.insert(d.Code).second) << "described twice";
    EXPECT_EQ(&IEBuiltinFormat(d.Code), &d);
    if (d.FullName == nullptr) {
      EXPECT_EQ(FindFormatRecord(d.Code), nullptr);
      continue;
    }
    const TIEFormatRecord* r = FormatRecordAt(index++);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->FileType, d.Code);
    EXPECT_EQ(r->FullName, d.FullName);
    EXPECT_EQ(r->Extensions, d.Extensions);
    EXPECT_EQ(r->DialogPage, d.DialogPage);
    EXPECT_TRUE(r->InternalFormat);
    EXPECT_EQ(bool(r->ReadFunction), d.Reader != nullptr);
    EXPECT_EQ(bool(r->WriteFunction), d.WriteHandler != nullptr);
  }
  EXPECT_EQ(index, FormatRecordCount());
  EXPECT_THROW(IEBuiltinFormat(22), Exception);
}

TEST_F(FormatDescriptorTest, EveryExtensionBelongsToOneFormat) {
  // A second owner of an extension would never be found: the first record wins.
  std::map<AnsiString, TIEFileFormatCode> loads, saves;
  for (const TIEFormatDescriptor& d : IEFormatDescriptors()) {
    SCOPED_TRACE(d.Code);
    for (const AnsiString& e : SplitList(d.Extensions)) {
      EXPECT_EQ(e, UpperCase(e));
      EXPECT_TRUE(loads.emplace(e, d.Code).second) << e;
      EXPECT_EQ(FormatFromExtension(e), d.Code) << e;
    }
    if (d.Save == TIEFileRoad::None) {
      EXPECT_EQ(d.SaveExtensions, nullptr);
      continue;
    }
    for (const AnsiString& e : SaveExtensionsOf(d)) {
      EXPECT_TRUE(saves.emplace(e, d.Code).second) << e;
      EXPECT_EQ(IEFindSaveDescriptor("." + LowerCase(e)), &d) << e;
      // The file save may know an extension the registry does not (TGA's WIN), never one the
      // registry gives to another format.
      const TIEFileFormatCode owner = FormatFromExtension(e);
      EXPECT_TRUE(owner == d.Code || owner == ioUnknown) << e;
    }
  }
  EXPECT_EQ(IEFindSaveDescriptor(".JPEG"), &IEBuiltinFormat(ioJPEG));
  for (const char* ext : {".xif", ".pix", ".cur", ".nef", ".iev", "", ".", "jpg", ".jp", ".jpgx"})
    EXPECT_EQ(IEFindSaveDescriptor(ext), nullptr) << ext;
}

TEST_F(FormatDescriptorTest, ACodecIsPluggedInWhole) {
  for (const TIEFormatDescriptor& d : IEFormatDescriptors()) {
    SCOPED_TRACE(d.Code);
    // The members and the registry reach the same codec: one without the other would make a
    // format readable by one road and missing on another (the registry's reader is made from Reader).
    if (d.FullName != nullptr) {
      EXPECT_EQ(d.Writer != nullptr, d.WriteHandler != nullptr);
    }
    if (d.Reader != nullptr) {
      EXPECT_TRUE(d.FileLoad != TIEFileRoad::None || d.StreamLoad != TIEStreamLoad::None);
    }
    if (d.Writer != nullptr) {
      EXPECT_NE(d.Save, TIEFileRoad::None);
    }
  }
}

// The registry's reader of a built-in format keeps the transparency as the format's handler did:
// BMP only while BMP_UseAlpha is on, TGA never.
TEST_F(FormatDescriptorTest, TheRegistryReaderKeepsAlphaAsTheFormatSays) {
  TIEBitmap src;
  src.Allocate(9, 5, ie24RGB);
  src.Fill(TColor(0x336699));
  for (Integer x = 0; x < 9; ++x) src.GetAlphaChannel()->SetPixel8(x, 2, Byte(x * 20));
  TIOParamsVals params;
  params.BitsPerSample = 8;
  params.SamplesPerPixel = 4;
  struct TCase {
    TIEFileFormatCode Code;
    bool UseAlpha;
    bool Kept;
  };
  for (const TCase c : {TCase{ioBMP, false, false}, TCase{ioBMP, true, true}, TCase{ioTGA, true, false}}) {
    SCOPED_TRACE(c.Code);
    TMemoryStream file;
    TIEIOProgressRec progress;
    TIEAbortFlag aborting;
    progress.Aborting = &aborting;
    params.BMP_UseAlpha = true;
    std::unique_ptr<TIEMask> mask = std::make_unique<TIEMask>();
    CopyToTIEMask(*src.GetAlphaChannel(), *mask);
    IEFormatWriter(IEBuiltinFormat(c.Code))(file, src, params, progress, {.AlphaMask = mask.get()});
    ASSERT_FALSE(aborting);
    file.SetPosition(0);
    TIEBitmap back;
    TIOParamsVals read;
    read.BMP_UseAlpha = c.UseAlpha;
    FindFormatRecord(c.Code)->ReadFunction(file, back, read, false, progress);
    ASSERT_FALSE(aborting);
    ASSERT_EQ(back.GetWidth(), 9);
    EXPECT_EQ(back.HasAlphaChannel(), c.Kept);
    if (c.Kept) {
      EXPECT_EQ(back.GetAlpha(4, 2), 80);
      EXPECT_EQ(back.GetAlpha(4, 0), 255);
    }
  }
}

TEST_F(FormatDescriptorTest, AFormatWithoutACodecFailsOnEveryRoad) {
  const std::vector<Byte> someBytes(200, 0x33);
  const std::string existing = Path("some.bin");
  {
    TMemoryStream s;
    FillStream(s, someBytes);
    s.SaveToFile(existing);
  }
  Integer formats = 0;
  for (const TIEFormatDescriptor& d : IEFormatDescriptors()) {
    // Formats with loads of their own (metafiles, the views' files) answer on their own terms.
    if (d.FullName == nullptr || d.Reader != nullptr || d.OwnFileLoad != nullptr) continue;
    ++formats;
    SCOPED_TRACE(d.FullName);
    // A file that is not there: a road that opened it would raise.
    const std::string absent = Path("absent." + LowerCase(SplitList(d.Extensions)[0]));
    struct Road {
      const char* Name;
      std::function<void(TIEImageIO&)> Load;
    } roads[] = {
        {"file by extension", [&](TIEImageIO& io) { io.LoadFromFile(absent); }},
        {"file by code", [&](TIEImageIO& io) { io.LoadFromFileFormat(absent, d.Code); }},
        {"stream by code",
         [&](TIEImageIO& io) {
           TMemoryStream s;
           FillStream(s, someBytes);
           io.LoadFromStreamFormat(s, d.Code);
         }},
        {"stream by code with stream headers",
         [&](TIEImageIO& io) {
           TMemoryStream s;
           FillStream(s, someBytes);
           io.StreamHeaders = true;
           io.LoadFromStreamFormat(s, d.Code);
         }},
        {"memory by code", [&](TIEImageIO& io) { io.LoadFromBuffer(someBytes.data(), 200, d.Code); }},
    };
    for (const Road& road : roads) {
      SCOPED_TRACE(road.Name);
      TIEImageIO io(nullptr);
      FillTestImage(*io.TargetImage(), 5, 4, 1);
      io.Aborting = false;
      TFinishCount finish;
      finish.Watch(io);
      EXPECT_NO_THROW(road.Load(io));
      EXPECT_TRUE(io.Aborting);
      EXPECT_EQ(finish.Count, 1);
      EXPECT_EQ(io.TargetImage()->GetWidth(), 5);
      EXPECT_EQ(io.TargetImage()->GetHeight(), 4);
    }

    // A parameter read fails when the format's own reader should have read the header; a format
    // read by its record's handler reads nothing and keeps its code.
    for (bool fromFile : {true, false}) {
      SCOPED_TRACE(fromFile ? "parameters from a file" : "parameters from a stream");
      TIEImageIO io(nullptr);
      TFinishCount finish;
      finish.Watch(io);
      TMemoryStream s;
      FillStream(s, someBytes);
      if (fromFile)
        io.ParamsFromFileFormat(existing, d.Code);
      else
        io.ParamsFromStreamFormat(s, d.Code);
      EXPECT_EQ(io.IOParams().FileType, d.ReadsParams ? ioUnknown : d.Code);
      EXPECT_EQ(io.Aborting, d.ReadsParams);
      EXPECT_EQ(finish.Count, 1);
    }
  }
  EXPECT_GT(formats, 0);
}

TEST_F(FormatDescriptorTest, AFormatWithoutAWriterWritesNothingOnEveryRoad) {
  for (const TIEFormatDescriptor& d : IEFormatDescriptors()) {
    if (d.FullName == nullptr || d.Writer != nullptr) continue;
    SCOPED_TRACE(d.FullName);
    // A save member without a codec fails with the finish report; a format without a save member
    // is refused before any report.
    const Integer finishes = d.Save == TIEFileRoad::None ? 0 : 1;
    const auto extensions = d.Save == TIEFileRoad::None ? SplitList(d.Extensions) : SaveExtensionsOf(d);
    for (const AnsiString& ext : extensions) {
      for (bool existing : {false, true}) {
        SCOPED_TRACE(ext + (existing ? " over a file" : ""));
        const std::string path = Path("keep." + LowerCase(ext));
        std::filesystem::remove(path);
        if (existing) {
          TMemoryStream s;
          FillStream(s, Bytes("precious"));
          s.SaveToFile(path);
        }
        TIEImageIO io(nullptr);
        FillTestImage(*io.TargetImage(), 8, 8, 0);
        TFinishCount finish;
        finish.Watch(io);
        io.SaveToFile(path);
        EXPECT_TRUE(io.Aborting);
        EXPECT_EQ(finish.Count, finishes);
        EXPECT_EQ(FileExists(path), existing);
        if (existing) {
          EXPECT_EQ(ReadText(path), "precious");
        }
        EXPECT_EQ(io.IOParams().FileName, "");
      }
    }
    for (bool headers : {false, true}) {
      SCOPED_TRACE(headers ? "stream with stream headers" : "stream");
      TIEImageIO io(nullptr);
      FillTestImage(*io.TargetImage(), 8, 8, 0);
      io.StreamHeaders = headers;
      TFinishCount finish;
      finish.Watch(io);
      TMemoryStream s;
      FillStream(s, Bytes("held"));
      s.Seek(0, soEnd);
      io.SaveToStream(s, d.Code);
      EXPECT_TRUE(io.Aborting);
      EXPECT_EQ(finish.Count, finishes);
      EXPECT_EQ(s.Size(), 4);
      EXPECT_EQ(s.Position(), 4);
    }
  }
}
