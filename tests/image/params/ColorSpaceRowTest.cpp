// Row conversions on small rows against hand-computed values.
#include <gtest/gtest.h>

#include <vector>

#include "image/params/IEColorSpaceRow.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IESettings.h"
#include "image/model/metadata/TIEICC.h"

namespace {
using Bytes = std::vector<Byte>;

Bytes Convert(const Bytes& Source, TIEColorSpace From, TIEColorSpace To, Integer Count, std::size_t DestSize,
              TIOParamsVals* Params = nullptr) {
  Bytes dest(DestSize, 0xAA);
  ConvertColorSpaceRow(Source.data(), From, dest.data(), To, Count, Params);
  return dest;
}

class ColorSpaceRow : public ::testing::Test {
 protected:
  void SetUp() override {
    IEInitializeSettings();
    IOInitializeSettings();
  }
};
}  // namespace

TEST_F(ColorSpaceRow, ToBGRFromEachFileSpace) {
  struct Case {
    const char* name;
    TIEColorSpace from;
    Bytes source;
    Bytes expected;  // two BGR pixels
  };
  const Case cases[] = {
      {"RGB swaps", iecsRGB, {1, 2, 3, 10, 20, 30}, {3, 2, 1, 30, 20, 10}},
      {"BGR copies", iecsBGR, {1, 2, 3, 10, 20, 30}, {1, 2, 3, 10, 20, 30}},
      // stored CMYK: white; (255,0,0,255) is pure red; any K of 0 is black
      {"CMYK", iecsCMYK, {255, 255, 255, 255, 255, 0, 0, 255}, {255, 255, 255, 0, 0, 255}},
      {"CMYK half", iecsCMYK, {200, 100, 50, 128, 9, 9, 9, 0}, {25, 50, 100, 0, 0, 0}},
      // 16-bit samples 0x1234, 0x5678, 0x9ABC in machine (little-endian) order: the high bytes
      {"RGB48", iecsRGB48, {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12},
       {0x9A, 0x56, 0x12, 0x12, 0x12, 0x12}},
      {"RGB48 high first", iecsRGB48_SE, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 1, 0, 2, 0, 3, 0},
       {0x9A, 0x56, 0x12, 3, 2, 1}},
      // Y 128, Cb 128, Cr 128 is grey; 255,255,255: R 255+178.05 clamps, G 255-43.7-90.7=120.5 -> 120
      {"YCbCr", iecsYCbCr, {128, 128, 128, 255, 255, 255}, {128, 128, 128, 255, 120, 255}},
      // Cb 0 pushes blue below 0: clamped, never wrapped
      {"YCbCr clamps low", iecsYCbCr, {0, 0, 128, 100, 128, 0}, {0, 44, 0, 100, 191, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.source, c.from, iecsBGR, 2, 6), c.expected);
  }
}

TEST_F(ColorSpaceRow, CIELabBothWays) {
  // White is L 100 (byte 250, L x 2.5), a and b 0; black is all zero.
  const Bytes lab = Convert({255, 255, 255, 0, 0, 0}, iecsBGR, iecsCIELab, 2, 6);
  EXPECT_EQ(lab[0], 250);
  EXPECT_LE(static_cast<signed char>(lab[1]) * static_cast<signed char>(lab[1]), 1);
  EXPECT_LE(static_cast<signed char>(lab[2]) * static_cast<signed char>(lab[2]), 1);
  EXPECT_EQ(Bytes(lab.begin() + 3, lab.end()), (Bytes{0, 0, 0}));
  // L byte 255 is white; L byte 250 a light grey just below it
  const Bytes back = Convert({255, 0, 0, 250, 0, 0}, iecsCIELab, iecsBGR, 2, 6);
  EXPECT_EQ(Bytes(back.begin(), back.begin() + 3), (Bytes{255, 255, 255}));
  EXPECT_EQ(back[3], back[4]);
  EXPECT_EQ(back[4], back[5]);
  // fY = (250 x 100/255 + 16) / 116, Y = fY^3 = 0.95015, sRGB-encoded 0.97776 x 255 = 249.3
  EXPECT_EQ(back[3], 249);
}

TEST_F(ColorSpaceRow, FromBGRToCMYKAndGrey) {
  // BGR (50,100,200) = R 200, G 100, B 50 -> K 200, bytes 255, 127, 63, 200; black -> K 1
  EXPECT_EQ(Convert({50, 100, 200, 0, 0, 0}, iecsBGR, iecsCMYK, 2, 8), (Bytes{255, 127, 63, 200, 0, 0, 0, 1}));
  // and back: black stays black, the colour within rounding
  EXPECT_EQ(Convert({255, 127, 63, 200, 0, 0, 0, 1}, iecsCMYK, iecsBGR, 2, 6), (Bytes{49, 99, 200, 0, 0, 0}));
  // grey = (R*21 + G*71 + B*8) div 100: R 200 G 100 B 50 -> (4200+7100+400)/100 = 117
  EXPECT_EQ(Convert({50, 100, 200, 255, 255, 255}, iecsBGR, iecsGray8, 2, 2), (Bytes{117, 255}));
  // with other grey weights the library-wide values count
  IEGrayWeightRed = 100, IEGrayWeightGreen = 0, IEGrayWeightBlue = 0;
  EXPECT_EQ(Convert({50, 100, 200}, iecsBGR, iecsGray8, 1, 1), (Bytes{200}));
}

TEST_F(ColorSpaceRow, PairsWithoutConversionLeaveTheDestination) {
  const Bytes row(12, 7);
  const Bytes untouched(12, 0xAA);
  for (TIEColorSpace to : {iecsRGB, iecsCMYK, iecsCIELab, iecsGray8, iecsYCbCr})
    for (TIEColorSpace from : {iecsRGB, iecsCMYK, iecsCIELab, iecsRGB48, iecsRGB48_SE, iecsYCbCr})
      EXPECT_EQ(Convert(row, from, to, 2, 12), untouched) << from << " -> " << to;
  EXPECT_EQ(Convert(row, iecsGray8, iecsBGR, 2, 12), untouched);
  EXPECT_EQ(Convert(row, iecsBGR, iecsRGB48, 2, 12), untouched);
}

TEST_F(ColorSpaceRow, EmbeddedProfileNeverChangesPixels) {
  // Colour management off, or bytes that are no profile: the formulas convert, the profile only travels.
  TIOParamsVals params;
  const Bytes profileBytes(200, 0x42);
  params.GetInputICCProfile()->LoadFromBuffer(profileBytes.data(), Integer(profileBytes.size()));
  EXPECT_EQ(Convert({1, 2, 3}, iecsRGB, iecsBGR, 1, 3, &params), (Bytes{3, 2, 1}));
  IEEnableColorManagement = true;
  EXPECT_EQ(Convert({1, 2, 3}, iecsRGB, iecsBGR, 1, 3, &params), (Bytes{3, 2, 1}));
  IEEnableColorManagement = false;
}

TEST_F(ColorSpaceRow, HookStartsAtTheRowConversion) {
  EXPECT_EQ(IEConvertColorFunction, &ConvertColorSpaceRow);
  Bytes dest(3);
  const Bytes src{1, 2, 3};
  IEConvertColorFunction(src.data(), iecsRGB, dest.data(), iecsBGR, 1, nullptr);
  EXPECT_EQ(dest, (Bytes{3, 2, 1}));
}
