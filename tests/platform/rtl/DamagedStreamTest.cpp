// Damaged binary form streams: every one raises EReadError with a message saying what is wrong.
#include <gtest/gtest.h>

#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"

namespace {

// Returns the binary form as a byte string, so that tests can cut or patch it. Writing leaves the
// position at the end, so it goes back to 0 before the conversion.
std::string ToBinary(const std::string& text) {
  TMemoryStream in, out;
  in.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
  in.SetPosition(0);
  ObjectTextToBinary(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// The message of the EReadError that converting the stream to text raises; "" when none.
std::string ConversionError(const std::string& binary) {
  TMemoryStream in, out;
  in.WriteBuffer(binary.data(), static_cast<Integer>(binary.size()));
  in.SetPosition(0);
  // Only EReadError is caught. A damaged stream that raises any other type fails the test instead
  // of passing as a reported error.
  try {
    ObjectBinaryToText(&in, &out);
  } catch (const EReadError& e) {
    return e.Message();
  }
  return "";
}

// Mixes value kinds so that cuts land inside a string, a list, binary data, a collection and a
// nested object.
const char* const Form =
    "object F: TF\n"
    "  S = 'text'\n"
    "  L = ('a' 1 2.5)\n"
    "  D = {0102}\n"
    "  C = <\n"
    "    item\n"
    "      W = 1\n"
    "    end>\n"
    "  object B: TB\n"
    "    X = 70000\n"
    "  end\n"
    "end\n";

}  // namespace

TEST(DamagedStream, EveryTruncationRaises) {
  const std::string good = ToBinary(Form);
  // The whole form has to convert first, or the cuts below could raise for an unrelated reason.
  ASSERT_EQ(ConversionError(good), "");
  for (std::size_t n = 0; n < good.size(); ++n) {
    const std::string message = ConversionError(good.substr(0, n));
    EXPECT_FALSE(message.empty()) << "cut at " << n;
  }
}

TEST(DamagedStream, TableOfDamages) {
  // After the signature come length-prefixed names, 2 and TF, then 1 and F. The last literal is
  // split because F is a hex digit and would join the \x01 escape.
  const std::string header = std::string("TPF0") + "\x02TF\x01" "F";
  auto prop = [&](const std::string& value) { return header + "\x01P" + value; };
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // Lengths follow the tag in little-endian order: FF FF FF 7F claims 2147483647 bytes where three
  // are present, and 50 claims 80 where two are.
  const Case cases[] = {
      {"wrong signature", "TPF1" + header.substr(4), "no TPF0 signature"},
      {"empty stream", "", "Unexpected end of stream"},
      {"unknown value tag", prop("\x30"), "Unknown value type 48"},
      {"huge long string", prop(std::string("\x0C\xFF\xFF\xFF\x7F", 5) + "abc"), "Unexpected end of stream"},
      {"huge binary", prop(std::string("\x0A\xF0\xFF\xFF\xFF", 5) + "abc"), "Unexpected end of stream"},
      {"huge wide string", prop(std::string("\x12\xFF\xFF\xFF\xFF", 5)), "Invalid string length"},
      {"short string past the end", prop("\x06\x50" "ab"), "Unexpected end of stream"},
      {"unterminated list", prop("\x01\x02\x01"), "Unexpected end of stream"},
      {"lists nested without end", prop(std::string(100000, '\x01')), "Nesting too deep"},
      {"unterminated set", prop("\x0B\x01" "a"), "Unexpected end of stream"},
  };
  for (const Case& c : cases) {
    const std::string message = ConversionError(c.bytes);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
  }
}
