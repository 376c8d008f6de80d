/*
 * Checks the small shared routines of the image model against fixed values: bit fields, bit order,
 * powers, rounding, colour conversion, start-up settings, tagged allocation and the stream write
 * that records failure. The routines under test share process-wide state, namely the settings, the
 * blend ramp, the word table and the colour management binding. Tests that read grey weights or
 * the ramp therefore fill the settings first, and the one that shuts the unit down starts it again
 * before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/model/core/IEBitUtils.h"
#include "image/model/pixels/IEColorSpaces.h"
#include "image/model/core/IESettings.h"
#include "image/model/core/IEUtils.h"
#include "image/model/core/IEWordTable.h"
#include "image/model/ImageModelUnit.h"
#include "image/model/metadata/TIEICC.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MemoryStream.h"

TEST(IEBitRoutines, BitFieldsAndColours) {
  EXPECT_EQ(PixelFormatToBitCount(0x86), 24);
  EXPECT_EQ(PixelFormatToBitCount(0), 0);
  EXPECT_EQ(PixelFormatToBitCount(8), 0);
  EXPECT_EQ(IETBitmapRowLen(3, 6), 12);
  EXPECT_EQ(IEBitFieldWidth(0x07E0), 6);
  EXPECT_EQ(IEBitFieldWidth(0xF800), 5);
  // The top bit alone makes the Integer negative; a width of 1 requires that the sign bit is
  // counted once and not smeared by a signed shift.
  EXPECT_EQ(IEBitFieldWidth(static_cast<Integer>(0x80000000u)), 1);
  EXPECT_EQ(IEBitFieldWidth(-1), 32);
  EXPECT_EQ(IEBitFieldWidth(0), 0);
  // Zero has no bits, so -1 keeps it apart from the mask 1, whose result is 0.
  EXPECT_EQ(IEBitFieldTop(0), -1);
  EXPECT_EQ(IEBitFieldTop(1), 0);
  // The expected values match the base-2 logarithm rounded to nearest, not the index of the
  // highest set bit: log2(3) is about 1.58 and gives 2, and 0xFF gives 8 while 0x80 gives 7.
  EXPECT_EQ(IEBitFieldTop(3), 2);
  EXPECT_EQ(IEBitFieldTop(0xFF), 8);
  EXPECT_EQ(IEBitFieldTop(0x80), 7);
  EXPECT_EQ(IEColorsOf(8, 3), 16777216);
  EXPECT_EQ(IEColorsOf(1, 1), 2);
  EXPECT_EQ(IEColorsOf(8, 0), 1);
  EXPECT_EQ(IEColorsOf(8, 4), 0);  // 2^32 wraps
}

TEST(IEBitRoutines, ReversalsAndSwaps) {
  Byte b = 0x01;
  IEReverseBitsByte(b);
  EXPECT_EQ(b, 0x80);
  b = 0xC4;
  IEReverseBitsByte(b);
  EXPECT_EQ(b, 0x23);
  Cardinal v = 1;
  IEReverseBitsDWord(v);
  EXPECT_EQ(v, 0x80000000u);
  v = 0x12345678;
  IEReverseBitsDWord(v);
  EXPECT_EQ(v, 0x1E6A2C48u);
  // Swaps the two low bytes and keeps the high half. The conditional form below drops the high
  // half when it swaps, yet returns all 32 bits untouched when it does not.
  EXPECT_EQ(IESwapWord(0x12345678), 0x12347856);
  EXPECT_EQ(IESwapWordIf(0x12345678, true), 0x00007856);
  EXPECT_EQ(IESwapWordIf(0x12345678, false), 0x12345678);
  EXPECT_EQ(IESwapDWord(0x12345678), 0x78563412);
  EXPECT_EQ(IESwapDWordIf(0x12345678, false), 0x12345678);
}

TEST(IEBitRoutines, BitAccess) {
  const Byte a5 = 0xA5;
  // 0xA5 is 1010 0101 and reads the same from both ends, so this loop cannot tell the bit order;
  // the next check settles it, since index 0 yields the mask 0x80.
  for (Cardinal i = 0; i < 8; ++i) EXPECT_EQ(IEGetBit(&a5, i) != 0, i == 0 || i == 2 || i == 5 || i == 7) << i;
  EXPECT_EQ(IEGetBit(&a5, 0), 0x80);
  Byte buf[2] = {0, 0};
  // Bit 9 is bit 1 of the second byte, counted from the top: 0x80 >> 1 is 0x40.
  IESetBit(buf, 9, 1);
  EXPECT_EQ(buf[1], 0x40);
  EXPECT_EQ(buf[0], 0);
  IESetBit(buf, 9, 0);
  EXPECT_EQ(buf[1], 0);
}

TEST(IEBitRoutines, Powers) {
  EXPECT_EQ(IEPower(2, 10), 1024);
  EXPECT_EQ(IEPower(0, 0), 1);
  EXPECT_EQ(IEPower(0, 2), 0);
  EXPECT_NEAR(static_cast<double>(IEPower(9, 0.5)), 3.0, 1e-12);
  EXPECT_EQ(IEIntPower(2, -2), 0.25L);
  EXPECT_EQ(IEIntPower(-3, 3), -27);
}

TEST(IESharedRoutines, RoundingClampingAndOrder) {
  EXPECT_EQ(IECeil(2.0), 2);
  EXPECT_EQ(IECeil(2.1), 3);
  EXPECT_EQ(IECeil(-2.1), -2);
  EXPECT_EQ(IEFloor(-2.1), -3);
  EXPECT_EQ(IEFloor(2.9), 2);
  // With the bounds crossed the lower one wins: 5 lies below 10, so 10 comes back although the
  // upper bound is 0.
  EXPECT_EQ(IEClampInt(5, 10, 0), 10);
  EXPECT_EQ(IEClampInt(5, 0, 10), 5);
  EXPECT_EQ(IEClampInt(12, 0, 10), 10);
  EXPECT_EQ(IEClamp255(-4), 0);
  EXPECT_EQ(IEClamp255(300), 255);
  EXPECT_EQ(IEMaxInt(3, 4), 4);
  EXPECT_EQ(IEMinInt(3, 4), 3);
  EXPECT_EQ(IEMinDouble(1.5, 1.5), 1.5);
  Integer x1 = 5, y1 = 1, x2 = 2, y2 = 7;
  // Orders each axis on its own through the references: the x pair 5, 2 is swapped while the y
  // pair 1, 7 stays.
  IEOrderRect(x1, y1, x2, y2);
  EXPECT_EQ(x1, 2);
  EXPECT_EQ(x2, 5);
  EXPECT_EQ(y1, 1);
  EXPECT_EQ(y2, 7);
}

TEST(IESharedRoutines, ColoursAndGrey) {
  IEInitializeSettings();
  EXPECT_EQ(IERGBToGray(IECreateRGB(255, 255, 255)), 255);
  // The greys fit weights of 21, 71 and 8 in a hundred with the fraction dropped: 255 * 21 / 100
  // is 53.55 and gives 53, and (200 * 21 + 100 * 71 + 50 * 8) / 100 is 117.
  EXPECT_EQ(IERGBToGray(IECreateRGB(255, 0, 0)), 53);
  EXPECT_EQ(IERGBToGray(IECreateRGB(0, 255, 0)), 181);
  EXPECT_EQ(IERGBToGray(IECreateRGB(0, 0, 255)), 20);
  EXPECT_EQ(IERGBToGray(IECreateRGB(200, 100, 50)), 117);
  EXPECT_EQ(IEColorSwapRB(TIERGBTriple{1, 2, 3}), 0x00010203);
  EXPECT_EQ(IEColorToRGB(0x00010203), (TIERGBTriple{1, 2, 3}));
  // The triple's braces run blue, green, red, the reverse of IECreateRGB's arguments; expected
  // values written as braces depend on this.
  EXPECT_EQ(IECreateRGB(1, 2, 3), (TIERGBTriple{3, 2, 1}));
  EXPECT_TRUE(IESameRGB(TIERGBTriple{1, 2, 3}, TIERGBTriple{1, 2, 3}));
}

TEST(IESettings, StartupValuesAndBlendRamp) {
  IEInitializeSettings();
  EXPECT_EQ(IEGrayWeightRed + IEGrayWeightGreen + IEGrayWeightBlue, 100);
  EXPECT_EQ(IEMemoryThresholdSetting, -1);
  EXPECT_EQ(IEPreviewBackgroundStyle, 0);
  EXPECT_EQ(IEBlendRamp[0], 0);
  EXPECT_EQ(IEBlendRamp[7], 0);
  EXPECT_EQ(IEBlendRamp[128], 64);
  EXPECT_EQ(IEBlendRamp[255], 128);
  // Two full halves add up to 256, one more than a byte holds, so a sum of ramp values has to be
  // clamped.
  EXPECT_EQ(std::min(IEBlendRamp[255] + IEBlendRamp[255], 255), 255);
  for (int i = 1; i < 256; ++i) EXPECT_GE(IEBlendRamp[i], IEBlendRamp[i - 1]);
}

TEST(IESettings, StartUpLeavesColourManagementUnboundAndNoRemoteSession) {
  ImageModelUnit.Initialization();
  EXPECT_FALSE(IEColorManagementBound());
  EXPECT_FALSE(IEIsRemoteSession());
  EXPECT_EQ(IEMsg(0, msEnglish), "Preview");
  // The first profile binds the library; bytes that are no profile are kept but do not open.
  std::vector<Byte> profile(128, 0);
  TIEICC icc;
  icc.LoadFromBuffer(profile.data(), Integer(profile.size()));
  EXPECT_TRUE(IEColorManagementBound());
  EXPECT_FALSE(icc.IsValid());
  EXPECT_EQ(icc.ProfileSize(), 128);
  // The profile object is still alive here, so its destructor runs after the library has been
  // unbound.
  ImageModelUnit.Finalization();
  EXPECT_FALSE(IEColorManagementBound());
  ImageModelUnit.Initialization();  // the word table stays filled for the tests after this one
}

TEST(IESettings, AutoAllocTagsAndZeroFill) {
  // The tag depends on the size: 1048575 bytes still get tag 0 and 1048576 get tag 1. IEAutoFree
  // takes the pointer by reference and sets it to null.
  void* small = IEAutoAlloc(0);
  EXPECT_EQ(IEAutoAllocTag(small), 0);
  IEAutoFree(small);
  EXPECT_EQ(small, nullptr);
  void* below = IEAutoAlloc(1048575);
  EXPECT_EQ(IEAutoAllocTag(below), 0);
  IEAutoFree(below);
  void* big = IEAutoAlloc(1048576);
  EXPECT_EQ(IEAutoAllocTag(big), 1);
  const Byte* bytes = static_cast<const Byte*>(big);
  bool zero = true;
  for (int i = 0; i < 1048576; ++i) zero = zero && bytes[i] == 0;
  EXPECT_TRUE(zero);
  IEAutoFree(big);
  EXPECT_THROW(IEAutoAlloc(UInt64(1) << 62), EOutOfMemory);
}

TEST(IEColorSpaces, CMYKAndLab) {
  EXPECT_EQ(RGBToCMYK(0), 0x01000000u);  // K is 1 for black, the channels 0
  EXPECT_EQ(RGBToCMYK(0x00FF0000) >> 24, 255u);
  TIERGBTriple c;
  // Red sits in bits 16 to 23 of this argument, whereas IEColorToRGB reads blue from there.
  CMYKToRGB(RGBToCMYK(0x00FF8040), c);
  EXPECT_EQ(c, IECreateRGB(0xFF, 0x80, 0x40));
  const TIERGBTriple white = IERGB2CIELab(IECreateRGB(255, 255, 255));
  EXPECT_EQ(white.rgbtBlue, 250);  // L * 2.5
  EXPECT_LE(std::abs(static_cast<signed char>(white.rgbtGreen)), 1);
  EXPECT_LE(std::abs(static_cast<signed char>(white.rgbtRed)), 1);
  EXPECT_EQ(IERGB2CIELab(IECreateRGB(0, 0, 0)), (TIERGBTriple{0, 0, 0}));
  EXPECT_EQ(IECIELab2RGB(TIERGBTriple{255, 0, 0}), IECreateRGB(255, 255, 255));
  // White encodes to a lightness byte of 250, but 250 decodes to slightly less than white, so the
  // two conversions are not an exact round trip.
  const TIERGBTriple grey = IECIELab2RGB(TIERGBTriple{250, 0, 0});
  EXPECT_LT(grey.rgbtRed, 255);
  EXPECT_GT(grey.rgbtRed, 240);
  EXPECT_EQ(grey.rgbtRed, grey.rgbtBlue);
}

TEST(IESharedRoutines, SafeStreamWriteFlagsAShortWriteAndKeepsTheFlag) {
  Byte block[4] = {};
  TCustomMemoryStream full(block, 4);
  TIEAbortFlag aborting;
  const Byte data[3] = {1, 2, 3};
  SafeStreamWrite(&full, aborting, data, 3);
  EXPECT_FALSE(aborting);
  // The first write left one byte of room, so data[0] lands in block[3] and the rest is lost; the
  // last check finds that 1 still there after the rewind.
  SafeStreamWrite(&full, aborting, data, 3);  // only one byte fits
  EXPECT_TRUE(aborting);
  full.SetPosition(0);
  SafeStreamWrite(&full, aborting, data, 1);  // a good write later does not clear it
  EXPECT_TRUE(aborting);
  EXPECT_EQ(block[3], 1);
}
