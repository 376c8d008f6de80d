/*
 * Turns a mask string into one item per text position and uses those items to lay out, store and
 * check text. SetMask must run first: it builds the items and sets FillFromRight, KeepLiterals and
 * BlankChar, which the const methods only read. FitText brings loose input to one character per
 * position, with BlankChar on the unfilled ones; ToEditValue then turns that text into the stored
 * form. IsComplete also expects a text with one character per item.
 */
#include "controls/editors/masks/StandardMask.h"

#include "platform/rtl/FormatSettings.h"

namespace {
bool IsAsciiLetter(char Ch) { return (Ch >= 'a' && Ch <= 'z') || (Ch >= 'A' && Ch <= 'Z'); }
}  // namespace

// A refused character comes back converted too: in mode 0 a digit position refuses 'b' but leaves
// 'B' in Ch. Callers that try several positions need a fresh copy for each.
bool TuiStandardMaskManyItem::Accepts(char& Ch) const {
  const bool accepted = InClass(Ch);
  if (CaseMode == 0 && Ch >= 'a' && Ch <= 'z') Ch = static_cast<char>(Ch - 'a' + 'A');
  else if (CaseMode == 1 && Ch >= 'A' && Ch <= 'Z') Ch = static_cast<char>(Ch - 'A' + 'a');
  return accepted;
}

bool TuiStandardMaskAlphaItem::InClass(char Ch) const { return IsAsciiLetter(Ch); }
bool TuiStandardMaskAlphaNumericItem::InClass(char Ch) const { return IsAsciiLetter(Ch) || (Ch >= '0' && Ch <= '9'); }

void TuiStandardMask::ClearMask() {
  FMask.clear();
  FillFromRight = false;
  KeepLiterals = true;
  BlankChar = '_';
  FItems.clear();
}

void TuiStandardMask::SetMask(const AnsiString& AMask) {
  ClearMask();
  FMask = AMask;
  AnsiString mask = AMask;
  // Only a leading '!' sets the fill direction; further on it is an ordinary literal. Mask() still
  // returns the string with it.
  if (!mask.empty() && mask[0] == '!') {
    FillFromRight = true;
    mask.erase(0, 1);
  }
  // Each data item copies the mode in force when it is created, so a case mark affects only the
  // positions after it.
  Byte caseMode = 2;
  auto literal = [this](char c) { FItems.push_back(std::make_unique<TuiStandardMaskLiteralItem>(c)); };
  auto data = [&](auto* item) { FItems.emplace_back(item); };
  const std::size_t n = mask.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = mask[i];
    switch (c) {
      case '0': data(new TuiStandardMaskNumericItem(caseMode, false)); break;
      case '9': data(new TuiStandardMaskNumericItem(caseMode, true)); break;
      case '#': data(new TuiStandardMaskNumericSymbolItem(caseMode)); break;
      case 'L': data(new TuiStandardMaskAlphaItem(caseMode, false)); break;
      case 'l': data(new TuiStandardMaskAlphaItem(caseMode, true)); break;
      case 'A': data(new TuiStandardMaskAlphaNumericItem(caseMode, false)); break;
      case 'a': data(new TuiStandardMaskAlphaNumericItem(caseMode, true)); break;
      case 'C': data(new TuiStandardMaskASCIIItem(caseMode, false)); break;
      case 'c': data(new TuiStandardMaskASCIIItem(caseMode, true)); break;
      case '>': caseMode = 0; break;
      case '<':
        // "<>" is read as one mark that ends the conversion: in ">L<>L" the first letter becomes
        // upper case and the second stays as typed.
        if (i + 1 < n && mask[i + 1] == '>') {
          caseMode = 2;
          ++i;
        } else {
          caseMode = 1;
        }
        break;
      case '\\':
        // The escaped character is consumed here, so it cannot act as a mask code; a backslash at
        // the very end adds no position.
        if (i + 1 < n) literal(mask[++i]);
        break;
      case '/': literal(FormatSettings().DateSeparator); break;
      case ':': literal(FormatSettings().TimeSeparator); break;
      case ';': {
        // A semicolon starts the settings only when exactly the right tail follows. "00;1;*" has
        // rest 3 and sets KeepLiterals and the blank '*'; "00;0" has rest 1 and leaves the blank
        // at '_'. Otherwise the semicolon is a literal.
        const std::size_t rest = n - i - 1;
        const bool keepDigit = rest >= 1 && (mask[i + 1] == '0' || mask[i + 1] == '1');
        if (keepDigit && rest == 3 && mask[i + 2] == ';') {
          KeepLiterals = mask[i + 1] == '1';
          BlankChar = mask[i + 3];
          return;
        }
        if (keepDigit && rest == 1) {
          KeepLiterals = mask[i + 1] == '1';
          return;
        }
        literal(c);
        break;
      }
      default: literal(c);
    }
  }
}

