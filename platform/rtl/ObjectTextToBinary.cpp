/*
 * Compiles the text form of an object into the binary form stream. ObjectTextToBinary loads the
 * whole input, writes the signature and lets the converter descend recursively through objects,
 * properties and values. The parser holds one current token that decides each step, and the writer
 * receives the matching pieces at once, so the order of the write calls defines the stream layout.
 */
#include <string>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Parser.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/Writer.h"

namespace {

// ConvertObject and ConvertProperty start on the first token of their construct and leave the
// parser on the first token after it.
class TTextToBinary {
 public:
  TTextToBinary(TParser& Parser, TWriter& Writer) : P(Parser), W(Writer) {}

  void ConvertObject(int Depth) {
    // Bounds the recursion, so deeply nested input ends in a parser error and not in a stack
    // overflow.
    if (Depth > 200) P.Error("Nesting too deep");
    Set<TFilerFlag> flags;
    if (P.TokenSymbolIs("inherited")) flags.Include(TFilerFlag::ffInherited);
    else if (P.TokenSymbolIs("inline")) flags.Include(TFilerFlag::ffInline);
    else P.CheckSymbol("object");
    P.NextToken();
    P.CheckToken(TTokenKind::toSymbol);
    AnsiString name;
    // The first identifier counts as the class until a colon follows: in "object Form1: TForm1" it
    // moves to name and TForm1 takes its place. Without a colon the name stays empty.
    AnsiString className = P.TokenText();
    P.NextToken();
    if (P.TokenChar() == ':') {
      P.NextToken();
      P.CheckToken(TTokenKind::toSymbol);
      name = className;
      className = P.TokenText();
      P.NextToken();
    }
    Integer childPos = 0;
    if (P.TokenChar() == '[') {
      P.NextToken();
      P.CheckToken(TTokenKind::toInteger);
      childPos = static_cast<Integer>(P.TokenInt());
      // The flag records that a position was given, so an explicit [0] differs from none.
      flags.Include(TFilerFlag::ffChildPos);
      P.NextToken();
      P.CheckChar(']');
      P.NextToken();
    }
    W.WritePrefix(flags, childPos);
    W.WriteStr(className);
    W.WriteStr(name);
    // Properties end at the first child or at "end". After a child only another child or "end" is
    // accepted, so a property placed there raises an error.
    while (!IsObjectStart() && !P.TokenSymbolIs("end")) {
      if (P.Token() == TTokenKind::toEOF) P.Error("'end' expected");
      ConvertProperty(Depth);
    }
    // Closes the property list; the second end marker below closes the children. Both are written
    // even when the lists are empty.
    W.WriteListEnd();
    while (IsObjectStart()) ConvertObject(Depth + 1);
    W.WriteListEnd();
    P.CheckSymbol("end");
    P.NextToken();
  }

 private:
  bool IsObjectStart() const {
    return P.TokenSymbolIs("object") || P.TokenSymbolIs("inherited") || P.TokenSymbolIs("inline");
  }

  void ConvertProperty(int Depth) {
    // A path such as Font.Name is stored as one string with its dots.
    W.WriteStr(P.ReadDottedIdent());
    P.CheckChar('=');
    P.NextToken();
    ConvertValue(Depth);
  }

  void WriteText(const WideString& S) {
    // 8-bit text when the system's code page holds every character, wide text otherwise.
    const AnsiString ansi = WideToAnsi(S);
    if (AnsiToWide(ansi) == S) W.WriteString(ansi);
    else W.WriteWideString(S);
  }

  // Cases that return have already moved past the value. Those that break stop on its last token,
  // and the NextToken at the end steps over it.
  void ConvertValue(int Depth) {
    if (Depth > 200) P.Error("Nesting too deep");
    switch (P.Token()) {
      case TTokenKind::toString: {
        WideString s = P.TokenWideString();
        P.NextToken();
        // Joins the pieces of a wrapped string, so line breaks in the text do not reach the value.
        while (P.TokenChar() == '+') {
          P.NextToken();
          P.CheckToken(TTokenKind::toString);
          s += P.TokenWideString();
          P.NextToken();
        }
        WriteText(s);
        return;
      }
      case TTokenKind::toInteger: W.WriteInteger(P.TokenInt()); break;
      case TTokenKind::toFloat:
        switch (P.FloatType()) {
          case 's': W.WriteSingle(static_cast<Single>(P.TokenFloat())); break;
          case 'd': W.WriteDate(static_cast<TDateTime>(P.TokenFloat())); break;
          case 'c': {
            const Extended v = P.TokenFloat() * 10000.0L;
            // The bounds lie just inside the 64-bit range, which keeps the cast valid. Written as
            // a negated test, it also refuses a NaN.
            if (!(v > -9.2e18L && v < 9.2e18L)) P.Error("Currency value out of range");
            // The cast cuts toward zero, so adding half first rounds to the nearest: -1.25c scales
            // to -12500, becomes -12500.5 and is cut to -12500.
            W.WriteCurrency(static_cast<Currency>(v < 0 ? v - 0.5L : v + 0.5L));
            break;
          }
          default: W.WriteFloat(P.TokenFloat());
        }
        break;
      case TTokenKind::toSymbol: W.WriteIdent(P.ReadDottedIdent()); return;
      case TTokenKind::toChar:
        switch (P.TokenChar()) {
          case '[': ConvertSet(); break;
          case '(':
            P.NextToken();
            W.WriteListBegin();
            // Elements follow one another without a separator.
            while (P.TokenChar() != ')') {
              if (P.Token() == TTokenKind::toEOF) P.Error("')' expected");
              ConvertValue(Depth + 1);
            }
            W.WriteListEnd();
            break;
          case '{': {
            // Must be called while '{' is the current token, because the body is read as raw
            // characters from just behind it.
            const std::vector<Byte> bytes = P.ReadBinaryBody();
            W.WriteBinary(bytes.data(), static_cast<Cardinal>(bytes.size()));
            return;
          }
          case '<': ConvertCollection(Depth); break;
          default: P.Error("Invalid property value");
        }
        break;
      default: P.Error("Invalid property value");
    }
    P.NextToken();
  }

  // Leaves the parser on ']' for ConvertValue to step over. "[]" gives an empty set; a comma must
  // be followed by another name.
  void ConvertSet() {
    P.NextToken();
    std::vector<AnsiString> names;
    if (P.TokenChar() != ']') {
      for (;;) {
        P.CheckToken(TTokenKind::toSymbol);
        names.push_back(P.TokenText());
        P.NextToken();
        if (P.TokenChar() == ']') break;
        P.CheckChar(',');
        P.NextToken();
      }
    }
    W.WriteSetNames(names);
  }

  // Writes for each item an optional index and then its property list. It stops on '>', which
  // ConvertValue steps over.
  void ConvertCollection(int Depth) {
    W.WriteValue(TValueType::vaCollection);
    P.NextToken();
    while (P.TokenChar() != '>') {
      P.CheckSymbol("item");
      P.NextToken();
      if (P.TokenChar() == '[') {
        P.NextToken();
        P.CheckToken(TTokenKind::toInteger);
        // The index goes before the list start, which is where the binary reader looks for it.
        W.WriteInteger(P.TokenInt());
        P.NextToken();
        P.CheckChar(']');
        P.NextToken();
      }
      W.WriteListBegin();
      while (!P.TokenSymbolIs("end")) {
        if (P.Token() == TTokenKind::toEOF) P.Error("'end' expected");
        ConvertProperty(Depth + 1);
      }
      W.WriteListEnd();
      P.NextToken();
    }
    W.WriteListEnd();
  }

  TParser& P;
  TWriter& W;
};

}  // namespace

void ObjectTextToBinary(TStream* Input, TStream* Output) {
  std::string text;
  char buf[4096];
  // Read may deliver less than a full buffer, so the loop runs until it returns zero or less.
  for (Integer n; (n = Input->Read(buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  TParser parser(std::move(text));
  TWriter writer(Output, 4096);
  writer.WriteSignature();
  TTextToBinary(parser, writer).ConvertObject(0);
  // Pushes out what the writer still holds in its buffer.
  writer.FlushBuffer();
}
