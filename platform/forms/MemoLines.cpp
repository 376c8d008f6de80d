/*
 * Edits single lines as character ranges: Line checks an index and finds its range, Put, Insert
 * and Delete work out which characters must change, and Replace makes the change in the window or
 * the kept text. Ranges are plain offsets that an edit can shift, so each call looks them up
 * afresh and none is stored.
 */
#include "platform/forms/MemoLines.h"

#include "platform/forms/Memo.h"
#include "platform/ui/controls/EditLines.h"

DEFINE_METACLASS(TMemoLines)

namespace {

// The lines of a memo without a window, found in its kept text.
ui_controls::TEditLines MemoKeptLines(const AnsiString& Text) {
  // Built anew on each call, so no line table can go stale when FText changes. The price is
  // repeated work: Get without a window builds it twice, in GetCount and in Line.
  ui_controls::TEditLines lines;
  lines.FindFeeds(Text);
  return lines;
}

}  // namespace

void TMemoLines::Clear() { FMemo->SetText(""); }
void TMemoLines::SetText(const AnsiString& Value) { FMemo->SetText(Value); }

// Adds a closing break when the last line has none, so "a" reads as "a" with CR LF, while an empty
// memo stays empty.
AnsiString TMemoLines::Text() const {
  AnsiString text = FMemo->GetText();
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  return text;
}

Integer TMemoLines::GetCount() const {
  if (FMemo->HandleAllocated()) return static_cast<Integer>(SendMessage(FMemo->WindowHandle(), EM_GETTEXTLINECOUNT, 0, 0));
  return MemoKeptLines(FMemo->FText).TextLineCount(FMemo->FText);
}

Integer TMemoLines::Length() const {
  return FMemo->HandleAllocated() ? static_cast<Integer>(SendMessage(FMemo->WindowHandle(), WM_GETTEXTLENGTH, 0, 0))
                                  : static_cast<Integer>(FMemo->FText.size());
}

// Callers pass the count less one as Last. An empty memo gives -1, so any index is refused.
TEditCharRange TMemoLines::Line(Integer Index, Integer Last) const {
  TEditCharRange range;
  bool found = false;
  if (Index >= 0 && Index <= Last) {
    if (FMemo->HandleAllocated())
      found = SendMessage(FMemo->WindowHandle(), EM_GETTEXTLINE, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&range)) != 0;
    else
      found = MemoKeptLines(FMemo->FText).TextLine(FMemo->FText, Index, range.Start, range.End);
  }
  if (!found) Error("List index out of bounds (%d)", Index);
  return range;
}

AnsiString TMemoLines::Get(Integer Index) const {
  const TEditCharRange range = Line(Index, GetCount() - 1);
  if (!FMemo->HandleAllocated())
    return FMemo->FText.substr(static_cast<std::size_t>(range.Start), static_cast<std::size_t>(range.End - range.Start));
  // The extra byte leaves room for a terminating zero, which pop_back drops: range 4..7 takes 4
  // bytes and returns 3 characters.
  AnsiString line(static_cast<std::size_t>(range.End - range.Start) + 1, '\0');
  SendMessage(FMemo->WindowHandle(), EM_GETTEXTRANGE, reinterpret_cast<WPARAM>(&range), reinterpret_cast<LPARAM>(line.data()));
  line.pop_back();
  return line;
}

void TMemoLines::Put(Integer Index, const AnsiString& S) { Replace(Line(Index, GetCount() - 1), S); }

// Index may equal the count, which appends. Before an existing line, S and a break go into an
// empty range at that line's start, pushing the line down.
void TMemoLines::Insert(Integer Index, const AnsiString& S) {
  const Integer count = GetCount();
  if (Index < 0 || Index > count) Error("List index out of bounds (%d)", Index);
  if (Index < count) {
    const Integer start = Line(Index, count - 1).Start;
    Replace(TEditCharRange{start, start}, S + "\r\n");
  } else if (count == 0) {
    Replace(TEditCharRange{0, Length()}, S);
  } else {
    // After the last line, in place of whatever break ended it.
    Replace(TEditCharRange{Line(count - 1, count - 1).End, Length()}, "\r\n" + S);
  }
}

void TMemoLines::Delete(Integer Index) {
  const Integer count = GetCount();
  const TEditCharRange line = Line(Index, count - 1);
  if (Index + 1 < count) Replace(TEditCharRange{line.Start, Line(Index + 1, count - 1).Start}, "");
  else if (Index == 0) Replace(TEditCharRange{0, Length()}, "");
  else Replace(TEditCharRange{Line(Index - 1, count - 1).End, Length()}, "");  // the last line and the break before it
}

void TMemoLines::Replace(const TEditCharRange& Range, const AnsiString& S) {
  if (FMemo->HandleAllocated()) {
    SendMessage(FMemo->WindowHandle(), EM_SETTEXTRANGE, reinterpret_cast<WPARAM>(&Range), reinterpret_cast<LPARAM>(S.c_str()));
    return;
  }
  AnsiString& text = FMemo->FText;
  const auto start = static_cast<std::size_t>(Range.Start), n = static_cast<std::size_t>(Range.End - Range.Start);
  // Text that stays the same sends no CM_TEXTCHANGED; a real change in the kept text is announced
  // below by hand, as no window is there to report it.
  if (text.compare(start, n, S) == 0) return;
  text.replace(start, n, S);
  FMemo->Perform(CM_TEXTCHANGED, 0, 0);
}
