// The lines of a multi-line edit: laid out again only where a change touched, they stay what a
// layout of the whole text gives, and the text's lines (split at line feeds) follow.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ui/controls/EditLines.h"

namespace {

using ui_controls::TEditLine;
using ui_controls::TEditLines;

// Widths made up per character (a space 3, a tab 20, others 5 to 8 pixels), summed over the run;
// the prefixes' widths summed character by character.
TEditLines::TFormat MadeUpFormat(const AnsiString& Text, bool Wrap, int Avail) {
  const TEditLines::TMeasure measure = [&Text](int Start, int Count) {
    int w = 0;
    for (int i = Start; i < Start + Count; ++i) {
      const char c = Text[static_cast<std::size_t>(i)];
      w += c == ' ' ? 3 : c == '\t' ? 20 : 5 + c % 4;
    }
    return w;
  };
  return TEditLines::TFormat{Wrap, Avail, measure, [measure](int Start, int Count, std::vector<int>& Ends) {
                               for (int i = 0, w = 0; i < Count; ++i) Ends[static_cast<std::size_t>(i)] = w += measure(Start + i, 1);
                             }};
}

std::string LinesOf(const TEditLines& Lines) {
  std::string s;
  for (const TEditLine& l : Lines.Lines())
    s += std::to_string(l.Start) + "+" + std::to_string(l.Length) + "/" + std::to_string(l.Width) + " ";
  return s + "max " + std::to_string(Lines.MaxWidth());
}

std::string TextLinesOf(const TEditLines& Lines, const AnsiString& Text) {
  std::string s;
  int start = 0, end = 0;
  for (int i = 0; i < Lines.TextLineCount(Text); ++i) {
    EXPECT_TRUE(Lines.TextLine(Text, i, start, end));
    s += "[" + Text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)) + "]";
  }
  EXPECT_FALSE(Lines.TextLine(Text, Lines.TextLineCount(Text), start, end));
  return s;
}

// Pieces an edit's text is made of: words long and short, spaces, tabs and every kind of break.
const char* const kPieces[] = {"a", "word", "kernels", "wwwwwwwwwwwwwwwwwwww", " ", "  ", "\t", "\r\n", "\r", "\n", "\r\r\n"};

AnsiString RandomText(std::mt19937& Random, int Pieces) {
  AnsiString text;
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  for (int i = 0; i < Pieces; ++i) text += kPieces[piece(Random)];
  return text;
}

// Thousands of random replacements (typing, deleting, pasting lines, around and inside CR LF pairs),
// each laid out where it touched, against the whole text laid out afresh.
TEST(EditLines, ChangesLaidOutWhereTheyTouchedMatchAWholeLayout) {
  std::mt19937 random(105);
  for (bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapping" : "not wrapping");
    AnsiString text = RandomText(random, 60);
    TEditLines lines;
    lines.LayOut(text, MadeUpFormat(text, wrap, 90));
    for (int step = 0; step < 1500; ++step) {
      const int size = static_cast<int>(text.size());
      const int from = std::uniform_int_distribution<int>(0, size)(random);
      const int oldEnd = std::min(size, from + std::uniform_int_distribution<int>(0, 3)(random) *
                                                   std::uniform_int_distribution<int>(0, 6)(random));
      const AnsiString put = step % 3 == 0 ? AnsiString() : RandomText(random, step % 5);
      const AnsiString before = text;
      text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(oldEnd - from), put);
      lines.Replaced(text, from, oldEnd, from + static_cast<int>(put.size()), MadeUpFormat(text, wrap, 90));
      TEditLines whole;
      whole.LayOut(text, MadeUpFormat(text, wrap, 90));
      ASSERT_EQ(LinesOf(lines), LinesOf(whole)) << "step " << step << ": [" << before << "] " << from << ".." << oldEnd
                                                << " <- [" << put << "]";
      ASSERT_EQ(TextLinesOf(lines, text), TextLinesOf(whole, text)) << "step " << step;
    }
  }
}

// The text's lines split at line feeds, worked by hand.
// Where a line wraps, found the plain way: the longest prefix that fits (at least a character),
// cut after its last space, the spaces that follow kept on the line.
std::string PlainWrap(const AnsiString& Text, int Avail) {
  const TEditLines::TFormat f = MadeUpFormat(Text, true, Avail);
  const int end = static_cast<int>(Text.size());
  std::string s;
  int start = 0;
  while (end - start > 1 && f.Measure(start, end - start) > Avail) {
    int fit = 1;
    while (fit < end - start && f.Measure(start, fit + 1) <= Avail) ++fit;
    int brk = fit;
    for (int i = fit; i > 0; --i)
      if (Text[static_cast<std::size_t>(start + i - 1)] == ' ') {
        brk = i;
        break;
      }
    while (start + brk < end && Text[static_cast<std::size_t>(start + brk)] == ' ') ++brk;
    s += std::to_string(start) + "+" + std::to_string(brk) + "/" + std::to_string(f.Measure(start, brk)) + " ";
    start += brk;
  }
  return s + std::to_string(start) + "+" + std::to_string(end - start) + "/" + std::to_string(f.Measure(start, end - start));
}

TEST(EditLines, ALongLineWrapsWhereThePlainWayWraps) {
  // Words, runs of spaces, and a word longer than any room; rooms narrower and wider than the pieces
  // a line is measured in.
  AnsiString text;
  for (int i = 0; i < 40; ++i) text += AnsiString(static_cast<std::size_t>(1 + i % 9), static_cast<char>('a' + i % 26)) + (i % 7 ? " " : "    ");
  text += AnsiString(300, 'w') + " tail";
  for (int avail : {4, 90, 700, 3000}) {
    SCOPED_TRACE(avail);
    TEditLines lines;
    lines.LayOut(text, MadeUpFormat(text, true, avail));
    std::string laid = LinesOf(lines);
    laid = laid.substr(0, laid.rfind(" max "));
    EXPECT_EQ(laid, PlainWrap(text, avail));
  }
}

TEST(EditLines, TheTextsLinesEndAtLineFeeds) {
  const struct {
    const char* Text;
    const char* Lines;
  } kCases[] = {
      {"", ""},
      {"one", "[one]"},
      {"one\r\n", "[one]"},
      {"one\r\ntwo", "[one][two]"},
      {"\r\n\r\n", "[][]"},
      {"a\rb\nc\r", "[a\rb][c]"},
      {"a\n\nb\r\r\n", "[a][][b\r]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Text);
    const AnsiString text = c.Text;
    TEditLines lines;
    lines.FindFeeds(text);
    EXPECT_EQ(TextLinesOf(lines, text), c.Lines);
  }
}

}  // namespace
