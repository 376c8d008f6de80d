// The memo editor: typing, formats, selection, clipboard, layout with the platform's test face
// (fixed advances of 6 pixels at height -12), keys and focus.
#include <cstring>
#include <functional>

#include "ImageViewFixture.h"
#include "image/view/TIEImageVect.h"
#include "image/view/TIETextControl.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Messages.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WinUser.h"

namespace {
namespace MF = IEMemoFormat;

class TextControlTest : public ImageViewTest {
 protected:
  TIETextControl* C = nullptr;
  void SetUp() override {
    ImageViewTest::SetUp();
    TextControlUnit.Initialization();
    ImageVectUnit.Initialization();
  }
  void TearDown() override {
    ImageViewTest::TearDown();
    ImageVectUnit.Finalization();
    TextControlUnit.Finalization();
  }
  // A shown control with the test face; Width is the box width (usable width Width - 2).
  TIETextControl* Make(Integer Width = 200, Integer Height = 100, const AnsiString& Text = "") {
    if (Form == nullptr) MakeForm();
    C = new TIETextControl(Form);
    C->Font()->SetName(kGdiTestFaceName);
    C->Font()->SetHeight(-12);
    C->Font()->SetColor(clBlack);
    C->SetBounds(10, 10, Width, Height);
    C->SetParent(Form);
    C->SetData(Text.empty() ? std::optional<AnsiString>{} : std::optional<AnsiString>{Text}, std::nullopt,
               std::nullopt);
    C->BeginEdit();
    C->SetFocus();
    Host().ProcessMessages();
    return C;
  }
  void Press(int Vk, std::initializer_list<int> Mods = {}) {
    for (int m : Mods) Host().KeyDown(m);
    Host().PressKey(Vk);
    for (int m : Mods) Host().KeyUp(m);
    Host().ProcessMessages();
  }
  static Integer Count(const TIEMemoFormat& F) { return MF::UseCount(F); }
};
}  // namespace

TEST_F(TextControlTest, TypedCharactersShareOneFormatAndBoldSplitsIt) {
  Make();
  Host().TypeText("ab");
  Host().ProcessMessages();
  EXPECT_EQ(C->Text(), "ab");
  EXPECT_EQ(C->Caret, 2);
  ASSERT_EQ(C->Formats().size(), 1u);
  EXPECT_EQ(Count(C->Formats()[0]), 2);

  Press(VK_LEFT, {VK_SHIFT});
  EXPECT_EQ(C->SelStart, 1);
  EXPECT_EQ(C->SelEnd, 2);
  Press('B', {VK_CONTROL});
  ASSERT_EQ(C->Formats().size(), 2u);
  EXPECT_EQ(Count(C->Formats()[0]), 1);
  EXPECT_EQ(Count(C->Formats()[1]), 1);
  EXPECT_TRUE(MF::Style(C->Formats()[1]).Contains(fsBold));
  C->PurgeFormats();
  EXPECT_EQ(C->Formats().size(), 2u);

  // Bold over both: the first selected character (plain) decides, so both become bold.
  Press(VK_HOME, {VK_CONTROL});
  Press(VK_END, {VK_CONTROL, VK_SHIFT});
  ASSERT_EQ(C->SelEnd - C->SelStart, 2);
  Press('B', {VK_CONTROL});
  EXPECT_EQ(Count(C->Formats()[0]), 0);
  C->PurgeFormats();
  ASSERT_EQ(C->Formats().size(), 1u);
  EXPECT_EQ(C->CharFormats(), (std::vector<Integer>{0, 0}));
  EXPECT_TRUE(MF::Style(C->Formats()[0]).Contains(fsBold));

  // Italic and underline toggle the same way; without a selection only the typing format changes.
  Press('I', {VK_CONTROL});
  EXPECT_TRUE(MF::Style(C->FormatOf(0)).Contains(fsItalic));
  C->ClearSelection();
  Press('U', {VK_CONTROL});
  EXPECT_FALSE(MF::Style(C->FormatOf(1)).Contains(fsUnderline));
  EXPECT_TRUE(MF::Style(C->CurrentFormat).Contains(fsUnderline));
}

