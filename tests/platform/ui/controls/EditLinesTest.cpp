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

// Widths made up per character (a space 3, a tab 20, others 5 to 8 pixels), summed over the run.
TEditLines::TFormat MadeUpFormat(const AnsiString& Text, bool Wrap, int Avail) {
  return TEditLines::TFormat{Wrap, Avail, [&Text](int Start, int Count) {
                               int w = 0;
                               for (int i = Start; i < Start + Count; ++i) {
                                 const char c = Text[static_cast<std::size_t>(i)];
                                 w += c == ' ' ? 3 : c == '\t' ? 20 : 5 + c % 4;
                               }
                               return w;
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
