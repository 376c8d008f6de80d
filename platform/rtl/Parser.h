#pragma once
// TParser: the tokenizer of the text form description ("object Form1: TForm1 ... end"). Text is
// UTF-8. Tokens: identifiers (letters, digits, '_'), integers (decimal or $hex), floats with an
// optional type suffix (s single, c currency, d date), strings made of 'quoted' parts and #code
// characters (Unicode code points) written next to each other, and single-character symbols.
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

DECLARE_EXCEPTION(EParserError, Exception)

enum class TTokenKind { toEOF, toSymbol, toString, toInteger, toFloat, toChar };

class TParser {
 public:
  explicit TParser(std::string Text);

  TTokenKind Token() const { return FToken; }
  // Advances to the next token and returns its kind.
  TTokenKind NextToken();

  // The identifier of a toSymbol token, or the character of a toChar token.
  const AnsiString& TokenText() const { return FText; }
  AnsiChar TokenChar() const { return FToken == TTokenKind::toChar ? FText[0] : '\0'; }
  const WideString& TokenWideString() const { return FWide; }
  Int64 TokenInt() const { return FInt; }
  Extended TokenFloat() const { return FFloat; }
  // The suffix of a float token: 's', 'c', 'd', or '\0' for a plain float.
  AnsiChar FloatType() const { return FFloatType; }
  // The text of the number token as written (currency values are converted exactly from it).
  const AnsiString& NumberText() const { return FNumber; }

  bool TokenSymbolIs(const char* S) const;
  void CheckToken(TTokenKind T) const;
  void CheckChar(AnsiChar C) const;
  void CheckSymbol(const char* S) const;
  // The identifier at the cursor, extended over '.' parts ("Font.Name", "Form2.Button1").
  AnsiString ReadDottedIdent();
  // At a '{' token: the hexadecimal digits up to the closing '}' as bytes; moves past the brace.
  std::vector<Byte> ReadBinaryBody();
  Integer SourceLine() const { return FLine; }
  [[noreturn]] void Error(const AnsiString& Message) const;

 private:
  void SkipBlanks();
  void ScanNumber();
  void ScanString();
  std::string FSource;
  std::size_t FPos = 0;
  Integer FLine = 1;
  TTokenKind FToken = TTokenKind::toEOF;
  AnsiString FText;
  AnsiString FNumber;
  WideString FWide;
  Int64 FInt = 0;
  Extended FFloat = 0;
  AnsiChar FFloatType = '\0';
};
