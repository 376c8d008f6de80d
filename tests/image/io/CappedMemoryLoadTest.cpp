// Loads of 2400 x 1800 images in a child whose address space may grow only by a few megabytes to
// about a hundred: wherever memory runs out (the reader's image, a GIF's frame composition, a PSD's
// channels or its layer's alpha), no exception leaves the load, a failed load says "too large", and
// the image is either as it was or empty, never a size without rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EveryReaderFixture.h"
#include "IOFileChecks.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"
#include "support/CappedChild.h"

namespace {

class CappedMemoryLoadTest : public TEveryReaderTest {};

// What a capped load came to.
enum TOutcome {
  Loaded,           // the whole image, every row there
  RefusedAsItWas,   // too large, the image as it was
  RefusedEmpty,     // too large, the image empty
  Escaped,          // an exception left the load
  OtherReason,      // refused for another reason
  SizeWithoutRows,  // a size whose rows cannot be reached, or a part of a picture
};

TOutcome CappedLoad(TIEFileFormatCode Format, TStream& s) {
  TIEBitmap image;
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(&image);
  FillTestImage(image, 5, 4, 3);
  io.IOParams().GIF_ImageIndex = 2;
  try {
    switch (Format) {
      case ioGIF: io.LoadFromStreamGIF(s); break;
      case ioPSD: io.LoadFromStreamPSD(s); break;
      default: io.LoadFromStreamFormat(s, Format); break;
    }
  } catch (...) {
    return Escaped;
  }
  const Integer w = image.GetWidth(), h = image.GetHeight();
  const bool rows = h > 0 && image.GetScanline(0) && image.GetScanline(h - 1);
  if (!io.Aborting) return w == 2400 && h == 1800 && rows ? Loaded : SizeWithoutRows;
  if (io.AbortReason.Kind != TIEAbortKind::TooLarge) return OtherReason;
  if (image.IsEmpty() && w == 0 && h == 0) return RefusedEmpty;
  if (w != 5 || h != 4 || !rows) return SizeWithoutRows;
  TIEBitmap before;
  FillTestImage(before, 5, 4, 3);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 5; ++x)
      if (!(image.GetPixelRGB(x, y) == before.GetPixelRGB(x, y))) return SizeWithoutRows;
  return RefusedAsItWas;
}

TEST_F(CappedMemoryLoadTest, RunningOutOfMemoryRefusesTheLoadAndKeepsOrEmptiesTheImage) {
  ASSERT_TRUE(Corpus.Run(
      "convert -size 2400x1800 gradient:red-blue -depth 8 src.ppm && "
      "convert -size 2400x1800 xc:red \\( xc:lime -fill none -draw 'rectangle 100,100 900,900' \\) "
      "\\( xc:blue -transparent blue -fill yellow -draw 'circle 1200,900 1200,1300' \\) -set dispose none anim.gif && "
      "convert src.ppm flat.psd && convert src.ppm -alpha set -channel A -evaluate set 50% +channel layered.psd && "
      "convert src.ppm -compress lzw tif.tif && convert src.ppm png.png"));
  const struct {
    const char* Name;
    TIEFileFormatCode Format;
  } files[] = {{"anim.gif", ioGIF}, {"flat.psd", ioPSD}, {"layered.psd", ioPSD},
               {"tif.tif", ioTIFF}, {"png.png", ioPNG}};
  for (const auto& f : files) {
    // The file is in memory before the child starts: only the load's own memory counts.
    TMemoryStream data;
    FillStream(data, Corpus.ReadFile(f.Name));
    std::vector<int> seen;
    for (Integer mb = 6; mb <= 90; mb += 12) {
      SCOPED_TRACE(std::string(f.Name) + " with " + std::to_string(mb) + " MB");
      data.SetPosition(0);
      const int outcome = RunCapped({.Headroom = std::int64_t(mb) << 20, .CpuSeconds = 30, .WallSeconds = 120},
                                    [&] { return int(CappedLoad(f.Format, data)); })
                              .Code;
      EXPECT_TRUE(outcome == Loaded || outcome == RefusedAsItWas || outcome == RefusedEmpty) << outcome;
      seen.push_back(outcome);
    }
    SCOPED_TRACE(f.Name);
    // The smallest room refuses the image and the largest takes it.
    EXPECT_NE(seen.front(), int(Loaded));
    EXPECT_EQ(seen.back(), int(Loaded));
  }
}

}  // namespace
