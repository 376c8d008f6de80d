#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "FrameworkFixture.h"
#include "PainterSurface.h"
#include "controls/framework/canvas/TextLayout.h"

namespace {

using TextLayoutTest = FrameworkTest;

// Rows of AText laid out with the fixed-advance test face in a rectangle of AColumns characters
// by ARowsHigh rows (fractions allowed).
struct TLayout {
  TPainterSurface Surface{400, 200, clWhite};
  Integer Advance = 0, RowHeight = 0;
  TuiTextLayoutParams Params;
  TuiTextRows Rows;
  Integer RowCount = 0;
  TRect R{};
  bool Complete = true;
  std::string Text;

  TLayout(const std::string& AText, DWORD AFlags, double AColumns, double ARowsHigh, Integer AMaxRows = 0)
      : Text(AText) {
    HDC dc = Surface.Canvas->Handle();
    Advance = Surface.Canvas->TextWidth("a");
    Params = uiMeasureTextParams(dc, AFlags);
    RowHeight = Params.RowHeight;
    R = TRect{10, 10, 10 + static_cast<int>(AColumns * Advance), 10 + static_cast<int>(ARowsHigh * RowHeight)};
    Complete = uiBreakTextIntoRows(dc, Text.c_str(), R, AMaxRows, RowCount, Rows, Params);
    uiAlignTextRows(dc, R, Params, Rows, RowCount);
  }
  std::string Row(int I) const { return std::string(Rows[I].Text, Rows[I].Length); }
  void Paint(Integer ASelStart = 0, Integer ASelLength = 0, bool AForceEllipsis = false) {
    Surface.Canvas->FrameRect(TRect{R.left - 1, R.top - 1, R.right + 1, R.bottom + 1}, clSilver);
    uiPaintTextRowsHighlighted(Surface.Canvas->Handle(), R, Params, Rows, RowCount, ASelStart, ASelLength, clNavy,
                               clYellow, AForceEllipsis);
  }
  void Save(const char* AName) {
    if (const char* dir = std::getenv("UI_TEST_PICTURES"))
      Surface.Bitmap.SaveToFile(AnsiString(dir) + "/" + AName + ".bmp");
  }
};

TEST_F(TextLayoutTest, WordBreakKeepsTheSpaceInTheRowAndJustifyDropsIt) {
  TLayout left("ab cd ef", uitfWordBreak, 6.5, 4);
  ASSERT_EQ(left.RowCount, 2);
  EXPECT_EQ(left.Row(0), "ab cd ");
  EXPECT_EQ(left.Rows[0].Width, 6 * left.Advance);
  EXPECT_EQ(left.Row(1), "ef");
  EXPECT_EQ(left.Rows[1].StartOffset, 6);

  TLayout just("ab cd ef", uitfWordBreak | uitfJustify, 6.5, 4);
  ASSERT_EQ(just.RowCount, 2);
  EXPECT_EQ(just.Row(0), "ab cd");
  EXPECT_EQ(just.Rows[0].BreakCount, 1);
  EXPECT_EQ(just.Row(1), "ef");
  EXPECT_EQ(just.Rows[1].StartOffset, 6);
  EXPECT_EQ(just.Rows[1].BreakCount, 0);
}

TEST_F(TextLayoutTest, LongWordStaysWholeOrBreaksBetweenCharacters) {
  TLayout whole("abcdefgh ij", uitfWordBreak, 3, 5);
  ASSERT_EQ(whole.RowCount, 2);
  EXPECT_EQ(whole.Row(0), "abcdefgh ");
  EXPECT_EQ(whole.Row(1), "ij");
  TLayout cut("abcdefgh", uitfWordBreak | uitfCharBreak, 3, 5);
  ASSERT_EQ(cut.RowCount, 3);
  EXPECT_EQ(cut.Row(0), "abc");
  EXPECT_EQ(cut.Row(1), "def");
  EXPECT_EQ(cut.Row(2), "gh");
  // Narrower than one character: each row still takes one.
  TLayout narrow("abc", uitfWordBreak | uitfCharBreak, 0.5, 5);
  ASSERT_EQ(narrow.RowCount, 3);
  EXPECT_EQ(narrow.Row(1), "b");
}

TEST_F(TextLayoutTest, LineBreaksAndTabs) {
  TLayout crlf("ab\r\ncd", 0, 20, 4);
  ASSERT_EQ(crlf.RowCount, 2);
  EXPECT_EQ(crlf.Row(0), "ab");
  EXPECT_EQ(crlf.Row(1), "cd");
  EXPECT_EQ(crlf.Rows[1].StartOffset, 4);
  // A tab is a break point; with expanded tabs the row is measured with the tab stops.
  TLayout tabs("ab\tcd\tef", uitfWordBreak | uitfExpandTabs, 12, 4);
  ASSERT_GE(tabs.RowCount, 2) << testing::PrintToString(tabs.Row(0));
  EXPECT_EQ(tabs.Row(0).back(), '\t') << testing::PrintToString(tabs.Row(0)) << tabs.Rows[0].Width << " " << tabs.Advance;
  EXPECT_EQ(tabs.Rows[0].BreakCount, 2);
  EXPECT_GT(tabs.Rows[0].Width, 3 * tabs.Advance);
}

TEST_F(TextLayoutTest, JustifyStretchesAllButTheLastRowOfAParagraphDistributeStretchesEvery) {
  const std::string text = "ab cd ef gh\r\nij kl mn";
  TLayout just(text, uitfWordBreak | uitfJustify, 6.5, 6);
  ASSERT_EQ(just.RowCount, 4);
  EXPECT_EQ(just.Rows[0].BreakCount, 1);
  EXPECT_EQ(just.Rows[1].BreakCount, 0);  // last row of the first paragraph
  EXPECT_EQ(just.Rows[2].BreakCount, 1);
  EXPECT_EQ(just.Rows[3].BreakCount, 0);  // last row of the text
  TLayout dist(text, uitfWordBreak | uitfDistributeH, 6.5, 6);
  ASSERT_EQ(dist.RowCount, 4);
  EXPECT_EQ(dist.Rows[1].BreakCount, 1);
  EXPECT_EQ(dist.Row(1), "ef gh");
  just.Paint();
  just.Save("text-justify");
  // The justified first row reaches the right edge; the paragraph's last row does not.
  TRect firstRow{just.R.left, just.Rows[0].Top, just.R.right, just.Rows[0].Top + just.RowHeight};
  TRect lastRow{just.R.left, just.Rows[1].Top, just.R.right, just.Rows[1].Top + just.RowHeight};
  auto rightmostInk = [&](const TRect& B) {
    int x = -1;
    for (int y = B.top; y < B.bottom; ++y)
      for (int xx = B.left; xx < B.right; ++xx)
        if (just.Surface.At(xx, y) != TColor(clWhite)) x = std::max(x, xx);
    return x;
  };
  EXPECT_GE(rightmostInk(firstRow), just.R.right - just.Advance);
  EXPECT_LT(rightmostInk(lastRow), just.R.left + 5 * just.Advance);
}

TEST_F(TextLayoutTest, WholeRowsDecideWhetherAPartlyVisibleRowIsMade) {
  const std::string text = "a\r\nb\r\nc\r\nd\r\ne";
  EXPECT_EQ(TLayout(text, uitfWholeRows, 10, 2.5).RowCount, 2);
  EXPECT_EQ(TLayout(text, 0, 10, 2.5).RowCount, 3);
  // A maximum row count stops early and says that text is left.
  TLayout capped(text, 0, 10, 10, 2);
  EXPECT_EQ(capped.RowCount, 2);
  EXPECT_FALSE(capped.Complete);
  EXPECT_TRUE(TLayout(text, 0, 10, 10, 5).Complete);
}

TEST_F(TextLayoutTest, EndEllipsisRowRunsOnOverLineBreaksAndIsShortened) {
  const std::string text = "aa\r\nbb\r\ncc\r\ndd\r\nee";
  TLayout e(text, uitfEndEllipsis, 6, 2.5);
  ASSERT_EQ(e.RowCount, 3);
  EXPECT_EQ(e.Row(0), "aa");
  EXPECT_EQ(e.Row(1), "bb");
  EXPECT_GT(e.Rows[2].Width, e.R.right - e.R.left);
  EXPECT_NE(e.Row(2).find('\r'), std::string::npos);
  e.Paint();
  e.Save("text-ellipsis");
  // The ellipsis lies in the visible half of the third row, inside the rectangle.
  int inked = 0;
  for (int y = e.Rows[2].Top; y < e.R.bottom; ++y) {
    for (int x = e.R.right - 3 * e.Advance; x < e.R.right; ++x) inked += e.Surface.At(x, y) == TColor(clBlack);
    for (int x = e.R.right + 1; x < e.R.right + 3 * e.Advance; ++x) EXPECT_EQ(e.Surface.At(x, y), TColor(clWhite));
  }
  EXPECT_GT(inked, 0);
  // Exactly two rows high: the third row is made but lies below and is clipped away.
  TLayout two(text, uitfEndEllipsis, 6, 2);
  ASSERT_EQ(two.RowCount, 3);
  two.Paint();
  for (int x = two.R.left; x < two.R.right; ++x) EXPECT_EQ(two.Surface.At(x, two.R.bottom + 2), TColor(clWhite));
}

TEST_F(TextLayoutTest, SelectionOverAnEllipsisedEndDrawsTheEllipsisInTheSelectionColour) {
  const std::string text = "aa\r\nbb\r\ncc\r\ndd\r\nee";
  TLayout e(text, uitfEndEllipsis, 6, 2.5);
  e.Paint(8, static_cast<Integer>(text.size()) - 8);
  e.Save("text-ellipsis-selected");
  int yellow = 0, black = 0;
  for (int y = e.Rows[2].Top; y < e.Rows[2].Top + e.RowHeight; ++y)
    for (int x = e.R.left; x < e.R.right + 3 * e.Advance; ++x) {
      const bool inside = y <= e.R.bottom && x <= e.R.right;  // the frame included
      if (!inside) { EXPECT_EQ(e.Surface.At(x, y), TColor(clWhite)) << x << "," << y; }
      yellow += e.Surface.At(x, y) == TColor(clYellow);
      black += e.Surface.At(x, y) == TColor(clBlack);
    }
  // "cc" and the ellipsis are yellow.
  EXPECT_GT(yellow, 0);
  EXPECT_EQ(black, 0);
}

TEST_F(TextLayoutTest, PaintingASelectionLeavesTheCallersClipAlone) {
  TLayout l("abcdef", uitfSingleLine, 10, 1);
  l.Paint(1, 2);
  ASSERT_GT(l.Surface.Count(clNavy), 0);
  // A fill after the paint reaches the selected part too.
  l.Surface.Fill(clWhite);
  EXPECT_EQ(l.Surface.Count(clNavy), 0);
}

TEST_F(TextLayoutTest, VerticalDistributeSpreadsTheRemainderFromTheTop) {
  TLayout d("a\r\nb\r\nc", uitfDistributeV, 10, 5);
  ASSERT_EQ(d.RowCount, 3);
  const Integer gap = d.R.bottom - d.R.top - d.Params.TextHeight;
  const Integer step = gap / 2, extra = gap % 2;
  EXPECT_EQ(d.Rows[0].Top, d.R.top);
  EXPECT_EQ(d.Rows[1].Top, d.R.top + step + (extra > 0 ? 1 : 0));
  EXPECT_EQ(d.Rows[2].Top, d.R.top + 2 * step + extra);
  TLayout centred("a", uitfCenterV | uitfCenterH, 11, 5);
  EXPECT_EQ(centred.Rows[0].Top, centred.R.top + (5 * centred.RowHeight - centred.RowHeight) / 2);
  EXPECT_EQ(centred.Rows[0].Left, centred.R.left + 5 * centred.Advance);
}

TEST_F(TextLayoutTest, RowsOfALongParagraphCostALogarithmicNumberOfMeasurements) {
  std::string text;
  for (int i = 0; text.size() < 10000; ++i) text += std::string(1 + i % 7, char('a' + i % 26)) + " ";
  const std::size_t before = uiTextLayoutExtentCalls();
  TLayout p(text, uitfWordBreak, 100, 1000);
  const std::size_t calls = uiTextLayoutExtentCalls() - before;
  ASSERT_GT(p.RowCount, 80);
  Integer total = 0;
  for (int i = 0; i < p.RowCount; ++i) total += p.Rows[i].Length;
  EXPECT_GE(total, 9900);
  EXPECT_LE(static_cast<double>(calls) / p.RowCount, 3 * std::log2(100.0)) << calls << " calls";
}

TEST_F(TextLayoutTest, FitSearchEndsForEveryWidth) {
  // The search used to run on for ever when its lower bound passed the upper one.
  const std::string text = "abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz";
  for (double cols = 0.3; cols < 60; cols += 0.7) {
    TLayout t(text, uitfWordBreak | uitfCharBreak, cols, 100);
    Integer total = 0;
    for (int i = 0; i < t.RowCount; ++i) total += t.Rows[i].Length;
    EXPECT_EQ(total, static_cast<Integer>(text.size())) << cols;
  }
}

}  // namespace

