// A format module loaded at run time: registered beside the built-in formats, detected and loaded
// through the I/O component, and gone again with its module after FreeIOPlugins.
#include <gtest/gtest.h>

#include "image/io/IEFormatDetection.h"
#include "image/io/IEIOPlugins.h"
#include "image/io/ImageIOUnit.h"
#include "image/io/TIEImageIO.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"

TEST(IOPlugin, ModuleRegistersItsFormatLoadsThroughItAndIsFreed) {
  BuildFormatRegistry();
  const Integer builtIn = FormatRecordCount();
  EXPECT_EQ(IEAddIOPlugin("/no/such/module.so"), ioUnknown);
  EXPECT_EQ(IEIOPluginCount(), 0);
  ASSERT_EQ(IEAddIOPlugin(VLET_TEST_PLUGIN), 90);
  ASSERT_EQ(IEIOPluginCount(), 1);
  EXPECT_NE(IEIOPluginAt(0).Module, nullptr);
  EXPECT_NE(IEIOPluginAt(0).Lock, nullptr);
  EXPECT_EQ(FormatRecordCount(), builtIn + 1);
  TIEFormatRecord* record = FindFormatRecord(90);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->FullName, "Grey text pixels");
  EXPECT_FALSE(record->InternalFormat);
  EXPECT_EQ(FormatFromExtension(".gtx"), 90);
  // The same code twice is refused, and its module let go.
  EXPECT_EQ(IEAddIOPlugin(VLET_TEST_PLUGIN), ioUnknown);
  EXPECT_EQ(IEIOPluginCount(), 1);

  TScratchDir dir;
  std::string text = "GTX 3 2\n";
  for (int i = 0; i < 6; ++i) text += char(i * 40);
  WriteFile(dir / "a.gtx", text.data(), text.size());
  TIEImageIO io(nullptr);
  io.LoadFromFile((dir / "a.gtx").c_str());
  ASSERT_FALSE(io.Aborting);
  TIEBitmap& image = *io.TargetImage();
  ASSERT_EQ(image.GetWidth(), 3);
  ASSERT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetPixel24(2, 1).rgbtGreen, 200);
  EXPECT_EQ(image.GetPixel24(1, 0).rgbtRed, 40);
  // A damaged file fails through the module's own abort.
  WriteFile(dir / "b.gtx", "GTX 9 9\n", 8);
  io.LoadFromFile((dir / "b.gtx").c_str());
  EXPECT_TRUE(io.Aborting);

  FreeIOPlugins();
  EXPECT_EQ(IEIOPluginCount(), 0);
  EXPECT_EQ(FindFormatRecord(90), nullptr);
  EXPECT_EQ(FormatRecordCount(), builtIn);
  io.LoadFromFile((dir / "a.gtx").c_str());
  EXPECT_TRUE(io.Aborting);
}

TEST(IOPlugin, TheUnitsShutDownFreesThePlugins) {
  ImageIOUnit.Initialization();
  ASSERT_EQ(IEAddIOPlugin(VLET_TEST_PLUGIN), 90);
  ImageIOUnit.Finalization();
  EXPECT_EQ(IEIOPluginCount(), 0);
  EXPECT_EQ(FindFormatRecord(90), nullptr);
  BuildFormatRegistry();  // for the tests after this one
}
