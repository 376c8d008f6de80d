/*
 * Turns a form description in text into the binary form, reads it into a live form, and checks
 * what arrives on the result view inside it. The host form publishes its handler by name, so the
 * event line in the text can be tied to a method. The vector view's unit and the form class are
 * set up before reading and undone in reverse order at the end.
 */
#include "ImageViewFixture.h"
#include "image/view/TIEImageVect.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StringStream.h"

namespace {
class TVectHostForm : public TForm {
  DECLARE_METACLASS(TVectHostForm, TForm)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TVectHostForm(TComponent* AOwner) : TForm(AOwner) {}
  hobj Clicked = -100;
  void OutlineDblClick(TObject*, hobj h) { Clicked = h; }
};
DEFINE_METACLASS(TVectHostForm)
BEGIN_PUBLISHED_TABLE(TVectHostForm)
PUBLISHED_METHODS
  Method("OutlineDblClick", &TVectHostForm::OutlineDblClick),
END_PUBLISHED_TABLE

const char* const VectFormText =
    "object VectHostForm: TVectHostForm\n"
    "  Width = 400\n"
    "  Height = 300\n"
    "  object ResultView: TIEImageVect\n"
    "    Width = 240\n"
    "    Height = 180\n"
    "    MUnit = ieuMILLIMETERS\n"
    "    FloatDigits = 3\n"
    "    ShareBitmaps = False\n"
    "    OnObjectDblClick = OutlineDblClick\n"
    "  end\n"
    "end\n";
}  // namespace

TEST_F(ImageViewTest, ResultViewReadFromAFormDescription) {
  ImageVectUnit.Initialization();
  RegisterClass(TVectHostForm::StaticClass());
  TStringStream text(VectFormText);
  TMemoryStream binary;
  ObjectTextToBinary(&text, &binary);
  // Writing left the position at the end, so reading must start again from the beginning.
  binary.SetPosition(0);
  auto* form = new TVectHostForm(Application);
  ReadComponent(&binary, form);
  auto* v = dynamic_cast<TIEImageVect*>(form->FindComponent("ResultView"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetMUnit(), ieuMILLIMETERS);
  EXPECT_EQ(v->FloatDigits, 3);
  EXPECT_FALSE(v->ShareBitmaps);
  // Clicked starts at -100, so 7 shows that the handler named in the text was bound.
  v->DoObjectDblClick(7);
  EXPECT_EQ(form->Clicked, 7);
  UnRegisterClass(TVectHostForm::StaticClass());
  ImageVectUnit.Finalization();
}
