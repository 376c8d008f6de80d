// The lookup data with a stand-in editor: finding texts by prefix, the current key and the list
// index, moving through the texts, and the text following the key.
#include <gtest/gtest.h>

#include <sstream>

#include "EditorsFixture.h"
#include "controls/editors/EditErrors.h"
#include "controls/editors/text/TextEditLookupData.h"
#include "platform/rtl/CodePage.h"
#include "support/Tools.h"
#include "text/TextTestSupport.h"

namespace {

// The lookup data is made from the host's own properties, and the handler given to it plays the
// editor's part: it counts each choice in Chosen and puts the text of the current key into
// Host->Text. Tests that read Host->Text after a key change or a step depend on that handler.
class TextEditLookupDataTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Host = std::make_unique<TLookupHost>();
    // The class comes from the properties, so the cast holds as long as LookupDataClass answers
    // TuiCustomTextEditLookupData or a descendant. The host is passed as the owner, which has to
    // be an editor.
    Data.reset(static_cast<TuiCustomTextEditLookupData*>(
        Host->Props.LookupDataClass()->Create(static_cast<TPersistent*>(Host.get()))));
    Data->SetOnItemChosen([this](TObject*) {
      ++Chosen;
      Data->KeyDisplayText(Variant(Data->CurrentKey()), Host->Text);
    });
  }
  void TearDown() override {
    // Data goes first, while the host it was created with as owner is still alive.
    Data.reset();
    Host.reset();
    EditorsTest::TearDown();
  }
  void Items(std::initializer_list<const char*> ATexts) {
    for (const char* t : ATexts) Host->Props.GetLookupItems()->Add(t);
  }
  // Locate's answer as "found:text|tail:key".
  std::string Find(const AnsiString& AText, bool ANext = false) {
    // Locate rewrites both arguments, so it gets copies: a typed "a" comes back as "A" with the
    // tail "pple".
    AnsiString text = AText, tail;
    const bool found = Data->Locate(text, tail, ANext);
    std::ostringstream s;
    // After a failed search text and tail are left out, so a miss that also drops the key reads
    // "0::-1".
    s << found << ":" << (found ? text + "|" + tail : AnsiString()) << ":" << Data->CurrentKey();
    return s.str();
  }
  std::unique_ptr<TLookupHost> Host;
  std::unique_ptr<TuiCustomTextEditLookupData> Data;
  int Chosen = 0;
};

TEST_F(TextEditLookupDataTest, TheTextEditorUsesLookupDataWithoutAList) {
  EXPECT_TRUE(Host->Props.UsesLookupData());
  EXPECT_FALSE(Data->ListClass());
  EXPECT_EQ(Data->ListControl(), nullptr);
  EXPECT_EQ(Data->CurrentKey(), -1);
  EXPECT_TRUE(Data->HasNoItems());
  // Starts away from zero, so the width of 0 expected below has to be written by the calls.
  TSize size{5, 5};
  EXPECT_TRUE(Data->AdjustListSize(size, 100, 100));
  Data->GetPreferredSize(0, 0, size);
  EXPECT_EQ(size.cx, 0);
  Data->InitList(nullptr);  // no list class: nothing is made
  EXPECT_EQ(Data->List(), nullptr);
  EXPECT_FALSE(Data->IsMouseOverList(TPoint{0, 0}));
  // Not owned by an editor: refused.
  TPersistent plain;
  EXPECT_THROW(TuiCustomTextEditLookupData bad(&plain), EuiEditError);
}

TEST_F(TextEditLookupDataTest, PrefixSearchCompletesFromTheFirstMatch) {
  Items({"Apple", "apricot", "Banana", "apple pie"});
  // The first match in list order wins and the typed part takes that item's letter case. "apple "
  // with its space passes over "Apple" and stops at item 3. An empty text finds nothing, although
  // it is a prefix of everything.
  const struct {
    const char* Typed;
    const char* Want;
  } cases[] = {{"a", "1:A|pple:0"},          {"AP", "1:Ap|ple:0"},  {"apr", "1:apr|icot:1"},
               {"b", "1:B|anana:2"},         {"apple ", "1:apple |pie:3"}, {"x", "0::-1"},
               {"", "0::-1"},                {"Applesauce", "0::-1"}};
  for (const auto& c : cases) EXPECT_EQ(Find(c.Typed), c.Want) << c.Typed;
  // ANext skips up to and including the highlighted item and does not wrap.
  Find("apple");
  // From key 0 the search goes on at item 1, passes "apricot" and "Banana" and ends on 3. After 3
  // nothing is left, so the next call fails and drops the key.
  EXPECT_EQ(Find("apple", true), "1:apple| pie:3");
  EXPECT_EQ(Find("apple", true), "0::-1");
}

