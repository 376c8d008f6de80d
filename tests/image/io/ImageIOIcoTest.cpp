// Icons saved through the component: the entries the parameter set asks for, as icotool lists and
// extracts them, and read back by our own reader.
#include <gtest/gtest.h>

#include <sstream>

#include "image/codecs/IECodecIO.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

struct TIconCase {
  const char* Name;
  TIEPixelFormat Format;  // of the image handed to the component
  bool Alpha;             // left half opaque, right half clear
  std::vector<TIEICOImageSize> Sizes;
  std::vector<Integer> BitCounts;  // as set in the parameters
  std::vector<Integer> Depths;     // as icotool lists the entries
};

// A 40 x 30 plasma in the case's pixel format, with or without an alpha channel.
void MakeSource(TIEImageIO& io, const TScratchDir& dir, const TIconCase& c) {
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 40x30 -seed 7 plasma: -depth 8 src.ppm"));
  io.LoadFromFile(dir / "src.ppm");
  ASSERT_FALSE(io.Aborting);
  TIEBitmap& b = *io.TargetImage();
  b.SetPixelFormat(c.Format);
  if (c.Alpha) {
    TIEBitmap& a = *b.GetAlphaChannel();
    for (Integer y = 0; y < 30; ++y)
      for (Integer x = 0; x < 40; ++x) a.SetPixel8(x, y, x < 20 ? 255 : 0);
    a.Full = false;
  }
}

// icotool's listing: one "width x height @ depth" per entry.
std::vector<std::string> Listing(const std::string& Path) {
  std::istringstream lines(ShOutput("icotool -l '" + Path + "'"));
  std::vector<std::string> out;
  for (std::string line; std::getline(lines, line);) {
    auto field = [&](const std::string& Key) {
      const size_t at = line.find("--" + Key + "=");
      if (at == std::string::npos) return std::string("?");
      const size_t from = at + Key.size() + 3;
      return line.substr(from, line.find(' ', from) - from);
    };
    out.push_back(field("width") + "x" + field("height") + "@" + field("bit-depth"));
  }
  return out;
}

const TIconCase kIconCases[] = {
    {"three depths with alpha", ie24RGB, true, {{48, 48}, {32, 32}, {16, 16}}, {32, 8, 4}, {32, 8, 4}},
    {"24 bits and bit count 0", ie24RGB, false, {{20, 10}, {16, 16}}, {24, 0}, {24, 24}},
    {"grey image as a colour icon", ie8g, false, {{24, 24}}, {24}, {24}},
    {"1-bit image", ie1g, false, {{32, 32}, {16, 16}}, {0, 1}, {1, 1}},
};

class IcoSave : public testing::TestWithParam<TIconCase> {};

// Every entry as icotool lists it; each one icotool extracts has the colours and the transparency
// our reader gives for the same entry; the stream member writes the same bytes as the file member.
TEST_P(IcoSave, EntriesAsIcotoolListsAndExtractsThem) {
  RequireTools({"icotool", "convert"});
  const TIconCase& c = GetParam();
  BuildFormatRegistry();
  TScratchDir dir;
  TIEImageIO io(nullptr);
  MakeSource(io, dir, c);
  TIOParamsVals& p = io.IOParams();
  p.ICO_ImageSizes.fill({});
  for (size_t i = 0; i < c.Sizes.size(); ++i)
    p.ICO_ImageSizes[i] = c.Sizes[i], p.ICO_ImageBitCounts[i] = c.BitCounts[i];
  // An entry after the first empty size is not written.
  p.ICO_ImageSizes[c.Sizes.size() + 1] = {8, 8};
  io.SaveToFileICO(dir / "a.ico");
  ASSERT_FALSE(io.Aborting);
  EXPECT_EQ(io.TargetImage()->GetPixelFormat(), c.Format);  // the caller's image is not converted

  std::vector<std::string> expected;
  for (size_t i = 0; i < c.Sizes.size(); ++i)
    expected.push_back(std::to_string(c.Sizes[i].Width) + "x" + std::to_string(c.Sizes[i].Height) + "@" +
                       std::to_string(c.Depths[i]));
  EXPECT_EQ(Listing(dir / "a.ico"), expected);

  for (size_t i = 0; i < c.Sizes.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string png = dir / ("e" + std::to_string(i) + ".png");
    ASSERT_TRUE(Sh("icotool -x --index=" + std::to_string(i + 1) + " -o '" + png + "' '" + dir / "a.ico" + "'"));
    ASSERT_TRUE(Sh("convert '" + png + "' -alpha extract -depth 8 gray:'" + dir / "alpha.raw" + "'"));
    const TBytes theirs = MagickRGB(png), alpha = ReadFile(dir / "alpha.raw");
    TIEImageIO back(nullptr);
    back.IOParams().ICO_ImageIndex = static_cast<Integer>(i);
    back.LoadFromFileICO(dir / "a.ico");
    ASSERT_FALSE(back.Aborting);
    TIEBitmap& ours = *back.TargetImage();
    ASSERT_EQ(ours.GetWidth(), c.Sizes[i].Width);
    ASSERT_EQ(ours.GetHeight(), c.Sizes[i].Height);
    const TBytes rgb = ImageRGB(ours);
    ASSERT_EQ(rgb.size(), theirs.size());
    ASSERT_EQ(alpha.size() * 3, rgb.size());
    TIEBitmap* ourAlpha = ours.HasAlphaChannel() ? ours.GetAlphaChannel() : nullptr;
    for (size_t k = 0; k < alpha.size(); ++k) {
      const Integer x = Integer(k) % ours.GetWidth(), y = Integer(k) / ours.GetWidth();
      const Byte a = ourAlpha ? ourAlpha->GetScanline(y)[x] : 255;
      ASSERT_EQ(a, alpha[k]) << "pixel " << k;
      if (a == 255) {
        ASSERT_EQ(TBytes(&rgb[k * 3], &rgb[k * 3 + 3]), TBytes(&theirs[k * 3], &theirs[k * 3 + 3])) << "pixel " << k;
      }
    }
    if (c.Alpha) {  // the clear half reaches the file
      EXPECT_EQ(alpha.front(), 255);
      EXPECT_EQ(alpha.back(), 0);
    }
  }

  TMemoryStream s;
  io.SaveToStreamICO(s);
  ASSERT_FALSE(io.Aborting);
  EXPECT_EQ(TBytes(static_cast<const Byte*>(s.Memory()), static_cast<const Byte*>(s.Memory()) + s.Size()),
            ReadFile(dir / "a.ico"));
  // The registry's write handler, as a program calls it, takes the image as it is: the same file for
  // the formats the component hands over unconverted.
  if (c.Format == ie8g) return;
  TMemoryStream h;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  FindFormatRecord(ioICO)->WriteFunction(h, *io.TargetImage(), p, progress);
  ASSERT_FALSE(aborting);
  EXPECT_EQ(TBytes(static_cast<const Byte*>(h.Memory()), static_cast<const Byte*>(h.Memory()) + h.Size()),
            ReadFile(dir / "a.ico"));
}

INSTANTIATE_TEST_SUITE_P(Cases, IcoSave, testing::ValuesIn(kIconCases), [](const auto& I) {
  std::string n = I.param.Name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