// Laid out on a canvas: three lines of 2, 5 and 3 characters in the fixed-advance face. The widest
// row among the first n is 5 characters once the second row is counted; a count past the rows takes
// them all, none gives 0. The text area is the rectangle less the indents.
TEST_F(TextLayoutTest, WidestRowOfTheRowsMadeOnACanvas) {
  TPainterSurface surface(200, 100, clWhite);
  TCanvas* canvas = surface.Canvas->Canvas();
  const Integer a = surface.Canvas->TextWidth("a");
  TuiTextLayoutParams params = uiMeasureTextParamsOnCanvas(canvas, uitfWordBreak);
  const TRect area = uiTextAreaRect(TRect{0, 0, 30 * a + 7, 80}, params, 4, 3);
  EXPECT_EQ(area.left, 4);
  EXPECT_EQ(area.right, 30 * a + 4);
  TuiTextRows rows(9);  // whatever the caller held is replaced
  Integer count = 0;
  EXPECT_TRUE(uiBreakTextIntoRowsOnCanvas(canvas, "ab\r\nabcde\r\nabc", area, 0, count, rows, params));
  ASSERT_EQ(count, 3);
  ASSERT_EQ(rows.size(), 3u);
  const std::pair<Integer, Integer> widest[] = {{0, 0}, {1, 2 * a}, {2, 5 * a}, {3, 5 * a}, {10, 5 * a}};
  for (const auto& [n, width] : widest) EXPECT_EQ(uiWidestTextRow(rows, n), width) << n;
  EXPECT_EQ(uiWidestTextRow(TuiTextRows{}, 3), 0);
}
