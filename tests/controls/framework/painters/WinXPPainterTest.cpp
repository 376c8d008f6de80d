// The themed painter against a recording theme library: the theme class, part and state of each
// operation, the measurements it takes from the theme, and what it draws when a theme (or a theme
// call) is missing.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FakeTheme.h"
#include "FrameworkFixture.h"
#include "PainterSurface.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/painters/RadioImages.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "controls/framework/painters/WinXPPainter.h"

namespace {

// The shared theme library set up as the painter's: part sizes for the check, radio, close and
// gripper parts, a Luna theme name, every colour answered from its property, round regions, and
// backgrounds, text and edges recorded (backgrounds without filling) in the order drawn.
class WinXPPainterTest : public FrameworkTest {
 protected:
  void SetUp() override {
    TFakeTheme::Install();
    TFakeTheme::Unbound = FUnbound;
    // Every part's content is its bounds less 3 at left and top and 4 at right and bottom.
    TFakeTheme::Margins = RECT{3, 3, 4, 4};
    TFakeTheme::FillsBackgrounds = false;
    TFakeTheme::DrawsText = TFakeTheme::DrawsEdges = true;
    TFakeTheme::RoundRegions = true;
    TFakeTheme::ThemeFile = u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
    TFakeTheme::ColorName = u"NormalColor";
    ColorsFail(false);
    TFakeTheme::TrueSizes = {{2, SIZE{13, 13}}, {3, SIZE{13, 13}}, {19, SIZE{12, 10}}, {8, SIZE{17, 9}}, {9, SIZE{9, 17}}};
    TFakeTheme::MinSizes = {{8, SIZE{17, 9}}, {9, SIZE{9, 11}}};
    FrameworkTest::SetUp();
  }
  void TearDown() override {
    FrameworkTest::TearDown();
    TFakeTheme::Uninstall();
  }
  static const TuiWinXPLookAndFeelPainter* XP() { return TuiWinXPLookAndFeelPainter::Instance(); }
  // Forgets the cached handles so that a changed set of missing classes applies.
  static void Missing(std::set<std::u16string> AClasses) {
    TFakeTheme::Missing = std::move(AClasses);
    ReleaseAllThemes();
  }
  // Every colour is its property's low byte in red, or no colour call succeeds.
  static void ColorsFail(bool AFail) {
    TFakeTheme::Colors = [AFail](int, int, int Prop) -> std::optional<COLORREF> {
      if (AFail) return std::nullopt;
      return RGB(Prop % 256, 1, 2);
    };
  }
  static std::vector<TFakeThemeCall> Take() { return std::exchange(TFakeTheme::Calls, {}); }

