// The text editor control on a shown form: the text kept in step with the edit value, the window
// text messages, MaxLength on paste, the item index and the control the Properties name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TextEditFixture.h"
#include "TextEditKinds.h"
#include "platform/forms/Clipbrd.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ComponentText.h"
#include "support/Tools.h"

namespace {

Variant TextEditControlValueOf(TuiCustomEdit* E) {
  Variant v;
  E->GetEditValue(v);
  return v;
}

}  // namespace

TEST_F(TextEditTest, TheEditValueTheShownTextAndTheInnerTextStayInStep) {
  EXPECT_EQ(Props()->ContainerClass(), TuiTextEdit::StaticClass());
  EXPECT_EQ(Edit->GetWidth(), 121);
  EXPECT_TRUE(Edit->GetBeepOnEnter());
  // A value set by the program shows in the inner edit and as the control's text.
  Edit->ChangeEditValue(Variant(AnsiString("wheat")));
  EXPECT_EQ(Inner()->GetText(), "wheat");
  EXPECT_EQ(Edit->GetText(), "wheat");
  EXPECT_FALSE(Edit->ValueModified());
  // Typed text changes the text at once and the edit value when it is validated.
  int changes = 0;
  Props()->OnChange = [&](TObject*) { ++changes; };
  FocusEdit();
  Inner()->SelectAll();
  Type("rye");
  EXPECT_EQ(Edit->GetText(), "rye");
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(Edit->ValueModified());
  Variant current;
  Edit->GetCurrentValue(current);
  EXPECT_EQ(VarToStr(current), "rye");
  Focus(Before);
  EXPECT_EQ(VarToStr(TextEditControlValueOf(Edit)), "rye");
  EXPECT_FALSE(Edit->ValueModified());
  // Text set through the control goes the same way.
  Edit->SetText("oats");
  EXPECT_EQ(Inner()->GetText(), "oats");
  EXPECT_EQ(VarToStr(TextEditControlValueOf(Edit)), "oats");
}

