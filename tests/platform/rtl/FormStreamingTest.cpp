// A small form read from its text form and written back: nested components, a forward component
// reference, an event bound by name, a collection, a nested object and a binary property.
#include <gtest/gtest.h>

#include "StreamingFixture.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/GlobalComponents.h"

using namespace streaming_test;

namespace {

// Property values are in declaration order and only differ from their defaults, as the writer
// writes them, so that writing the form back gives this text again.
const char* const FormText =
    "object Form1: TTestForm\n"
    "  Caption = 'Main'\n"
    "  object Timer1: TTestTimer\n"
    "    Interval = 500\n"
    "  end\n"
    "  object Panel1: TTestControl\n"
    "    Left = 8\n"
    "    Align = alTop\n"
    "    Anchors = [akLeft, akRight]\n"
    "    Color = clRed\n"
    "    Font.Name = 'Courier'\n"
    "    Font.Size = 10\n"
    "    object Button1: TTestControl\n"
    "      Caption = 'OK'\n"
    "      Visible = False\n"
    "      Color = 12345\n"
    "      PasswordChar = '*'\n"
    "      Big = 1099511627776\n"
    "      Buddy = Edit1\n"
    "      OnClick = ButtonClick\n"
    "      Data = {\n"
    "        0102FF}\n"
    "    end\n"
    "  end\n"
    "  object Edit1: TTestControl\n"
    "    Font.Name = 'Arial'\n"
    "    Ratio = 0.1\n"
    "    Scale = 1.25s\n"
    "    Hint = '\xE2\x88\x9E'\n"
    "    Buddy = Form1\n"
    "    Tag2 = 7\n"
    "    Lines.Strings = (\n"
    "      'first'\n"
    "      'second')\n"
    "  end\n"
    "  object Grid1: TTestGrid\n"
    "    Columns = <\n"
    "      item\n"
    "        Caption = 'A'\n"
    "      end\n"
    "      item\n"
    "        Width = 100\n"
    "      end>\n"
    "  end\n"
    "end\n";

class FormStreaming : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestClasses();
    LoadedLog.clear();
  }
};

}  // namespace

TEST_F(FormStreaming, ReadsTheWholeForm) {
  TTestForm form(nullptr);
  TMemoryStream s;
  LoadStream(s, TextToBinary(FormText));
  ASSERT_EQ(ReadComponent(&s, &form), &form);

  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.FCaption, "Main");
  ASSERT_EQ(form.ComponentCount(), 5);  // every component is owned by the form
  auto* timer = dynamic_cast<TTestTimer*>(form.FindComponent("Timer1"));
  auto* panel = dynamic_cast<TTestControl*>(form.FindComponent("Panel1"));
  auto* button = dynamic_cast<TTestControl*>(form.FindComponent("Button1"));
  auto* edit = dynamic_cast<TTestControl*>(form.FindComponent("Edit1"));
  auto* grid = dynamic_cast<TTestGrid*>(form.FindComponent("Grid1"));
  ASSERT_TRUE(timer && panel && button && edit && grid);

  EXPECT_EQ(timer->FInterval, 500);
  EXPECT_EQ(panel->Parent(), &form);
  EXPECT_EQ(button->Parent(), panel);  // written under its parent, owned by the form
  EXPECT_EQ(panel->FLeft, 8);
  EXPECT_EQ(panel->FAlign, TAlign::alTop);
  EXPECT_EQ(panel->FAnchors, (Set<TAnchor>{TAnchor::akLeft, TAnchor::akRight}));
  EXPECT_EQ(panel->FColor, 0xFF);
  EXPECT_EQ(panel->FFont->FName, "Courier");
  EXPECT_EQ(panel->FFont->FSize, 10);
  EXPECT_FALSE(button->FVisible);
  EXPECT_EQ(button->FColor, 12345);
  EXPECT_EQ(button->FPasswordChar, '*');
  EXPECT_EQ(button->FBig, Int64{1} << 40);
  EXPECT_EQ(button->FData, (std::vector<Byte>{1, 2, 0xFF}));
  EXPECT_EQ(edit->GetRatio(), 0.1);
  EXPECT_EQ(edit->FScale, 1.25f);
  EXPECT_EQ(edit->FHint, u"\u221E");
  EXPECT_EQ(edit->FTag2, 7);
  ASSERT_EQ(edit->FLines->Count(), 2);
  EXPECT_EQ(edit->FLines->Strings(1), "second");

  // The reference to a component further down, and to the root itself, are resolved by name.
  EXPECT_EQ(button->FBuddy, edit);
  EXPECT_EQ(edit->FBuddy, &form);

  // The event is bound to the form's published method.
  ASSERT_TRUE(button->FOnClick);
  button->FOnClick(button);
  EXPECT_EQ(form.Clicked, std::vector<TObject*>{button});

  ASSERT_EQ(grid->FColumns->Count(), 2);
  EXPECT_EQ(static_cast<TColumn*>(grid->FColumns->Items(0))->FCaption, "A");
  EXPECT_EQ(static_cast<TColumn*>(grid->FColumns->Items(0))->FWidth, 64);
  EXPECT_EQ(static_cast<TColumn*>(grid->FColumns->Items(1))->FWidth, 100);

  // Loaded ran on every component in reading order, after all were read, and loading is over.
  EXPECT_EQ(LoadedLog, (std::vector<std::string>{"Form1", "Timer1", "Panel1", "Button1", "Edit1", "Grid1"}));
  for (Integer i = 0; i < form.ComponentCount(); ++i) {
    EXPECT_FALSE(form.Components(i)->ComponentState().Contains(TComponentStateFlag::csLoading));
    EXPECT_FALSE(form.Components(i)->ComponentState().Contains(TComponentStateFlag::csReading));
  }
}