  std::set<std::string> FUnbound;  // entry points the library lacks, bound as the units start
};

void ExpectCall(const TFakeThemeCall& C, const char* AOp, const char* AClass, int APart, int AState) {
  EXPECT_EQ(C.Op, AOp);
  EXPECT_EQ(std::string(C.Class.begin(), C.Class.end()), AClass);
  EXPECT_EQ(C.Part, APart) << AClass;
  EXPECT_EQ(C.State, AState) << AClass << " part " << APart;
}

TEST_F(WinXPPainterTest, EachOperationDrawsItsPartAndState) {
  TPainterSurface s(60, 40);
  TuiCanvas* c = s.Canvas.get();
  const TRect r{0, 0, 40, 20};
  struct TCase {
    std::function<void()> Draw;
    const char* Class;
    int Part, State;
  };
  const TCase cases[] = {
      {[&] { XP()->PaintButton(c, r, "", bpsDefault, true, clDefault, clDefault, false); }, "Button", 1, 5},
      {[&] { XP()->DrawArrowButtonFrame(c, r, bpsDisabled); }, "Button", 1, 4},
      {[&] { XP()->PaintCheckGlyph(c, r, bpsHot, true, clDefault); }, "Button", 3, 6},
      {[&] { XP()->PaintCheckGlyph(c, r, bpsDisabled, false, clDefault); }, "Button", 3, 4},
      {[&] { XP()->PaintRadioButton(c, 5, 6, bpsPressed, true, false, clDefault, false); }, "Button", 2, 7},
      {[&] { XP()->DrawArrowButton(c, r, bpsHot, aoLeft, true); }, "ScrollBar", 1, 10},
      {[&] { XP()->DrawArrowButton(c, r, bpsDisabled, aoRight, false); }, "ScrollBar", 1, 16},
      {[&] { XP()->PaintScrollBarPart(c, false, r, sbaPageUp, bpsPressed); }, "ScrollBar", 6, 3},
      {[&] { XP()->PaintScrollBarPart(c, true, r, sbaPageDown, bpsNormal); }, "ScrollBar", 5, 1},
      {[&] { XP()->PaintScrollBarPart(c, false, r, sbaLineDown, bpsNormal); }, "ScrollBar", 1, 5},
      {[&] { XP()->PaintSizeGrip(c, r, clDefault); }, "ScrollBar", 10, 1},
      {[&] { XP()->PaintCloseButton(c, r, bpsPressed); }, "Window", 19, 3},
      {[&] { XP()->PaintDropDownButton(c, r, bpsDisabled, true); }, "ComboBox", 1, 4},
      {[&] { XP()->PaintToolButton(c, r, bpsNormal); }, "ToolBar", 1, 2},
      {[&] { XP()->PaintToolButton(c, r, bpsHot); }, "ToolBar", 1, 5},
      {[&] { XP()->DrawExpandBox(c, r, true, clDefault); }, "TreeView", 2, 2},
      {[&] { XP()->DrawSmallExpandBox(c, r, false, clRed, clRed); }, "TreeView", 2, 1},
      {[&] { XP()->DrawGroupExpandButton(c, r, false, bpsHot); }, "ExplorerBar", 7, 2},
      {[&] { XP()->DrawGroupExpandButton(c, r, true, bpsPressed); }, "ExplorerBar", 6, 3},
      {[&] { XP()->PaintControlBorder(c, r); }, "ListView", 5, 0},
      {[&] { XP()->DrawStepButton(c, r, TRect{2, 2, 9, 9}, true, bpsHot); }, "Tab", 1, 2},
  };
  for (const TCase& k : cases) {
    Take();
    k.Draw();
    const auto calls = Take();
    ASSERT_FALSE(calls.empty()) << k.Class << " " << k.Part;
    ExpectCall(calls.front(), "background", k.Class, k.Part, k.State);
  }
  // The thumb (drawn even when disabled) and its gripper.
  XP()->PaintScrollBarPart(c, true, r, sbaThumb, bpsDisabled);
  auto calls = Take();
  ASSERT_EQ(calls.size(), 2u);
  ExpectCall(calls[0], "background", "ScrollBar", 2, 4);
  ExpectCall(calls[1], "background", "ScrollBar", 8, 0);
  // A push button's caption goes through the theme too, centred on one line.
  XP()->PaintButton(c, r, "Ok", bpsHot, true, clDefault, clDefault, false);
  calls = Take();
  ASSERT_EQ(calls.size(), 2u);
  ExpectCall(calls[1], "text", "Button", 1, 2);
  EXPECT_EQ(calls[1].Flags, 37u);
  EXPECT_EQ(calls[1].Text, u"Ok");
  // The radio button is as large as the theme's radio part.
  XP()->PaintRadioButton(c, 5, 6, bpsNormal, false, false, clDefault, false);
  calls = Take();
  EXPECT_EQ(calls[0].Rect.right, 18);
  EXPECT_EQ(calls[0].Rect.bottom, 19);
  // The recessed panel's edge: raised inner on all sides.
  XP()->DrawRecessedPanelFrame(c, r);
  calls = Take();
  ExpectCall(calls[0], "edge", "Edit", 0, 0);
  EXPECT_EQ(calls[0].Flags, 4u * 100 + 15);
}

TEST_F(WinXPPainterTest, HeadersUseTheRightMostPartOnlyForTheLastPlainHeaderOfTheBlueScheme) {
  ASSERT_EQ(Office11SchemeKind(), osBlue);
  TPainterSurface s(60, 20);
  const TRect r{0, 0, 60, 20}, text{4, 2, 50, 18};
  XP()->PaintHeader(s.Canvas.get(), r, text, {}, uiBordersAll, bpsNormal, taLeftJustify, vaCenter, false, false, "Name",
                    nullptr, clBtnText, clBtnFace, nullptr, true, false);
  auto calls = Take();
  ASSERT_EQ(calls.size(), 2u);
  ExpectCall(calls[0], "background", "Header", 3, 1);
  ExpectCall(calls[1], "text", "Header", 3, 1);
  EXPECT_EQ(calls[1].Rect.left, 4);
  XP()->PaintHeader(s.Canvas.get(), r, text, {}, uiBordersAll, bpsPressed, taLeftJustify, vaCenter, false, false, "Name",
                    nullptr, clBtnText, clBtnFace, nullptr, true, false);
  calls = Take();
  ExpectCall(calls[0], "background", "Header", 1, 3);
  EXPECT_EQ(calls[1].Rect.left, 5) << "a pressed header's text moves right and down";
  EXPECT_EQ(calls[1].Rect.top, 3);
}

TEST_F(WinXPPainterTest, ThemedTextFlags) {
  TPainterSurface s(60, 40);
  HTHEME theme = ThemeHandleFor(toHeader);
  Take();
  XP()->DrawThemedText(s.Canvas.get(), theme, 1, 1, TRect{}, TRect{0, 0, 60, 40}, taRightJustify, vaBottom, true, true,
                       false, "Two words", nullptr, clBtnText, clBtnFace);
  auto calls = Take();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Flags, 2u | 8u | 16u | 32768u | 2048u | 8192u);
  EXPECT_GT(calls[0].Rect.top, 0) << "a multi-line block at the bottom starts lower";
  XP()->DrawThemedText(s.Canvas.get(), theme, 1, 1, TRect{}, TRect{0, 0, 60, 40}, taCenter, vaTop, false, false, true,
                       "One", nullptr, clBtnText, clBtnFace);
  calls = Take();
  EXPECT_EQ(calls[0].Flags, 1u | 32u | 8192u);
  XP()->DrawThemedText(s.Canvas.get(), theme, 1, 1, TRect{}, TRect{0, 0, 60, 40}, taCenter, vaTop, false, false, true,
                       "", nullptr, clBtnText, clBtnFace);
  EXPECT_TRUE(Take().empty());
}

