// ICC profiles as files carry them: the copyright and description texts read from the tag table,
// and profiles cut short or lying about their tags, which must not read past the bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/model/pixels/IEColorSpaces.h"
#include "image/model/metadata/TIEICC.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

void PutBE(std::vector<Byte>& D, std::size_t At, Cardinal V) {
  D[At] = Byte(V >> 24);
  D[At + 1] = Byte(V >> 16);
  D[At + 2] = Byte(V >> 8);
  D[At + 3] = Byte(V);
}

struct TTag {
  std::string Signature;
  std::string Body;  // the tag's data as stored
};

// A 128-byte header, the tag count, the table and the tags' data one after another.
std::vector<Byte> Profile(const std::vector<TTag>& Tags) {
  std::vector<Byte> d(132 + 12 * Tags.size());
  PutBE(d, 128, Cardinal(Tags.size()));
  for (std::size_t i = 0; i < Tags.size(); ++i) {
    const std::size_t entry = 132 + 12 * i;
    std::copy(Tags[i].Signature.begin(), Tags[i].Signature.end(), d.begin() + std::ptrdiff_t(entry));
    PutBE(d, entry + 4, Cardinal(d.size()));
    PutBE(d, entry + 8, Cardinal(Tags[i].Body.size()));
    d.insert(d.end(), Tags[i].Body.begin(), Tags[i].Body.end());
  }
  PutBE(d, 0, Cardinal(d.size()));
  return d;
}

TTag Cprt(const std::string& Text) { return {"cprt", std::string("text\0\0\0\0", 8) + Text + '\0'}; }
TTag Desc(const std::string& Text) {
  return {"desc", std::string("desc\0\0\0\0", 8) + std::string("\0\0\0", 3) + char(Text.size() + 1) + Text + '\0'};
}

struct TTexts {
  AnsiString RightsNotice, Description;
};
TTexts Loaded(const std::vector<Byte>& D) {
  TIEICC icc;
  icc.LoadFromBuffer(D.data(), Integer(D.size()));
  return {icc.RightsNotice, icc.Description};
}

TEST(IccProfile, TagTextsFromTheTable) {
  const std::vector<Byte> d = Profile({Desc("Scanner RGB"), {"wtpt", std::string(20, 'x')}, Cprt("No copyright"),
                                       Cprt("Grain Lab 2026")});
  TIEICC icc;
  icc.LoadFromBuffer(d.data(), Integer(d.size()));
  EXPECT_EQ(icc.Description, "Scanner RGB");
  EXPECT_EQ(icc.RightsNotice, "Grain Lab 2026");  // a later tag replaces the earlier text
  EXPECT_FALSE(icc.IsValid());                    // a tag table alone is no profile: not opened
  EXPECT_EQ(icc.ProfileSize(), Integer(d.size()));
  TIEICC copy;
  copy.Assign(&icc);
  EXPECT_EQ(copy.Description, "Scanner RGB");
  icc.Free();
  EXPECT_EQ(icc.ProfileSize(), 0);
}

TEST(IccProfile, DamagedTablesStopInsideTheProfile) {
  const std::vector<Byte> good = Profile({Cprt("(c) lab"), Desc("grey")});
  // Cut at every length: never a text that does not lie whole inside the bytes.
  for (std::size_t n = 0; n <= good.size(); ++n) {
    const TTexts icc = Loaded(std::vector<Byte>(good.begin(), good.begin() + std::ptrdiff_t(n)));
    EXPECT_TRUE(icc.RightsNotice.empty() || icc.RightsNotice == "(c) lab") << n;
    EXPECT_EQ(icc.Description.empty(), n < good.size()) << n;
  }
  struct Case {
    const char* Name;
    std::size_t At;
    Cardinal Value;
    const char* Rights;
  };
  const Case cases[] = {
      {"tag count 5000", 128, 5000, ""},
      {"negative tag count", 128, 0x80000000u, ""},
      {"tag count past the table", 128, 40, "(c) lab"},
      {"offset past the end", 132 + 4, 0x7FFFFFF0, ""},
      {"offset plus size past the end", 132 + 8, Cardinal(good.size()), ""},
      {"negative size", 132 + 8, 0xFFFFFFFF, ""},
  };
  for (const Case& c : cases) {
    std::vector<Byte> d = good;
    PutBE(d, c.At, c.Value);
    const TTexts icc = Loaded(d);
    EXPECT_EQ(icc.RightsNotice, c.Rights) << c.Name;
  }
  // A text without its zero before the profile's end gives nothing.
  std::vector<Byte> open = Profile({Cprt("unterminated")});
  open.pop_back();
  PutBE(open, 132 + 8, Cardinal(open.size() - 156));
  EXPECT_EQ(Loaded(open).RightsNotice, "");
}

TEST(IccProfile, PowerDouble) {
  struct Case {
    double Base, Exponent, Result;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{0, -2, 0}, Case{0, 3, 0}, Case{2, -2, 0.25}, Case{4, 0.5, 2},
                        Case{3, 5, 243}, Case{2, -3, 0.125}, Case{1.5, 2, 2.25}, Case{10, -1, 0.1}})
    EXPECT_DOUBLE_EQ(IEPowerDouble(c.Base, c.Exponent), c.Result) << c.Base << " ^ " << c.Exponent;
}

const char* const kAdobeProfile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
const char* const kSRGBProfile = "/usr/share/color/icc/sRGB.icc";

// A profile file of Debian's icc-profiles-free.
std::vector<Byte> ProfileFile(const char* Path) {
  const std::vector<Byte> d = ReadFile(Path);
  EXPECT_FALSE(d.empty()) << Path << " (package icc-profiles-free)";
  return d;
}

