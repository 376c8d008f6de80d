// Every colour query and metric of every painter (the themed one without visual styles).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "controls/framework/painters/WinXPPainter.h"

namespace {

// Checks the colours and measurements that six painters report, by querying each shared painter
// instance and comparing the answers with tables written out here. For colours, the numbered
// queries are gathered into a map keyed by number, and each painter's expected map is the base
// painter's table with only its differences laid over it. Metrics use one row per painter, plus
// fixed values that must be the same for all six. A last test covers queries that depend on a
// button state, for the ultra-flat and Office 2003 painters only. Expected Office 2003 colours are
// mostly read from Office11Colors while the test runs, so those checks pin which entry is used,
// not its RGB value.
class PainterTableTest : public FrameworkTest {};

// Operation number -> colour, for the queries 7 .. 65 (30 is SizeGripCornerColor).
std::map<int, TColor> StyleColors(const TuiCustomLookAndFeelPainter* P) {
  using T = TuiCustomLookAndFeelPainter;
  // Position decides the key: entry 0 is stored as 7 and entry 21 as 28. An entry left out or
  // moved would file every later colour in this list under the wrong number. Queries that take
  // arguments do not fit this pointer type, so they are called by hand below.
  const std::vector<TColor (T::*)() const> plain = {
      &T::StyleColor7,  &T::StyleColor8,  &T::StyleColor9,  &T::StyleColor10, &T::StyleColor11, &T::StyleColor12,
      &T::StyleColor13, &T::StyleColor14, &T::StyleColor15, &T::StyleColor16, &T::StyleColor17, &T::StyleColor18,
      &T::StyleColor19, &T::StyleColor20, &T::StyleColor21, &T::StyleColor22, &T::StyleColor23, &T::StyleColor24,
      &T::StyleColor25, &T::StyleColor26, &T::StyleColor27, &T::StyleColor28};
  std::map<int, TColor> c;
  for (std::size_t i = 0; i < plain.size(); ++i) c[7 + int(i)] = (P->*plain[i])();
  // 29, 31 and 34 take two arguments, and both are passed as 0, so the tables hold only for that
  // pair.
  c[29] = P->StyleColor29(0, 0);
  c[30] = P->SizeGripCornerColor();
  c[31] = P->StyleColor31(0, 0);
  c[32] = P->StyleColor32();
  c[33] = P->StyleColor33();
  c[34] = P->StyleColor34(0, 0);
  // The second run starts at 35, again keyed by position, so its 31 entries end at 65.
  const std::vector<TColor (T::*)() const> rest = {
      &T::StyleColor35, &T::StyleColor36, &T::StyleColor37, &T::StyleColor38, &T::StyleColor39, &T::StyleColor40,
      &T::StyleColor41, &T::StyleColor42, &T::StyleColor43, &T::StyleColor44, &T::StyleColor45, &T::StyleColor46,
      &T::StyleColor47, &T::StyleColor48, &T::StyleColor49, &T::StyleColor50, &T::StyleColor51, &T::StyleColor52,
      &T::StyleColor53, &T::StyleColor54, &T::StyleColor55, &T::StyleColor56, &T::StyleColor57, &T::StyleColor58,
      &T::StyleColor59, &T::StyleColor60, &T::StyleColor61, &T::StyleColor62, &T::StyleColor63, &T::StyleColor64,
      &T::StyleColor65};
  for (std::size_t i = 0; i < rest.size(); ++i) c[35 + int(i)] = (P->*rest[i])();
  return c;
}

// Holds a value for each number from 7 to 65. The comparison walks the expected map, so a number
// dropped from here would go unchecked for every painter that does not override it, without any
// failure.
std::map<int, TColor> BaseColors() {
  return {{7, clWindow},        {8, clWindow},          {9, clWindow},      {10, clWindowText},
          {11, clBtnShadow},    {12, clBtnHighlight},   {13, clBtnText},    {14, clBtnFace},
          {15, clBtnText},      {16, clBtnShadow},      {17, clBtnShadow},  {18, clBtnFace},
          {19, clBtnFace},      {20, clBtnText},        {21, clBtnShadow},  {22, clBtnFace},
          {23, clBtnFace},      {24, clBtnText},        {25, clBlue},       {26, clBtnFace},
          {27, clBtnText},      {28, clBlue},           {29, clBtnShadow},  {30, clBtnFace},
          {31, clBtnFace},      {32, clDefault},        {33, clBlack},      {34, clBlack},
          {35, clBtnFace},      {36, clHighlight},      {37, clHighlightText}, {38, clWindow},
          {39, clWindowText},   {40, RGB(161, 157, 157)}, {41, clBtnFace},  {42, clBtnFace},
          {43, RGB(255, 255, 213)}, {44, clWindowText}, {45, clHighlight},  {46, clHighlightText},
          {47, clBtnFace},      {48, clBtnFace},        {49, clBtnText},    {50, clBtnFace},
          {51, clWhite},        {52, clBlack},          {53, clBtnFace},    {54, clBtnText},
          {55, clWhite},        {56, clBlack},          {57, clBlack},      {58, clBlack},
          {59, RGB(207, 207, 207)}, {60, clWhite},      {61, clBtnShadow},  {62, RGB(166, 202, 240)},
          {63, clNavy},         {64, clBtnShadow},      {65, clBtnShadow}};
}

// Takes the base table by value, so the caller's map is untouched and the changed copy is
// returned. An override replaces the entry with its number: {43, clWindow} turns the standard
// painter's 43 from RGB(255, 255, 213) into clWindow and leaves the other 58 entries alone. A
// number not in the table would be added.
std::map<int, TColor> With(std::map<int, TColor> AColors, const std::map<int, TColor>& AOverrides) {
  for (const auto& [n, c] : AOverrides) AColors[n] = c;
  return AColors;
}

TEST_F(PainterTableTest, StyleColoursOfEveryPainter) {
  // The index is not range-checked, so it must be a valid, non-negative position in
  // Office11Colors.
  const auto e = [](int i) { return Office11Colors[std::size_t(i)]; };
  // One blend serves both 23 and 31 of the Office 2003 painter, whose base value is clBtnFace in
  // each case.
  const TColor mid = Office11Blend(e(0), e(1), 50);
  struct TCase {
    const char* Name;
    // Borrowed from Instance(); the tests never delete it.
    const TuiCustomLookAndFeelPainter* Painter;
    std::map<int, TColor> Expected;
  };
  const TCase cases[] = {
      {"base", TuiCustomLookAndFeelPainter::Instance(), BaseColors()},
      {"standard", TuiStandardLookAndFeelPainter::Instance(), With(BaseColors(), {{43, clWindow}})},
      {"flat", TuiFlatLookAndFeelPainter::Instance(), BaseColors()},
      {"ultra-flat", TuiUltraFlatLookAndFeelPainter::Instance(), With(BaseColors(), {{40, clBtnShadow}})},
      {"Office 2003", TuiOffice11LookAndFeelPainter::Instance(),
       With(BaseColors(), {{11, e(16)}, {12, Office11StyleColor12()}, {14, e(2)}, {15, clBtnText},
                           {17, Office11StyleColor17()}, {18, e(0)}, {19, e(32)}, {21, Office11StyleColor17()},
                           {23, mid}, {31, mid}, {35, e(2)}, {36, e(33)}, {37, clWindowText}, {40, e(35)},
                           {41, e(34)}, {48, e(3)}, {50, e(3)}, {53, e(2)}, {55, e(34)}})},
      // Without visual styles the divider colour is the standard painter's.
      {"themed", TuiWinXPLookAndFeelPainter::Instance(), BaseColors()},
  };
  for (const TCase& c : cases) {
    const auto actual = StyleColors(c.Painter);
    // Symbolic colours are compared as returned, without ColorToRGB, so a painter that answers
    // with the resolved RGB of clBtnFace does not match clBtnFace. The name and number in the
    // message identify the failing cell, since all painters share this one line.
    for (const auto& [n, color] : c.Expected) EXPECT_EQ(actual.at(n), color) << c.Name << " StyleColor" << n;
  }
}

TEST_F(PainterTableTest, MetricsOfEveryPainter) {
  struct TRow {
    const char* Name;
    const TuiCustomLookAndFeelPainter* Painter;
    // Rows are filled by position and these fields share one type, so two swapped numbers still
    // compile. In the ultra-flat row, 1, 2, 1 are Border, DefaultButton and NormalButton, and the
    // later 7, 8 are SortWidth and SortHeight; the standard painter has 8, 7 there.
    Integer Border, DefaultButton, NormalButton, Indent, Shift, Expand, SmallExpand, HeaderWidth, SectionNormal,
        SortWidth, SortHeight, CellBorder, CellIndent, TabFrame, CloseHeight;
    bool HotButtons, ExpandFirst, HotHeaders, CellsFirst;
    // Kept apart because the Office 2003 painter differs between them: all sides for headers, but
    // only right and bottom for recessed panels.
    TuiBorders HeaderSides, PanelSides;
  };
  const TuiBorders all = uiBordersAll, rightBottom{bRight, bBottom};
  const TRow rows[] = {
      {"base", TuiCustomLookAndFeelPainter::Instance(), 0, 0, 0, 0, 0, 0, 9, 0, 1, 0, 0, 0, 0, 0, 14, false, true,
       false, true, all, all},
      {"standard", TuiStandardLookAndFeelPainter::Instance(), 2, 3, 2, 1, 1, 12, 9, 1, 2, 8, 7, 1, 1, 1, 14, false,
       true, false, true, all, all},
      {"flat", TuiFlatLookAndFeelPainter::Instance(), 1, 2, 1, 1, 1, 11, 9, 1, 1, 8, 7, 1, 1, 1, 14, false, true,
       false, true, all, all},
      {"ultra-flat", TuiUltraFlatLookAndFeelPainter::Instance(), 1, 2, 1, 2, 0, 11, 9, 1, 1, 7, 8, 1, 2, 1, 15, true,
       true, false, true, rightBottom, rightBottom},
      {"Office 2003", TuiOffice11LookAndFeelPainter::Instance(), 1, 2, 1, 2, 0, 11, 11, 1, 1, 7, 8, 1, 2, 1, 15, true,
       false, true, true, all, rightBottom},
      {"themed", TuiWinXPLookAndFeelPainter::Instance(), 2, 2, 2, 2, 0, 12, 9, 1, 1, 7, 8, 1, 1, 1, 14, true, false,
       true, false, all, all},
  };
  for (const TRow& r : rows) {
    const auto* p = r.Painter;
    // Adds the painter's name to any failure in this pass of the loop, as the checks below carry
    // no message of their own.
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(p->BorderThickness(), r.Border);
    EXPECT_EQ(p->ButtonBorderWidth(bpsDefault), r.DefaultButton);
    EXPECT_EQ(p->ButtonBorderWidth(bpsNormal), r.NormalButton);
    EXPECT_EQ(p->ButtonTextIndent(), r.Indent);
    EXPECT_EQ(p->PressedTextShift(), r.Shift);
    EXPECT_EQ(p->ExpandBoxSize(), r.Expand);
    // Fixed at 15 even for the base painter, whose plain expand box size is 0.
    EXPECT_EQ(p->GroupExpandBoxSize(), 15);
    EXPECT_EQ(p->SmallExpandBoxSize(), r.SmallExpand);
    EXPECT_EQ(p->HeaderBorderWidth(), r.HeaderWidth);
    EXPECT_EQ(p->SectionBorderWidth(bpsNormal), r.SectionNormal);
    // Only the normal state varies by painter: the standard one goes from 2 when normal to 1 when
    // pressed.
    EXPECT_EQ(p->SectionBorderWidth(bpsPressed), 1);
    EXPECT_EQ(p->SortMarkSize().cx, r.SortWidth);
    EXPECT_EQ(p->SortMarkSize().cy, r.SortHeight);
    // The area stays 16 wide whatever the mark's own size, including the base painter's 0 by 0
    // mark.
    EXPECT_EQ(p->SortMarkAreaSize().cx, 16);
    EXPECT_EQ(p->RecessedPanelBorderWidth(), r.CellBorder);
    EXPECT_EQ(p->RecessedCellBorderWidth(), r.CellBorder);
    EXPECT_EQ(p->RecessedCellIndent(), r.CellIndent);
    EXPECT_EQ(p->TabFrameWidth(false), r.TabFrame);
    EXPECT_EQ(p->CloseButtonExtent().cx, 16);
    EXPECT_EQ(p->CloseButtonExtent().cy, r.CloseHeight);
    EXPECT_EQ(p->HotTrackedButtons(), r.HotButtons);
    EXPECT_EQ(p->ExpandBoxDrawnFirst(), r.ExpandFirst);
    EXPECT_EQ(p->HotTrackedHeaders(), r.HotHeaders);
    EXPECT_EQ(p->RecessedCellsDrawnFirst(), r.CellsFirst);
    // The argument holds left and top, yet the ultra-flat painter must answer right and bottom and
    // the others all sides, so simply returning the argument would fail in each row.
    EXPECT_EQ(p->HeaderBorders(TuiBorders{bLeft, bTop}), r.HeaderSides);
    EXPECT_EQ(p->RecessedPanelBorders(), r.PanelSides);
    // The same everywhere in this program.
    EXPECT_EQ(p->MinThumbLength(true), 8);
    EXPECT_EQ(p->CheckBoxFrameWidth(), 2);
    EXPECT_EQ(p->ToggleCheckSize().cx, 13);
    EXPECT_EQ(p->DropDownButtonExtent().cx, 15);
    EXPECT_EQ(p->PopupFrameKind(), 1);
    EXPECT_EQ(p->NavigatorDefaultValue(), 1);
    EXPECT_EQ(p->EditorButtonTextColor(), clDefault);
    EXPECT_EQ(p->ContainerBorderColorFor(true), clDefault);
    EXPECT_EQ(p->ContainerBorderColorFor(false), clDefault);
    EXPECT_EQ(p->EditorButtonExtent().cx, 0);
    EXPECT_EQ(p->SplitterBarExtent(true).cy, 0);
    EXPECT_FALSE(p->TabDrawingSupported(false));
  }
}

TEST_F(PainterTableTest, ButtonColoursAndTheUltraFlatBranchsFrameColours) {
  const auto* uf = TuiUltraFlatLookAndFeelPainter::Instance();
  const auto* office = TuiOffice11LookAndFeelPainter::Instance();
  const auto e = [](int i) { return Office11Colors[std::size_t(i)]; };
  EXPECT_EQ(uf->ButtonFaceColor(bpsHot), GetLightHotColor());
  EXPECT_EQ(uf->ButtonFaceColor(bpsPressed), GetLightDownColor());
  EXPECT_EQ(uf->ButtonFaceColor(bpsDisabled), clBtnFace);
  // clRed stands for the caller's own glyph colour. Getting it back, as in the normal state, shows
  // it was passed through; the pressed and disabled states replace it.
  EXPECT_EQ(uf->ButtonGlyphColor(bpsPressed, clRed), clHighlightText);
  EXPECT_EQ(uf->ButtonGlyphColor(bpsNormal, clRed), clRed);
  EXPECT_EQ(uf->ButtonGlyphColor(bpsDisabled, clRed), clBtnShadow);
  // A pressed button's glyph is drawn in the normal state, so being pressed shows through the face
  // and glyph colours checked above.
  EXPECT_EQ(uf->ButtonGlyphState(bpsPressed), bpsNormal);
  EXPECT_EQ(uf->StateFrameColor(bpsNormal), clBtnShadow);
  EXPECT_EQ(uf->StateFrameColor(bpsHot), clHighlight);
  EXPECT_EQ(uf->FrameLineColor(), clBtnShadow);
  EXPECT_EQ(uf->DarkFrameColor(), clBtnText);
  EXPECT_EQ(uf->HighlightFrameColor(), clHighlight);
  // In a group of three, the outer edges are 2 wide and the edges facing a neighbour are 1. The
  // first button therefore has left 2 and right 1, the middle one left 1 but top 2, and the last
  // one right 2.
  const TRect first = uf->GroupButtonBorderWidths(3, 0), middle = uf->GroupButtonBorderWidths(3, 1),
              last = uf->GroupButtonBorderWidths(3, 2);
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(first.right, 1);
  EXPECT_EQ(middle.left, 1);
  EXPECT_EQ(middle.top, 2);
  EXPECT_EQ(last.right, 2);

  EXPECT_EQ(office->ButtonFaceColor(bpsNormal), e(2));
  EXPECT_EQ(office->ButtonFaceColor(bpsHot), e(22));
  EXPECT_EQ(office->ButtonFaceColor(bpsPressed), e(24));
  // The disabled face leaves the Office 2003 table and falls back to the same system colour as the
  // ultra-flat painter.
  EXPECT_EQ(office->ButtonFaceColor(bpsDisabled), clBtnFace);
  EXPECT_EQ(office->CheckBoxFaceColor(bpsHot), e(22));
  EXPECT_EQ(office->CheckBoxFaceColor(bpsNormal), clWindow);
  EXPECT_EQ(office->StateFrameColor(bpsNormal), e(14));
  EXPECT_EQ(office->StateFrameColor(bpsPressed), e(21));
  // Same entry as the normal state's frame, just as the highlight frame below shares entry 21 with
  // the pressed state.
  EXPECT_EQ(office->FrameLineColor(), e(14));
  EXPECT_EQ(office->DarkFrameColor(), clBtnText);
  EXPECT_EQ(office->HighlightFrameColor(), e(21));
  EXPECT_EQ(office->SchemeDarkColor(), e(1));
  EXPECT_EQ(office->SchemeLightColor(), e(15));
  // No colour scheme is active here: the pressed glyph is drawn in the selection's text colour.
  ASSERT_FALSE(UsesThemeColorScheme());
  EXPECT_EQ(office->ButtonGlyphColor(bpsPressed, clRed), clHighlightText);
  EXPECT_EQ(office->ButtonGlyphColor(bpsDisabled, clRed), e(31));
  // Unlike the ultra-flat painter, this one ignores the caller's clRed even in the normal state
  // and uses its own table entry.
  EXPECT_EQ(office->ButtonGlyphColor(bpsNormal, clRed), e(30));
}

}  // namespace
