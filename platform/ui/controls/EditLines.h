#pragma once
// The lines a multi-line edit shows: its text broken at CR, LF and CR LF and, when it wraps, at
// the last space that fits (a word longer than the width at its last character that fits). A change
// lays out again only the text's lines it touched and moves the lines after it. Beside them, where
// the text's line feeds are, for the lines a memo's program sees.
#include <functional>
#include <vector>

#include "platform/rtl/Types.h"

namespace ui_controls {

struct TEditLine {
  int Start = 0;
  int Length = 0;  // without the line break
  int Width = 0;   // in pixels
};

class TEditLines {
 public:
  // The width in pixels of Count characters of the text from Start, shown on one line.
  using TMeasure = std::function<int(int Start, int Count)>;
  // The widths of the Count prefixes of the text from Start, shown on one line, into Ends (its size
  // at least Count): Ends[i] of the first i + 1 characters, in one pass.
  using TMeasureEnds = std::function<void(int Start, int Count, std::vector<int>& Ends)>;
  // Lines wrap to Avail pixels when Wrap holds.
  struct TFormat {
    bool Wrap = false;
    int Avail = 1;
    TMeasure Measure;
    TMeasureEnds MeasureEnds;
  };

  // One line of Length characters: a single-line edit's.
  void SetSingle(int Length);
  void LayOut(const AnsiString& Text, const TFormat& Format);
  // The characters from From to OldEnd became those from From to NewEnd of Text.
  void Replaced(const AnsiString& Text, int From, int OldEnd, int NewEnd, const TFormat& Format);

  const std::vector<TEditLine>& Lines() const { return FLines; }
  int Count() const { return static_cast<int>(FLines.size()); }
  const TEditLine& operator[](int Index) const { return FLines[static_cast<std::size_t>(Index)]; }
  // The line holding the character (the last whose start is not after it).
  int LineFromChar(int Char) const;
  int MaxWidth() const { return FMaxWidth; }

  // Finds the text's line feeds alone (LayOut finds them too), for the two calls below.
  void FindFeeds(const AnsiString& Text);
  // The text split at line feeds: a CR just before the feed (or at the very end) ends its line too,
  // and a break at the end starts no line, so an empty text has none.
  int TextLineCount(const AnsiString& Text) const;
  // The characters of one such line, without its break; false beyond the lines.
  bool TextLine(const AnsiString& Text, int Line, int& Start, int& End) const;

 private:
  // Lays out the text's lines from Start (where one begins) until a line begins after Through, or to
  // the end of the text; answers where the next line begins, or -1 at the end.
  int LayOutFrom(const AnsiString& Text, int Start, int Through, const TFormat& Format, std::vector<TEditLine>& Out) const;
  // Where a line from Start that ends at End wraps (its first characters that fit, at least one),
  // and its width; False when all of it fits.
  static bool WrapPoint(const AnsiString& Text, int Start, int End, const TFormat& Format, int& Break, int& Width);
  bool StartsTextLine(const AnsiString& Text, int Line) const;
  void FeedsReplaced(const AnsiString& Text, int From, int OldEnd, int NewEnd);
  void FindMaxWidth();

  std::vector<TEditLine> FLines;
  std::vector<int> FFeeds;  // where the text's line feeds are, in order
  int FMaxWidth = 0;
};

}  // namespace ui_controls
