// Typing into a text editor with lookup texts, a character at a time through the host's input:
// completion from the first matching text, its tail selected, Backspace searching again, and the
// keys of the list kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TextEditFixture.h"
#include "TextEditKinds.h"
#include "platform/rtl/CodePage.h"

namespace {

struct TShown {
  std::string Text, Selected;
  bool operator==(const TShown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TShown& S) { return os << S.Text << " [" << S.Selected << "]"; }

}  // namespace

class TextEditSearchTest : public TextEditTest {
 protected:
  void Items(TuiCustomTextEditProperties* P, std::initializer_list<AnsiString> AItems) {
    for (const AnsiString& s : AItems) P->GetLookupItems()->Add(s);
  }
  TShown Shown(TuiCustomTextEdit* E) {
    auto* inner = static_cast<TCustomEdit*>(E->InnerTextEdit()->Control());
    return TShown{inner->GetText(), inner->SelText()};
  }
  TShown Shown() { return Shown(Edit); }
  // A list-kind editor (as the combo box makes) focused on the form.
  TListKindEdit* ListEdit(TuiTextEditingKind AKind) {
    auto* e = new TListKindEdit(Form.get());
    e->SetParent(Form.get());
    e->SetBounds(10, 60, 150, 21);
    e->ListProps()->Kind = AKind;
    Items(e->ListProps(), {"Apple", "apricot", "Banana"});
    Focus(e);
    return e;
  }
};

TEST_F(TextEditSearchTest, LettersCompleteFromTheFirstMatchingTextWithTheTailSelected) {
  Items(Props(), {"Apple", "apricot", "Banana"});
  int clicks = 0;
  Edit->OnClick = [&](TObject*) { ++clicks; };
  FocusEdit();
  Type("a");
  EXPECT_EQ(Shown(), (TShown{"Apple", "pple"}));
  EXPECT_EQ(Edit->ItemIndex(), 0);
  EXPECT_TRUE(Edit->FindSelection());
  Type("p");
  EXPECT_EQ(Shown(), (TShown{"Apple", "ple"}));
  Type("r");
  EXPECT_EQ(Shown(), (TShown{"apricot", "icot"}));
  EXPECT_EQ(Edit->ItemIndex(), 1);
  // Each move to another text clicks once.
  EXPECT_EQ(clicks, 2);
  // Backspace drops the last typed letter and searches again.
  Press(VK_BACK);
  EXPECT_EQ(Shown(), (TShown{"Apple", "ple"}));
  EXPECT_EQ(Edit->ItemIndex(), 0);
  // A letter that matches nothing replaces the tail as typed and leaves the list.
  Type("x");
  EXPECT_EQ(Shown(), (TShown{"Apx", ""}));
  EXPECT_EQ(Edit->ItemIndex(), -1);
  EXPECT_FALSE(Edit->FindSelection());
  // Typed completions become the edit value when it is validated.
  Inner()->SelectAll();
  Type("b");
  EXPECT_EQ(Shown(), (TShown{"Banana", "anana"}));
  Focus(Before);
  Variant v;
  Edit->GetEditValue(v);
  EXPECT_EQ(VarToStr(v), "Banana");
}

TEST_F(TextEditSearchTest, TypingInTheMiddleDoesNotSearch) {
  Items(Props(), {"Apple", "xaylophone"});
  Edit->SetText("xyz");
  FocusEdit();
  Inner()->SetSelStart(1);
  Inner()->SetSelLength(0);
  Type("a");
  EXPECT_EQ(Shown(), (TShown{"xayz", ""}));
  EXPECT_EQ(Edit->ItemIndex(), -1);
  // At the end of the text the search starts again.
  Inner()->SetSelStart(4);
  Type("q");
  EXPECT_EQ(Shown(), (TShown{"xayzq", ""}));
}

TEST_F(TextEditSearchTest, WithoutIncrementalSearchLettersAreTypedAsTheyAre) {
  Items(Props(), {"Apple"});
  Props()->SetIncrementalSearch(false);
  FocusEdit();
  Type("ap");
  EXPECT_EQ(Shown(), (TShown{"ap", ""}));
}

TEST_F(TextEditSearchTest, AmongDuplicatesTheFirstInListOrderWins) {
  Items(Props(), {"ryegrass", "Rye", "RYE"});
  FocusEdit();
  Type("r");
  EXPECT_EQ(Shown(), (TShown{"ryegrass", "yegrass"}));
  Inner()->SelectAll();
  Press(VK_DELETE);
  Props()->GetLookupItems()->Clear();
  Items(Props(), {"Oats", "oats", "OATS"});
  Type("OAT");
  EXPECT_EQ(Shown(), (TShown{"Oats", "s"}));
  EXPECT_EQ(Edit->ItemIndex(), 0);
}

TEST_F(TextEditSearchTest, CyrillicTextsTypedInTheRussianLayout) {
  Items(Props(), {"Ёлка"_cp1251, "ель"_cp1251, "Ель"_cp1251});
  FocusEdit();
  Type("Е"_cp1251);
  EXPECT_EQ(Shown(), (TShown{"ель"_cp1251, "ль"_cp1251}));
  EXPECT_EQ(Edit->ItemIndex(), 1);
  Inner()->SelectAll();
  Type("ё"_cp1251);
  EXPECT_EQ(Shown(), (TShown{"Ёлка"_cp1251, "лка"_cp1251}));
  EXPECT_EQ(Edit->ItemIndex(), 0);
  Type("Л"_cp1251);
  EXPECT_EQ(Shown(), (TShown{"Ёлка"_cp1251, "ка"_cp1251}));
  Press(VK_BACK);
  Press(VK_BACK);
  // The empty prefix matches nothing: the text is cleared.
  EXPECT_EQ(Shown(), (TShown{"", ""}));
  EXPECT_EQ(Edit->ItemIndex(), -1);
}

TEST_F(TextEditSearchTest, AFixedListEntersOnlyMatchingLetters) {
  TListKindEdit* e = ListEdit(tekFixedList);
  Type("b");
  EXPECT_EQ(Shown(e), (TShown{"Banana", "anana"}));
  EXPECT_EQ(e->ItemIndex(), 2);
  // An unmatched letter is not entered; the highlight stays.
  Type("z");
  EXPECT_EQ(Shown(e), (TShown{"Banana", "anana"}));
  EXPECT_TRUE(e->FindSelection());
  Type("a");
  EXPECT_EQ(Shown(e), (TShown{"Banana", "nana"}));
  Type("p");
  EXPECT_EQ(Shown(e), (TShown{"Banana", "nana"}));
  // Without the highlight a letter that continues no text starts a new search on its own.
  e->ListProps()->SetFixedListHighlight(false);
  Type("a");
  EXPECT_EQ(Shown(e), (TShown{"Apple", "pple"}));
  // Left, Right and Delete only clear the highlight, and reach OnAfterKeyDown.
  std::vector<Word> after;
  e->OnAfterKeyDown = [&](TObject*, Word& Key, TShiftState) { after.push_back(Key); };
  for (int vk : {VK_LEFT, VK_RIGHT, VK_DELETE}) {
    e->SetFindSelection(true);
    Press(vk);
    EXPECT_FALSE(e->FindSelection()) << vk;
    EXPECT_EQ(e->GetText(), "Apple") << vk;
  }
  EXPECT_EQ(after, (std::vector<Word>{VK_LEFT, VK_RIGHT, VK_DELETE}));
  e->OnAfterKeyDown = nullptr;
  // With FixedListHighlight off Backspace is swallowed.
  e->SetFindSelection(true);
  Press(VK_BACK);
  EXPECT_EQ(e->GetText(), "Apple");
  EXPECT_FALSE(e->FindSelection());
}

TEST_F(TextEditSearchTest, AnEditableFixedListSwallowsUnmatchedLettersKeepingTheCompletion) {
  TListKindEdit* e = ListEdit(tekEditFixedList);
  Type("ap");
  EXPECT_EQ(Shown(e), (TShown{"Apple", "ple"}));
  Type("z");
  EXPECT_EQ(Shown(e), (TShown{"Apple", "ple"}));
  EXPECT_TRUE(e->FindSelection());
  // Delete is refused in an editable fixed list.
  std::vector<Word> after;
  e->OnAfterKeyDown = [&](TObject*, Word& Key, TShiftState) { after.push_back(Key); };
  Press(VK_DELETE);
  EXPECT_EQ(e->GetText(), "Apple");
  EXPECT_EQ(after, (std::vector<Word>{VK_DELETE}));
  e->OnAfterKeyDown = nullptr;
  // Backspace selects to the end first when nothing is highlighted, then shortens the prefix.
  e->SetFindSelection(false);
  Inner()->SetSelStart(0);
  static_cast<TCustomEdit*>(e->InnerTextEdit()->Control())->SetSelStart(3);
  Press(VK_BACK);
  EXPECT_EQ(Shown(e), (TShown{"Apple", "ple"}));
}

TEST_F(TextEditSearchTest, CaretKeysCollapseACompletedSelection) {
  Items(Props(), {"Banana"});
  FocusEdit();
  Type("ba");
  EXPECT_EQ(Shown(), (TShown{"Banana", "nana"}));
  Press(VK_RIGHT);
  EXPECT_EQ(Inner()->SelStart(), 6);
  EXPECT_EQ(Inner()->SelLength(), 0);
  EXPECT_FALSE(Edit->FindSelection());
  Inner()->SetSelStart(2);
  Inner()->SetSelLength(4);
  Press(VK_LEFT);
  EXPECT_EQ(Inner()->SelStart(), 2);
  EXPECT_EQ(Inner()->SelLength(), 0);
  // Up and Down have nothing to move in the plain editor: they reach OnAfterKeyDown only.
  std::vector<Word> after;
  Edit->OnAfterKeyDown = [&](TObject*, Word& Key, TShiftState) { after.push_back(Key); };
  Press(VK_DOWN);
  Press(VK_UP);
  EXPECT_EQ(after, (std::vector<Word>{VK_DOWN, VK_UP}));
  EXPECT_EQ(Edit->GetText(), "Banana");
  Edit->OnAfterKeyDown = nullptr;
}

namespace {

// A text editor that navigates its lookup texts, as the drop-down editors do.
class TNavigatingEdit : public TuiTextEdit {
 public:
  using TuiTextEdit::TuiTextEdit;
  bool CanNavigateLookup(bool AByWheel) override { return true; }
};

}  // namespace

TEST_F(TextEditSearchTest, NavigationKeysAndTheWheelMoveThroughTheTexts) {
  auto* e = new TNavigatingEdit(Form.get());
  e->SetParent(Form.get());
  e->SetBounds(10, 60, 150, 21);
  for (int i = 0; i < 20; ++i) e->GetProperties()->GetLookupItems()->Add("item " + std::to_string(i));
  int clicks = 0;
  e->OnClick = [&](TObject*) { ++clicks; };
  Focus(e);
  auto text = [&] { return std::string(e->GetText()); };
  Press(VK_DOWN);
  EXPECT_EQ(text(), "item 0");
  Press(VK_DOWN);
  EXPECT_EQ(text(), "item 1");
  Press(VK_NEXT);
  EXPECT_EQ(text(), "item 8");
  Press(VK_UP);
  EXPECT_EQ(text(), "item 7");
  Press(VK_PRIOR);
  EXPECT_EQ(text(), "item 0");
  Press(VK_UP);  // no cycling
  EXPECT_EQ(text(), "item 0");
  Host().KeyDown(VK_CONTROL);
  Press(VK_NEXT);
  Host().KeyUp(VK_CONTROL);
  Host().ProcessMessages();
  EXPECT_EQ(text(), "item 19");
  EXPECT_EQ(clicks, 6);
  EXPECT_TRUE(e->ValueModified());
  const POINT p = ScreenOf(e, 20, 8);
  Host().Wheel(p.x, p.y, 120);
  Host().ProcessMessages();
  EXPECT_EQ(text(), "item 18");
  Host().Wheel(p.x, p.y, -120);
  Host().ProcessMessages();
  EXPECT_EQ(text(), "item 19");
  e->OnClick = nullptr;
}

TEST_F(TextEditSearchTest, ThousandsSeparatorsAreLaidOutWhileTyping) {
  auto* e = new TNumberEdit(Form.get());
  e->SetParent(Form.get());
  e->SetBounds(10, 60, 150, 21);
  Focus(e);
  auto* inner = static_cast<TCustomEdit*>(e->InnerTextEdit()->Control());
  const struct {
    const char* Typed;
    const char* Shown;
  } steps[] = {{"1", "1"}, {"2", "12"}, {"3", "123"}, {"4", "1,234"}, {"5", "12,345"}, {"6", "123,456"},
               {"7", "1,234,567"}};
  for (const auto& s : steps) {
    Type(s.Typed);
    EXPECT_EQ(inner->GetText(), s.Shown) << s.Typed;
    EXPECT_EQ(inner->SelStart(), static_cast<Integer>(std::strlen(s.Shown))) << s.Typed;
  }
  // Typed in the middle, the caret stays after the same digits.
  inner->SetSelStart(1);
  Type("0");
  EXPECT_EQ(inner->GetText(), "10,234,567");
  EXPECT_EQ(inner->SelStart(), 2);
  inner->SetSelStart(static_cast<Integer>(inner->GetText().size()));
  Press(VK_BACK);
  EXPECT_EQ(inner->GetText(), "1,023,456");
  EXPECT_EQ(inner->SelStart(), 9);
  // A text that is no number is left as typed.
  inner->SelectAll();
  Type("-x");
  EXPECT_EQ(inner->GetText(), "-x");
}

TEST_F(TextEditSearchTest, ADoubleByteInputMethodCharacterCompletesAsOneCharacter) {
  // The hosts deliver single bytes; an input method's double-byte character comes as WM_IME_CHAR
  // followed by its two bytes. Its first byte alone would pick the first text.
  Items(Props(), {"\xC8zz", "\xC8\xE0xyz"});
  int clicks = 0;
  Edit->OnClick = [&](TObject*) { ++clicks; };
  FocusEdit();
  const HWND h = Inner()->Handle();
  SendMessage(h, WM_IME_CHAR, 0xC8E0, 0);
  SendMessage(h, WM_CHAR, 0xC8, 0);
  // The search took both bytes: the whole character's completion is shown already.
  EXPECT_EQ(Inner()->GetText(), "\xC8\xE0xyz");
  SendMessage(h, WM_CHAR, 0xE0, 0);
  Host().ProcessMessages();
  EXPECT_EQ(Shown(), (TShown{"\xC8\xE0xyz", "xyz"}));
  EXPECT_EQ(Edit->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
}