TEST_F(WinXPPainterTest, MeasurementsComeFromTheTheme) {
  EXPECT_EQ(XP()->GetPainterKind(), pkNative);
  EXPECT_EQ(XP()->BorderThickness(), 1);
  EXPECT_EQ(XP()->ButtonBorderWidth(bpsNormal), 3);
  EXPECT_EQ(XP()->HeaderBorderWidth(), 3);
  EXPECT_EQ(XP()->RecessedCellBorderWidth(), 3);
  EXPECT_EQ(XP()->CheckBoxFrameWidth(), 0);
  EXPECT_EQ(XP()->CheckBoxExtent().cx, 13);
  EXPECT_EQ(XP()->RadioButtonExtent().cy, 13);
  EXPECT_EQ(XP()->CloseButtonExtent().cx, 16);
  EXPECT_EQ(XP()->CloseButtonExtent().cy, 14);
  EXPECT_EQ(XP()->ExpandBoxSize(), 13);
  EXPECT_EQ(XP()->SmallExpandBoxSize(), 13);
  EXPECT_TRUE(XP()->TabDrawingSupported(false));
  // Gripper sizes: vertical minimum 11 wide... the width counts for vertical bars, plus 4 for the
  // true size: max(8, 9, 9 + 4); horizontal bars: max(8, 9, 9 + 4).
  EXPECT_EQ(XP()->MinThumbLength(false), 13);
  EXPECT_EQ(XP()->MinThumbLength(true), 13);
  TFakeTheme::TrueSizes.erase(9);
  EXPECT_EQ(XP()->MinThumbLength(false), 9);
  const TRect widths = XP()->GroupButtonBorderWidths(3, 0);
  EXPECT_EQ(widths.left, 3);
  EXPECT_EQ(widths.right, 4);
  TFakeTheme::PartlyTransparent = true;
  const TRect less = XP()->GroupButtonBorderWidths(3, 0), grown = XP()->GroupButtonDisplayBounds(TRect{5, 5, 9, 9}, 3, 0);
  EXPECT_EQ(less.left, 2);
  EXPECT_EQ(less.bottom, 3);
  EXPECT_EQ(grown.left, 4);
  EXPECT_EQ(grown.right, 10);
  EXPECT_EQ(XP()->ButtonFaceColor(bpsNormal), TColor(RGB(204, 1, 2)));
  EXPECT_EQ(XP()->StyleColor40(), TColor(RGB(3801 % 256, 1, 2)));
  EXPECT_TRUE(XP()->PointOverGroupExpandBox(TRect{0, 0, 20, 20}, TPoint{10, 10}));
  EXPECT_FALSE(XP()->PointOverGroupExpandBox(TRect{0, 0, 20, 20}, TPoint{0, 0})) << "outside the theme's round region";
}

