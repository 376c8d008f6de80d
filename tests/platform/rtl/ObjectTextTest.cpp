// The text form description and the binary form format converted both ways.
#include <gtest/gtest.h>

#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Parser.h"
#include "platform/rtl/Reader.h"

namespace {

// Converts form text to its binary form by way of two memory streams. Writing leaves the position
// at the end, so the input is rewound before the conversion reads it. The result is built with an
// explicit size because the binary holds zero bytes, at which a plain C string would stop.
std::string BinaryOf(const std::string& text) {
  TMemoryStream in, out;
  in.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
  in.SetPosition(0);
  ObjectTextToBinary(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// The opposite trip, from binary to text, with the same rewind; chained after BinaryOf it gives a
// full round trip.
std::string ToText(const std::string& binary) {
  TMemoryStream in, out;
  in.WriteBuffer(binary.data(), static_cast<Integer>(binary.size()));
  in.SetPosition(0);
  ObjectBinaryToText(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// Every value syntax of the text form, written the way ObjectBinaryToText writes it.
const char* const Sample =
    "object MainForm: TMainForm\n"
    "  Left = 10\n"
    "  Top = -300\n"
    "  Big = 1099511627776\n"
    "  Caption = '\xD0\x98\xD0\xB7\xD0\xBC\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5 it''s'\n"
    "  Hint = 'line one'#13#10'line two'\n"
    "  Symbol = '\xE2\x82\xAC\xE2\x88\x9E'\n"
    "  Empty = ''\n"
    "  Color = clBtnFace\n"
    "  Visible = False\n"
    "  Enabled = True\n"
    "  PopupMenu = nil\n"
    "  Font.Name = 'Arial'\n"
    "  Ratio = 0.1\n"
    "  Scale = 2.5s\n"
    "  Price = -12.3456c\n"
    "  Stamp = 45000.5d\n"
    "  Anchors = [akLeft, akTop]\n"
    "  NoBorder = []\n"
    "  Lines.Strings = (\n"
    "    'first'\n"
    "    'second')\n"
    "  Nothing = ()\n"
    "  Data = {\n"
    "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
    "    FF}\n"
    "  NoData = {}\n"
    "  Columns = <\n"
    "    item\n"
    "      Width = 40\n"
    "    end\n"
    "    item [3]\n"
    "      Caption = 'x'\n"
    "    end>\n"
    "  Rows = <>\n"
    "  OnCreate = FormCreate\n"
    "  object Panel1: TPanel [2]\n"
    "    Target = Other.Button1\n"
    "    object Button1: TButton\n"
    "    end\n"
    "  end\n"
    "  inherited Tool: TTool\n"
    "  end\n"
    "  object TTimer\n"
    "  end\n"
    "end\n";

}  // namespace

// The comparison is exact, so Sample has to keep the writer's own layout: two-space indents,
// upper-case hex and 32 data bytes to a line, which is why FF stands alone on the second.
TEST(ObjectText, TextSurvivesBinaryAndBack) {
  const std::string binary = BinaryOf(Sample);
  ASSERT_EQ(binary.substr(0, 4), "TPF0");
  EXPECT_EQ(ToText(binary), Sample);
}

TEST(ObjectText, BinaryHasTheFormatsBytes) {
  const std::string binary = BinaryOf(
      "object A: TB [5]\n"
      "  X = 300\n"
      "  S = 'hi'\n"
      "  OnClick = Go\n"
      "  object C: TD\n"
      "  end\n"
      "end\n");
  // Names and strings carry a length byte first, and numbers are stored low byte first: 300 is
  // 0x012C, hence 2C 01. Zero bytes are added as separate std::string objects, since a literal
  // turned into a string would end at them. The length 01 and the name A are separate literals
  // because A is a hex digit and would join the escape.
  const std::string expected =
      std::string("TPF0") +
      "\xF2" "\x02\x05"                          // child position flag, then vaInt8 5
      "\x02TB" "\x01" "A"                        // class name, component name
      "\x01X" "\x03\x2C\x01"                     // X = vaInt16 300
      "\x01S" "\x06\x02hi"                       // S = vaString 'hi'
      "\x07OnClick" "\x07\x02Go"                 // vaIdent Go
      + std::string(1, '\0') +                   // end of properties
      "\x02TD\x01" "C" + std::string(2, '\0') +  // child: no properties, no children
      std::string(1, '\0');                      // end of children
  EXPECT_EQ(binary, expected);
}

TEST(ObjectText, LongTextsAreWrappedAndJoinedAgain) {
  const std::string longValue(150, 'a');
  const std::string text = "object A: TB\n  S = '" + longValue + "'\nend\n";
  const std::string back = ToText(BinaryOf(text));
  // The quote, plus sign and line break mark where the writer split the value.
  EXPECT_NE(back.find("' +\n"), std::string::npos);
  // The two texts differ in layout, so the binaries are compared: the joined pieces must give the
  // same 150 characters.
  EXPECT_EQ(BinaryOf(back), BinaryOf(text));
}

TEST(ObjectText, WideOnlyCharactersStayWide) {
  // The euro sign is in code page 1251, the infinity sign is not.
  const std::string binary = BinaryOf("object A: TB\n  E = '\xE2\x82\xAC'\n  I = '\xE2\x88\x9E'\nend\n");
  TMemoryStream s;
  s.WriteBuffer(binary.data(), static_cast<Integer>(binary.size()));
  s.SetPosition(0);
  TReader r(&s);
  // Reads must follow the stream's order: signature, prefix, class name, component name, then each
  // property's name and value.
  r.ReadSignature();
  Set<TFilerFlag> flags;
  Integer pos;
  r.ReadPrefix(flags, pos);
  r.ReadStr();
  r.ReadStr();
  EXPECT_EQ(r.ReadStr(), "E");
  // Looks at the type without consuming it, so ReadString can still read the value.
  EXPECT_EQ(r.NextValue(), TValueType::vaString);
  EXPECT_EQ(r.ReadString(), "\x88");
  EXPECT_EQ(r.ReadStr(), "I");
  EXPECT_EQ(r.NextValue(), TValueType::vaWString);
  EXPECT_EQ(r.ReadWideString(), u"\u221E");
}

TEST(ObjectText, BadTextNamesTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A byte takes two hex digits, so {ABC} fails with one left over, while {AZ} has the right
  // length but a character that is no hex digit.
  const Case cases[] = {
      {"object A: TB\n  X = ,\nend\n", "Invalid property value on line 2"},
      {"object A: TB\n  X = 'open\nend\n", "Unterminated string on line 2"},
      {"object A: TB\n  D = {ABC}\nend\n", "Odd number"},
      {"object A: TB\n  D = {AZ}\nend\n", "Invalid binary value"},
      {"object A: TB\n  X = 1\n", "'end' expected"},
      {"thing A: TB\nend\n", "'object' expected"},
      {"object A: TB\n  S = [a b]\nend\n", "',' expected"},
      {"object A: TB\n  C = <\n    item\n      X = 1\n", "'end' expected"},
      {"object A: TB\n  X = #99999999\nend\n", "Invalid character code"},
  };
  for (const Case& c : cases) {
    try {
      BinaryOf(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EParserError& e) {
      // Matches a substring, so a row need not spell out the whole message.
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
  }
}