TEST_F(TextControlTest, FontSizeKeysAndAlignmentShortcuts) {
  Make(200, 100, "abc\ndef");
  Press(VK_END, {VK_CONTROL, VK_SHIFT});
  Press(VK_F1 + 1, {VK_SHIFT});
  EXPECT_EQ(MF::Height(C->FormatOf(0)), -13);
  EXPECT_EQ(MF::Height(C->CurrentFormat), -13);
  C->ClearSelection();
  TIEMemoFormat one = C->CurrentFormat;
  MF::SetHeight(C->CurrentFormat, 1);
  Press(VK_F1, {VK_SHIFT});
  EXPECT_EQ(MF::Height(C->CurrentFormat), 1);
  C->CurrentFormat = one;

  Press(VK_HOME, {VK_CONTROL});
  Press('R', {VK_CONTROL});
  EXPECT_EQ(MF::Align(C->FormatOf(2)), 1);
  EXPECT_EQ(MF::Align(C->FormatOf(4)), 0);  // the next paragraph keeps its alignment
  Press('E', {VK_CONTROL});
  EXPECT_EQ(MF::Align(C->FormatOf(0)), 2);
  Press('J', {VK_CONTROL});
  EXPECT_EQ(MF::Align(C->FormatOf(0)), 3);
  Press('L', {VK_CONTROL});
  EXPECT_EQ(MF::Align(C->FormatOf(0)), 0);
}

TEST_F(TextControlTest, WordsWrapAfterTheBlankAndJustifyFillsTheGaps) {
  Make(62, 60, "hello world");  // usable width 60: nine characters of 6 pixels
  C->CollectText = true;
  C->Invalidate();
  Host().ProcessMessages();
  EXPECT_EQ(C->VisibleText, "hello \nworld\n");
  EXPECT_EQ(C->PosX(6), 1);
  EXPECT_GT(C->PosY(6), C->PosY(0));
  EXPECT_EQ(C->PosX(1), 7);

  C->SelStart = 0, C->SelEnd = 0;
  C->SetParagraphAlign(3);
  C->Update();
  Host().ProcessMessages();
  // Factor 60 / (25 + 6 + 1) on the wrapped line; the paragraph's last line stays as it is.
  EXPECT_EQ(C->PosX(1), 1 + 11);
  EXPECT_EQ(C->PosX(4), 1 + 45);
  EXPECT_EQ(C->PosX(7), 7);
  // The gaps are filled with blanks: with a yellow character background the justified line shows
  // no box white from its first character to its blank's cell.
  C->SelStart = 0, C->SelEnd = C->Length();
  C->SetSelectionBackColor(0x00FFFF);
  C->ClearSelection();
  C->Update();
  Host().ProcessMessages();
  HideCaret(C->Handle());
  Integer white = 0;
  // (The cells hang 2 pixels below the line top: the baseline sits at the line's height.)
  for (Integer y = C->PosY(0) + 2; y < C->PosY(0) + 12; ++y)
    for (Integer x = C->PosX(0); x < C->PosX(5) + 4; ++x) {
      const POINT p = ScreenOf(C, x, y);
      const COLORREF c = Host().ScreenPixel(p.x, p.y);
      EXPECT_TRUE(c == 0 || c == 0x00FFFF) << x << "," << y << " " << std::hex << c;
      white += c == 0xFFFFFF ? 1 : 0;
    }
  EXPECT_EQ(white, 0);

  C->SetParagraphAlign(1);
  C->Update();
  Host().ProcessMessages();
  // Right: UW - X - width - 1 of the last letter (X counted from the box, with x0 = 1).
  EXPECT_EQ(C->PosX(6), 1 + (60 - 25 - 6 - 1));
}