TEST_F(TextEditLookupDataTest, CyrillicTextsMatchWithoutRegardToCase) {
  Host->Props.GetLookupItems()->Add("Ёлка"_cp1251);
  Host->Props.GetLookupItems()->Add("ель"_cp1251);
  Host->Props.GetLookupItems()->Add("Ель"_cp1251);
  EXPECT_EQ(Find("ё"_cp1251), "1:" + std::string("Ё"_cp1251) + "|" + std::string("лка"_cp1251) + ":0");
  // Е and Ё count as different letters: item 0 is passed over and item 1 is found, given back in
  // its own lower case.
  EXPECT_EQ(Find("Е"_cp1251), "1:" + std::string("е"_cp1251) + "|" + std::string("ль"_cp1251) + ":1");
  EXPECT_EQ(Data->IndexOfText("ЕЛЬ"_cp1251), 1);  // duplicates: the first wins
}

TEST_F(TextEditLookupDataTest, AFailedSearchKeepsOrDropsTheKeyByKind) {
  Items({"one", "two"});
  // With an inexact search, tekEdit and tekNoEdit drop the key, tekEditFixedList keeps it unless
  // the text is empty, and tekFixedList keeps it even then. An exact search that fails drops the
  // key for both fixed kinds.
  const struct {
    TuiTextEditingKind Kind;
    const char* Text;
    bool Exact;
    Integer Want;
  } cases[] = {{tekEdit, "x", false, -1},           {tekNoEdit, "x", false, -1},
               {tekEditFixedList, "x", false, 1},    {tekEditFixedList, "", false, -1},
               {tekEditFixedList, "x", true, -1},    {tekFixedList, "x", false, 1},
               {tekFixedList, "", false, 1},         {tekFixedList, "x", true, -1}};
  for (const auto& c : cases) {
    Host->Props.Kind = c.Kind;
    // Each row starts from key 1, which tells a kept key (1) from a dropped one (-1).
    Data->SetCurrentKeyIndex(1);
    AnsiString text = c.Text, tail;
    EXPECT_FALSE(Data->LocateText(text, tail, false, c.Exact));
    EXPECT_EQ(Data->CurrentKey(), c.Want) << c.Kind << " '" << c.Text << "' " << c.Exact;
  }
}

TEST_F(TextEditLookupDataTest, ExactMatchLooksForTheWholeText) {
  Items({"Apple", "apricot"});
  Host->Props.SetExactLookupMatch(true);
  // The tail starts filled to show that an exact match empties it.
  AnsiString text = "APRICOT", tail = "x";
  EXPECT_TRUE(Data->LocateText(text, tail, false, true));
  EXPECT_EQ(tail, "");
  EXPECT_EQ(Data->CurrentKey(), 1);
  // "apr" begins "apricot" but is not the whole text, so the exact search fails and the key found
  // before is lost.
  text = "apr";
  EXPECT_FALSE(Data->LocateText(text, tail, false, true));
  EXPECT_EQ(Data->CurrentKey(), -1);
  // A prefix search is still a prefix search.
  text = "apr";
  // The exact setting is still on in the properties; the false in the last argument is enough to
  // get a prefix search.
  EXPECT_TRUE(Data->LocateText(text, tail, false, false));
}

TEST_F(TextEditLookupDataTest, KeysAndTheListIndexStayInRange) {
  Items({"a", "b", "c"});
  Data->SetCurrentKeyIndex(5);
  EXPECT_EQ(Data->CurrentKey(), -1);
  Data->SetCurrentKeyIndex(-2);
  EXPECT_EQ(Data->CurrentKey(), -1);
  Data->SetCurrentKeyIndex(2);
  EXPECT_EQ(Data->CurrentKey(), 2);
  EXPECT_EQ(Data->ListItemIndex(), 2);
  // An index past the end is ignored here and 2 stays, whereas SetCurrentKeyIndex turns one into
  // -1.
  Data->SetListItemIndex(3);
  EXPECT_EQ(Data->ListItemIndex(), 2);
  Variant key;
  Data->ReadCurrentKey(key);
  EXPECT_EQ(VarToInteger(key), 2);
  AnsiString text;
  Data->KeyDisplayText(Variant(1), text);
  EXPECT_EQ(text, "b");
  // The text still holds "b" from the call before, so a key without an item has to clear it.
  Data->KeyDisplayText(Variant(3), text);
  EXPECT_EQ(text, "");
  EXPECT_TRUE(Data->ItemExists("B"));
  EXPECT_FALSE(Data->ItemExists("d"));
}

