// A text editor following a repository item: while the item is assigned, its settings rule what
// the user's keys do, a later change of them reaches the editor at once, and the editor's own
// settings are back when the item goes.
#include <gtest/gtest.h>

#include <memory>

#include "TextEditFixture.h"
#include "properties/RepositoryItemOf.h"

namespace {

using TTextItem = TRepositoryItemOf<TuiTextEditProperties>;

class TextEditRepositoryItemTest : public TextEditTest {
 protected:
  void SetUp() override {
    TextEditTest::SetUp();
    Repository = std::make_unique<TuiEditRepository>(nullptr);
    Item = new TTextItem(Repository.get());
  }
  void TearDown() override {
    Edit->SetRepositoryItem(nullptr);
    Repository.reset();
    TextEditTest::TearDown();
  }
  // Clears the editor and types AText at it.
  AnsiString Typed(const AnsiString& AText) {
    FocusEdit();
    Edit->ChangeEditValue(Variant(AnsiString()));
    Type(AText);
    return Inner()->GetText();
  }

  std::unique_ptr<TuiEditRepository> Repository;
  TTextItem* Item = nullptr;
};

TEST_F(TextEditRepositoryItemTest, TheItemsSettingsRuleTheKeysAndItsChangesArriveAtOnce) {
  Props()->SetCharCase(ecLowerCase);
  Item->Props()->SetCharCase(ecUpperCase);
  Item->Props()->SetMaxLength(5);
  Edit->SetRepositoryItem(Item);
  EXPECT_EQ(Typed("Wheat grain"), "WHEAT");

  // Changed while assigned: the editor follows without being told.
  Item->Props()->SetCharCase(ecNormal);
  Item->Props()->SetMaxLength(0);
  EXPECT_EQ(Typed("Wheat grain"), "Wheat grain");
  Item->Props()->SetReadOnly(true);
  EXPECT_EQ(Typed("rye"), "");
  EXPECT_FALSE(Edit->ValueModified());
  Item->Props()->SetReadOnly(false);
  Item->Props()->SetEchoMode(eemPassword);
  EXPECT_EQ(Typed("oat"), "oat");
  EXPECT_EQ(SendMessage(Inner()->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*') << "the echo reaches the window";

  // The editor's own settings are not asked while the item is assigned.
  Item->Props()->SetEchoMode(eemNormal);
  Props()->SetMaxLength(2);
  EXPECT_EQ(Typed("Barley"), "Barley");

  // Without the item, the own settings are back.
  Edit->SetRepositoryItem(nullptr);
  EXPECT_EQ(Typed("Barley"), "ba");
  Item->Props()->SetMaxLength(1);
  EXPECT_EQ(Typed("Barley"), "ba") << "a detached item's changes no longer reach the editor";
}

}  // namespace