// Right and centred lines start at UW - X - width - 1 and (UW - X - width) div 2, with X the
// last character's laid-out place (x0 included) after one trailing blank or line feed is passed
// over; the glyphs are drawn where the layout says.
TEST_F(TextControlTest, RightAndCentredLinesStartWhereTheirOffsetPutsThem) {
  struct Case {
    const char* Name;
    const char* Text;
    Byte Align;
    double LeftMargin;
    std::vector<Integer> Starts;  // PosX of each line's first character
    std::vector<Integer> Firsts;  // the index of each line's first character
    bool Fixed = false;           // the alignment from DefaultAlign, the characters' left
  };
  // Box 62: x0 = 1, UW = 60; with a left margin of 10 %: x0 = 7, UW = 53.
  const Case cases[] = {
      {"centre", "hello world", 2, 0, {1 + (60 - 25 - 6) / 2, 1 + (60 - 25 - 6) / 2}, {0, 6}},
      {"right", "hello world", 1, 0, {1 + 60 - 25 - 6 - 1, 1 + 60 - 25 - 6 - 1}, {0, 6}},
      {"centre, margin", "hello world", 2, 10, {7 + (53 - 31 - 6) / 2, 7 + (53 - 31 - 6) / 2}, {0, 6}},
      {"right, margin", "hello world", 1, 10, {7 + 53 - 31 - 6 - 1, 7 + 53 - 31 - 6 - 1}, {0, 6}},
      // A line feed is passed over: the line ends at 'b'.
      {"centre, line feed", "ab\ncdef", 2, 0, {1 + (60 - 7 - 6) / 2, 1 + (60 - 19 - 6) / 2}, {0, 3}},
      {"right, line feed", "ab\ncdef", 1, 0, {1 + 60 - 7 - 6 - 1, 1 + 60 - 19 - 6 - 1}, {0, 3}},
      // Of two blanks before the wrap only the last is passed over: the line ends at the first.
      {"centre, two blanks", "hello  world", 2, 0, {1 + (60 - 31 - 6) / 2, 1 + (60 - 25 - 6) / 2}, {0, 7}},
      {"fixed format, centre", "hello world", 2, 0, {1 + (60 - 25 - 6) / 2, 1 + (60 - 25 - 6) / 2}, {0, 6}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    Make(62, 60, k.Text);
    C->Margins[0] = k.LeftMargin;
    if (k.Fixed) {
      C->DefaultAlign = k.Align;
      C->SetFixedFormat(true);
    } else {
      C->Caret = 0;
      C->SetParagraphAlign(k.Align);
      C->Caret = C->Length();
      C->SetParagraphAlign(k.Align);
    }
    C->Update();
    Host().ProcessMessages();
    HideCaret(C->Handle());
    const AnsiString text = C->Text();
    for (std::size_t line = 0; line < k.Firsts.size(); ++line) {
      const Integer first = k.Firsts[line];
      const Integer end = line + 1 < k.Firsts.size() ? k.Firsts[line + 1] : C->Length();
      EXPECT_EQ(C->PosY(first), 1 + 12 * static_cast<Integer>(line));
      for (Integer i = first; i < end; ++i) EXPECT_EQ(C->PosX(i), k.Starts[line] + 6 * (i - first)) << i;
      // Ink (boxes 5 pixels wide) exactly under the line's printable characters, '#' per column.
      std::string expected(62, '.'), seen(62, '.');
      for (Integer i = first; i < end; ++i)
        if (static_cast<Byte>(text[static_cast<std::size_t>(i)]) > 32)
          for (Integer x = C->PosX(i); x < C->PosX(i) + 5; ++x) expected[static_cast<std::size_t>(x)] = '#';
      for (Integer x = 1; x < 61; ++x)
        for (Integer y = C->PosY(first); y < C->PosY(first) + 12; ++y) {
          const POINT p = ScreenOf(C, x, y);
          if (Host().ScreenPixel(p.x, p.y) == 0) seen[static_cast<std::size_t>(x)] = '#';
        }
      EXPECT_EQ(seen, expected) << "line " << line;
    }
    delete C;
    C = nullptr;
  }
}

TEST_F(TextControlTest, LineHeightsAutoHeightAndACharacterWiderThanTheBox) {
  // Line spacing adds to every line; a fixed character height replaces the font's.
  Make(62, 60, "ab\ncd");
  C->LineSpacing = 3;
  C->Update();
  Host().ProcessMessages();
  EXPECT_EQ(C->PosY(3), 1 + 12 + 3);
  C->LineSpacing = 0;
  C->FixedCharHeight = 20;
  C->Update();
  Host().ProcessMessages();
  EXPECT_EQ(C->PosY(3), 1 + 20);
  delete C;

  // A box too low for three lines grows, a character's height at a time, until they are drawn.
  Make(62, 20, "a\nb\nc");
  C->CollectText = true;
  C->AutoHeight = true;
  C->Update();
  Host().ProcessMessages();
  EXPECT_EQ(C->VisibleText, "a\nb\nc\n");
  EXPECT_EQ(C->GetHeight(), 20 + 2 * 12);
  delete C;

  // A character wider than the usable width ends the layout at its line: nothing below is laid out.
  Make(62, 60, "ab\ncd");
  TIEMemoFormat huge = C->FormatOf(1);
  MF::SetHeight(huge, -130);  // 65 pixels
  C->AssignFormat(1, huge);
  C->CollectText = true;
  C->Update();
  Host().ProcessMessages();
  EXPECT_EQ(C->VisibleText, "a\n");
  EXPECT_EQ(C->PosX(3), -1);
}

TEST_F(TextControlTest, CaretKeysWordMovesAndTheMouse) {
  Make(62, 60, "hello world");
  Press(VK_END, {VK_CONTROL});
  EXPECT_EQ(C->Caret, 11);
  Press(VK_HOME);
  EXPECT_EQ(C->Caret, 6);  // the second line's first character
  Press(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(C->Caret, 0);
  Press(VK_RIGHT, {VK_CONTROL});
  EXPECT_EQ(C->Caret, 5);
  Press(VK_RIGHT, {VK_CONTROL});
  EXPECT_EQ(C->Caret, 10);
  Press(VK_LEFT, {VK_CONTROL});
  EXPECT_EQ(C->Caret, 6);
  Press(VK_UP);
  EXPECT_EQ(C->Caret, 0);
  Press(VK_DOWN);
  EXPECT_EQ(C->Caret, 6);

  // A click puts the caret before the character under the mouse; Shift+click selects to it.
  const POINT p = ScreenOf(C, 1 + 2 * 6 + 1, 5);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(C->Caret, 2);
  Host().KeyDown(VK_SHIFT);
  const POINT q = ScreenOf(C, 1 + 4 * 6 + 1, 5);
  Host().Click(q.x, q.y);
  Host().KeyUp(VK_SHIFT);
  Host().ProcessMessages();
  EXPECT_EQ(C->SelStart, 2);
  EXPECT_EQ(C->SelEnd, 4);

  Press(VK_BACK);
  EXPECT_EQ(C->Text(), "heo world");
  Press(VK_DELETE);
  EXPECT_EQ(C->Text(), "he world");
  Press(VK_INSERT);
  Host().TypeText("XY");
  Host().ProcessMessages();
  EXPECT_EQ(C->Text(), "heXYorld");
}

// A key that moves by lines, coming after a change and before the text is painted again, moves by
// the new layout and stays in the text: End once put the caret before the text's start, Home past
// its end, and the next character was written outside the text.
TEST_F(TextControlTest, LineKeysBeforeTheNextPaintStayInTheText) {
  Make(200, 60, "hello");
  const auto keyBeforePaint = [&](Word AKey) {
    C->Update();  // as after a change: laid out again by the next paint
    SendMessage(C->Handle(), WM_KEYDOWN, AKey, 0);
  };
  Host().KeyDown(VK_SHIFT);
  Host().ProcessMessages();
  keyBeforePaint(VK_END);
  Host().KeyUp(VK_SHIFT);
  Host().ProcessMessages();
  EXPECT_EQ(C->Caret, 5);
  EXPECT_EQ(C->SelStart, 0);
  EXPECT_EQ(C->SelEnd, 5);
  Host().TypeText("X");
  Host().ProcessMessages();
  EXPECT_EQ(C->Text(), "X");
  keyBeforePaint(VK_HOME);
  EXPECT_EQ(C->Caret, 0);
  Host().TypeText("Y");
  Host().ProcessMessages();
  EXPECT_EQ(C->Text(), "YX");
}

TEST_F(TextControlTest, TabIsWantedAndKeepsTheFocus) {
  Make();
  EXPECT_EQ(SendMessage(C->Handle(), CM_WANTSPECIALKEY, VK_TAB, 0), 1);
  EXPECT_EQ(SendMessage(C->Handle(), CM_WANTSPECIALKEY, VK_LEFT, 0), 1);
  EXPECT_EQ(SendMessage(C->Handle(), CM_WANTSPECIALKEY, VK_RETURN, 0), 0);
  Press(VK_TAB);
  EXPECT_TRUE(C->Focused());
  EXPECT_EQ(C->Length(), 0);
}

TEST_F(TextControlTest, ClipboardRoundTripInBothFormats) {
  Make(200, 100, "a\nbc");
  const Integer b = 2;
  C->SelStart = 1, C->SelEnd = 4;  // line feed, b, c
  C->Caret = b;
  Press('B', {VK_CONTROL});
  C->SelStart = 0, C->SelEnd = 3;
  Press('C', {VK_CONTROL});
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto text = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  auto memo = static_cast<HGLOBAL>(GetClipboardData(IETextMemoClipboardFormat()));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(memo, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "a\r\nb");
  GlobalUnlock(text);
  EXPECT_EQ(GlobalSize(memo), 844u);
  CloseClipboard();

  TIETextControl* first = C;
  C = nullptr;
  Make(200, 100, "xy");
  Press(VK_END, {VK_CONTROL});
  Press('V', {VK_CONTROL});
  EXPECT_EQ(C->Text(), "xya\nb");
  EXPECT_FALSE(MF::Style(C->FormatOf(2)).Contains(fsBold));
  EXPECT_TRUE(MF::Style(C->FormatOf(3)).Contains(fsBold));
  EXPECT_TRUE(MF::Style(C->FormatOf(4)).Contains(fsBold));
  EXPECT_EQ(MF::Face(C->FormatOf(4)), kGdiTestFaceName);
  (void)first;
  // Ctrl+X copies the selection and takes it out.
  C->SelStart = 0, C->SelEnd = 2;
  Press('X', {VK_CONTROL});
  EXPECT_EQ(C->Text(), "a\nb");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(GetClipboardData(CF_TEXT)))), "xy");
  GlobalUnlock(static_cast<HGLOBAL>(GetClipboardData(CF_TEXT)));
  CloseClipboard();

  // A block in the registered format too short for its characters: the plain text is pasted.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE, 3 + 1 + 280);
  std::memcpy(GlobalLock(bad), "QRS", 4);
  GlobalUnlock(bad);
  SetClipboardData(IETextMemoClipboardFormat(), bad);
  HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(plain), "q\r\nr", 5);
  GlobalUnlock(plain);
  SetClipboardData(CF_TEXT, plain);
  CloseClipboard();
  Press(VK_HOME, {VK_CONTROL});
  Press('V', {VK_CONTROL});
  EXPECT_EQ(C->Text(), "q\nra\nb");
}

