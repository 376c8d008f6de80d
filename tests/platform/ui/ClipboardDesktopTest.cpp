// The clipboard asks the desktop only what a read needs: a copy, which replaces the clipboard, asks
// nothing; a check of a format asks who holds the desktop's clipboard and what it offers; a paste
// asks that once an opening and reads the text once. What the program holds stays while the
// desktop's clipboard is its own or nobody's. A host that counts what it is asked stands in for
// the desktop.
#include <cstring>
#include <string>

#include "UiTestSupport.h"
#include "platform/rtl/CodePage.h"

namespace {

using TOwner = TUiHost::TDesktopOffer::TOwner;

class TCountingDesktop : public THeadlessHost {
 public:
  bool HasDesktopClipboard() const override { return true; }
  TDesktopOffer GetDesktopOffer() override {
    ++Offers;
    return Offer;
  }
  TDesktopText GetDesktopText(AnsiString& AText) override {
    ++Texts;
    AText = Text;
    return Read;
  }
  void SetDesktopContents(const TDesktopContents& AContents) override {
    ++Exports;
    Offer = {TOwner::Program};
  }
  TDesktopOffer Offer;
  AnsiString Text;
  TDesktopText Read = TDesktopText::Text;
  int Offers = 0, Texts = 0, Exports = 0;
};

int gBoxes = 0;
int CountBox(HWND, const char*, const char*, UINT) { return ++gBoxes, IDOK; }

class ClipboardDesktopTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetUiHost(&FDesktop);
    FBoxes = SetMessageBoxProc(CountBox);
    gBoxes = 0;
  }
  void TearDown() override {
    // What the program holds goes with the test.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    SetMessageBoxProc(FBoxes);
    SetUiHost(&Host());
    UiTest::TearDown();
  }
  static HGLOBAL Block(const std::string& S) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, S.size() + 1);
    std::memcpy(GlobalLock(h), S.c_str(), S.size() + 1);
    GlobalUnlock(h);
    return h;
  }
  static std::string TextOf(HANDLE H) {
    if (H == nullptr) return "(none)";
    auto h = static_cast<HGLOBAL>(H);
    std::string s(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
    return s.substr(0, s.find('\0'));
  }
  // The program copies text and a format of its own.
  void Copy(UINT ACustom) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block("ours"));
    SetClipboardData(ACustom, Block("mine"));
    CloseClipboard();
  }
  TCountingDesktop FDesktop;
  TMessageBoxProc FBoxes = nullptr;
};

TEST_F(ClipboardDesktopTest, ACopyAsksTheDesktopNothing) {
  FDesktop.Offer = {TOwner::Other, true};
  FDesktop.Text = "theirs";
  const UINT custom = RegisterClipboardFormat("Vlet Copy Road");
  Copy(custom);
  EXPECT_EQ(FDesktop.Offers, 0);
  EXPECT_EQ(FDesktop.Texts, 0);
  EXPECT_EQ(FDesktop.Exports, 1);
  // An opening that neither reads nor writes asks nothing either, and gives the desktop nothing.
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
  EXPECT_EQ(FDesktop.Offers + FDesktop.Texts, 0);
  EXPECT_EQ(FDesktop.Exports, 1);
}

TEST_F(ClipboardDesktopTest, ACheckAsksOnlyTheFormatsAndAPasteReadsTheTextOnce) {
  FDesktop.Offer = {TOwner::Other, true};
  FDesktop.Text = "\xC4\xE0";  // "Да"
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(FDesktop.Offers, 2) << "each check outside an opening asks";
  EXPECT_EQ(FDesktop.Texts, 0);

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(FDesktop.Offers, 2) << "opening asks nothing";
  EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "\xC4\xE0");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  const auto wide = static_cast<HGLOBAL>(GetClipboardData(CF_UNICODETEXT));
  ASSERT_TRUE(wide);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(wide))), u"\u0414\u0430");
  GlobalUnlock(wide);
  EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "\xC4\xE0");
  CloseClipboard();
  EXPECT_EQ(FDesktop.Offers, 3) << "once an opening";
  EXPECT_EQ(FDesktop.Texts, 1);
  EXPECT_EQ(FDesktop.Exports, 0) << "a paste gives the desktop nothing";
}

// What a paste after the program's own copy gets, by whose the desktop's clipboard is by then.
TEST_F(ClipboardDesktopTest, WhoseTheDesktopsClipboardIsDecidesWhatAPasteGets) {
  struct TCase {
    const char* Name;
    TUiHost::TDesktopOffer Offer;
    TUiHost::TDesktopText Read;
    const char* Text;    // CF_TEXT as the paste gets it
    bool Custom;         // the program's own format is still there
    int Texts;           // texts read from the desktop
    int Boxes;           // the user told the text did not arrive
  };
  const TCase cases[] = {
      {"still the program's", {TOwner::Program}, TUiHost::TDesktopText::Text, "ours", true, 0, 0},
      {"nobody's", {TOwner::Nobody}, TUiHost::TDesktopText::Text, "ours", true, 0, 0},
      {"another's text", {TOwner::Other, true}, TUiHost::TDesktopText::Text, "theirs", false, 1, 0},
      {"another's image only", {TOwner::Other, false, true}, TUiHost::TDesktopText::Text, "(none)", false, 0, 0},
      {"another's that did not say", {TOwner::Other, false, false, true}, TUiHost::TDesktopText::Text, "(none)", false, 0, 1},
      {"another's text that did not arrive", {TOwner::Other, true}, TUiHost::TDesktopText::Unreadable, "(none)", false, 1, 1},
  };
  const UINT custom = RegisterClipboardFormat("Vlet Copy Road");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Copy(custom);
    FDesktop.Offer = c.Offer;
    FDesktop.Read = c.Read;
    FDesktop.Text = "theirs";
    FDesktop.Texts = gBoxes = 0;
    ASSERT_TRUE(OpenClipboard(nullptr));
    const std::string text = TextOf(GetClipboardData(CF_TEXT));
    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(GetClipboardData(custom) != nullptr, c.Custom);
    CloseClipboard();
    if (text == "(none)") ReportUnreadableClipboardText(nullptr);
    EXPECT_EQ(FDesktop.Texts, c.Texts);
    EXPECT_EQ(gBoxes, c.Boxes);
  }
  // Another program's formats, once it left, are nobody's: a paste gets nothing.
  FDesktop.Offer = {TOwner::Other, true};
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  FDesktop.Offer = {TOwner::Nobody};
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace
