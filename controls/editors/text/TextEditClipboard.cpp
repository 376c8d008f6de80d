// Replacing the selection under the editor's rules (MaxLength, the list kinds, case), and the
// clipboard commands built on it.
#include "controls/editors/control/EditFinally.h"
#include "controls/editors/control/UserValueChangeScope.h"
#include "controls/editors/text/EditCharCase.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Clipbrd.h"

// Both results count in characters of InnerText() and stay within it, so callers can pass them to
// substr and erase unchecked. With a text of 5 characters, a reported start of 3 and length of 9
// come back as 3 and 2.
void TuiCustomTextEdit::InnerSelection(std::size_t& AStart, std::size_t& ALength) {
  AStart = ALength = 0;
  // Without its window the inner edit has no selection (asking would make the window).
  if (FInnerText == nullptr || !FInnerText->Control()->HandleAllocated()) return;
  const std::size_t size = InnerText().size();
  AStart = std::min<std::size_t>(std::max<Integer>(0, FInnerText->GetSelStart()), size);
  ALength = std::min<std::size_t>(std::max<Integer>(0, FInnerText->GetSelLength()), size - AStart);
}

// Works out the text and caret that putting AText over the selection would give, and asks whether
// that is allowed; nothing is stored here. ReplaceSelection stores the result itself, while the
// focused cut and paste use only the answer and let the inner edit do the work.
bool TuiCustomTextEdit::CanReplaceSelection(const AnsiString& AText, AnsiString& ANewText, Integer& ANewSelStart) {
  ANewText.clear();
  ANewSelStart = 0;
  TuiCustomTextEditProperties* p = TextProperties();
  const TuiTextEditingKind kind = p->GetEditingStyle();
  if (UserValueChange() && kind == tekNoEdit) return false;
  // These kinds have no partial replacement: with the whole value selected first, the selection
  // read below covers all of the old text.
  if (kind == tekFixedList || kind == tekNoEdit) SelectWholeValue();
  // The inner edit's own selection: the control's reads 0 where no caret shows, which would put
  // the new text before the whole old one.
  const AnsiString text = InnerText();
  std::size_t selStart = 0, selLength = 0;
  InnerSelection(selStart, selLength);
  const AnsiString after = text.substr(selStart + selLength);
  const Integer maxLength = p->GetMaxLength();
  // The limit binds typing into a plain edit, and tekNoEdit when a program makes the change. With
  // "abcdef", "c" selected, "XY" inserted and a limit of 6, typed is "abXY", the caret goes to 4
  // and "abXYdef" is cut to "abXYde".
  if (((UserValueChange() && kind == tekEdit) || kind == tekNoEdit) && maxLength > 0) {
    // Code page 1251 has one byte a character: the wide count is the byte count.
    const AnsiString typed = text.substr(0, selStart) + AText;
    ANewSelStart = std::min<Integer>(static_cast<Integer>(typed.size()), maxLength);
    // The old text can be longer than the limit; a selection starting past it leaves no room, so
    // the change is refused.
    if (static_cast<Integer>(selStart) > ANewSelStart) return false;
    ANewText = typed + after;
    if (static_cast<Integer>(ANewText.size()) > maxLength) ANewText.resize(static_cast<std::size_t>(maxLength));
  } else {
    ANewText = kind == tekFixedList ? AText : text.substr(0, selStart) + AText + after;
    ANewSelStart = static_cast<Integer>(selStart + AText.size());
  }
  Variant value{ANewText};
  // The check takes the value by name and the text is read back from it afterwards, so ANewText is
  // what the check left there. StartEditing comes last, so editing does not begin for a text the
  // check refused.
  const bool accepted = p->CheckDisplayValue(value, IsValueEditFocused()) && (!UserValueChange() || StartEditing());
  if (accepted) ANewText = VarToStr(value);
  return accepted;
}

void TuiCustomTextEdit::ReplaceSelection(const AnsiString& AText) {
  TUserValueChangeScope user(this, Focused());
  AnsiString text;
  Integer caret = 0;
  if (!CanReplaceSelection(AText, text, caret)) return;
  // The caret was computed before the store and is set after it, because the selection belongs to
  // the text being replaced.
  StoreDisplayValue(Variant(text));
  SetSelStart(caret);
}

void TuiCustomTextEdit::CopyValueToClipboard() {
  if (FInnerText == nullptr) return;
  const TuiTextEditingKind kind = TextProperties()->GetEditingStyle();
  if (kind == tekFixedList || kind == tekNoEdit) SelectWholeValue();
  std::size_t start = 0, length = 0;
  InnerSelection(start, length);
  if (length > 0) FInnerText->CopySelectedText();
}

void TuiCustomTextEdit::CutValueToClipboard() {
  std::size_t start = 0, length = 0;
  InnerSelection(start, length);
  if (length == 0) return;
  if (Focused()) {
    TUserValueChangeScope user(this, true);
    AnsiString text;
    Integer caret = 0;
    // Only the permission matters here: WM_CUT makes the inner edit copy and delete its own
    // selection.
    if (CanReplaceSelection(AnsiString(), text, caret)) FInnerText->CallDefaultWndProc(WM_CUT, 0, 0);
    return;
  }
  FInnerText->CopySelectedText();
  ReplaceSelection(AnsiString());
}

void TuiCustomTextEdit::PasteValueFromClipboard() {
  if (FInnerText == nullptr) return;
  AnsiString pasted;
  if (!TakePastedText(pasted)) return;
  if (!Focused()) return ReplaceSelection(pasted);
  TUserValueChangeScope user(this, true);
  AnsiString text;
  Integer caret = 0;
  // The inner edit replaces its selection as a paste of its own would, without reading the
  // clipboard again.
  if (!CanReplaceSelection(pasted, text, caret)) return;
  // The permission was asked for the text as pasted; the inner edit's character case is applied
  // just before the insertion.
  const AnsiString typed = InEditCharCase(pasted, FInnerText->GetCharCase());
  FInnerText->CallDefaultWndProc(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
}

// Keeps the first line, at most MaxLength characters of it: "ab\r\ncd" gives "ab". Returns false
// only for an empty clipboard text, after handing that case to the report.
bool TuiCustomTextEdit::TakePastedText(AnsiString& AText) {
  AText = Clipboard()->AsText();
  if (AText.empty()) {
    ReportUnreadableClipboardText(HandleAllocated() ? Handle() : nullptr);
    return false;
  }
  // Without a line break the search gives npos, and the minimum then keeps the full size.
  AText.resize(std::min(AText.find_first_of("\r\n"), AText.size()));
  const Integer maxLength = TextProperties()->GetMaxLength();
  if (maxLength > 0 && AText.size() > static_cast<std::size_t>(maxLength)) AText.resize(static_cast<std::size_t>(maxLength));
  return true;
}

void TuiCustomTextEdit::ClearSelectedText() {
  std::size_t start = 0, length = 0;
  InnerSelection(start, length);
  if (length == 0) return;
  TUserValueChangeScope user(this, Focused());
  AnsiString text = InnerText();
  text.erase(start, length);
  // The caret returns to where the removed part began, and only if the shortened text was
  // accepted.
  if (AcceptDisplayText(text)) SetSelStart(static_cast<Integer>(start));
}