TEST_F(TextControlTest, FormatIndexesOutsideTheListDrawWithTheDefaultFormat) {
  Make();
  TIEMemoFormat f = C->DefaultFormat();
  MF::SetHeight(f, -20);
  MF::SetUseCount(f, 1);
  C->SetData(AnsiString("ab"), std::vector<Integer>{0, 7}, std::vector<TIEMemoFormat>{f});
  C->BeginEdit();
  EXPECT_EQ(MF::Height(C->FormatOf(0)), -20);
  EXPECT_EQ(MF::Height(C->FormatOf(1)), -12);
  C->CollectText = true;
  C->Invalidate();
  Host().ProcessMessages();
  EXPECT_EQ(C->VisibleText, "ab\n");
  // Deleting it does not touch a use count that does not exist.
  C->Caret = 2;
  Press(VK_BACK);
  EXPECT_EQ(C->Text(), "a");
  EXPECT_EQ(MF::UseCount(C->Formats()[0]), 1);
}

namespace {
// Plays the user's part in the modal dialog a key opens: Script gets the dialog's window.
bool InDialog(const std::function<void(TCustomForm*)>& Script, const std::function<void()>& Open) {
  bool ran = false;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    TCustomForm* f = Screen->ActiveForm();
    if (ran || f == nullptr || !f->Modal()) return;
    ran = true;
    Script(f);
    if (f->ModalResult() == mrNone) f->SetModalResult(mrCancel);
  };
  Open();
  Application->OnIdle = nullptr;
  return ran;
}
template <class T>
T* PartOf(TCustomForm* F, const char* Name) {
  return dynamic_cast<T*>(F->FindComponent(Name));
}
}  // namespace