bool TuiStandardMask::IsData(std::size_t AIndex) const {
  return dynamic_cast<const TuiStandardMaskManyItem*>(FItems[AIndex].get()) != nullptr;
}

AnsiString TuiStandardMask::EmptyDisplayText() const {
  AnsiString text;
  for (const auto& item : FItems) {
    auto* lit = dynamic_cast<const TuiStandardMaskLiteralItem*>(item.get());
    text += lit ? lit->Literal : BlankChar;
  }
  return text;
}

AnsiString TuiStandardMask::EmptyEditValue() const {
  AnsiString text;
  for (const auto& item : FItems) {
    auto* lit = dynamic_cast<const TuiStandardMaskLiteralItem*>(item.get());
    if (lit == nullptr) text += ' ';
    else if (KeepLiterals) text += lit->Literal;
  }
  return text;
}

// Each character goes to the first position from pos onwards that accepts it; one that fits
// nowhere is dropped and pos stays. With "00-00", "1234" becomes "12-34". With "!99-99", input and
// positions are both walked from the right, so "123" becomes "_1-23".
void TuiStandardMask::FitText(AnsiString& AText, bool AUseItemChars, bool AWithLiterals) const {
  AnsiString result = EmptyDisplayText();
  // Signed, because pos reaches -1 when filling from the right.
  const long count = static_cast<long>(FItems.size());
  const long step = FillFromRight ? -1 : 1;
  long pos = FillFromRight ? count - 1 : 0;
  const long len = static_cast<long>(AText.size());
  for (long k = 0; k < len; ++k) {
    const char input = AText[static_cast<std::size_t>(FillFromRight ? len - 1 - k : k)];
    for (long p = pos; p >= 0 && p < count; p += step) {
      const auto i = static_cast<std::size_t>(p);
      // Without this a literal could swallow a data character equal to it: with "+#;0" a stored
      // "+" belongs to the second position.
      if (!KeepLiterals && !AWithLiterals && !IsData(i)) continue;
      char ch = input;
      if (FItems[i]->Accepts(ch)) {
        result[i] = AUseItemChars ? ch : input;
        pos = p + step;
        break;
      }
      // A blank the item refuses still uses up its data position, which keeps later characters in
      // their places.
      if ((input == BlankChar || input == ' ') && IsData(i)) {
        pos = p + step;
        break;
      }
    }
  }
  AText = result;
}

void TuiStandardMask::ToEditValue(AnsiString& AText) const {
  AnsiString value;
  // Characters and items are paired by index, so AText must be a fitted text; anything beyond the
  // last item is dropped.
  for (std::size_t i = 0; i < AText.size() && i < FItems.size(); ++i) {
    const bool data = IsData(i);
    if (!data && !KeepLiterals) continue;
    value += data && AText[i] == BlankChar ? ' ' : AText[i];
  }
  AText = value;
}

bool TuiStandardMask::IsComplete(AnsiString& AText) const {
  if (AText.size() != FItems.size()) return false;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    char ch = AText[i];
    const bool accepted = FItems[i]->Accepts(ch);
    // Written back before the verdict, so even a false result leaves the characters checked so far
    // converted.
    AText[i] = ch;
    if (accepted) continue;
    auto* many = dynamic_cast<const TuiStandardMaskManyItem*>(FItems[i].get());
    const bool blank = AText[i] == BlankChar || AText[i] == ' ';
    if (many == nullptr || !many->Optional || !blank) return false;
  }
  return true;
}
