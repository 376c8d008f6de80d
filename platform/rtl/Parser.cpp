/*
 * Splits form text into tokens for the text-to-binary converter. NextToken skips blanks, looks at
 * the first character and hands strings and numbers to their own scanners, which leave the value
 * in a field. One token is current at a time, and the Check methods test it without moving on.
 * FPos stands just behind the current token, which ReadBinaryBody relies on to read raw
 * characters. Errors are raised as EParserError and end the parse.
 */
#include "platform/rtl/Parser.h"

#include <charconv>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/StrUtils.h"

namespace {
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool ParserIsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return ParserIsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Characters above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
// 0xD83D and 0xDE00.
void AppendCodePoint(WideString& w, std::uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    w += static_cast<char16_t>(0xD800 + (cp >> 10));
    w += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    w += static_cast<char16_t>(cp);
  }
}
}  // namespace

TParser::TParser(std::string Text) : FSource(std::move(Text)) {
  // A UTF-8 byte-order mark is not part of the text.
  if (FSource.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
  // Loads the first token, so a new parser can be queried at once; bad text at the start already
  // raises here.
  NextToken();
}

void TParser::Error(const AnsiString& Message) const {
  // FLine moves only when blanks are skipped, so it gives the line on which the current token
  // starts.
  throw EParserError(Message + " on line " + std::to_string(FLine));
}

void TParser::SkipBlanks() {
  while (FPos < FSource.size()) {
    const char c = FSource[FPos];
    if (c == '\n') ++FLine;
    // Control characters count as blanks too. The unsigned cast keeps UTF-8 bytes from 0x80 up
    // from looking negative and being skipped as blanks.
    if (static_cast<unsigned char>(c) > ' ') break;
    ++FPos;
  }
}

TTokenKind TParser::NextToken() {
  SkipBlanks();
  // Number and string tokens leave FText empty; their values are in other fields.
  FText.clear();
  if (FPos >= FSource.size()) return FToken = TTokenKind::toEOF;
  const char c = FSource[FPos];
  if (IsIdentStart(c)) {
    const std::size_t start = FPos;
    while (FPos < FSource.size() && IsIdentChar(FSource[FPos])) ++FPos;
    FText = FSource.substr(start, FPos - start);
    return FToken = TTokenKind::toSymbol;
  }
  if (c == '\'' || c == '#') {
    ScanString();
    return FToken = TTokenKind::toString;
  }
  // A minus sign belongs to a number only when a digit or '$' follows directly; otherwise it
  // becomes a token of its own.
  if (ParserIsDigit(c) || c == '$' ||
      (c == '-' && FPos + 1 < FSource.size() && (ParserIsDigit(FSource[FPos + 1]) || FSource[FPos + 1] == '$'))) {
    ScanNumber();
    return FToken;
  }
  ++FPos;
  FText = AnsiString(1, c);
  return FToken = TTokenKind::toChar;
}

// One string token is an unbroken run of quoted parts and #codes: 'a'#13'b' yields three
// characters. A blank ends it, and separate pieces need a '+', which the converter handles.
void TParser::ScanString() {
  FWide.clear();
  for (;;) {
    if (FPos >= FSource.size()) break;
    const char c = FSource[FPos];
    if (c == '\'') {
      ++FPos;
      std::string part;
      for (;;) {
        // Error throws, so this test also guards the character reads below it.
        if (FPos >= FSource.size() || FSource[FPos] == '\n' || FSource[FPos] == '\r') Error("Unterminated string");
        if (FSource[FPos] == '\'') {
          // Two quotes in a row stand for one quote within the text; a single one closes the part.
          if (FPos + 1 < FSource.size() && FSource[FPos + 1] == '\'') {
            part += '\'';
            FPos += 2;
            continue;
          }
          break;
        }
        part += FSource[FPos++];
      }
      ++FPos;  // closing quote
      // Decoded as a whole part, because one character can span several bytes.
      FWide += UTF8Decode(part);
    } else if (c == '#') {
      ++FPos;
      std::uint32_t cp = 0;
      bool any = false;
      if (FPos < FSource.size() && FSource[FPos] == '$') {
        ++FPos;
        while (FPos < FSource.size() && IsHex(FSource[FPos])) {
          const char h = FSource[FPos++];
          // Setting bit 0x20 turns a letter into lower case: 'B' becomes 'b', and 'b' - 'a' + 10
          // is 11.
          cp = cp * 16 + static_cast<std::uint32_t>(ParserIsDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
          any = true;
          if (cp > 0x10FFFF) Error("Invalid character code");
        }
      } else {
        while (FPos < FSource.size() && ParserIsDigit(FSource[FPos])) {
          cp = cp * 10 + static_cast<std::uint32_t>(FSource[FPos++] - '0');
          any = true;
          // Testing after every digit stops the value long before it could overflow 32 bits.
          if (cp > 0x10FFFF) Error("Invalid character code");
        }
      }
      if (!any) Error("Invalid character code");
      AppendCodePoint(FWide, cp);
    } else {
      break;
    }
  }
}

void TParser::ScanNumber() {
  const std::size_t start = FPos;
  bool negative = false;
  if (FSource[FPos] == '-') {
    negative = true;
    ++FPos;
  }
  // Cleared for each number, so a suffix does not carry over from an earlier one.
  FFloatType = '\0';
  if (FSource[FPos] == '$') {
    ++FPos;
    const std::size_t digits = FPos;
    while (FPos < FSource.size() && IsHex(FSource[FPos])) ++FPos;
    std::uint64_t u = 0;
    // Fails when the digits need more than 64 bits.
    auto r = std::from_chars(FSource.data() + digits, FSource.data() + FPos, u, 16);
    if (FPos == digits || r.ec != std::errc()) Error("Invalid hexadecimal number");
    // The digits are taken as a 64-bit pattern, so sixteen F digits give -1.
    FInt = negative ? -static_cast<Int64>(u) : static_cast<Int64>(u);
    FNumber = FSource.substr(start, FPos - start);
    FToken = TTokenKind::toInteger;
    return;
  }
  bool isFloat = false;
  while (FPos < FSource.size() && ParserIsDigit(FSource[FPos])) ++FPos;
  // A dot counts only with a digit behind it; "1." gives the integer 1 and then a '.' token.
  if (FPos < FSource.size() && FSource[FPos] == '.' && FPos + 1 < FSource.size() && ParserIsDigit(FSource[FPos + 1])) {
    isFloat = true;
    ++FPos;
    while (FPos < FSource.size() && ParserIsDigit(FSource[FPos])) ++FPos;
  }
  if (FPos < FSource.size() && (FSource[FPos] == 'e' || FSource[FPos] == 'E')) {
    // Looks ahead with p and moves FPos only once an exponent digit is found, so "2e" stays the
    // integer 2 followed by the identifier e.
    std::size_t p = FPos + 1;
    if (p < FSource.size() && (FSource[p] == '+' || FSource[p] == '-')) ++p;
    if (p < FSource.size() && ParserIsDigit(FSource[p])) {
      isFloat = true;
      FPos = p;
      while (FPos < FSource.size() && ParserIsDigit(FSource[FPos])) ++FPos;
    }
  }
  // Taken before the suffix, so the conversion below sees only the number.
  FNumber = FSource.substr(start, FPos - start);
  if (FPos < FSource.size()) {
    const char s = static_cast<char>(FSource[FPos] | 0x20);
    // The letter is a suffix only if no identifier character follows: "5s" is a single-precision
    // value, "5cm" is the integer 5 and the identifier cm. A suffix makes a float even of whole
    // digits.
    if ((s == 's' || s == 'c' || s == 'd') && !(FPos + 1 < FSource.size() && IsIdentChar(FSource[FPos + 1]))) {
      FFloatType = s;
      isFloat = true;
      ++FPos;
    }
  }
  if (isFloat) {
    auto r = std::from_chars(FNumber.data(), FNumber.data() + FNumber.size(), FFloat);
    if (r.ec != std::errc() || r.ptr != FNumber.data() + FNumber.size()) Error("Invalid number " + FNumber);
    FToken = TTokenKind::toFloat;
  } else {
    auto r = std::from_chars(FNumber.data(), FNumber.data() + FNumber.size(), FInt);
    // An integer outside the 64-bit range raises; it does not wrap or turn into a float.
    if (r.ec != std::errc() || r.ptr != FNumber.data() + FNumber.size()) Error("Invalid integer " + FNumber);
    FToken = TTokenKind::toInteger;
  }
}

bool TParser::TokenSymbolIs(const char* S) const { return FToken == TTokenKind::toSymbol && SameText(FText, S); }

void TParser::CheckToken(TTokenKind T) const {
  if (FToken == T) return;
  // The cases need no break, because Error does not return.
  switch (T) {
    case TTokenKind::toSymbol: Error("Identifier expected");
    case TTokenKind::toString: Error("String expected");
    case TTokenKind::toInteger:
    case TTokenKind::toFloat: Error("Number expected");
    default: Error("Unexpected token");
  }
}

void TParser::CheckChar(AnsiChar C) const {
  // The token kind is tested first, since FText may be empty for other kinds.
  if (FToken != TTokenKind::toChar || FText[0] != C) Error(AnsiString("'") + C + "' expected");
}

void TParser::CheckSymbol(const char* S) const {
  if (!TokenSymbolIs(S)) Error(AnsiString("'") + S + "' expected");
}

// Works on tokens, so blanks around the dots are accepted and dropped from the result. Ends on the
// token after the last part.
AnsiString TParser::ReadDottedIdent() {
  CheckToken(TTokenKind::toSymbol);
  AnsiString s = FText;
  NextToken();
  while (FToken == TTokenKind::toChar && FText[0] == '.') {
    NextToken();
    CheckToken(TTokenKind::toSymbol);
    s += '.' + FText;
    NextToken();
  }
  return s;
}

// Reads characters directly, since the tokenizer would split digits such as 1A into a number and
// an identifier. The current token must be '{'.
std::vector<Byte> TParser::ReadBinaryBody() {
  std::vector<Byte> bytes;
  // Holds the first digit of a pair, or -1 when none is waiting. For "4F" it holds 4, and then 4 *
  // 16 + 15 gives 79.
  int high = -1;
  for (;;) {
    // Blanks and line breaks may stand anywhere, even between the two digits of a byte.
    SkipBlanks();
    if (FPos >= FSource.size()) Error("'}' expected");
    const char c = FSource[FPos++];
    if (c == '}') break;
    if (!IsHex(c)) Error("Invalid binary value");
    const int d = ParserIsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    if (high < 0) {
      high = d;
    } else {
      bytes.push_back(static_cast<Byte>(high * 16 + d));
      high = -1;
    }
  }
  if (high >= 0) Error("Odd number of hexadecimal digits in binary value");
  // Moves to the token behind '}', so the caller must not advance again.
  NextToken();
  return bytes;
}