TEST_F(TextEditTest, WindowTextMessagesAnswerTheShownText) {
  Edit->SetText("barley");
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  // A buffer of one character holds only the terminating zero.
  EXPECT_EQ(SendMessage(Edit->Handle(), WM_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], 'x');
  EXPECT_EQ(SendMessage(Edit->Handle(), WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
  // A buffer of n characters takes at most n - 1 of them.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(SendMessage(Edit->Handle(), WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_STREQ(buffer, "bar");
  EXPECT_EQ(SendMessage(Edit->Handle(), WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 6);
  EXPECT_STREQ(buffer, "barley");
  EXPECT_EQ(SendMessage(Edit->Handle(), WM_GETTEXTLENGTH, 0, 0), 6);
  // WM_SETTEXT answers whether the text was taken.
  EXPECT_EQ(SendMessage(Edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("millet")), 1);
  EXPECT_EQ(Inner()->GetText(), "millet");
  EXPECT_EQ(VarToStr(TextEditControlValueOf(Edit)), "millet");
}

TEST_F(TextEditTest, AListKindRefusesATextOutsideTheListThroughSetText) {
  auto* e = new TListKindEdit(Form.get());
  e->SetParent(Form.get());
  e->ListProps()->Kind = tekEditFixedList;
  e->ListProps()->GetLookupItems()->Add("Apple");
  e->ListProps()->GetLookupItems()->Add("Banana");
  Host().ProcessMessages();
  EXPECT_EQ(SendMessage(e->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("banana")), 1);
  EXPECT_EQ(e->GetText(), "banana");
  EXPECT_EQ(SendMessage(e->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Cherry")), 0);
  EXPECT_EQ(e->GetText(), "banana");
}

TEST_F(TextEditTest, MaxLengthCutsAPasteAndPutsTheCaretAtTheEnd) {
  Props()->SetMaxLength(5);
  EXPECT_EQ(Inner()->GetMaxLength(), 5);
  FocusEdit();
  Type("abc");
  Inner()->SetSelStart(3);
  Clipboard()->SetAsText("defgh");
  SendMessage(Inner()->Handle(), WM_PASTE, 0, 0);
  Host().ProcessMessages();
  EXPECT_EQ(Edit->GetText(), "abcde");
  EXPECT_EQ(Inner()->SelStart(), 5);
  EXPECT_EQ(Inner()->SelLength(), 0);
}

TEST_F(TextEditTest, MaxLengthCutsAReplacedSelectionOfTheUserOrWithoutTextEntry) {
  Props()->SetMaxLength(5);
  Edit->SetText("abc");
  Inner()->SetSelStart(3);
  // Not focused, the program's replacement is kept whole, the caret after it.
  Edit->ReplaceSelection("defgh");
  EXPECT_EQ(Edit->GetText(), "abcdefgh");
  EXPECT_EQ(Inner()->SelStart(), 8);
  // Focused it counts as the user's: the text after the caret is what falls off.
  FocusEdit();
  Edit->SetText("abcd");
  Inner()->SetSelStart(1);
  Edit->ReplaceSelection("XY");
  EXPECT_EQ(Edit->GetText(), "aXYbc");
  EXPECT_EQ(Inner()->SelStart(), 3);
  // Without text entry every replacement takes the whole text and is cut.
  Focus(Before);
  Props()->SetTextEntryDisabled(true);
  Edit->ReplaceSelection("defghij");
  EXPECT_EQ(Edit->GetText(), "defgh");
  Props()->SetTextEntryDisabled(false);
  // An editor without a window has its caret at the start and makes no window for it.
  TuiTextEdit loose(nullptr);
  loose.SetText("ab");
  loose.ReplaceSelection("c");
  EXPECT_EQ(loose.GetText(), "cab");
  EXPECT_FALSE(loose.InnerTextEdit()->Control()->HandleAllocated());
}

// MaxLength limits what the user enters: a longer value from the program is shown and kept whole,
// and with the caret beyond the limit a paste is refused.
TEST_F(TextEditTest, AValueLongerThanMaxLengthIsKeptWhole) {
  Props()->SetMaxLength(5);
  Edit->ChangeEditValue(Variant(AnsiString("abcdefgh")));
  EXPECT_EQ(Inner()->GetText(), "abcdefgh");
  Edit->SetText("stuvwxyz");
  EXPECT_EQ(VarToStr(TextEditControlValueOf(Edit)), "stuvwxyz");
  FocusEdit();
  Inner()->SetSelStart(7);
  Inner()->SetSelLength(0);
  Clipboard()->SetAsText("Q");
  Host().KeyDown(VK_CONTROL);
  Host().PressKey('V');
  Host().KeyUp(VK_CONTROL);
  Host().ProcessMessages();
  EXPECT_EQ(Edit->GetText(), "stuvwxyz");
  Type("Q");
  EXPECT_EQ(Edit->GetText(), "stuvwxyz");
  // Shortened within the limit, typing goes on up to it.
  Inner()->SelectAll();
  Type("ab");
  Type("cdefg");
  EXPECT_EQ(Edit->GetText(), "abcde");
}

TEST_F(TextEditTest, ItemIndexShowsTheItemAndClicksOnceAChange) {
  for (const char* s : {"Apple", "apricot", "Banana"}) Props()->GetLookupItems()->Add(s);
  int clicks = 0;
  Edit->OnClick = [&](TObject*) { ++clicks; };
  EXPECT_EQ(Edit->ItemIndex(), -1);
  EXPECT_EQ(Edit->ItemObject(), nullptr);
  Edit->SetItemIndex(2);
  EXPECT_EQ(Edit->GetText(), "Banana");
  EXPECT_EQ(VarToStr(TextEditControlValueOf(Edit)), "Banana");
  EXPECT_EQ(Edit->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  Edit->SetItemIndex(2);
  EXPECT_EQ(clicks, 1);
  Edit->SetItemIndex(0);
  EXPECT_EQ(Edit->GetText(), "Apple");
  EXPECT_EQ(clicks, 2);
  // A text set by the program moves the key when the Properties next change.
  Edit->SetText("APRICOT");
  EXPECT_EQ(Edit->ItemIndex(), 0);
  Props()->Changed();
  EXPECT_EQ(Edit->ItemIndex(), 1);
  EXPECT_EQ(clicks, 2);
  Edit->SetText("cherry");
  Props()->Changed();
  EXPECT_EQ(Edit->ItemIndex(), -1);
}

TEST_F(TextEditTest, ANewTextOutsideTheLookupTextsIsReported) {
  Props()->GetLookupItems()->Add("Apple");
  std::string seen;
  Props()->OnNewLookupDisplayText = [&](TObject*, const AnsiString& AText) { seen += AText + ";"; };
  Edit->SetText("cherry");
  Edit->ApplyDisplayValue(Variant(AnsiString("cherry")));
  Edit->ApplyDisplayValue(Variant(AnsiString("apple")));
  EXPECT_EQ(seen, "cherry;");
}

TEST_F(TextEditTest, ClearRemovesTheSelectionAndKeepsTheCaret) {
  Edit->SetText("wheat grain");
  FocusEdit();
  Inner()->SetSelStart(5);
  Inner()->SetSelLength(6);
  SendMessage(Edit->Handle(), WM_CLEAR, 0, 0);
  EXPECT_EQ(Edit->GetText(), "wheat");
  EXPECT_EQ(Inner()->SelStart(), 5);
  // Read-only editors keep their text.
  Props()->SetReadOnly(true);
  Inner()->SelectAll();
  SendMessage(Edit->Handle(), WM_CLEAR, 0, 0);
  EXPECT_EQ(Edit->GetText(), "wheat");
}

TEST_F(TextEditTest, CutAndCopyGoThroughTheClipboard) {
  Edit->SetText("durum");
  FocusEdit();
  Inner()->SetSelStart(0);
  Inner()->SetSelLength(3);
  SendMessage(Edit->Handle(), WM_COPY, 0, 0);
  EXPECT_EQ(Clipboard()->AsText(), "dur");
  Inner()->SetSelStart(3);
  Inner()->SetSelLength(2);
  SendMessage(Inner()->Handle(), WM_CUT, 0, 0);
  EXPECT_EQ(Clipboard()->AsText(), "um");
  EXPECT_EQ(Edit->GetText(), "dur");
  // Unfocused, the editor cuts through its own replacement.
  Focus(Before);
  Inner()->SetSelStart(0);
  Inner()->SetSelLength(1);
  SendMessage(Edit->Handle(), WM_CUT, 0, 0);
  EXPECT_EQ(Clipboard()->AsText(), "d");
  EXPECT_EQ(Edit->GetText(), "ur");
}

namespace {

// Properties whose destruction, the last step of the editor's own, asks the editor for its text.
AnsiString gLateText;
class TLateAskingProperties : public TuiTextEditProperties {
  DECLARE_METACLASS(TLateAskingProperties, TuiTextEditProperties)
 public:
  using TuiTextEditProperties::TuiTextEditProperties;
  ~TLateAskingProperties() override {
    if (auto* c = dynamic_cast<TControl*>(GetOwner())) gLateText = c->GetText();
  }
};
DEFINE_METACLASS(TLateAskingProperties)

using TLateAskedEdit = TTextEditWith<TLateAskingProperties>;

// The inner window remade while the editor is focused: no exit, the focus, text and selection stay.
TEST_F(TextEditTest, RemakingTheInnerWindowWhileFocusedKeepsFocusTextAndSelection) {
  FocusEdit();
  int exits = 0, enters = 0;
  Edit->OnExit = [&](TObject*) { ++exits; };
  Edit->OnEnter = [&](TObject*) { ++enters; };
  Type("abcd");
  Edit->SetSelStart(1);
  Edit->SetSelLength(2);
  Props()->SetUseLeftAlignmentOnEditing(false);
  const HWND before = Inner()->Handle();
  Props()->SetCharCase(ecUpperCase);
  Host().ProcessMessages();
  Props()->GetAlignment()->SetHorz(taRightJustify);
  Host().ProcessMessages();
  EXPECT_NE(Inner()->Handle(), before);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(enters, 0);
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(GetFocus(), Inner()->Handle());
  EXPECT_EQ(Edit->SelStart(), 1);
  EXPECT_EQ(Edit->SelLength(), 2);
  Type("x");
  EXPECT_EQ(Edit->GetText(), "aXd");
  Focus(Before);
  EXPECT_EQ(exits, 1);
}

}  // namespace

TEST_F(TextEditTest, ALateTextRequestDuringDestructionGetsTheKeptText) {
  auto* e = new TLateAskedEdit(Form.get());
  e->SetParent(Form.get());
  e->SetText("kept grain");
  Host().ProcessMessages();
  gLateText = "none";
  delete e;
  EXPECT_EQ(gLateText, "kept grain");
}

TEST_F(TextEditTest, OemConvertKeepsOnlyWhatTheOemCodePageHolds) {
  Props()->SetOEMConvert(true);
  EXPECT_NE(GetWindowLong(Inner()->Handle(), GWL_STYLE) & ES_OEMCONVERT, 0);
  FocusEdit();
  AnsiString typed;
  for (int b = 0x20; b < 0x100; ++b) typed += static_cast<char>(b);
  Type(typed);
  // python3 as the oracle: each character to cp866 and back ('?' where either step fails).
  const std::string want = ShOutput(
      "python3 -c \"import sys\n"
      "out = b''\n"
      "for b in range(0x20, 0x100):\n"
      "    try:\n"
      "        out += bytes([b]).decode('cp1251').encode('cp866').decode('cp866').encode('cp1251')\n"
      "    except UnicodeError:\n"
      "        out += b'?'\n"
      "sys.stdout.write(out.hex())\"");
  ASSERT_EQ(want.size(), 2u * 224u);
  std::string got;
  char hex[3];
  for (char c : Edit->GetText()) {
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
    got += hex;
  }
  EXPECT_EQ(got, want);
  // Russian letters survive the trip; typographic signs do not.
  Inner()->SelectAll();
  Type("Ёлка «"_cp1251);
  EXPECT_EQ(Edit->GetText(), "Ёлка ?"_cp1251);
}

TEST_F(TextEditTest, ThePublishedEditorRoundTripsThroughAFormStream) {
  static_cast<TComponent*>(Edit)->SetName("E");
  Props()->SetMaxLength(12);
  Props()->GetLookupItems()->Add("Apple");
  Edit->SetBeepOnEnter(false);
  Edit->SetText("grain");
  Edit->GetStyleFocused()->WriteColor(clYellow);
  Edit->DragCursor = crHandPoint;
  TMemoryStream bin;
  const std::string written = WrittenText(Edit, bin);
  EXPECT_NE(written.find("Properties.MaxLength = 12"), std::string::npos) << written;
  EXPECT_NE(written.find("BeepOnEnter = False"), std::string::npos) << written;
  EXPECT_NE(written.find("Text = 'grain'"), std::string::npos) << written;
  EXPECT_NE(written.find("DragCursor = crHandPoint"), std::string::npos) << written;
  auto holder = std::make_unique<TuiTextEdit>(nullptr);
  TuiTextEdit* copy = holder.get();
  copy->SetParent(Form.get());
  ReadComponent(&bin, copy);
  EXPECT_EQ(copy->GetText(), "grain");
  EXPECT_EQ(copy->GetProperties()->GetMaxLength(), 12);
  EXPECT_EQ(copy->GetProperties()->GetLookupItems()->Count(), 1);
  EXPECT_FALSE(copy->GetBeepOnEnter());
  EXPECT_EQ(copy->GetStyleFocused()->GetColor(), clYellow);
  EXPECT_EQ(copy->DragCursor, crHandPoint);
  EXPECT_EQ(static_cast<TCustomEdit*>(copy->InnerTextEdit()->Control())->GetMaxLength(), 12);
  copy->SetParent(nullptr);
}

TEST_F(TextEditTest, InPlaceTheActivatingKeyIsTypedAndEscRestoresTheValue) {
  auto* e = static_cast<TuiCustomTextEdit*>(TuiCustomEdit::CreateInPlace(TuiTextEdit::StaticClass(), Form.get()));
  ASSERT_TRUE(e->IsInPlaceEditor());
  e->SetParent(Form.get());
  e->SetBounds(10, 60, 150, 20);
  Host().ProcessMessages();
  TuiCustomEditData* data = nullptr;
  e->StartInplaceEditingByKey('w', data);
  Host().ProcessMessages();
  EXPECT_EQ(e->GetText(), "w");
  Type("heat");
  auto* inner = static_cast<TCustomEdit*>(e->InnerTextEdit()->Control());
  EXPECT_EQ(inner->SelStart(), 5);
  // Enter reaches no edit class in place: nothing is typed by it.
  Press(VK_RETURN);
  EXPECT_EQ(e->GetText(), "wheat");
  EXPECT_TRUE(e->EndInplaceEditing());
  Variant v;
  e->GetEditValue(v);
  EXPECT_EQ(VarToStr(v), "wheat");
  // Typing again and Esc: the value the editor had when it took the focus comes back.
  e->StartInplaceEditing(data);
  Type("s");
  EXPECT_EQ(e->GetText(), "s");
  Press(VK_ESCAPE);
  EXPECT_EQ(e->GetText(), "");
  EXPECT_FALSE(e->ValueModified());
  delete data;
}

// Asked to focus its inner control, the editor hands the focus to its inner edit, so that typing
// reaches the editor; a disabled editor leaves the focus where it is, without a failure.
TEST_F(TextEditTest, FocusingTheInnerControlFocusesTheInnerEditWhenItCanTakeIt) {
  Focus(Before);
  Edit->SetEnabled(false);
  EXPECT_NO_THROW(Edit->FocusInnerControl());
  Host().ProcessMessages();
  EXPECT_EQ(GetFocus(), Before->Handle());
  Edit->SetEnabled(true);
  Edit->FocusInnerControl();
  Host().ProcessMessages();
  EXPECT_EQ(GetFocus(), Inner()->Handle());
  EXPECT_TRUE(Edit->Focused());
  Type("oat");
  EXPECT_EQ(Edit->GetText(), "oat");
}
