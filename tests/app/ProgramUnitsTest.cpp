#include <gtest/gtest.h>

#include "app/Units.h"
#include "image/codecs/gif/GifLzw.h"
#include "image/io/params/IOSettings.h"

// The program's whole start-up list initializes and finalizes cleanly, as the program entry runs it.
TEST(ProgramUnits, StartUpAndShutDown) {
  TStartupList units = ProgramUnits();
  ASSERT_NO_THROW(units.Initialize());
  // The GIF LZW coders are the defaults every parameter set copies.
  EXPECT_EQ(IEDefGIFLZWDecompress, &GifLzwDecode);
  EXPECT_EQ(IEDefGIFLZWCompress, &GifLzwEncode);
  ASSERT_NO_THROW(units.Finalize());
  EXPECT_EQ(units.InitializedCount(), 0u);
}
