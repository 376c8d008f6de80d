/*
 * Splits a pattern into lexems in one pass over its bytes, dropping unquoted whitespace. The main
 * loop hands control to a separate routine for quotes, escapes, sets and braces, because the same
 * byte can mean different things in each; that routine reads to the end of its construct and
 * returns. All share one read index and one line and column, and faults are recorded while reading
 * goes on, so one run can report several.
 */
#include "controls/editors/regexpr/RegExprLexer.h"

#include "controls/editors/regexpr/RegExprMatchers.h"
#include "controls/editors/regexpr/RegExprTexts.h"
#include "platform/rtl/FormatSettings.h"

namespace {

class TLexer {
 public:
  TLexer(const AnsiString& ASource, TuiLexems& ALexems, TuiRegExprErrors& AErrors)
      : FSource(ASource), FLexems(ALexems), FErrors(AErrors) {}

  void Run() {
    while (!AtEnd()) {
      const char c = Read();
      if (IsRegExprSpace(c)) continue;
      switch (c) {
        case '\'': Quoted(); break;
        case '(': ++FDepth; Emit(lkOperator, c); break;
        case ')': --FDepth; Emit(lkOperator, c); break;
        case '*': case '+': case '?': case '|': Emit(lkOperator, c); break;
        case '.': Emit(lkAll, c); break;
        case '/': Emit(lkDateSeparator, c); break;
        case ':': Emit(lkTimeSeparator, c); break;
        case '[': Emit(lkOperator, c); Set(); break;
        case '\\': Escape(); break;
        case '{': Emit(lkOperator, c); Braces(); break;
        // Digits, commas and closing brackets or braces met here have no special meaning and
        // become literals, so a2 is two literals.
        default: Emit(lkLiteral, c);
      }
    }
    // Only the totals are compared, with no position to give; )( balances here and its stray
    // parenthesis is left to the parser.
    if (FDepth > 0) FErrors.Add(0, 0, RegExprText(sRegExprMissing, ")"));
    if (FDepth < 0) FErrors.Add(0, 0, RegExprText(sRegExprUnnecessary, ")"));
  }

 private:
  bool AtEnd() const { return FIndex >= FSource.size(); }
  char Read() {
    const char c = FSource[FIndex++];
    // The line advances at CR and the column restarts at LF, so a CR LF pair does both and the
    // next byte is column 1.
    if (c == 13) ++FLine;
    if (c == 10) FColumn = 0;
    else ++FColumn;
    return c;
  }
  // The next byte that is not whitespace, without reading it; 0 with false at the end.
  bool PeekNonSpace(char& c) const {
    for (std::size_t i = FIndex; i < FSource.size(); ++i)
      if (!IsRegExprSpace(FSource[i])) {
        c = FSource[i];
        return true;
      }
    return false;
  }
  void Emit(Byte AKind, char c) { EmitAt(AKind, AnsiString(1, c), FLine, FColumn); }
  void EmitAt(Byte AKind, AnsiString AText, Cardinal ALine, Cardinal AColumn) {
    // Column comes first in TuiLexem and Line third; both are Cardinal, so swapping them would
    // compile unnoticed.
    FLexems.push_back(TuiLexem{AColumn, AKind, ALine, std::move(AText)});
  }
  void ErrorHere(const AnsiString& AMessage) { FErrors.Add(FLine, FColumn, AMessage); }
  void ErrorAfter(const AnsiString& AMessage) { FErrors.Add(FLine, FColumn + 1, AMessage); }

