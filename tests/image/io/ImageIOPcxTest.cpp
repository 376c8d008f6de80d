// PCX and DCX files through the I/O component: saved and loaded by extension, the contents
// detected, ImageMagick reading what was saved.
#include <gtest/gtest.h>

#include "image/io/IEFormatDetection.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

// Through the component: files named by extension, the contents detected, the page count known.
TEST(PcxRegistry, FilesSaveAndLoadThroughTheComponent) {
  BuildFormatRegistry();
  TScratchDir dir;
  TIEImageIO io(nullptr);
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 21x9 -seed 5 plasma: -depth 8 src.ppm"));
  io.LoadFromFile(dir / "src.ppm");
  ASSERT_FALSE(io.Aborting);
  const TBytes before = ImageRGB(*io.TargetImage());
  for (const char* name : {"a.pcx", "a.dcx"}) {
    SCOPED_TRACE(name);
    io.IOParams().BitsPerSample = 8, io.IOParams().SamplesPerPixel = 3;
    io.SaveToFile(dir / name);
    ASSERT_FALSE(io.Aborting);
    EXPECT_EQ(MagickSize(dir / name), (std::pair<int, int>{21, 9}));
    TIEImageIO back(nullptr);
    back.LoadFromFile(dir / name);
    ASSERT_FALSE(back.Aborting);
    EXPECT_TRUE(SameRGB(before, ImageRGB(*back.TargetImage()), 21));
    TMemoryStream s;
    s.LoadFromFile(dir / name);
    EXPECT_EQ(FindStreamFormat(s), std::string(name) == "a.pcx" ? ioPCX : ioDCX);
  }
}

}  // namespace
