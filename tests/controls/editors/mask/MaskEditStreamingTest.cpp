// The mask editor's published settings in the form text: a regular-expression mask reads back as
// the kind it was written for, and the defaults are not written.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "chart/FormText.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/mask/MaskEditProperties.h"
#include "platform/rtl/PropInfo.h"

namespace {

// A component that publishes the Properties object, so that its settings are written to the form
// text as "Properties." lines and read back from there.
class TMaskPropertiesHolder : public TComponent {
  DECLARE_METACLASS(TMaskPropertiesHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TMaskPropertiesHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TuiMaskEditProperties* GetProperties() const { return FProperties.get(); }
  // Copies the settings into the holder's own object. The holder keeps its object and does not
  // take over the one passed in.
  void SetProperties(TuiMaskEditProperties* Value) { FProperties->Assign(Value); }

 private:
  std::unique_ptr<TuiMaskEditProperties> FProperties = std::make_unique<TuiMaskEditProperties>(this);
};

DEFINE_METACLASS(TMaskPropertiesHolder)
BEGIN_PUBLISHED_TABLE(TMaskPropertiesHolder)
  Prop("Properties", &Self::GetProperties, &Self::SetProperties),
END_PUBLISHED_TABLE

class MaskEditStreamingTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    EnsureEditorsResources();
  }
};

TEST_F(MaskEditStreamingTest, ARegularExpressionMaskRoundTripsWithItsKind) {
  TMaskPropertiesHolder holder(nullptr);
  holder.SetName("Edit1");
  // With everything at its default, none of the names below may appear in the text.
  const std::string plain = Text(&holder);
  for (const char* name : {"EditMask", "MaskKind", "CaseInsensitive", "ValidateOnEnter", "IgnoreMaskBlank"})
    EXPECT_EQ(plain.find(name), std::string::npos) << name << "\n" << plain;
  TuiMaskEditProperties* p = holder.GetProperties();
  p->SetMaskKind(emkRegExprEx);
  // Not a standard mask: compiled as a standard one it would not survive.
  p->SetEditMask("'('\\d\\d\\d')'");
  p->SetCaseInsensitive(false);
  p->SetIgnoreMaskBlank(true);
  p->SetAlwaysShowBlanksAndLiterals(true);
  p->ValidateOnEnter = false;
  const std::string text = Text(&holder);
  // The settings are applied in the order they are read, and the mask is compiled for the kind in
  // force, so the kind has to come first. If MaskKind were missing, find() would give npos, the
  // largest value, and the comparison would fail.
  EXPECT_LT(text.find("MaskKind"), text.find("EditMask")) << text;
  TMaskPropertiesHolder back(nullptr);
  Read(&back, text);
  TuiMaskEditProperties* b = back.GetProperties();
  EXPECT_EQ(b->GetMaskKind(), emkRegExprEx);
  EXPECT_EQ(b->GetEditMask(), "'('\\d\\d\\d')'");
  EXPECT_FALSE(b->GetCaseInsensitive());
  EXPECT_TRUE(b->GetIgnoreMaskBlank());
  EXPECT_TRUE(b->GetAlwaysShowBlanksAndLiterals());
  EXPECT_FALSE(b->ValidateOnEnter);
}

TEST_F(MaskEditStreamingTest, ABadStoredExpressionFailsTheReadWithTheMaskError) {
  TMaskPropertiesHolder holder(nullptr);
  // The kind is read first, so the unclosed group is compiled as a regular expression. The mask's
  // own exception type has to come through the reader.
  EXPECT_THROW(Read(&holder, "object Edit1: TMaskPropertiesHolder\n  Properties.MaskKind = emkRegExpr\n"
                             "  Properties.EditMask = '(\\d'\nend\n"),
               EuiMaskEditError);
  // The expression is compiled before it is stored, so the failed read leaves the mask empty.
  EXPECT_EQ(holder.GetProperties()->GetEditMask(), "");
}

}  // namespace
