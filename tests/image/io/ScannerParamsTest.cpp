#include <gtest/gtest.h>

#include "image/io/TIEImageIO.h"

TEST(ScannerParamsTest, ComponentOwnsSettingsThatResetToTheirDefaults) {
  TIEImageIO io(nullptr);
  TIETWainParams& p = io.ScannerParams();
  EXPECT_EQ(p.Owner, &io);
  p.Sources.push_back({1, 2, 3});
  p.SourceListValid = true;
  p.SelectedSource = 2;
  const double d = 1.5;
  p.DoubleCapabilities[3]->Add(&d);
  const Integer i = 7;
  p.IntegerCapabilities[1]->Add(&i);
  p.CapabilitiesValid = true;
  p.Gamma = 1.0;
  p.UnsetValues = {3, 4};
  p.Frame.fill(9);
  p.FrameEnabled = true;
  p.Flags.fill(true);
  p.Texts[2] = "x";
  p.LastError = 5;
  p.LastErrorText = "e";
  int marker = 0;
  p.Link.LibraryHandle = &marker;  // the link is not part of a reset

  p.Reset();
  EXPECT_TRUE(p.Sources.empty());
  EXPECT_FALSE(p.SourceListValid);
  EXPECT_EQ(p.SelectedSource, 0);
  EXPECT_EQ(p.DoubleCapabilities[3]->Count(), 0);
  EXPECT_EQ(p.IntegerCapabilities[1]->Count(), 0);
  EXPECT_FALSE(p.CapabilitiesValid);
  EXPECT_DOUBLE_EQ(p.Gamma, 2.2);
  EXPECT_EQ(p.UnsetValues[0], -1.0);
  EXPECT_EQ(p.Frame[7], 0);
  EXPECT_FALSE(p.FrameEnabled);
  int on = 0;
  for (bool f : p.Flags) on += f;
  EXPECT_EQ(on, 4);
  EXPECT_TRUE(p.Texts[2].empty());
  EXPECT_EQ(p.LastError, 0);
  EXPECT_EQ(p.Link.LibraryHandle, &marker);

  // Shutting down releases what the link holds and nothing more.
  IETW_Shutdown(p.Link, nullptr);
  EXPECT_EQ(p.Link.LibraryHandle, nullptr);
  EXPECT_EQ(p.Link.EntryPoint, nullptr);
}