  // Each byte up to the closing quote becomes a literal, whitespace included. A doubled quote
  // stands for one: 'it''s' yields i, t, ' and s.
  void Quoted() {
    while (!AtEnd()) {
      const char c = Read();
      if (c != '\'') {
        Emit(lkLiteral, c);
        continue;
      }
      if (!AtEnd() && FSource[FIndex] == '\'') {
        Read();
        Emit(lkLiteral, '\'');
        continue;
      }
      return;
    }
    ErrorAfter(RegExprText(sRegExprMissing, " ' "));
  }

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  void Escape() {
    const Cardinal line = FLine, column = FColumn;  // the backslash's position
    if (AtEnd()) return;
    const char c = Read();
    // Zero is no group number, so \0 falls through to the default and gives the literal 0.
    if (c >= '1' && c <= '9') return EmitAt(lkBackReference, AnsiString(1, c), line, column);
    if (IsRegExprSpace(c)) return ErrorHere(RegExprText(sRegExprSpaceAfterBackslash));
    switch (c) {
      case 'd': return EmitAt(lkDigit, "d", line, column);
      case 'D': return EmitAt(lkNotDigit, "D", line, column);
      case 'w': return EmitAt(lkIdLetter, "w", line, column);
      case 'W': return EmitAt(lkNotIdLetter, "W", line, column);
      case 's': return EmitAt(lkSpace, "s", line, column);
      case 'S': return EmitAt(lkNotSpace, "S", line, column);
      case 'a': return EmitAt(lkLiteral, AnsiString(1, 7), line, column);
      case 'e': return EmitAt(lkLiteral, AnsiString(1, 27), line, column);
      case 'f': return EmitAt(lkLiteral, AnsiString(1, 12), line, column);
      case 'n': return EmitAt(lkLiteral, AnsiString(1, 10), line, column);
      case 'r': return EmitAt(lkLiteral, AnsiString(1, 13), line, column);
      case 't': return EmitAt(lkLiteral, AnsiString(1, 9), line, column);
      // Read while lexing, so the pattern keeps this decimal separator; the date and time
      // separators are looked up at each match instead.
      case 'p': return EmitAt(lkLiteral, AnsiString(1, FormatSettings().DecimalSeparator), line, column);
      case 'x': {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
          if (AtEnd()) return ErrorAfter(RegExprText(sRegExprHexExpected));
          const char h = Read();
          if (HexValue(h) < 0) return ErrorHere(RegExprText(sRegExprHexExpectedInstead, AnsiString(1, h)));
          // \x41 gives 4 * 16 + 1 = 65, the letter A; both digits are required.
          value = value * 16 + HexValue(h);
        }
        return EmitAt(lkLiteral, AnsiString(1, static_cast<char>(value)), line, column);
      }
      default: return EmitAt(lkLiteral, AnsiString(1, c), line, column);
    }
  }

  // The bytes that read the same in a set as outside it.
  bool SetCommon(char c) {
    switch (c) {
      case '\'': Quoted(); return true;
      case '/': Emit(lkDateSeparator, c); return true;
      case ':': Emit(lkTimeSeparator, c); return true;
      case '\\': Escape(); return true;
      default: return false;
    }
  }

  // The first byte decides ^: an operator there, a literal later. A hyphen is a literal when it is
  // first or stands right before the closing bracket, else an operator, so [-a] holds two literals
  // and [a-z] a range.
  void Set() {
    bool first = true;
    while (!AtEnd()) {
      const char c = Read();
      if (IsRegExprSpace(c)) continue;
      const bool wasFirst = first;
      first = false;
      if (SetCommon(c)) continue;
      if (c == ']') return Emit(lkOperator, c);
      if (wasFirst) {
        Emit(c == '^' ? lkOperator : lkLiteral, c);
        continue;
      }
      if (c == '-') {
        char next = 0;
        if (!PeekNonSpace(next)) {
          Emit(lkOperator, c);
          return ErrorAfter(RegExprText(sRegExprMissing, "]"));
        }
        Emit(next == ']' ? lkLiteral : lkOperator, c);
        continue;
      }
      Emit(lkLiteral, c);
    }
    ErrorAfter(RegExprText(sRegExprMissing, "]"));
  }

  // Only numbers, commas and the closing brace belong here; another byte is reported and skipped.
  // In {2, 10} the digits 10 form one number lexem placed at its first digit.
  void Braces() {
    while (!AtEnd()) {
      char c = Read();
      if (IsRegExprSpace(c)) continue;
      if (c >= '0' && c <= '9') {
        const Cardinal line = FLine, column = FColumn;
        AnsiString digits(1, c);
        while (!AtEnd() && FSource[FIndex] >= '0' && FSource[FIndex] <= '9') digits += Read();
        EmitAt(lkNumber, digits, line, column);
        continue;
      }
      if (c == ',') Emit(lkOperator, c);
      else if (c == '}') return Emit(lkOperator, c);
      else ErrorHere(RegExprText(sRegExprIncorrect, c == '\'' ? AnsiString(" ' ") : AnsiString(1, c)));
    }
    ErrorAfter(RegExprText(sRegExprMissing, "}"));
  }

  const AnsiString& FSource;
  TuiLexems& FLexems;
  TuiRegExprErrors& FErrors;
  std::size_t FIndex = 0;
  Cardinal FLine = 1;
  Cardinal FColumn = 0;
  Integer FDepth = 0;
};

}  // namespace

void LexRegExpr(const AnsiString& ASource, TuiLexems& ALexems, TuiRegExprErrors& AErrors) {
  TLexer(ASource, ALexems, AErrors).Run();
}
