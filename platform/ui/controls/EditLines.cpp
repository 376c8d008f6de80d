/*
 * Splits text into display lines, at line breaks and, when wrapping, at the available width, and
 * keeps them current as the text changes. FLines holds the display lines in order of Start, while
 * FFeeds holds the positions of LFs, so that the text's own lines can be counted and found
 * whatever the wrapping. LayOut rebuilds both; Replaced redoes only the lines around a change and
 * shifts the later ones. The text is not kept here, so callers must pass the one that the stored
 * positions describe.
 */
#include "platform/ui/controls/EditLines.h"

#include <algorithm>
#include <climits>

namespace ui_controls {

namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

bool StartsBefore(const TEditLine& Line, int Char) { return Line.Start < Char; }

}  // namespace

void TEditLines::SetSingle(int Length) {
  FLines.assign(1, TEditLine{0, Length, 0});
  FFeeds.clear();
  FMaxWidth = 0;
}

void TEditLines::LayOut(const AnsiString& Text, const TFormat& Format) {
  FLines.clear();
  LayOutFrom(Text, 0, INT_MAX, Format, FLines);
  FindFeeds(Text);
  FindMaxWidth();
}

void TEditLines::FindFeeds(const AnsiString& Text) {
  FFeeds.clear();
  for (std::size_t i = Text.find('\n'); i != AnsiString::npos; i = Text.find('\n', i + 1)) FFeeds.push_back(static_cast<int>(i));
}

// Start must begin a line of the text. Returns where the first line not laid out begins, or -1
// once the text's end is reached. A final break leaves an empty last line: "ab\n" gives lines at 0
// and 3.
int TEditLines::LayOutFrom(const AnsiString& Text, int Start, int Through, const TFormat& Format,
                           std::vector<TEditLine>& Out) const {
  const int len = static_cast<int>(Text.size());
  auto at = [&Text](int i) { return Text[static_cast<std::size_t>(i)]; };
  while (true) {
    int end = Start;
    while (end < len && !IsLineBreak(at(end))) ++end;
    int s = Start, brk = 0, width = 0;
    while (Format.Wrap && end - s > 1 && WrapPoint(Text, s, end, Format, brk, width)) {
      Out.push_back(TEditLine{s, brk, width});
      s += brk;
    }
    Out.push_back(TEditLine{s, end - s, Format.Measure(s, end - s)});
    if (end >= len) return -1;
    Start = end + 1;
    if (at(end) == '\r' && Start < len && at(Start) == '\n') ++Start;
    // A line beginning exactly at Through is still laid out: a break inserted at 1 in "ab" starts
    // a line at 2 that has no old counterpart.
    if (Start > Through) return Start;
  }
}

// Returns false when the rest fits on one line. Otherwise it breaks after the last space that
// fits: if four characters of "ab cd" fit, Break is 3.
bool TEditLines::WrapPoint(const AnsiString& Text, int Start, int End, const TFormat& Format, int& Break, int& Width) {
  auto at = [&Text](int i) { return Text[static_cast<std::size_t>(i)]; };
  // Measured from Start only as far as a line can reach: a piece that doubles until it is wider than
  // the room or holds the rest, so that a long line costs in proportion to its length.
  std::vector<int> ends;
  int fit = 0;  // the longest prefix that fits
  for (int piece = 64;; piece *= 2) {
    const int n = std::min(piece, End - Start);
    ends.resize(static_cast<std::size_t>(n));
    Format.MeasureEnds(Start, n, ends);
    fit = static_cast<int>(std::find_if(ends.begin(), ends.end(), [&Format](int w) { return w > Format.Avail; }) - ends.begin());
    if (fit < n) break;
    if (n == End - Start) return false;
  }
  // Even a character wider than the room is taken, or the caller's loop would never advance.
  fit = std::max(fit, 1);
  Break = fit;
  for (int i = fit; i > 0; --i)
    if (at(Start + i - 1) == ' ') {
      Break = i;
      break;
    }
  while (Start + Break < End && at(Start + Break) == ' ') ++Break;  // spaces stay at the end
  // The trailing spaces may run past the measured piece, where ends has no entry.
  Width = Break <= static_cast<int>(ends.size()) ? ends[static_cast<std::size_t>(Break - 1)] : Format.Measure(Start, Break);
  return true;
}

bool TEditLines::StartsTextLine(const AnsiString& Text, int Line) const {
  const int start = FLines[static_cast<std::size_t>(Line)].Start;
  return start == 0 || IsLineBreak(Text[static_cast<std::size_t>(start - 1)]);
}

