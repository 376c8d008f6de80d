// Streams the library refuses for what they are, not for damage: each fails with the reason that
// names it (unsupported, too large), and damage in the same header stays the decoder's refusal.
// Each is a cjpeg file with its frame header changed, and djpeg's message on it says what it is.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

#include "JpegTestKit.h"

namespace {

struct TRefusalCase {
  const char* Name;
  const char* Cjpeg;  // cjpeg's options
  std::function<void(TBytes&, size_t)> Change;  // of the file, given where its frame header starts
  const char* Djpeg;  // djpeg's message on the changed file
  TIEAbortKind Kind;
};

void PrintTo(const TRefusalCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Where the frame header (SOF0 to SOF2) starts: its 0xFF.
size_t FrameHeaderAt(const TBytes& Data) {
  for (size_t pos = 2; pos + 3 < Data.size() && Data[pos] == 0xFF;) {
    if (Data[pos + 1] >= 0xC0 && Data[pos + 1] <= 0xC2) return pos;
    pos += 2 + ((Data[pos + 2] << 8) | Data[pos + 3]);
  }
  ADD_FAILURE() << "no frame header";
  return 0;
}

// The frame header's fields: its marker, precision, sampling factors of the first components.
void SetMarker(TBytes& d, size_t at, Byte Marker) { d[at + 1] = Marker; }
void SetPrecision(TBytes& d, size_t at, Byte Bits) { d[at + 4] = Bits; }
void SetSampling(TBytes& d, size_t at, std::initializer_list<Byte> Factors) {
  size_t c = at + 11;
  for (Byte f : Factors) d[c] = f, c += 3;
}

class JpegRefusalTest : public ::testing::TestWithParam<TRefusalCase> {};

TEST_P(JpegRefusalTest, FailsWithTheReasonThatNamesIt) {
  const TRefusalCase& c = GetParam();
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 64, 48);
  ASSERT_TRUE(Sh(std::string("cjpeg ") + c.Cjpeg + " -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  TBytes data = ReadFile(dir / "a.jpg");
  c.Change(data, FrameHeaderAt(data));
  WriteFile(dir / "d.jpg", data);
  const std::string said = ShOutput("djpeg -outfile /dev/null '" + dir / "d.jpg" + "' 2>&1; true");
  EXPECT_NE(said.find(c.Djpeg), std::string::npos) << said;

  TIEBitmap bmp;
  TIOParamsVals params;
  const TJpegRead r = ReadJpeg(data, bmp, params);
  EXPECT_TRUE(r.Aborted);
  EXPECT_EQ(int(r.Reason.Kind), int(c.Kind));
}

constexpr TIEAbortKind Unsupported = TIEAbortKind::Unsupported;

INSTANTIATE_TEST_SUITE_P(
    Cjpeg, JpegRefusalTest,
    ::testing::Values(
        TRefusalCase{"twelveBit", "",
                     [](TBytes& d, size_t at) { SetMarker(d, at, 0xC1), SetPrecision(d, at, 12); },
                     "Unsupported JPEG data precision 12", Unsupported},
        TRefusalCase{"twelveBitProgressive", "-progressive", [](TBytes& d, size_t at) { SetPrecision(d, at, 12); },
                     "Unsupported JPEG data precision 12", Unsupported},
        TRefusalCase{"lossless", "", [](TBytes& d, size_t at) { SetMarker(d, at, 0xC3); },
                     "Unsupported JPEG process: SOF type 0xc3", Unsupported},
        TRefusalCase{"hierarchical", "", [](TBytes& d, size_t at) { SetMarker(d, at, 0xC5); },
                     "Unsupported JPEG process: SOF type 0xc5", Unsupported},
        TRefusalCase{"fractionalSampling", "",
                     [](TBytes& d, size_t at) { SetSampling(d, at, {0x31, 0x21, 0x11}); },
                     "Fractional sampling not implemented yet", Unsupported},
        TRefusalCase{"widerThanTheLibrary", "", [](TBytes& d, size_t at) { d[at + 7] = d[at + 8] = 0xFF; },
                     "Maximum supported image dimension is 65500 pixels", TIEAbortKind::TooLarge},
        // Damage in the same fields: a sampling factor of 0.
        TRefusalCase{"zeroSampling", "", [](TBytes& d, size_t at) { SetSampling(d, at, {0x20}); },
                     "Bogus sampling factors", TIEAbortKind::DecoderFailed}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