TEST_F(WinXPPainterTest, WithoutAThemeItDrawsAsTheStandardPainter) {
  Missing({u"Button", u"ListView", u"ScrollBar", u"Header", u"ComboBox", u"Tab"});
  EXPECT_EQ(XP()->BorderThickness(), 2);
  EXPECT_EQ(XP()->ButtonBorderWidth(bpsDefault), 2);
  EXPECT_EQ(XP()->CheckBoxFrameWidth(), 2);
  EXPECT_EQ(XP()->MinThumbLength(false), 8);
  const TRect widths = XP()->GroupButtonBorderWidths(3, 1);
  EXPECT_EQ(widths.left, 2);
  EXPECT_EQ(widths.bottom, 2);
  // The border, a scroll-bar part and a check box are the standard painter's pixels.
  for (int part = 0; part < 3; ++part) {
    TPainterSurface themed(30, 20), standard(30, 20);
    const TRect r{0, 0, 17, 17};
    auto draw = [&](const TuiCustomLookAndFeelPainter* p, TuiCanvas* c) {
      if (part == 0) p->PaintControlBorder(c, TRect{0, 0, 30, 20});
      if (part == 1) p->PaintScrollBarPart(c, false, r, sbaLineUp, bpsPressed);
      if (part == 2) p->PaintCheckBoxButton(c, TRect{0, 0, 13, 13}, bpsHot, TuiCheckBoxState::cbsChecked);
    };
    draw(XP(), themed.Canvas.get());
    draw(TuiStandardLookAndFeelPainter::Instance(), standard.Canvas.get());
    const std::map<char, TColor> key{{'h', clBtnHighlight}, {'s', clBtnShadow}, {'d', cl3DDkShadow},
                                     {'l', cl3DLight},     {'f', clBtnFace},   {'t', clBtnText}};
    EXPECT_EQ(themed.Picture(TRect{0, 0, 30, 20}, key), standard.Picture(TRect{0, 0, 30, 20}, key)) << part;
  }
  EXPECT_TRUE(Take().empty());
}

TEST_F(WinXPPainterTest, FailedThemeCallsAnswerAsTheStandardPainter) {
  // Mended: these answers were left unset when the theme had nothing to say.
  ColorsFail(true);
  EXPECT_EQ(XP()->ButtonFaceColor(bpsHot), clBtnFace);
  EXPECT_EQ(XP()->StyleColor40(), TColor(RGB(161, 157, 157)));
  EXPECT_EQ(XP()->ButtonGlyphColor(bpsDisabled, clDefault), clBtnShadow);
  TPainterSurface themed(30, 12), standard(30, 12);
  const TuiViewParams params{nullptr, clWindow, nullptr, clBtnText};
  XP()->DrawDividerBar(themed.Canvas.get(), TRect{0, 0, 30, 12}, params, true);
  TuiStandardLookAndFeelPainter::Instance()->DrawDividerBar(standard.Canvas.get(), TRect{0, 0, 30, 12}, params, true);
  const std::map<char, TColor> key{{'h', clBtnHighlight}, {'s', clBtnShadow}, {'d', cl3DDkShadow}, {'f', clBtnFace}};
  EXPECT_EQ(themed.Picture(TRect{0, 0, 30, 12}, key), standard.Picture(TRect{0, 0, 30, 12}, key));

  // The radio part without a size: the shared radio images of the standard look.
  TFakeTheme::TrueSizes.erase(2);
  const TSize extent = XP()->RadioButtonExtent();
  EXPECT_EQ(extent.cx, SharedRadioImages()->ImageSize().cx);
  TPainterSurface radio(extent.cx, extent.cy), expected(extent.cx, extent.cy);
  Take();
  XP()->PaintRadioButton(radio.Canvas.get(), 0, 0, bpsNormal, true, false, clDefault, false);
  EXPECT_TRUE(Take().empty());
  SharedRadioImages()->PaintImage(expected.Canvas.get(), 0, 0, clDefault, lfStandard, bpsNormal, true, false, false);
  const std::map<char, TColor> rkey{{'s', clBtnShadow}, {'h', clBtnHighlight}, {'d', cl3DDkShadow}, {'#', clWindowText}};
  EXPECT_EQ(radio.Picture(TRect{0, 0, extent.cx, extent.cy}, rkey),
            expected.Picture(TRect{0, 0, extent.cx, extent.cy}, rkey));
  EXPECT_GT(radio.Count(cl3DDkShadow), 0);
}

