// The text editor's settings in the form text: what is written and how older texts read back.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "chart/FormText.h"
#include "controls/editors/text/TextEditProperties.h"
#include "platform/rtl/PropInfo.h"

namespace {

class TTextPropertiesHolder : public TComponent {
  DECLARE_METACLASS(TTextPropertiesHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TTextPropertiesHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TuiTextEditProperties* GetProperties() const { return FProperties.get(); }
  void SetProperties(TuiTextEditProperties* Value) { FProperties->Assign(Value); }

 private:
  std::unique_ptr<TuiTextEditProperties> FProperties = std::make_unique<TuiTextEditProperties>(this);
};

DEFINE_METACLASS(TTextPropertiesHolder)
BEGIN_PUBLISHED_TABLE(TTextPropertiesHolder)
  Prop("Properties", &Self::GetProperties, &Self::SetProperties),
END_PUBLISHED_TABLE

using TextEditStreamingTest = EditorsTest;

TEST_F(TextEditStreamingTest, SettingsRoundTripAndOnlyAssignedOnesAreWritten) {
  TTextPropertiesHolder holder(nullptr);
  holder.SetName("Edit1");
  const std::string plain = Text(&holder);
  EXPECT_EQ(plain.find("MaxLength"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("CharCase"), std::string::npos) << plain;
  TuiTextEditProperties* p = holder.GetProperties();
  p->SetMaxLength(0);  // assigned, at its default
  p->SetCharCase(ecUpperCase);
  p->SetEchoMode(eemPassword);
  p->SetPasswordChar('#');
  p->SetIncrementalSearch(false);
  p->GetLookupItems()->Add("one");
  p->GetLookupItems()->Add("two");
  const std::string text = Text(&holder);
  EXPECT_NE(text.find("Properties.MaxLength = 0"), std::string::npos) << text;
  TTextPropertiesHolder back(nullptr);
  Read(&back, text);
  TuiTextEditProperties* b = back.GetProperties();
  EXPECT_TRUE(b->AssignedValues()->MaxLength());
  EXPECT_EQ(b->GetCharCase(), ecUpperCase);
  EXPECT_EQ(b->GetEchoMode(), eemPassword);
  EXPECT_EQ(b->GetPasswordChar(), '#');
  EXPECT_FALSE(b->GetIncrementalSearch());
  ASSERT_EQ(b->GetLookupItems()->Count(), 2);
  EXPECT_EQ(b->GetLookupItems()->Strings(1), "two");
}

TEST_F(TextEditStreamingTest, AnOlderDisplayFormatFlagIsReadAndNeverWritten) {
  TTextPropertiesHolder holder(nullptr);
  Read(&holder, "object Edit1: TTextPropertiesHolder\n  Properties.IsDisplayFormatAssigned = False\nend\n");
  // Whatever the flag says, reading it marks the display format as assigned.
  EXPECT_TRUE(holder.GetProperties()->AssignedValues()->DisplayFormat());
  EXPECT_EQ(Text(&holder).find("IsDisplayFormatAssigned"), std::string::npos);
}

}  // namespace