TEST_F(FormStreaming, WritesTheFormBackAsTheSameText) {
  TTestForm form(nullptr);
  TMemoryStream in, out;
  LoadStream(in, TextToBinary(FormText));
  ReadComponent(&in, &form);
  WriteComponent(&out, &form);
  const std::string binary(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
  EXPECT_EQ(BinaryToText(binary), FormText);
}

TEST_F(FormStreaming, CreatesTheRootFromItsRegisteredClass) {
  TMemoryStream s;
  LoadStream(s, TextToBinary(FormText));
  std::unique_ptr<TComponent> root(ReadComponent(&s, nullptr));
  ASSERT_TRUE(Is<TTestForm>(root.get()));
  EXPECT_EQ(root->Name(), "Form1");
  EXPECT_EQ(root->ComponentCount(), 5);
}

TEST_F(FormStreaming, DefaultsAndUnstoredValuesAreLeftOut) {
  TTestForm form(nullptr);
  form.SetName("F");
  auto* c = new TTestControl(&form);
  c->SetName("C");
  c->SetParent(&form);
  c->FTag2 = 13;  // its stored predicate says no
  TMemoryStream out;
  WriteComponent(&out, &form);
  const std::string binary(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
  EXPECT_EQ(BinaryToText(binary),
            "object F: TTestForm\n"
            "  object C: TTestControl\n"
            "  end\n"
            "end\n");
}

TEST_F(FormStreaming, LegacyNamesReachDefineProperties) {
  TTestForm form(nullptr);
  TMemoryStream s;
  LoadStream(s, TextToBinary("object F: TTestForm\n  OldCaption = 'from an old form'\nend\n"));
  ReadComponent(&s, &form);
  EXPECT_EQ(form.FCaption, "from an old form");
}

TEST_F(FormStreaming, ReferencesToAnotherRootGoThroughTheGlobalLookup) {
  static TTestForm* other = nullptr;
  TTestForm second(nullptr);
  second.SetName("Other");
  auto* target = new TTestControl(&second);
  target->SetName("Target");
  other = &second;
  const TFindGlobalComponent find = [](const AnsiString& name) -> TComponent* {
    return name == "Other" ? other : nullptr;
  };
  RegisterFindGlobalComponentProc(find);
  TTestForm form(nullptr);
  TMemoryStream s;
  LoadStream(s, TextToBinary("object F: TTestForm\n  Buddy = Other.Target\nend\n"));
  ReadComponent(&s, &form);
  UnregisterFindGlobalComponentProc(find);
  EXPECT_EQ(form.FBuddy, target);

  // Written back with the other root's name in front.
  TMemoryStream out;
  WriteComponent(&out, &form);
  const std::string binary(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
  EXPECT_NE(BinaryToText(binary).find("Buddy = Other.Target"), std::string::npos);
}

TEST_F(FormStreaming, DescendentLeavesOutWhatEqualsTheAncestor) {
  auto build = [](TTestForm& f, Integer left) {
    f.SetName("F");
    f.FCaption = "Same";
    auto* c = new TTestControl(&f);
    c->SetName("C");
    c->SetParent(&f);
    c->FLeft = left;
    c->FLines->Add("kept");
  };
  TTestForm ancestor(nullptr), form(nullptr);
  build(ancestor, 5);
  build(form, 6);
  TMemoryStream out;
  WriteDescendent(&out, &form, &ancestor);
  const std::string binary(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
  EXPECT_EQ(BinaryToText(binary),
            "inherited F: TTestForm\n"
            "  inherited C: TTestControl\n"
            "    Left = 6\n"
            "  end\n"
            "end\n");

  // Read over a copy of the ancestor, the inherited component is found, not created.
  TTestForm copy(nullptr);
  build(copy, 5);
  TMemoryStream in;
  LoadStream(in, binary);
  ReadComponent(&in, &copy);
  ASSERT_EQ(copy.ComponentCount(), 1);
  EXPECT_EQ(static_cast<TTestControl*>(copy.Components(0))->FLeft, 6);
}