// A library without the measuring entry points (an older one): the painter answers as the
// standard one instead of calling through a null pointer.
class WinXPPainterOlderLibraryTest : public WinXPPainterTest {
 protected:
  void SetUp() override {
    FUnbound = {"GetThemePartSize", "GetThemeBackgroundContentRect", "GetThemeColor"};
    WinXPPainterTest::SetUp();
  }
};

TEST_F(WinXPPainterOlderLibraryTest, MissingEntryPointsAnswerAsTheStandardPainter) {
  ASSERT_TRUE(ThemeLibraryLoaded());
  ASSERT_EQ(ThemeEntryPoint(teGetThemePartSize), nullptr);
  const auto* standard = TuiStandardLookAndFeelPainter::Instance();
  EXPECT_EQ(XP()->CheckBoxExtent().cx, standard->CheckBoxExtent().cx);
  EXPECT_EQ(XP()->RadioButtonExtent().cx, standard->RadioButtonExtent().cx);
  EXPECT_EQ(XP()->ExpandBoxSize(), standard->ExpandBoxSize());
  EXPECT_EQ(XP()->CloseButtonExtent().cx, standard->CloseButtonExtent().cx);
  EXPECT_EQ(XP()->ButtonFaceColor(bpsHot), clBtnFace);
  SIZE size{};
  EXPECT_EQ(GetThemePartSize(ThemeHandleFor(toButton), nullptr, 3, 1, nullptr, 1, size), E_FAIL);
  RECT content{};
  EXPECT_EQ(GetThemeBackgroundContentRect(ThemeHandleFor(toButton), nullptr, 1, 1, RECT{0, 0, 9, 9}, content), E_FAIL);
}

TEST_F(WinXPPainterTest, TheOffice2003PainterHandsScrollBarPartsToTheThemedOrTheStandardPainter) {
  TPainterSurface s(20, 20);
  const auto* office = TuiOffice11LookAndFeelPainter::Instance();
  Take();
  office->PaintScrollBarPart(s.Canvas.get(), false, TRect{0, 0, 17, 17}, sbaThumb, bpsNormal);
  auto calls = Take();
  ASSERT_EQ(calls.size(), 2u);
  ExpectCall(calls[0], "background", "ScrollBar", 3, 1);
  Missing({u"ScrollBar"});
  office->PaintScrollBarPart(s.Canvas.get(), false, TRect{0, 0, 17, 17}, sbaThumb, bpsNormal);
  EXPECT_TRUE(Take().empty());
  EXPECT_GT(s.Count(cl3DDkShadow), 0) << "the standard thumb's frame";
}

TEST_F(WinXPPainterTest, TabsReachPastMissingSidesAndVerticalTabsAreTurned) {
  TPainterSurface s(60, 60);
  Take();
  XP()->PaintTab(s.Canvas.get(), TRect{10, 0, 50, 20}, TuiBorders{bLeft}, "Tab", bpsPressed, false, nullptr, clBtnText,
                 clBtnFace, false);
  auto calls = Take();
  ASSERT_EQ(calls.size(), 2u);
  ExpectCall(calls[0], "background", "Tab", 1, 3);
  const TRect pressed{10, 0, 52, 21};
  EXPECT_TRUE(EqualRect(&calls[0].Rect, &pressed));
  ExpectCall(calls[1], "text", "Tab", 1, 3);
  const TRect pressedText{10, 0, 52, 19};
  EXPECT_TRUE(EqualRect(&calls[1].Rect, &pressedText));

  XP()->PaintTab(s.Canvas.get(), TRect{0, 10, 20, 50}, uiBordersAll, "Tab", bpsNormal, true, nullptr, clBtnText,
                 clBtnFace, false);
  calls = Take();
  ASSERT_EQ(calls.size(), 2u);
  // Drawn lying down into a bitmap of the turned size, its text placed in the tab as it stands.
  const TRect lying{0, 0, 40, 20}, standing{0, 10, 20, 50};
  EXPECT_TRUE(EqualRect(&calls[0].Rect, &lying));
  EXPECT_TRUE(EqualRect(&calls[1].Rect, &standing));
  EXPECT_EQ(calls[1].Flags, 1u | 4u | 32u | 2048u | 8192u);
}

