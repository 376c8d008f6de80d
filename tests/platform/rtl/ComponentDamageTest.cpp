// Damaged or wrong component streams: each raises EReadError with a clear message, and no
// half-read component is left behind, neither with the owner nor owned by nobody.
#include <gtest/gtest.h>

#include "StreamingFixture.h"
#include "platform/rtl/ComponentStreaming.h"

using namespace streaming_test;

namespace {

// The intact form that the tests damage piece by piece. Buddy names B before B has been read, so
// that reference can only be resolved later. The nested object, the event, the binary data and the
// collection give the damage different kinds of content to hit.
const char* const Good =
    "object F: TTestForm\n"
    "  Caption = 'x'\n"
    "  object P: TTestControl\n"
    "    Buddy = B\n"
    "    object B: TTestControl\n"
    "      OnClick = ButtonClick\n"
    "      Data = {0102}\n"
    "    end\n"
    "  end\n"
    "  object G: TTestGrid\n"
    "    Columns = <\n"
    "      item\n"
    "        Width = 3\n"
    "      end>\n"
    "  end\n"
    "end\n";

// Reads the stream into a new form; returns the EReadError message ("" when none) and checks that
// every test component still alive is the form or owned by it, and none is still being read.
std::string ReadError(const std::string& binary, int* owned = nullptr) {
  // Taken before the form is made, so the form itself accounts for the 1 added in the final check.
  const int liveBefore = LiveControls;
  TTestForm form(nullptr);
  TMemoryStream s;
  LoadStream(s, binary);
  std::string message;
  try {
    ReadComponent(&s, &form);
  } catch (const EReadError& e) {
    // Only EReadError is turned into a message; an exception of another family escapes and fails
    // the test.
    message = e.Message();
  }
  int ownedControls = 0;
  for (Integer i = 0; i < form.ComponentCount(); ++i) {
    if (Is<TTestControl>(form.Components(i))) ++ownedControls;
    EXPECT_FALSE(form.Components(i)->ComponentState().Contains(TComponentStateFlag::csReading));
  }
  // If the read fails before making anything, the count must be liveBefore + 1 + 0. A higher count
  // means that a half-read control has survived outside the form.
  EXPECT_EQ(LiveControls, liveBefore + 1 + ownedControls) << "a component is owned by nobody";
  if (owned) *owned = form.ComponentCount();
  return message;
}

// Changes the first match only. The text must contain the piece sought, because otherwise find
// returns npos and replace throws std::out_of_range.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

class ComponentDamage : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }
};

}  // namespace

TEST_F(ComponentDamage, GoodStreamReadsWithoutError) {
  int owned = 0;
  EXPECT_EQ(ReadError(TextToBinary(Good), &owned), "");
  // P, B and G all belong to the form, although B is nested inside P.
  EXPECT_EQ(owned, 3);
}

TEST_F(ComponentDamage, TableOfWrongContent) {
  // Each row swaps one piece of Good and gives a part of the message expected, so the rest of the
  // wording may vary.
  struct Case {
    std::string from, to;
    const char* message;
  };
  const Case cases[] = {
      {"TTestGrid", "TNoSuchGrid", "Class TNoSuchGrid not found"},
      {"Caption = 'x'", "Nonsense = 1", "Property Nonsense does not exist in F (TTestForm)"},
      {"Caption = 'x'", "Font.Nonsense = 1", "Property Font.Nonsense does not exist"},
      {"Caption = 'x'", "Caption.Sub = 1", "Property Caption.Sub does not exist"},
      {"Caption = 'x'", "Left = 'x'", "Invalid property value: vaString found where an integer"},
      {"Caption = 'x'", "Align = alSideways", "Invalid property value alSideways for Align"},
      {"Caption = 'x'", "Anchors = [akLeft, akNowhere]", "Invalid property value akNowhere"},
      {"Caption = 'x'", "Color = clPlaid", "Invalid property value clPlaid"},
      {"Caption = 'x'", "Lines.Strings = ('a' 1)", "vaInt8 found where a string"},
      {"OnClick = ButtonClick", "OnClick = NoHandler", "Method NoHandler for OnClick not found in TTestForm"},
      {"OnClick = ButtonClick", "OnClick = Resized", "Method Resized does not fit event OnClick"},
      {"OnClick = ButtonClick", "OnClick = 5", "found where a method name"},
      {"Buddy = B", "Buddy = 5", "found where a component name"},
      {"Width = 3", "Nonsense = 3", "Property Nonsense does not exist in TColumn"},
      {"object B: TTestControl", "object P: TTestControl", "A component named P already exists"},
      {"object B: TTestControl", "object B: TColumn", "Class TColumn not found"},
      {"object B: TTestControl", "inherited B: TTestControl", "Ancestor for 'B' not found"},
  };
  for (const Case& c : cases) {
    // The conversion runs before ReadError's try block, so each damaged text must still convert;
    // its fault may only show when the binary is read.
    const std::string message = ReadError(TextToBinary(Replace(Good, c.from, c.to)));
    EXPECT_NE(message.find(c.message), std::string::npos) << c.to << ": " << message;
  }
}

TEST_F(ComponentDamage, EveryTruncationRaisesAndLeavesNoOrphan) {
  const std::string good = TextToBinary(Good);
  // The cuts run from an empty stream to one that lacks just its last byte, and even that one must
  // raise.
  for (std::size_t n = 0; n < good.size(); ++n) EXPECT_NE(ReadError(good.substr(0, n)), "") << "cut at " << n;
}

TEST_F(ComponentDamage, EveryFlippedByteNeverCrashes) {
  const std::string good = TextToBinary(Good);
  // The first four bytes stay intact. Each later byte is damaged three times, one bit at a time,
  // always from a fresh copy.
  for (std::size_t i = 4; i < good.size(); ++i)
    for (int bit : {0x01, 0x10, 0x80}) {
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ bit);
      // The message is ignored because some flips still read well: 0x01 turns the caption x into
      // y. The checks inside ReadError apply either way.
      ReadError(bad);  // an error or a changed form, never a crash or an orphan
    }
}

TEST_F(ComponentDamage, FailedReadOfANewRootFreesIt) {
  const int liveBefore = LiveControls;
  const std::string bad = TextToBinary(Replace(Good, "TTestGrid", "TNoSuchGrid"));
  TMemoryStream s;
  LoadStream(s, bad);
  // With no root passed in, the reader makes the form itself, and after the exception the caller
  // has no pointer to free it by. F, P and B come before the unknown grid in the stream, so there
  // is something to clean up.
  EXPECT_THROW(ReadComponent(&s, nullptr), EClassNotFound);
  EXPECT_EQ(LiveControls, liveBefore);
}