// Text is already the changed one, while FLines and FFeeds still hold old positions: From to
// OldEnd became From to NewEnd.
void TEditLines::Replaced(const AnsiString& Text, int From, int OldEnd, int NewEnd, const TFormat& Format) {
  if (FLines.empty()) return LayOut(Text, Format);
  FeedsReplaced(Text, From, OldEnd, NewEnd);
  const int delta = NewEnd - OldEnd;
  // From the start of the text's line that holds the change (its characters before From did not
  // change), or of the one before when a CR comes just before: the change may join it to a LF.
  int first = LineFromChar(From);
  while (first > 0 && !StartsTextLine(Text, first)) --first;
  if (first > 0 && FLines[static_cast<std::size_t>(first)].Start == From && Text[static_cast<std::size_t>(From - 1)] == '\r')
    for (--first; first > 0 && !StartsTextLine(Text, first);) --first;
  std::vector<TEditLine> laid;
  const int next = LayOutFrom(Text, FLines[static_cast<std::size_t>(first)].Start, NewEnd, Format, laid);
  // The lines from a text's line that begins past the change stay as they were, moved by delta.
  auto last = FLines.end();
  // next is a new position, so delta is taken off to find it among the old lines. Inserting one
  // character at 1 in "ab\ncd" gives next 4, which matches the old line at 3. Without a match
  // everything is laid out again.
  if (next >= 0) {
    last = std::lower_bound(FLines.begin() + first, FLines.end(), next - delta, StartsBefore);
    if (last == FLines.end() || last->Start != next - delta) return LayOut(Text, Format);
  }
  const auto gone = FLines.begin() + first;
  // Must be checked before the erase. Losing a line as wide as the maximum may lower it, which
  // takes a full scan; otherwise only the new lines can raise it.
  const bool widestGone = std::any_of(gone, last, [this](const TEditLine& l) { return l.Width >= FMaxWidth; });
  const auto kept = FLines.erase(gone, last);
  const auto moved = FLines.insert(kept, laid.begin(), laid.end()) + static_cast<std::ptrdiff_t>(laid.size());
  for (auto it = moved; it != FLines.end(); ++it) it->Start += delta;
  if (widestGone) FindMaxWidth();
  else
    for (const TEditLine& l : laid) FMaxWidth = std::max(FMaxWidth, l.Width);
}

void TEditLines::FeedsReplaced(const AnsiString& Text, int From, int OldEnd, int NewEnd) {
  const auto lo = std::lower_bound(FFeeds.begin(), FFeeds.end(), From);
  const auto hi = std::lower_bound(lo, FFeeds.end(), OldEnd);
  std::vector<int> added;
  for (int i = From; i < NewEnd; ++i)
    if (Text[static_cast<std::size_t>(i)] == '\n') added.push_back(i);
  const auto at = FFeeds.erase(lo, hi);
  // The later feeds move before the new ones go in, as those already have new positions.
  for (auto it = at; it != FFeeds.end(); ++it) *it += NewEnd - OldEnd;
  FFeeds.insert(at, added.begin(), added.end());
}

void TEditLines::FindMaxWidth() {
  FMaxWidth = 0;
  for (const TEditLine& l : FLines) FMaxWidth = std::max(FMaxWidth, l.Width);
}

// A position where two lines meet belongs to the later one; with no lines the result is 0.
int TEditLines::LineFromChar(int Char) const {
  auto it = std::upper_bound(FLines.begin(), FLines.end(), Char, [](int c, const TEditLine& l) { return c < l.Start; });
  return std::max(0, static_cast<int>(it - FLines.begin()) - 1);
}

// Unlike in FLines, a final LF opens no further line: "a\n" counts 1, "a\nb" counts 2.
int TEditLines::TextLineCount(const AnsiString& Text) const {
  if (Text.empty()) return 0;
  return static_cast<int>(FFeeds.size()) + (Text.back() != '\n' ? 1 : 0);
}

bool TEditLines::TextLine(const AnsiString& Text, int Line, int& Start, int& End) const {
  if (Line < 0 || Line >= TextLineCount(Text)) return false;
  const auto feeds = static_cast<int>(FFeeds.size());
  Start = Line == 0 ? 0 : FFeeds[static_cast<std::size_t>(Line - 1)] + 1;
  End = Line < feeds ? FFeeds[static_cast<std::size_t>(Line)] : static_cast<int>(Text.size());
  if (End > Start && Text[static_cast<std::size_t>(End - 1)] == '\r') --End;
  return true;
}

}  // namespace ui_controls
