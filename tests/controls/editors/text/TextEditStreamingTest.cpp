// The text editor's settings in the form text: what is written and how older texts read back.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "chart/FormText.h"
#include "controls/editors/text/TextEditProperties.h"
#include "platform/rtl/PropInfo.h"

namespace {

// A component that publishes nothing but the settings object, so each setting appears in the form
// text as a nested line such as "Properties.MaxLength = 0".
class TTextPropertiesHolder : public TComponent {
  DECLARE_METACLASS(TTextPropertiesHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TTextPropertiesHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TuiTextEditProperties* GetProperties() const { return FProperties.get(); }
  // Copies the values into the holder's own object and leaves that object in place, so a pointer
  // taken from GetProperties stays good after an assignment.
  void SetProperties(TuiTextEditProperties* Value) { FProperties->Assign(Value); }

 private:
  // Made together with the holder and not replaced later, so GetProperties does not return null.
  std::unique_ptr<TuiTextEditProperties> FProperties = std::make_unique<TuiTextEditProperties>(this);
};

DEFINE_METACLASS(TTextPropertiesHolder)
BEGIN_PUBLISHED_TABLE(TTextPropertiesHolder)
  Prop("Properties", &Self::GetProperties, &Self::SetProperties),
END_PUBLISHED_TABLE

using TextEditStreamingTest = EditorsTest;

// Writes a holder before and after its settings are assigned, then reads the second text into a
// fresh holder and compares.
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
  // Zero is also the default, so this line can appear only if writing goes by the assigned mark
  // and not by comparing values.
  EXPECT_NE(text.find("Properties.MaxLength = 0"), std::string::npos) << text;
  // A second holder, so that what it holds afterwards can have come from the text alone.
  TTextPropertiesHolder back(nullptr);
  Read(&back, text);
  TuiTextEditProperties* b = back.GetProperties();
  // The value 0 would look the same had the line been skipped; the assigned mark tells that it was
  // read.
  EXPECT_TRUE(b->AssignedValues()->MaxLength());
  EXPECT_EQ(b->GetCharCase(), ecUpperCase);
  EXPECT_EQ(b->GetEchoMode(), eemPassword);
  EXPECT_EQ(b->GetPasswordChar(), '#');
  EXPECT_FALSE(b->GetIncrementalSearch());
  // Stops the test on a wrong count, before the second string is asked for by index.
  ASSERT_EQ(b->GetLookupItems()->Count(), 2);
  EXPECT_EQ(b->GetLookupItems()->Strings(1), "two");
}

TEST_F(TextEditStreamingTest, AnOlderDisplayFormatFlagIsReadAndNeverWritten) {
  TTextPropertiesHolder holder(nullptr);
  Read(&holder, "object Edit1: TTextPropertiesHolder\n  Properties.IsDisplayFormatAssigned = False\nend\n");
  // Whatever the flag says, reading it marks the display format as assigned.
  EXPECT_TRUE(holder.GetProperties()->AssignedValues()->DisplayFormat());
  // The text is made from the holder that has just read the flag, so the flag must have been taken
  // in without being kept for writing.
  EXPECT_EQ(Text(&holder).find("IsDisplayFormatAssigned"), std::string::npos);
}

// The form text reaches the alignment through the published Alignment object: each value read is one
// change of the settings, and a change made through the object is written back.
TEST_F(TextEditStreamingTest, TheAlignmentObjectReadsAndWritesThroughTheFormText) {
  TTextPropertiesHolder holder(nullptr);
  holder.SetName("Edit1");
  EXPECT_EQ(Text(&holder).find("Alignment"), std::string::npos) << "the default is not written";
  TuiTextEditProperties* p = holder.GetProperties();
  int changes = 0;
  // Attached before the reading, so that the changes made by the reader are counted too.
  p->OnPropertiesChanged = [&](TObject*) { ++changes; };
  Read(&holder,
       "object Edit1: TTextPropertiesHolder\n  Properties.Alignment.Horz = taRightJustify\n"
       "  Properties.Alignment.Vert = taVCenter\nend\n");
  // Two lines read, two changes: the reader does not gather them into one.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(p->InnerAlignment()->GetHorz(), taRightJustify);
  EXPECT_EQ(p->InnerAlignment()->GetVert(), taVCenter);
  // Starts the count again, so that the next check sees the change made through the object by
  // itself.
  changes = 0;
  p->GetAlignment()->SetHorz(taCenter);
  EXPECT_EQ(changes, 1);
  // The handler holds a reference to the counter, which is declared after the holder and so is
  // destroyed before it.
  p->OnPropertiesChanged = nullptr;
  const std::string text = Text(&holder);
  EXPECT_NE(text.find("Properties.Alignment.Horz = taCenter"), std::string::npos) << text;
  // Changing Horz alone leaves the Vert that was read earlier, and it is written again.
  EXPECT_NE(text.find("Properties.Alignment.Vert = taVCenter"), std::string::npos) << text;
}

}  // namespace