// The strip is the theme's tab pane drawn past the strip's far side (by the pane's content margins
// along the strip, by ten pixels across it) and clipped to the strip; the themed tab frame draws
// nothing, and without a tab theme the standard strip is drawn.
TEST_F(WinXPPainterTest, TheTabStripIsTheThemesPaneClippedToTheStrip) {
  TPainterSurface s(140, 140);
  TuiCanvas* c = s.Canvas.get();
  struct TCase {
    TRect R;
    bool Vertical;
    TRect Pane;
  };
  // The recording theme's content is the bounds less 3 at left and top and 4 at right and bottom.
  for (const TCase& k : {TCase{{10, 10, 110, 40}, false, {10, 10, 111, 50}},
                         TCase{{20, 5, 50, 125}, true, {20, 5, 60, 126}}}) {
    Take();
    XP()->DrawTabStrip(c, k.R, uiBordersAll, k.Vertical);
    const auto calls = Take();
    ASSERT_EQ(calls.size(), 1u) << k.Vertical;
    ExpectCall(calls[0], "background", "Tab", 9, 0);
    EXPECT_TRUE(EqualRect(&calls[0].Rect, &k.Pane)) << k.Vertical;
    EXPECT_TRUE(EqualRect(&calls[0].Clip, &k.R)) << k.Vertical;
  }
  EXPECT_TRUE(XP()->TabDrawingSupported(false));
  EXPECT_TRUE(XP()->HotTrackedTabs(true));
  XP()->DrawTabFrame(c, TRect{0, 0, 40, 20}, bTop, uiBordersAll, false);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(s.Count(kUntouched), 140 * 140);

  Missing({u"Tab"});
  EXPECT_FALSE(XP()->HotTrackedTabs(false));
  XP()->DrawTabStrip(c, TRect{10, 10, 110, 40}, uiBordersAll, false);
  EXPECT_TRUE(Take().empty());
  const TRect drawn = s.BoundsOfAllBut(kUntouched), strip{10, 10, 110, 40};
  EXPECT_TRUE(EqualRect(&drawn, &strip));
  EXPECT_GT(s.Count(clBtnHighlight), 0) << "the standard strip's raised edge";
}

// Section content and button focus come from the theme's measurements; arrows are the base's and
// inverting an area draws nothing in the themed painter.
TEST_F(WinXPPainterTest, SectionContentFocusBoundsArrowsAndInversion) {
  const TRect r{0, 0, 40, 20};
  const Integer border = XP()->HeaderBorderWidth();
  EXPECT_EQ(border, 3);
  const TRect section = XP()->SectionContentBounds(r, bpsNormal), shrunk{3, 3, 37, 17};
  EXPECT_TRUE(EqualRect(&section, &shrunk));
  const TRect focus = XP()->ButtonFocusBounds(nullptr, r), content{3, 3, 36, 16};
  EXPECT_TRUE(EqualRect(&focus, &content));
  TPainterSurface a(16, 16), b(16, 16);
  XP()->PaintArrow(a.Canvas.get(), TRect{0, 0, 16, 16}, aoDown, clBlack);
  TuiCustomLookAndFeelPainter::Instance()->PaintArrow(b.Canvas.get(), TRect{0, 0, 16, 16}, aoDown, clBlack);
  EXPECT_EQ(a.Picture(TRect{0, 0, 16, 16}, {{'#', clBlack}}), b.Picture(TRect{0, 0, 16, 16}, {{'#', clBlack}}));
  EXPECT_GT(a.Count(clBlack), 0);
  a.Fill(clWhite);
  XP()->InvertArea(a.Canvas.get(), TRect{0, 0, 16, 16});
  EXPECT_EQ(a.Count(clWhite), 16 * 16);
  EXPECT_TRUE(Take().empty());
  Missing({u"Header", u"Button"});
  // The base's bounds with the themed section border, the standard header border of one pixel.
  const TRect plain = XP()->SectionContentBounds(r, bpsNormal), byOne{1, 1, 39, 19};
  EXPECT_TRUE(EqualRect(&plain, &byOne));
  const TRect noTheme = XP()->ButtonFocusBounds(nullptr, r), inset{4, 4, 36, 16};
  EXPECT_TRUE(EqualRect(&noTheme, &inset));
}

}  // namespace
