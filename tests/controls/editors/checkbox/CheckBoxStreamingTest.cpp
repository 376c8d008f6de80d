// The check box editor in the form text: what it writes, and the state a loading form gives it.
#include <gtest/gtest.h>

#include "CheckBoxFixture.h"
#include "chart/FormText.h"
#include "controls/editors/base/EditUtils.h"

namespace {

class CheckBoxStreamingTest : public CheckBoxControlTest {
 protected:
  // A fresh box on the form, read from AText.
  TuiCheckBox* ReadBox(const std::string& AText) {
    auto* box = new TuiCheckBox(Form.get());
    box->SetParent(Form.get());
    Read(box, AText);
    return box;
  }
};

bool Has(const std::string& AText, const std::string& AWhat) { return AText.find(AWhat) != std::string::npos; }

TEST_F(CheckBoxStreamingTest, TheBoxWritesItsStateAndOnlyTheSettingsThatDiffer) {
  static_cast<TComponent*>(Box)->SetName("Check1");
  std::string text = Text(Box);
  EXPECT_TRUE(Has(text, "Caption = '&Mark'")) << text;
  // The box takes its parent's colour.
  EXPECT_FALSE(Has(text, "ParentColor")) << text;
  EXPECT_FALSE(Has(text, "  Color")) << text;
  for (const char* name : {"State", "Checked", "Properties.Display", "Properties.Value", "Properties.Caption"})
    EXPECT_FALSE(Has(text, name)) << name << "\n" << text;

  TuiCheckBoxProperties* p = Box->GetProperties();
  p->SetCaption("&Sieve");  // taken into the box's own caption, never written itself
  p->SetDisplayChecked(WideString(u"Glassy"));
  p->SetCheckValues(Variant(AnsiString("Y")), Variant(2), Variant(false));
  Box->SetState(TuiCheckBoxState::cbsGrayed);
  text = Text(Box);
  EXPECT_TRUE(Has(text, "Caption = '&Sieve'")) << text;
  EXPECT_FALSE(Has(text, "Properties.Caption")) << text;
  EXPECT_TRUE(Has(text, "Properties.DisplayChecked = 'Glassy'")) << text;
  EXPECT_FALSE(Has(text, "DisplayUnchecked")) << text;
  EXPECT_FALSE(Has(text, "DisplayGrayed")) << text;
  EXPECT_TRUE(Has(text, "Properties.ValueChecked = 'Y'")) << text;
  EXPECT_TRUE(Has(text, "Properties.ValueGrayed = 2")) << text;
  EXPECT_FALSE(Has(text, "ValueUnchecked")) << text;
  EXPECT_TRUE(Has(text, "State = cbsGrayed")) << text;
  EXPECT_FALSE(Has(text, "\n  Checked")) << text;

  // Read back into a box that starts checked: it takes the written state, values and texts.
  static_cast<TComponent*>(Box)->SetName("");
  TuiCheckBox* back = ReadBox(text);
  EXPECT_EQ(back->GetText(), "&Sieve");
  EXPECT_EQ(back->GetState(), TuiCheckBoxState::cbsGrayed);
  EXPECT_TRUE(IsVariantEqualExact(ValueOf(back), Variant(2)));
  EXPECT_EQ(back->GetProperties()->GetDisplayChecked(), WideString(u"Glassy"));
  EXPECT_TRUE(IsVariantEqualExact(back->GetProperties()->GetValueChecked(), Variant(AnsiString("Y"))));
  EXPECT_TRUE(back->GetProperties()->GetCaption().empty());
}

TEST_F(CheckBoxStreamingTest, LoadingTakesAnyValuesAndTheWrittenStateOnceTheyAreIn) {
  int clicks = 0;
  // The state comes before the values it names; checked and unchecked swap, as no writer outside
  // loading would allow step by step.
  TuiCheckBox* box = ReadBox(
      "object Check2: TuiCheckBox\n"
      "  State = cbsChecked\n"
      "  Properties.ValueChecked = False\n"
      "  Properties.ValueUnchecked = True\n"
      "end\n");
  box->OnClick = [&](TObject*) { ++clicks; };
  EXPECT_TRUE(box->GetChecked());
  EXPECT_TRUE(IsVariantEqualExact(ValueOf(box), Variant(false)));
  EXPECT_EQ(box->CheckViewInfo()->BoxCheckState, TuiCheckBoxState::cbsChecked);
  EXPECT_EQ(clicks, 0);
  box->OnClick = nullptr;

  // Without a State the box loads unchecked, whatever it held.
  auto* other = new TuiCheckBox(Form.get());
  other->SetParent(Form.get());
  other->SetChecked(true);
  Read(other, "object Check3: TuiCheckBox\n  Caption = 'Vitreous'\nend\n");
  EXPECT_EQ(other->GetState(), TuiCheckBoxState::cbsUnchecked);
  EXPECT_EQ(other->GetText(), "Vitreous");
}

TEST_F(CheckBoxStreamingTest, AnOlderPropertiesCaptionBecomesTheBoxCaption) {
  TuiCheckBox* box = ReadBox("object Check4: TuiCheckBox\n  Properties.Caption = 'Mealy'\nend\n");
  EXPECT_EQ(box->GetText(), "Mealy");
  EXPECT_FALSE(box->GetProperties()->CaptionAssigned());
}

}  // namespace
