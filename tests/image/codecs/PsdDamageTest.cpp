// PSD files of ImageMagick (grey and RGBA with alpha, run-length and raw) with 8 bytes added to, or
// 3 lost from, their layer section, in the records and across the first third of the channels'
// data: ImageMagick refuses every copy, and so does the reader, whether the layers are asked for
// or only the merged image (which then stands elsewhere than the section's length says).
#include <gtest/gtest.h>

#include <iterator>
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

// ImageMagick's file of its plasma at Size with Options, in Path; its bytes.
TBytes PsdDamageSource(const std::string& Path, const char* Size, const std::string& Options) {
  EXPECT_TRUE(Sh("convert -size " + std::string(Size) + " -seed 4 plasma: -depth 8 " + Options + " '" + Path + "'"));
  return ReadFile(Path);
}

// Where the layer section's length stands: after the header, the colour mode data and the resources.
size_t PsdDamageLayerSection(const TBytes& B) {
  size_t at = 26;
  at += 4 + PsdDamageBE32(B, at);
  return at + 4 + PsdDamageBE32(B, at);
}

TEST(PsdReader, BytesAddedToOrLostFromTheLayerSectionAreDamage) {
  RequireTools({"convert"});
  TScratchDir dir;
  for (const TPsdSource& source : PsdSources) {
    SCOPED_TRACE(source.Name);
    const TBytes good = PsdDamageSource(dir / "source.psd", "303x241", source.Options);
    const size_t section = PsdDamageLayerSection(good) + 4, info = PsdDamageBE32(good, section);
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

// ImageMagick's files without alpha, their channels raw or packed: 8 bytes added (zeros, or 0x11)
// or lost at the start, middle and end of each layer channel's data. Zeros at a channel's end made
// the merged image, which then stood 8 bytes early, begin with the code of raw rows, and it read
// as the picture shifted; the merged image must end the file. The whole files read as ImageMagick
// reads them.
TEST(PsdReader, BytesAddedToOrLostFromTheChannelsOfFilesWithoutAlphaAreDamage) {
  RequireTools({"convert"});
  TScratchDir dir;
  const TPsdSource sources[] = {
      {"grey raw", "-colorspace gray -compress none"},
      {"rgb raw", "-compress none"},
      {"cmyk raw", "-colorspace cmyk -compress none"},
      {"rgb packed", "-compress RLE"},
  };
  const char* const raws[] = {"gray", "rgb", "cmyk", "rgb"};
  for (size_t s = 0; s < std::size(sources); ++s) {
    const TPsdSource& source = sources[s];
    SCOPED_TRACE(source.Name);
    const std::string path = dir / "source.psd";
    const TBytes good = PsdDamageSource(path, "303x241", source.Options);
    ASSERT_TRUE(Sh("convert '" + path + "[0]' -depth 8 " + raws[s] + ":'" + dir / "merged.raw" + "'"));
    {
      TIEBitmap whole;
      TIOParamsVals params;
      params.NativePixelFormat = true;
      ASSERT_FALSE(ReadPsd(good, &whole, params, false).Result.Aborted);
      EXPECT_EQ(NativeBytes(whole), ReadFile(dir / "merged.raw"));
    }
    // The layer record's channels and their lengths.
    const size_t record = PsdDamageLayerSection(good) + 4 + 4 + 2 + 16;
    const size_t channels = size_t(good[record]) << 8 | good[record + 1];
    std::vector<size_t> lengths;
    for (size_t c = 0; c < channels; ++c) lengths.push_back(PsdDamageBE32(good, record + 2 + 6 * c + 2));
    size_t data = record + 2 + 6 * channels + 12;
    data += 4 + PsdDamageBE32(good, data);
    std::vector<size_t> places;
    for (const size_t length : lengths) {
      for (const size_t into : {size_t(2), length / 2, length - 2}) places.push_back(data + into);
      data += length;
    }
    for (const size_t place : places) {
      for (const int damage : {0, 1, 2}) {
        TBytes copy = good;
        if (damage < 2) copy.insert(copy.begin() + std::ptrdiff_t(place), 8, Byte(damage == 0 ? 0 : 0x11));
        else copy.erase(copy.begin() + std::ptrdiff_t(place), copy.begin() + std::ptrdiff_t(place) + 8);
        for (const bool layers : {true, false}) {
          TIEBitmap image;
          TIOParamsVals params;
          const TPsdRead r = ReadPsd(copy, &image, params, layers);
          EXPECT_TRUE(r.Result.Aborted) << (damage == 2 ? "8 lost at " : damage ? "8 x 0x11 added at " : "8 zeros added at ")
                                        << place << (layers ? ", layers" : ", merged image");
        }
      }
    }
  }
}

// A layer information length 8 bytes short of its records and their channels, or 8 bytes beyond
// them (8 bytes put after the channels' data and the section's length grown by them too): nothing
// else in the file moves, so only the account of the records against that length tells. Read
// with and without the layers.
TEST(PsdReader, ALayerInformationThatItsRecordsDoNotFillIsDamage) {
  RequireTools({"convert"});
  TScratchDir dir;
  for (const TPsdSource& source : PsdSources) {
    const TBytes good = PsdDamageSource(dir / "source.psd", "63x41", source.Options);
    const size_t section = PsdDamageLayerSection(good), info = section + 4;
    auto put = [](TBytes& B, size_t At, Cardinal V) {
      for (int i = 0; i < 4; ++i) B[At + size_t(i)] = Byte(V >> (24 - 8 * i));
    };
    for (const bool longer : {false, true}) {
      SCOPED_TRACE(std::string(source.Name) + (longer ? ": 8 bytes beyond" : ": 8 bytes short"));
      TBytes copy = good;
      if (longer) {
        // The channels' data end where the information ends, but for ImageMagick's pad byte.
        copy.insert(copy.begin() + std::ptrdiff_t(info + 4 + PsdDamageBE32(good, info) - 1), 8, Byte(0));
        put(copy, section, PsdDamageBE32(good, section) + 8);
      }
      put(copy, info, PsdDamageBE32(good, info) + (longer ? 8 : -8));
      for (const bool layers : {true, false}) {
        TIEBitmap image;
        TIOParamsVals params;
        const TPsdRead r = ReadPsd(copy, &image, params, layers);
        EXPECT_EQ(int(r.Result.Reason.Kind), int(TIEAbortKind::BadData)) << (layers ? "layers" : "merged image");
      }
    }
  }
}

}  // namespace
