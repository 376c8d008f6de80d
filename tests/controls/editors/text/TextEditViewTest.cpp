// The text editor's view as a host painting values in place sees it: calculated for a rectangle,
// given a value, painted onto a bitmap (saved to $UI_TEST_PICTURES/text_edit_view.bmp when set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditViewFixture.h"
#include "FakeEditHost.h"
#include "controls/editors/text/TextEditViewData.h"
#include "platform/rtl/CodePage.h"
#include "text/TextTestSupport.h"

namespace {

// Shows text values through the view classes without a real editor. A test sets Props and Style,
// calls Make, adjusts the view data that Make provides, and then calls Show or Calc before it
// reads TextInfo or the pixels.
class TextEditViewTest : public EditViewTest {
 protected:
  void SetUp() override {
    EditViewTest::SetUp();
    // Replaces the settings with a kind whose editing kind a test can set; Text() relies on this
    // type.
    Props = std::make_unique<TKindProperties>(nullptr);
    Style()->WriteColor(clWindow);
    Style()->WriteTextColor(clBlack);
    // The surface, the editor's background and the text get different colours, so that the tests
    // can find ink by its colour.
    Surface = std::make_unique<TPainterSurface>(260, 200, clBtnFace);
    Font.SetName(kGdiTestFaceName);
    Font.SetHeight(-11);
    Style()->WriteFont(&Font);
  }
  // An unchecked cast: it holds as long as Props is the TKindProperties made in SetUp.
  TKindProperties* Text() { return static_cast<TKindProperties*>(Props.get()); }
  TuiCustomTextEditViewData* TextData() { return static_cast<TuiCustomTextEditViewData*>(ViewData.get()); }
  TuiCustomTextEditViewInfo* TextInfo() { return static_cast<TuiCustomTextEditViewInfo*>(ViewInfo.get()); }
  // Calculated for ABounds, given AValue and painted.
  void Show(const TRect& ABounds, const AnsiString& AValue, bool APaint = true) {
    // The rectangles come first and the value after them; the text flags and the painting then use
    // both.
    Calc(ABounds);
    ViewData->EditValueToDrawValue(Surface->Canvas.get(), Variant(AValue), ViewInfo.get());
    // Flags that depend on the text are worked out once the text is known.
    TextData()->CalculateTextFlags(Surface->Canvas.get(), TextInfo());
    // Without painting the surface stays as it was, which is enough for tests that read calculated
    // fields.
    if (APaint) ViewInfo->PaintAll(Surface->Canvas.get());
  }
  TFont Font;
};

// The flags are read straight after Make, with no rectangle or value given. The bits 0x2C0 are
// there in each case and the alignments add theirs: right and bottom give 0x2E2, centre and centre
// give 0x2D1.
TEST_F(TextEditViewTest, TextFlagsFollowTheAlignment) {
  const struct {
    TAlignment Horz;
    TuiEditVertAlignment Vert;
    Integer Flags;
  } cases[] = {{taLeftJustify, taTopJustify, 0x2C0},
               {taRightJustify, taBottomJustify, 0x2C0 | 0x2 | 0x20},
               {taCenter, taVCenter, 0x2C0 | 0x1 | 0x10}};
  for (const auto& c : cases) {
    Props->GetAlignment()->SetHorz(c.Horz);
    Props->GetAlignment()->SetVert(c.Vert);
    Make();
    EXPECT_EQ(TextData()->GetTextFlags(), c.Flags);
  }
}

TEST_F(TextEditViewTest, FixedListsLeaveAPixelForTheirFrame) {
  const TRect bounds{10, 10, 130, 31};
  Make();
  Calc(bounds);
  // A copy, since the loop below calls Make and Calc again and reads the new rectangle through the
  // same accessor.
  const TRect plain = TextInfo()->TextBounds;
  // The pixel is taken at the side the text leans on: left-aligned text in a fixed list starts one
  // pixel further right, right-aligned text ends one pixel earlier. An editable fixed list loses
  // nothing.
  const struct {
    TuiTextEditingKind Kind;
    TAlignment Horz;
    TRect Delta;  // added to the plain text rectangle
  } cases[] = {{tekFixedList, taLeftJustify, {1, 1, 0, -1}},
               {tekFixedList, taRightJustify, {0, 1, -1, -1}},
               {tekNoEdit, taCenter, {1, 1, 0, -1}},
               {tekEditFixedList, taRightJustify, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    Text()->Kind = c.Kind;
    Props->GetAlignment()->SetHorz(c.Horz);
    // Made again for each case, so that the new kind and alignment are in the view data before the
    // rectangle is calculated.
    Make();
    Calc(bounds);
    const TRect r = TextInfo()->TextBounds;
    // The bottom was stretched to a line where the box is too low: compare the top and sides.
    EXPECT_EQ(r.left - plain.left, c.Delta.left) << c.Kind;
    EXPECT_EQ(r.top - plain.top, c.Delta.top) << c.Kind;
    EXPECT_EQ(r.right - plain.right, c.Delta.right) << c.Kind;
    EXPECT_EQ(TextInfo()->EditingKind, c.Kind);
  }
  // In place there is no frame.
  Text()->Kind = tekFixedList;
  Make(true);
  Calc(bounds);
  // The left inset is the content offset alone, without the extra pixel a left-aligned fixed list
  // has outside a grid.
  EXPECT_EQ(TextInfo()->TextBounds.left - TextInfo()->InnerArea.left, ViewData->ContentParams.Offsets.left);
}

// A colour that is given is used as it is, and a missing one is the inverse of the other:
// background 0x102030 gives text 0xFFFFFF - 0x102030 = 0xEFDFCF. With neither given the system
// highlight pair is used, unless the editor itself has the highlight colour, where the bar would
// not stand out; then it is white on black.
TEST_F(TextEditViewTest, SelectionColours) {
  const struct {
    TColor Text, Background, Style;
    TColor WantText, WantBackground;
  } cases[] = {
      {clDefault, TColor(0x102030), clWindow, TColor(0xEFDFCF), TColor(0x102030)},
      {clRed, TColor(0x102030), clWindow, clRed, TColor(0x102030)},
      {TColor(0x00FF00), clDefault, clWindow, TColor(0x00FF00), TColor(0xFF00FF)},
      {clDefault, clDefault, clHighlight, TColor(0xFFFFFF), TColor(0)},
      {clDefault, clDefault, clWindow, clHighlightText, clHighlight},
  };
  for (const auto& c : cases) {
    Style()->WriteColor(c.Style);
    // The selection is kept in the view data, so it is set after Make, and Make comes after the
    // style's colour is changed.
    Make(true);
    TextData()->SelStart = 1;
    TextData()->SelLength = 2;
    TextData()->SelTextColor = c.Text;
    TextData()->SelBackgroundColor = c.Background;
    Show(TRect{0, 0, 100, 20}, "abcd", false);
    EXPECT_EQ(TextInfo()->SelectionTextColor, c.WantText);
    EXPECT_EQ(TextInfo()->SelectionBackgroundColor, c.WantBackground);
    EXPECT_EQ(TextInfo()->SelectionStart, 1);
    EXPECT_EQ(TextInfo()->SelectionLength, 2);
  }
}

// Each part has its own colour: navy for the bar, yellow for the selected letters, black for the
// rest. Start 2 and length 3 select "cde" and leave "ab" and "fgh" on either side.
TEST_F(TextEditViewTest, PaintsTheValueWithItsSelection) {
  Make(true);
  TextData()->SelStart = 2;
  TextData()->SelLength = 3;
  TextData()->SelBackgroundColor = clNavy;
  TextData()->SelTextColor = clYellow;
  Show(TRect{10, 10, 150, 31}, "abcdefgh");
  const TRect sel = Surface->BoundsOf(clNavy);
  // The comparisons of the edges below would mean nothing for an empty rectangle.
  ASSERT_FALSE(IsRectEmpty(&sel));
  EXPECT_GT(Surface->Count(clYellow), 0);
  const TRect ink = Surface->BoundsOf(clBlack);
  ASSERT_FALSE(IsRectEmpty(&ink));
  // Unselected text on both sides of the bar, all inside the text rectangle.
  EXPECT_LT(ink.left, sel.left);
  EXPECT_GT(ink.right, sel.right);
  const TRect tb = TextInfo()->TextBounds;
  EXPECT_GE(ink.left, tb.left);
  EXPECT_LE(ink.right, tb.right);
  // A selection beyond the text is cut to it.
  EXPECT_EQ(TextInfo()->TextLayout.SelLength, 3);
  // Clears the earlier picture, as the surface keeps its pixels from one Show to the next.
  Surface->Fill(clBtnFace);
  TextData()->SelStart = 6;
  TextData()->SelLength = 10;
  Show(TRect{10, 10, 150, 31}, "abcdefgh");
  // The text has 8 characters, so from position 6 only 2 of the 10 asked for are left.
  EXPECT_EQ(TextInfo()->TextLayout.SelLength, 2);
  Surface->Fill(clBtnFace);
  TextData()->SelStart = 9;
  Show(TRect{10, 10, 150, 31}, "abcdefgh");
  // Position 9 lies past the end of the 8 characters, so nothing is selected although the length
  // asked for is still 10, and no bar is painted.
  EXPECT_EQ(TextInfo()->TextLayout.SelLength, 0);
  EXPECT_EQ(Surface->Count(clNavy), 0);
}

TEST_F(TextEditViewTest, EmptyTextPaintsNothingAndMeasuresNoWidth) {
  Make(true);
  Show(TRect{10, 10, 150, 31}, "");
  EXPECT_EQ(Surface->Count(clBlack), 0);
  // A width of -1 asks for the natural width of the text; a positive one is taken as the width to
  // wrap in, as the next test does.
  TSize size{-1, 0};
  TextData()->GetEditContentSize(Surface->Canvas.get(), Variant(AnsiString()), size);
  TSize extras;
  ViewData->GetTextExtras(extras);
  EXPECT_EQ(size.cx, extras.cx);
  // The expected sizes are measured with the font the view uses, so it has to be selected into the
  // canvas first.
  Surface->Canvas->SetFont(Style()->ComposeVisibleFont());
  // An empty value is still one line high, so the editor does not collapse.
  EXPECT_EQ(size.cy, Surface->Canvas->TextHeight("Zg") + extras.cy);
  TSize abc{-1, 0};
  TextData()->GetEditContentSize(Surface->Canvas.get(), Variant(AnsiString("abc")), abc);
  EXPECT_EQ(abc.cx, Surface->Canvas->TextWidth("abc") + extras.cx);
}

TEST_F(TextEditViewTest, ContentSizeForAGivenWidthWrapsTheText) {
  ViewData.reset();
  Make();
  ViewData->PaintOptions = 2;
  Surface->Canvas->SetFont(Style()->ComposeVisibleFont());
  const Integer line = Surface->Canvas->TextHeight("Zg");
  const Integer word = Surface->Canvas->TextWidth("word ");
  // Room for two of the four words, so the text needs at least two rows.
  TSize size{word * 2, 0};
  TextData()->GetEditContentSize(Surface->Canvas.get(), Variant(AnsiString("word word word word")), size);
  TSize extras;
  ViewData->GetTextExtras(extras);
  // The width given comes back unchanged; the height is what the call works out.
  EXPECT_EQ(size.cx, word * 2);
  EXPECT_GE(size.cy, 2 * line + extras.cy);
  // One row at most when the request says so.
  TextData()->RequestedLineCount = 1;
  TSize one{word * 2, 0};
  TextData()->GetEditContentSize(Surface->Canvas.get(), Variant(AnsiString("word word word word")), one);
  // The same text and width as before, now cut to the height of a single row.
  EXPECT_EQ(one.cy, line + extras.cy);
}

TEST_F(TextEditViewTest, TwoRowsAndAnEllipsisAtLineLimitTwo) {
  Make();
  ViewData->PaintOptions = 2 | 8;  // multi-line allowed, end ellipsis
  TextData()->MaxLineCount = 2;
  // The box is high enough for more than two rows, so it is the limit that cuts the text.
  Show(TRect{10, 10, 110, 90}, "one two three four five six seven eight nine ten");
  const TuiTextOutData& d = TextInfo()->TextLayout;
  EXPECT_EQ(TextInfo()->TextFlags & uitfSingleLine, 0);
  EXPECT_NE(TextInfo()->TextFlags & uitfWordBreak, 0);
  EXPECT_NE(TextInfo()->TextFlags & uitfEndEllipsis, 0);
  EXPECT_EQ(d.RowCount, 2);
  EXPECT_TRUE(d.EndEllipsis);
  const TRect ink = Surface->BoundsOf(clBlack);
  // Checks the pixels as well as the layout: no ink may fall below the second row.
  EXPECT_LE(ink.bottom - ink.top, 2 * d.Params.RowHeight);
  // Without a limit the whole text shows and needs no ellipsis.
  TextData()->MaxLineCount = 0;
  // A higher box, so that its height does not cut the text once the limit is gone.
  Show(TRect{10, 10, 110, 190}, "one two three four five six seven eight nine ten");
  EXPECT_GT(TextInfo()->TextLayout.RowCount, 2);
  EXPECT_FALSE(TextInfo()->TextLayout.EndEllipsis);
}

TEST_F(TextEditViewTest, PasswordAndCaseShowInPaintedText) {
  Make(true);
  // Set after Make: the display text is worked out from the settings when the value is given, so
  // the next Show picks up the change.
  Text()->SetEchoMode(eemPassword);
  Show(TRect{0, 0, 100, 20}, "secret", false);
  // One mark for each of the six letters of "secret".
  EXPECT_EQ(TextInfo()->DisplayText, "******");
  Text()->SetEchoMode(eemNormal);
  Text()->SetCharCase(ecUpperCase);
  Show(TRect{0, 0, 100, 20}, "ёлка"_cp1251, false);
  // Upper case has to follow the code page: these letters lie outside ASCII.
  EXPECT_EQ(TextInfo()->DisplayText, "ЁЛКА"_cp1251);
  ViewData->Preview = true;
  Show(TRect{0, 0, 100, 20}, "abc", false);
  // In a preview the value is not shown, whatever its text.
  EXPECT_EQ(TextInfo()->DisplayText, "");
}

TEST_F(TextEditViewTest, ShownInnerEditKeepsTheTextUnpainted) {
  TFakeEditHost host;
  host.Style = Style();
  host.InnerVisible = true;
  Make();
  // The view data and the view info each have their own link to the host, and the test sets both.
  ViewData->Edit = &host;
  ViewInfo->Edit = &host;
  Show(TRect{10, 10, 150, 31}, "abc");
  EXPECT_TRUE(TextInfo()->InnerEditVisible);
  // A visible inner edit shows the text itself, so the view leaves it out.
  EXPECT_EQ(Surface->Count(clBlack), 0);
  // The same view data is used again: the host is asked anew at each Show.
  host.InnerVisible = false;
  Show(TRect{10, 10, 150, 31}, "abc");
  EXPECT_GT(Surface->Count(clBlack), 0);
}

TEST_F(TextEditViewTest, HintOnlyWhereTheTextDoesNotFit) {
  Make();
  const TRect bounds{0, 0, 60, 21};
  Show(bounds, "a rather long text for this box", false);
  // Starts as true, so that the false checked below must have been set by the call.
  bool multi = true;
  AnsiString text;
  TRect hint{};
  // The point lies within the box, and the text is far wider than its 60 pixels.
  EXPECT_TRUE(TextInfo()->NeedsTextHint(Surface->Canvas->Canvas(), TPoint{10, 8}, TRect{}, multi, text, hint));
  EXPECT_FALSE(multi);
  EXPECT_EQ(text, "a rather long text for this box");
  EXPECT_EQ(hint, TextInfo()->TextBounds);
  // The text is still too long, but x = 200 is outside the box, so there is no hint.
  EXPECT_FALSE(TextInfo()->NeedsTextHint(Surface->Canvas->Canvas(), TPoint{200, 8}, TRect{}, multi, text, hint));
  Show(bounds, "ab", false);
  // The point is inside again, but "ab" fits, so a hint would add nothing.
  EXPECT_FALSE(TextInfo()->NeedsTextHint(Surface->Canvas->Canvas(), TPoint{10, 8}, TRect{}, multi, text, hint));
}

TEST_F(TextEditViewTest, BaselineByVerticalAlignment) {
  TuiScreenCanvas screen;
  // Measured with the composed font the view uses; the expected baselines are worked out from this
  // height.
  const Integer h = screen.FontHeight(Style()->ComposeVisibleFont());
  const TRect bounds{0, 0, 100, 40};
  Props->GetAlignment()->SetVert(taTopJustify);
  Make();
  Calc(bounds);
  const TRect tb = TextInfo()->TextBounds;
  // The baseline is the last pixel row of the text line, hence the 1 taken off.
  EXPECT_EQ(TextInfo()->GetTextBaseline(), tb.top + h - 1);
  Props->GetAlignment()->SetVert(taBottomJustify);
  Make();
  Calc(bounds);
  EXPECT_EQ(TextInfo()->GetTextBaseline(), TextInfo()->TextBounds.bottom - 1);
  Props->GetAlignment()->SetVert(taVCenter);
  Make();
  Calc(bounds);
  const TRect c = TextInfo()->TextBounds;
  // The space left over is halved above the line. For example, with top 2, bottom 38 and a font
  // height of 14: 2 + (36 - 14) / 2 + 14 - 1 = 26.
  EXPECT_EQ(TextInfo()->GetTextBaseline(), c.top + (c.bottom - c.top - h) / 2 + h - 1);
}

TEST_F(TextEditViewTest, ShiftMovesTheKeptLayout) {
  Make(true);
  Show(TRect{10, 10, 150, 31}, "abc");
  const TRect before = TextInfo()->TextLayout.Rect;
  // A row's Left is a surface coordinate, not an offset within the layout, so it has to move along
  // with the rectangle.
  const Integer rowLeft = TextInfo()->TextLayout.Rows.at(0).Left;
  TextInfo()->ShiftBy(5, 7);
  EXPECT_EQ(TextInfo()->TextLayout.Rect.left, before.left + 5);
  EXPECT_EQ(TextInfo()->TextLayout.Rect.top, before.top + 7);
  EXPECT_EQ(TextInfo()->TextLayout.Rows.at(0).Left, rowLeft + 5);
  // The moved layout paints where the moved editor is.
  Surface->Fill(clBtnFace);
  // Paints from the kept layout without calculating again, so a row left behind by the shift would
  // show up at its old place.
  TextInfo()->PaintDisplayText(Surface->Canvas.get());
  EXPECT_GE(Surface->BoundsOf(clBlack).left, before.left + 5);
}

// Every look at once: kinds, alignments, selection, wrapping, password, for the eye.
TEST_F(TextEditViewTest, Gallery) {
  Surface = std::make_unique<TPainterSurface>(300, 230, clBtnFace);
  Style()->SetBorderStyle(ebsSingle);
  // A face with real letters, for the eye.
  Font.SetName("DejaVu Sans");
  Style()->WriteFont(&Font);
  int y = 6;
  // The setup runs between Make and Show, because a selection is written to the view data that
  // Make provides. Rows are 21 pixels high and 26 apart, so the six of them start at 6 and leave y
  // at 162.
  auto row = [&](const char* AText, bool AInplace, auto&& ASetup) {
    Make(AInplace);
    ASetup();
    Show(TRect{6, y, 290, y + 21}, AText);
    y += 26;
  };
  row("Left aligned text", false, [] {});
  Props->GetAlignment()->SetHorz(taRightJustify);
  row("Right aligned", false, [] {});
  Props->GetAlignment()->SetHorz(taCenter);
  Text()->Kind = tekFixedList;
  row("Centred fixed list", false, [] {});
  // The settings last from one row to the next, so each change is undone before a row that should
  // not have it.
  Props->GetAlignment()->SetHorz(taLeftJustify);
  Text()->Kind = tekEdit;
  row("Selected in place", true, [&] {
    // Position 9 with length 2 selects the word "in".
    TextData()->SelStart = 9;
    TextData()->SelLength = 2;
  });
  Text()->SetEchoMode(eemPassword);
  row("password", false, [] {});
  Text()->SetEchoMode(eemNormal);
  Text()->SetCharCase(ecUpperCase);
  row("upper case", false, [] {});
  Text()->SetCharCase(ecNormal);
  Make();
  ViewData->PaintOptions = 2 | 8;
  TextData()->MaxLineCount = 2;
  // Called directly, since row() has a fixed height of one line and this box needs 40 pixels.
  Show(TRect{6, y, 150, y + 40}, "A long text in two rows with an ellipsis at the end of the second");
  EXPECT_EQ(TextInfo()->TextLayout.RowCount, 2);
  // Without the variable no file is written, and the row count above is what the test checks.
  if (const char* dir = std::getenv("UI_TEST_PICTURES"))
    Surface->Bitmap.SaveToFile(AnsiString(dir) + "/text_edit_view.bmp");
}

}  // namespace