TEST_F(TextEditLookupDataTest, SettingTheKeyChoosesTheItemOnceWithTheSearchFlagHeld) {
  Items({"a", "b", "c"});
  bool flagWhileChosen = false;
  // Replaces the fixture's handler, so it must count and copy the text itself as well as sample
  // the flag. Without the copy, Host->Text would not match the key and the repeated SetCurrentKey
  // below could choose again.
  Data->SetOnItemChosen([&](TObject*) {
    ++Chosen;
    flagWhileChosen = Host->WroteText;
    Data->KeyDisplayText(Variant(Data->CurrentKey()), Host->Text);
  });
  Data->SetCurrentKey(Variant(1));
  EXPECT_EQ(Chosen, 1);
  EXPECT_TRUE(flagWhileChosen);
  EXPECT_FALSE(Host->WroteText);
  EXPECT_EQ(Host->Text, "b");
  Data->SetCurrentKey(Variant(1));  // same key, same text: nothing
  EXPECT_EQ(Chosen, 1);
  Host->Text = "B";  // same key, the text differs in case: chosen again
  Data->SetCurrentKey(Variant(1));
  EXPECT_EQ(Chosen, 2);
  EXPECT_EQ(Host->Text, "b");
}

TEST_F(TextEditLookupDataTest, TakingOverTheHighlightedItem) {
  Items({"a", "b", "c"});
  Data->SelectListItem();  // nothing highlighted
  EXPECT_EQ(Chosen, 0);
  // The count of 1 below covers this call and the next: highlighting and taking over together
  // choose once.
  Data->SetListItemIndex(2);
  Data->SelectListItem();
  EXPECT_EQ(Data->CurrentKey(), 2);
  EXPECT_EQ(Chosen, 1);
  // The current item again: chosen once more, unless the editor refuses to edit.
  Data->SelectListItem();
  EXPECT_EQ(Chosen, 2);
  Host->AllowEditing = false;
  Data->SelectListItem();
  EXPECT_EQ(Chosen, 2);
}

TEST_F(TextEditLookupDataTest, TheKeyFollowsTheEditorsText) {
  Items({"Apple", "apricot", "Banana"});
  Host->Text = "banana";
  Data->TextChanged();
  EXPECT_EQ(Data->CurrentKey(), 2);
  // Both "Apple" and "apricot" begin with this text; the first in the list gives the key.
  Host->Text = "ap";
  Data->TextChanged();
  EXPECT_EQ(Data->CurrentKey(), 0);
  Host->Text = "zz";
  Data->TextChanged();
  EXPECT_EQ(Data->CurrentKey(), -1);
  // Not while the editor starts editing.
  Host->InStartEditing = true;
  Host->Text = "Banana";
  // "Banana" would give key 2, so the key staying at -1 shows that the call did nothing.
  Data->TextChanged();
  EXPECT_EQ(Data->CurrentKey(), -1);
  Data->SelectCurrentInList();
  EXPECT_EQ(Data->ListItemIndex(), -1);
}

TEST_F(TextEditLookupDataTest, StepCurrentKeyLikeTheModel) {
  const std::string script = SourcePath("tests/controls/editors/text/step_model.py");
  for (int n : {1, 5, 20}) {
    Host->Props.GetLookupItems()->Clear();
    for (int i = 0; i < n; ++i) Host->Props.GetLookupItems()->Add("item" + std::to_string(i));
    // The script gets the number of items and a page size of 8, and prints one line per step:
    // start key, direction, cycle flag and the key expected afterwards.
    std::istringstream model(ShOutput("python3 " + script + " " + std::to_string(n) + " 8"));
    int start = 0, direction = 0, cycle = 0, want = 0, lines = 0;
    while (model >> start >> direction >> cycle >> want) {
      ++lines;
      Data->SetCurrentKeyIndex(start);
      // An out-of-range start would silently become -1 and make the comparison below meaningless.
      ASSERT_EQ(Data->CurrentKey(), start);
      Data->StepCurrentKey(static_cast<TuiLookupStep>(direction), cycle != 0);
      EXPECT_EQ(Data->CurrentKey(), want) << "n " << n << " from " << start << " dir " << direction << " cycle "
                                          << cycle;
    }
    // Guards against a script that fails to run: without output the loop would compare nothing and
    // still pass. For 5 items the count is 6 * 12 = 72.
    EXPECT_EQ(lines, (n + 1) * 12);
  }
  // Page down from no item with page size 8 picks item 7.
  Data->SetCurrentKeyIndex(-1);
  // The list still holds the 20 items of the last round, so -1 + 8 = 7 is in range. The handler
  // then puts that item's text into the host.
  Data->StepCurrentKey(lsPageDown, false);
  EXPECT_EQ(Data->CurrentKey(), 7);
  EXPECT_EQ(Host->Text, "item7");
}

TEST_F(TextEditLookupDataTest, NoItemsNoStep) {
  // Cycling is asked for, yet an empty list offers nothing to wrap to: the key stays -1 and no
  // choice is reported.
  Data->StepCurrentKey(lsNext, true);
  EXPECT_EQ(Data->CurrentKey(), -1);
  EXPECT_EQ(Chosen, 0);
}

}  // namespace