TEST_F(TextControlTest, FontAndColourDialogsFormatTheSelectionUnlessTheFormatIsFixed) {
  Make(200, 100, "abc");
  Press(VK_END, {VK_CONTROL, VK_SHIFT});
  EXPECT_TRUE(InDialog(
      [](TCustomForm* f) {
        auto* size = PartOf<TEdit>(f, "SizeEdit");
        ASSERT_NE(size, nullptr);
        size->SetText("20");
        f->SetModalResult(mrOk);
      },
      [&] { Press('F', {VK_CONTROL}); }));
  EXPECT_EQ(MF::Face(C->FormatOf(1)), kGdiTestFaceName);
  EXPECT_EQ(MF::Height(C->FormatOf(1)), -27);  // 20 points at 96 dpi
  EXPECT_EQ(MF::Height(C->CurrentFormat), -27);

  EXPECT_TRUE(InDialog(
      [](TCustomForm* f) {
        auto* red = PartOf<TEdit>(f, "RedEdit");
        ASSERT_NE(red, nullptr);
        if (auto* define = PartOf<TButton>(f, "DefineButton")) define->Click();
        PartOf<TEdit>(f, "RedEdit")->SetText("10");
        PartOf<TEdit>(f, "GreenEdit")->SetText("200");
        PartOf<TEdit>(f, "BlueEdit")->SetText("30");
        f->SetModalResult(mrOk);
      },
      [&] { Press('G', {VK_CONTROL}); }));
  EXPECT_EQ(MF::BackColor(C->FormatOf(0)), static_cast<TColor>(RGB(10, 200, 30)));

  C->SetFixedFormat(true);
  EXPECT_FALSE(InDialog([](TCustomForm*) {}, [&] { Press('F', {VK_CONTROL}); }));
  EXPECT_FALSE(InDialog([](TCustomForm*) {}, [&] { Press('G', {VK_CONTROL}); }));
}

