/*
 * Turns a binary form stream into indented text. ObjectBinaryToText checks the signature and hands
 * the reader to a converter, which descends recursively through objects, properties and values and
 * appends to one string. The reader is strictly sequential, so the order of the read calls is the
 * stream format itself and must not change. The text goes to the output only after the whole
 * object has been converted.
 */
#include <charconv>
#include <string>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Stream.h"

namespace {

constexpr std::size_t LineChars = 64;  // string and binary values are wrapped at this width

// The shortest text that reads back as the same value, always with a '.' or an exponent so that
// it reads back as a float.
template <typename F>
std::string FloatText(F v) {
  // to_chars without a precision picks the shortest exact form, which fits easily here. A value of
  // 5 comes out as "5" and gets ".0" added, while 1e+20 stays as it is.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// Currency counts ten-thousandths: -12500 splits into 1 and "2500", loses its trailing zeros and
// becomes "-1.25c". One decimal is kept, so 30000 gives "3.0c".
std::string ObjectBinaryToTextCurrencyText(Currency v) {
  const bool negative = v < 0;
  // Negating in unsigned arithmetic also works for the lowest value, whose positive form does not
  // fit the signed type.
  const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string frac = std::to_string(a % 10000);
  // Restores leading zeros: 5 becomes "0005" and prints as 0.0005c, not 0.5c.
  frac.insert(0, 4 - frac.size(), '0');
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  return (negative ? "-" : "") + std::to_string(a / 10000) + "." + frac + "c";
}

// Each Convert method consumes exactly the part of the stream it prints, so the next call starts
// at the right place. Values are written without a final newline; the caller adds it.
class TBinaryToText {
 public:
  TBinaryToText(TReader& Reader, std::string& Out) : R(Reader), O(Out) {}

  void ConvertObject(int Indent) {
    TReader::TNesting nesting(R);
    Set<TFilerFlag> flags;
    Integer childPos;
    R.ReadPrefix(flags, childPos);
    Pad(Indent);
    if (flags.Contains(TFilerFlag::ffInherited)) O += "inherited ";
    else if (flags.Contains(TFilerFlag::ffInline)) O += "inline ";
    else O += "object ";
    // The stream holds the class before the name, the text puts the name first, so both are read
    // before either is written.
    const AnsiString className = R.ReadStr();
    const AnsiString name = R.ReadStr();
    if (!name.empty()) O += name + ": ";
    O += className;
    if (flags.Contains(TFilerFlag::ffChildPos)) O += " [" + std::to_string(childPos) + "]";
    O += '\n';
    while (!R.EndOfList()) ConvertProperty(Indent + 2);
    // An object carries two lists, properties and then child objects, each with its own end marker
    // that has to be consumed even when the list is empty.
    R.ReadListEnd();
    while (!R.EndOfList()) ConvertObject(Indent + 2);
    R.ReadListEnd();
    Pad(Indent);
    O += "end\n";
  }

 private:
  void Pad(int Indent) { O.append(static_cast<std::size_t>(Indent), ' '); }

  void ConvertProperty(int Indent) {
    Pad(Indent);
    O += R.ReadStr() + " = ";
    ConvertValue(Indent);
    O += '\n';
  }

  // Printable characters go between quotes (as UTF-8), the rest as #code.
  void WriteText(const WideString& S, int Indent) {
    // Without this case an empty string would leave nothing after the equals sign.
    if (S.empty()) {
      O += "''";
      return;
    }
    bool quoted = false;
    // Counts characters of the value, not of the output: #13 counts as one and so does a surrogate
    // pair, so a printed line can be longer than LineChars.
    std::size_t onLine = 0;
    for (std::size_t i = 0; i < S.size(); ++i) {
      // Tested before a character is written, so a '+' is always followed by more text. A value of
      // exactly 64 characters stays on one line.
      if (onLine >= LineChars) {
        if (quoted) O += '\'';
        quoted = false;
        O += " +\n";
        Pad(Indent + 2);
        onLine = 0;
      }
      const char16_t c = S[i];
      // Both halves of a pair must be encoded together to give valid UTF-8. A half on its own has
      // no UTF-8 form and is written as a #code.
      const bool surrogatePair = c >= 0xD800 && c <= 0xDBFF && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF;
      const bool lone = !surrogatePair && c >= 0xD800 && c <= 0xDFFF;
      if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || lone) {
        if (quoted) O += '\'';
        quoted = false;
        // No blank goes between the parts: a carriage return between a and b gives 'a'#13'b',
        // which the parser reads as one string.
        O += '#' + std::to_string(static_cast<unsigned>(c));
      } else {
        if (!quoted) O += '\'';
        quoted = true;
        if (c == u'\'') O += "''";
        else O += UTF8Encode(S.substr(i, surrogatePair ? 2 : 1));
        if (surrogatePair) ++i;
      }
      ++onLine;
    }
    if (quoted) O += '\'';
  }

  void ConvertValue(int Indent) {
    TReader::TNesting nesting(R);
    // NextValue only looks at the type; the read call in the chosen case consumes it. That is why
    // the list case calls ReadValue first.
    const TValueType v = R.NextValue();
    switch (v) {
      case TValueType::vaList:
        R.ReadValue();
        O += '(';
        while (!R.EndOfList()) {
          O += '\n';
          Pad(Indent + 2);
          ConvertValue(Indent + 2);
        }
        R.ReadListEnd();
        O += ')';
        break;
      case TValueType::vaInt8:
      case TValueType::vaInt16:
      case TValueType::vaInt32:
      case TValueType::vaInt64: O += std::to_string(R.ReadInt64()); break;
      case TValueType::vaExtended: {
        // A value that came from a double reads best as that double ("0.1", not 20 digits).
        const Extended e = R.ReadFloat();
        const double d = static_cast<double>(e);
        // The double is used only if widening it again gives exactly the same value, so no
        // precision is lost.
        O += static_cast<Extended>(d) == e ? FloatText(d) : FloatText(e);
        break;
      }
      case TValueType::vaDouble: O += FloatText(R.ReadDouble()); break;
      // The suffixes s, d and c tell the parser which type to write back. Double and extended
      // values have none and look alike in the text.
      case TValueType::vaSingle: O += FloatText(R.ReadSingle()) + "s"; break;
      case TValueType::vaDate: O += FloatText(R.ReadDate()) + "d"; break;
      case TValueType::vaCurrency: O += ObjectBinaryToTextCurrencyText(R.ReadCurrency()); break;
      case TValueType::vaString:
      case TValueType::vaLString:
      case TValueType::vaWString:
      // The stored string type is not kept in the text; the way back chooses one from the
      // characters.
      case TValueType::vaUTF8String: WriteText(R.ReadWideString(), Indent); break;
      case TValueType::vaIdent:
      case TValueType::vaFalse:
      case TValueType::vaTrue:
      case TValueType::vaNil:
      case TValueType::vaNull: O += R.ReadIdent(); break;
      case TValueType::vaBinary: ConvertBinary(Indent); break;
      case TValueType::vaSet: {
        O += '[';
        bool first = true;
        for (const AnsiString& n : R.ReadSetNames()) {
          if (!first) O += ", ";
          O += n;
          first = false;
        }
        O += ']';
        break;
      }
      case TValueType::vaCollection: ConvertCollection(Indent); break;
    }
  }

  void ConvertBinary(int Indent) {
    static const char digits[] = "0123456789ABCDEF";
    const std::vector<Byte> bytes = R.ReadBinary();
    O += '{';
    // A new line starts before every 32 bytes, which is 64 digits. Empty data gives "{}".
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i % (LineChars / 2) == 0) {
        O += '\n';
        Pad(Indent + 2);
      }
      O += digits[bytes[i] >> 4];
      O += digits[bytes[i] & 15];
    }
    O += '}';
  }

  void ConvertCollection(int Indent) {
    R.ReadValue();
    O += '<';
    while (!R.EndOfList()) {
      O += '\n';
      Pad(Indent + 2);
      O += "item";
      // An item may start with an integer, its index, ahead of its property list. The type of the
      // next value tells whether it is there.
      const TValueType n = R.NextValue();
      if (n == TValueType::vaInt8 || n == TValueType::vaInt16 || n == TValueType::vaInt32)
        O += " [" + std::to_string(R.ReadInteger()) + "]";
      O += '\n';
      R.ReadListBegin();
      while (!R.EndOfList()) ConvertProperty(Indent + 4);
      R.ReadListEnd();
      Pad(Indent + 2);
      O += "end";
    }
    R.ReadListEnd();
    O += '>';
  }

  TReader& R;
  std::string& O;
};

}  // namespace

void ObjectBinaryToText(TStream* Input, TStream* Output) {
  std::string text;
  {
    // The block ends the reader's life before the output is written. If reading raises, nothing
    // has been written to Output.
    TReader reader(Input, 4096);
    reader.ReadSignature();
    TBinaryToText(reader, text).ConvertObject(0);
  }
  Output->WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}
