// A repository, its item and an editor using the item, read from a form text written by hand: the
// item lands in its repository, the editor follows the item's settings, and writing the form back
// lists the item inside its repository, not beside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TextEditFixture.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/StringStream.h"
#include "properties/RepositoryItemOf.h"

namespace {

// Streaming makes items by class name: the item kind needs its own registered class.
class TTextRepositoryItem : public TRepositoryItemOf<TuiTextEditProperties> {
  DECLARE_METACLASS(TTextRepositoryItem, TuiEditRepositoryItem)
 public:
  using TRepositoryItemOf<TuiTextEditProperties>::TRepositoryItemOf;
};
DEFINE_METACLASS(TTextRepositoryItem)

class TextEditRepositoryFormTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    RegisterClasses({TuiEditRepository::StaticClass(), TTextRepositoryItem::StaticClass(),
                     TuiTextEdit::StaticClass()});
  }
  void TearDown() override {
    Form.reset();
    for (TClass c : {TuiEditRepository::StaticClass(), TTextRepositoryItem::StaticClass(), TuiTextEdit::StaticClass()})
      UnRegisterClass(c);
    EditorsTest::TearDown();
  }
  void Read(const std::string& AText) {
    TStringStream source(AText);
    TMemoryStream binary;
    ObjectTextToBinary(&source, &binary);
    binary.SetPosition(0);
    Form = std::make_unique<TForm>(nullptr);
    ReadComponent(&binary, Form.get());
  }
  std::string Written() {
    TMemoryStream binary, text;
    WriteComponent(&binary, Form.get());
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, &text);
    return std::string(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
  }
  std::unique_ptr<TForm> Form;
};

const char* const kFormText =
    "object F: TForm\n"
    "  Left = 20\n  Top = 20\n  Width = 300\n  Height = 120\n"
    "  object Grain: TuiTextEdit\n"
    "    Left = 10\n    Top = 10\n"
    "    RepositoryItem = Upper\n"
    "    TabOrder = 0\n"
    "  end\n"
    "  object Repo: TuiEditRepository\n"
    "    object Upper: TTextRepositoryItem\n"
    "      Properties.CharCase = ecUpperCase\n"
    "      Properties.MaxLength = 5\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST_F(TextEditRepositoryFormTest, TheItemIsReadIntoItsRepositoryAndRulesTheEditorThatNamesIt) {
  Read(kFormText);
  auto* repo = dynamic_cast<TuiEditRepository*>(Form->FindComponent("Repo"));
  auto* item = dynamic_cast<TTextRepositoryItem*>(Form->FindComponent("Upper"));
  auto* edit = dynamic_cast<TuiTextEdit*>(Form->FindComponent("Grain"));
  ASSERT_NE(repo, nullptr);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(item->Repository(), repo);
  EXPECT_EQ(item->GetParentComponent(), repo);
  EXPECT_EQ(item->Owner(), Form.get()) << "owned by the form, parented by the repository";
  EXPECT_EQ(edit->RepositoryItem(), item);

  // The user's keys meet the item's settings: worked by hand, "Barley" upper-cased and cut to 5.
  Form->Show();
  Host().ProcessMessages();
  edit->SetFocus();
  Host().ProcessMessages();
  Host().TypeText("Barley");
  Host().ProcessMessages();
  EXPECT_EQ(edit->InnerTextEdit()->Control()->GetText(), "BARLE");

  // Written back, the item sits inside the repository's block once.
  const std::string text = Written();
  const std::size_t repoAt = text.find("object Repo: TuiEditRepository");
  const std::size_t itemAt = text.find("  object Upper: TTextRepositoryItem");
  ASSERT_NE(repoAt, std::string::npos) << text;
  ASSERT_NE(itemAt, std::string::npos) << text;
  EXPECT_GT(itemAt, repoAt) << text;
  EXPECT_EQ(text.find("object Upper", itemAt + 3), std::string::npos) << text;
  EXPECT_NE(text.find("Properties.MaxLength = 5", itemAt), std::string::npos) << text;
}

}  // namespace