TEST_F(TextControlTest, DoubleClickSelectsAWordAndTheEditMessagesRunTheShortcuts) {
  Make(200, 100, "one two three");
  const POINT p = ScreenOf(C, 1 + 5 * 6 + 2, 5);  // inside "two"
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(C->Caret, 5);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(C->SelStart, 4);
  EXPECT_EQ(C->SelEnd, 7);
  SendMessage(C->Handle(), WM_CUT, 0, 0);
  EXPECT_EQ(C->Text(), "one  three");
  C->Caret = 0;
  SendMessage(C->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(C->Text(), "twoone  three");
  C->SelStart = 0, C->SelEnd = 3;
  SendMessage(C->Handle(), WM_COPY, 0, 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(GetClipboardData(CF_TEXT)))), "two");
  GlobalUnlock(static_cast<HGLOBAL>(GetClipboardData(CF_TEXT)));
  CloseClipboard();
}

TEST_F(TextControlTest, AZoomedMemoScalesItsLayoutAndCaret) {
  Make(124, 60, "hello world");
  C->Zoom = 2.0;
  C->Caret = 11;
  C->Update();
  Host().ProcessMessages();
  // Laid out in a 62-pixel box (the client halved), then everything doubled.
  EXPECT_EQ(C->PosX(1), 2 * 7);
  EXPECT_EQ(C->PosX(6), 2 * 1);
  EXPECT_EQ(C->CaretX, 2 * (1 + 30));
  EXPECT_EQ(C->CaretHeight, 2 * 12);
}