TEST(IccProfile, SRGBOpensWithoutBytesAndCopiesOpenTheSame) {
  TIEICC srgb;
  srgb.AssignSRGB();
  EXPECT_TRUE(srgb.IsValid());
  EXPECT_EQ(srgb.ProfileSize(), 0);
  TMemoryStream sized, raw;
  srgb.SaveToStream(sized, false);
  srgb.SaveToStream(raw, true);
  EXPECT_EQ(sized.Size(), 4);
  EXPECT_EQ(raw.Size(), 0);
  TIEICC copy;
  copy.Assign(&srgb);
  EXPECT_TRUE(copy.IsValid());
  // sRGB to sRGB keeps every colour and turns blue-green-red rows around correctly.
  const Byte row[] = {0, 0, 0, 255, 255, 255, 10, 128, 240, 200, 30, 90};
  Byte out[12] = {};
  ASSERT_TRUE(copy.Transform(&srgb, 1, 4, out, row, 1));
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(out[i], row[i], 1) << i;
  Byte rgbOut[12] = {};
  const Byte rgb[] = {240, 128, 10};
  ASSERT_TRUE(copy.Transform(&srgb, 0, 1, rgbOut, rgb, 1));
  EXPECT_NEAR(rgbOut[0], 10, 1);
  EXPECT_NEAR(rgbOut[2], 240, 1);
  // Destinations other than blue-green-red receive nothing.
  Byte untouched[12] = {7, 7, 7};
  EXPECT_TRUE(copy.Transform(&srgb, 1, 1, untouched, row + 6, 0));
  EXPECT_EQ(untouched[0], 7);
}

// An Adobe RGB row converted to sRGB lies within 2 of ImageMagick's conversion with the same profiles
// and intent.
TEST(IccProfile, AdobeRgbRowToSRGBAgreesWithImageMagick) {
  RequireTools({"convert"});
  const std::vector<Byte> adobe = ProfileFile(kAdobeProfile);
  TIEICC in;
  in.LoadFromBuffer(adobe.data(), Integer(adobe.size()));
  ASSERT_TRUE(in.IsValid());
  EXPECT_FALSE(in.Description.empty());
  TIEICC out;
  out.AssignSRGB();
  std::vector<Byte> rgb;
  for (int i = 0; i < 64; ++i) {
    rgb.push_back(Byte(i * 4));
    rgb.push_back(Byte((i * 37) & 0xFF));
    rgb.push_back(Byte(255 - i * 3));
  }
  TScratchDir dir;
  WriteFile(dir / "row.rgb", rgb);
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 64x1 -depth 8 rgb:row.rgb -profile '" + kAdobeProfile +
                 "' -intent Perceptual -profile '" + kSRGBProfile + "' -depth 8 rgb:oracle.rgb"));
  const std::vector<Byte> oracle = ReadFile(dir / "oracle.rgb");
  ASSERT_EQ(oracle.size(), rgb.size());
  std::vector<Byte> bgr(rgb.size());
  ASSERT_TRUE(in.Transform(&out, 0, 64, bgr.data(), rgb.data(), 1));
  EXPECT_TRUE(in.IsTransforming());
  int worst = 0;
  for (int i = 0; i < 64; ++i)
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(bgr[3 * i + 2 - c]) - int(oracle[3 * i + c])));
  EXPECT_LE(worst, 2);
  // Freeing the transform marks the profile applied; a new load clears the mark.
  EXPECT_FALSE(in.Applied);
  in.FreeTransform();
  EXPECT_TRUE(in.Applied);
  EXPECT_FALSE(in.IsTransforming());
  in.LoadFromBuffer(adobe.data(), Integer(adobe.size()));
  EXPECT_FALSE(in.Applied);
  // A CMYK row does not fit an RGB profile: declined, nothing applied.
  const Byte cmyk[4] = {1, 2, 3, 4};
  Byte dest[3] = {9, 9, 9};
  EXPECT_FALSE(in.Transform(&out, 2, 1, dest, cmyk, 1));
  EXPECT_FALSE(in.IsTransforming());
  EXPECT_EQ(dest[0], 9);
}

// Real profile bytes cut short or with damaged bytes: refused or converted, never a fault.
TEST(IccProfile, DamagedRealProfilesAreRefusedCleanly) {
  const std::vector<Byte> adobe = ProfileFile(kAdobeProfile);
  TIEICC srgb;
  srgb.AssignSRGB();
  const Byte row[6] = {10, 20, 30, 200, 100, 0};
  for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(127), std::size_t(128), std::size_t(131)}) {
    TIEICC icc;
    icc.LoadFromBuffer(adobe.data(), Integer(n));
    EXPECT_FALSE(icc.IsValid()) << n;
    Byte out[6] = {};
    EXPECT_FALSE(icc.Transform(&srgb, 1, 2, out, row, 1)) << n;
    EXPECT_EQ(icc.ProfileSize(), Integer(n));
  }
  // Cut inside the tags: whatever still opens converts without reading past the bytes.
  for (std::size_t n = 132; n < adobe.size(); n += 29) {
    TIEICC icc;
    icc.LoadFromBuffer(adobe.data(), Integer(n));
    Byte out[6] = {};
    if (icc.IsValid()) icc.Transform(&srgb, 1, 2, out, row, 1);
  }
  for (std::size_t at = 0; at < adobe.size(); at += 7) {
    std::vector<Byte> d = adobe;
    d[at] ^= 0xA5;
    TIEICC icc;
    icc.LoadFromBuffer(d.data(), Integer(d.size()));
    Byte out[6] = {};
    if (icc.IsValid()) icc.Transform(&srgb, 1, 2, out, row, 1);
  }
}

}  // namespace
