// PSD files of ImageMagick (grey and RGBA with alpha, run-length and raw) with 8 bytes added to, or
// 3 lost from, their layer section, in the records and across the first third of the channels'
// data: ImageMagick refuses every copy, and so does the reader, whether the layers are asked for
// or only the merged image (which then stands elsewhere than the section's length says).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PsdTestKit.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {

struct TPsdSource {
  const char* Name;
  const char* Options;
};

const TPsdSource PsdSources[] = {
    {"grey", "-colorspace gray -alpha set -channel A -fx i/w +channel -compress RLE"},
    {"rgba", "-alpha set -channel A -fx j/h +channel -compress RLE"},
    {"rgba raw", "-alpha set -channel A -fx j/h +channel -compress none"},
};

Cardinal PsdDamageBE32(const TBytes& B, size_t At) {
  return Cardinal(B[At]) << 24 | Cardinal(B[At + 1]) << 16 | Cardinal(B[At + 2]) << 8 | B[At + 3];
}

TEST(PsdReader, BytesAddedToOrLostFromTheLayerSectionAreDamage) {
  RequireTools({"convert"});
  TScratchDir dir;
  for (const TPsdSource& source : PsdSources) {
    SCOPED_TRACE(source.Name);
    const std::string path = dir / "source.psd";
    ASSERT_TRUE(Sh("convert -size 303x241 -seed 4 plasma: -depth 8 " + std::string(source.Options) + " '" + path + "'"));
    const TBytes good = ReadFile(path);
    // The header, the colour mode data and the resources, then the layer section's length.
    size_t at = 26;
    at += 4 + PsdDamageBE32(good, at);
    at += 4 + PsdDamageBE32(good, at);
    const size_t section = at + 4, info = PsdDamageBE32(good, section);
    ASSERT_GT(info, 1000u);
    {
      TIEBitmap whole;
      TIOParamsVals params;
      ASSERT_FALSE(ReadPsd(good, &whole, params, true).Result.Aborted);
      ASSERT_FALSE(ReadPsd(good, &whole, params, false).Result.Aborted);
      EXPECT_EQ(whole.GetWidth(), 303);
    }
    std::vector<size_t> places;
    for (const int offset : {0, 7, 20, 33, 50}) places.push_back(section + 6 + size_t(offset));
    for (size_t k = 2; k < 12; k += 2) places.push_back(section + 6 + info * k / 30);
    for (const size_t place : places) {
      for (const bool added : {true, false}) {
        TBytes copy = good;
        if (added) copy.insert(copy.begin() + std::ptrdiff_t(place), 8, Byte(0x11));
        else copy.erase(copy.begin() + std::ptrdiff_t(place), copy.begin() + std::ptrdiff_t(place) + 3);
        const std::string what = (added ? "8 bytes added at " : "3 bytes lost at ") + std::to_string(place);
        WriteFile(dir / "copy.psd", copy);
        EXPECT_NE(ShStatus("convert '" + dir / "copy.psd" + "' null: 2>/dev/null"), 0) << what;
        for (const bool layers : {true, false}) {
          TIEBitmap image;
          image.Allocate(5, 4, ie24RGB);
          TIOParamsVals params;
          const TPsdRead r = ReadPsd(copy, &image, params, layers);
          EXPECT_TRUE(r.Result.Aborted) << what << (layers ? ", layers" : ", merged image") << ": " << image.GetWidth()
                                        << " x " << image.GetHeight() << ", " << r.Layers.size() << " layers";
        }
      }
    }
  }
}

}  // namespace
