// Colour management as the image library meets it: profiles from memory or by name, transforms
// chained through two profiles, colours translated only in types that fit the profiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/Icm.h"
#include "support/FileBytes.h"

namespace {
HPROFILE OpenNamed(const char* Name) {
  const PROFILE p{PROFILE_FILENAME, Name, DWORD(std::char_traits<char>::length(Name))};
  return OpenColorProfileA(&p, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
}
}  // namespace

TEST(Icm, ProfilesOpenFromMemoryAndByNameAndRefuseOtherBytes) {
  HPROFILE srgb = OpenNamed(kSRGBProfileName);
  ASSERT_NE(srgb, nullptr);
  const std::vector<std::uint8_t> adobe = ReadFile("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
  ASSERT_FALSE(adobe.empty()) << "package icc-profiles-free";
  const PROFILE mem{PROFILE_MEMBUFFER, adobe.data(), DWORD(adobe.size())};
  HPROFILE a = OpenColorProfileA(&mem, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(a, nullptr);
  const std::vector<std::uint8_t> junk(500, 0x5A);
  const PROFILE bad{PROFILE_MEMBUFFER, junk.data(), DWORD(junk.size())};
  EXPECT_EQ(OpenColorProfileA(&bad, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING), nullptr);
  const PROFILE empty{PROFILE_MEMBUFFER, nullptr, 0};
  EXPECT_EQ(OpenColorProfileA(&empty, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING), nullptr);
  EXPECT_EQ(OpenNamed("/no/such/profile.icc"), nullptr);

  const HPROFILE chain[2] = {a, srgb};
  const DWORD intents[2] = {INTENT_PERCEPTUAL, INTENT_PERCEPTUAL};
  HTRANSFORM t = CreateMultiProfileTransform(chain, 2, intents, 2, BEST_MODE | USE_RELATIVE_COLORIMETRIC, 0);
  ASSERT_NE(t, nullptr);
  // The profiles may go before the transform.
  CloseColorProfile(a);
  CloseColorProfile(srgb);
  COLOR in[3], out[3];
  in[0].Channel[0] = in[0].Channel[1] = in[0].Channel[2] = 0xFFFF;  // white stays white
  in[1].Channel[0] = 0, in[1].Channel[1] = 0xFFFF, in[1].Channel[2] = 0;  // Adobe green lies outside sRGB
  in[2].Channel[0] = in[2].Channel[1] = in[2].Channel[2] = 0;
  out[0].Channel[3] = 0x1234;
  ASSERT_TRUE(TranslateColors(t, in, 3, COLOR_RGB, out, COLOR_RGB));
  for (int c = 0; c < 3; ++c) EXPECT_GE(out[0].Channel[c], 0xFF00) << c;
  EXPECT_EQ(out[0].Channel[3], 0x1234);  // the fourth word is no channel of RGB
  EXPECT_LE(out[1].Channel[0], 0x0100);
  EXPECT_GE(out[1].Channel[1], 0xFF00);
  for (int c = 0; c < 3; ++c) EXPECT_LE(out[2].Channel[c], 0x0100) << c;
  // Types that do not fit the profiles translate nothing.
  EXPECT_FALSE(TranslateColors(t, in, 1, COLOR_CMYK, out, COLOR_RGB));
  EXPECT_FALSE(TranslateColors(t, in, 1, COLOR_RGB, out, COLOR_GRAY));
  EXPECT_TRUE(DeleteColorTransform(t));
  EXPECT_EQ(CreateMultiProfileTransform(nullptr, 0, intents, 2, 0, 0), nullptr);
}

// A damaged profile may name its colour space by any 32 bits: such a profile opens, as its tags are
// whole, but makes no transform, and nothing reads the value as one of the library's own spaces (the
// sanitizers' build aborts on such a read).
TEST(Icm, AProfileOfAnUnknownColourSpaceMakesNoTransform) {
  std::vector<std::uint8_t> odd = ReadFile("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
  ASSERT_GE(odd.size(), 20u) << "package icc-profiles-free";
  // The header's colour space, bytes 16 to 19, big-endian.
  const std::uint8_t unknown[4] = {0xAE, 0xB9, 0xA7, 0xE0};
  std::copy(unknown, unknown + 4, odd.begin() + 16);
  const PROFILE mem{PROFILE_MEMBUFFER, odd.data(), DWORD(odd.size())};
  HPROFILE p = OpenColorProfileA(&mem, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(p, nullptr);
  HPROFILE srgb = OpenNamed(kSRGBProfileName);
  const HPROFILE chain[2] = {p, srgb};
  const DWORD intents[2] = {INTENT_PERCEPTUAL, INTENT_PERCEPTUAL};
  EXPECT_EQ(CreateMultiProfileTransform(chain, 2, intents, 2, 0, 0), nullptr);
  const HPROFILE alone[1] = {p};
  EXPECT_EQ(CreateMultiProfileTransform(alone, 1, intents, 1, 0, 0), nullptr);
  CloseColorProfile(p);
  CloseColorProfile(srgb);
}
