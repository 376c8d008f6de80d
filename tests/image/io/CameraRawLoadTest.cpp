// Camera files through the I/O component: found by their contents, loaded by file and stream, and
// their parameters read, with the registry's record reading them as well.
#include <gtest/gtest.h>

#include "image/io/IEFormatDetection.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"
#include "support/DngFiles.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"

namespace {

// Both tests depend on the registry that SetUp builds. GoogleTest makes a new fixture object for
// each test, so each one also gets a scratch directory of its own.
class CameraRawLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildFormatRegistry(); }
  TScratchDir Dir;
};

TEST_F(CameraRawLoadTest, ADngLoadsByFileAndStream) {
  const std::vector<std::uint8_t> dng = MakeDng({});
  // The bytes are a DNG under another camera extension; both values of the second argument must
  // still give ioRAW.
  const std::string path = Dir / "shot.nef";
  WriteFile(path, dng);
  EXPECT_EQ(FindFileFormat(path, true), ioRAW);
  EXPECT_EQ(FindFileFormat(Dir / "shot.nef", false), ioRAW);

  TIEImageIO io(nullptr);
  io.LoadFromFile(path);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(io.TargetImage()->GetWidth(), 30);
  EXPECT_EQ(io.TargetImage()->GetHeight(), 22);
  // The comparison is exact, so the trailing space is part of the expected text.
  EXPECT_EQ(io.IOParams().RAW_Camera, "Testmaker Sensor One ");

  TIEImageIO byStream(nullptr);
  TMemoryStream s;
  s.WriteBuffer(dng.data(), Integer(dng.size()));
  // Writing leaves the position at the end; without the rewind the load would start after the last
  // byte.
  s.SetPosition(0);
  byStream.LoadFromStreamRAW(s);
  EXPECT_FALSE(byStream.Aborting);
  EXPECT_EQ(byStream.TargetImage()->GetWidth(), 30);

  // A fresh component, so the size cannot be left over from the loads above.
  TIEImageIO params(nullptr);
  params.ParamsFromFile(path);
  EXPECT_FALSE(params.Aborting);
  EXPECT_EQ(params.IOParams().Width, 30);
  EXPECT_EQ(params.IOParams().Height, 22);
}

TEST_F(CameraRawLoadTest, TheRegistryRecordReads) {
  const TIEFormatRecord* record = FindFormatRecord(ioRAW);
  // The assertions end the test here, before a null record or an empty reader is used below.
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->ReadFunction);
  EXPECT_FALSE(record->WriteFunction);
  std::vector<std::uint8_t> dng = MakeDng({});
  TCustomMemoryStream s(dng.data(), Int64(dng.size()));
  TIEBitmap bmp;
  TIOParamsVals params;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  // No component takes part in this direct call, so the test supplies the abort flag itself; it
  // must outlive the call, as progress holds only its address.
  progress.Aborting = &aborting;
  record->ReadFunction(s, bmp, params, false, progress);
  EXPECT_FALSE(aborting);
  EXPECT_EQ(bmp.GetWidth(), 30);
}

}  // namespace
