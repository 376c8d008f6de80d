// The settings a form description gives the views and the I/O component: read, written out and
// read again to the same text.
#include "ImageViewFixture.h"
#include "image/io/TIEImageIO.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Graphics.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/StringStream.h"

namespace {
// Streams a form with two components from text to objects and back, and checks that values survive
// the trip and that defaults stay out of the text. FormFromText turns text into binary and reads
// it into a new form, and TextOf goes the opposite way. The classes have to be registered before
// the first read and stay so until the last form is deleted. The form class itself adds nothing to
// TForm but its metaclass.
class TPublishedHostForm : public TForm {
  DECLARE_METACLASS(TPublishedHostForm, TForm)
 public:
  explicit TPublishedHostForm(TComponent* AOwner) : TForm(AOwner) {}
};
DEFINE_METACLASS(TPublishedHostForm)

const char* const kFormText =
    "object PublishedHostForm: TPublishedHostForm\n"
    "  Width = 400\n"
    "  Height = 300\n"
    "  object Vect: TIEImageVect\n"
    "    Width = 240\n"
    "    Height = 180\n"
    "    Ctl3D = False\n"
    "    ParentCtl3D = False\n"
    "    BitmapResampleFilter = rfLanczos3\n"
    "    ObjAntialias = True\n"
    "  end\n"
    "  object IO: TIEImageIO\n"
    "    PreviewsParams = [ioppDefaultLockPreview, ioppApplyButton]\n"
    "    PreviewFont.Name = 'Tahoma'\n"
    "    PreviewFont.Height = -11\n"
    "    DialogsMeasureUnit = ieduSelectableDefCm\n"
    "    NativePixelFormat = True\n"
    "  end\n"
    "end\n";

// The root form is created here and then filled, while the objects nested in the text are created
// by the reader from their class names. The caller deletes the form.
TPublishedHostForm* FormFromText(const AnsiString& Text) {
  TStringStream text(Text);
  TMemoryStream binary;
  ObjectTextToBinary(&text, &binary);
  // The conversion leaves the position at the end of what it wrote, so reading has to start over
  // from 0.
  binary.SetPosition(0);
  auto* form = new TPublishedHostForm(Application);
  ReadComponent(&binary, form);
  return form;
}

AnsiString TextOf(TComponent* Form) {
  TMemoryStream binary;
  WriteComponent(&binary, Form);
  // Rewound for the same reason as in FormFromText.
  binary.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(&binary, &text);
  return text.DataString();
}
}  // namespace

TEST_F(ImageViewTest, PublishedSettingsOfViewsAndTheIOComponentRoundTrip) {
  ImageVectUnit.Initialization();
  // The reader looks up nested classes by name, so this must precede FormFromText.
  RegisterClasses({TPublishedHostForm::StaticClass(), TIEImageIO::StaticClass()});
  TPublishedHostForm* form = FormFromText(kFormText);
  auto* v = dynamic_cast<TIEImageVect*>(form->FindComponent("Vect"));
  auto* io = dynamic_cast<TIEImageIO*>(form->FindComponent("IO"));
  // Fatal checks, because a failed cast or search gives null and both pointers are used below.
  ASSERT_NE(v, nullptr);
  ASSERT_NE(io, nullptr);
  EXPECT_FALSE(v->GetCtl3D());
  EXPECT_FALSE(v->GetParentCtl3D());
  EXPECT_EQ(v->BitmapResampleFilter, rfLanczos3);
  EXPECT_TRUE(v->ObjAntialias);
  EXPECT_EQ(io->PreviewsParams, (TIOPreviewsParams{ioppDefaultLockPreview, ioppApplyButton}));
  EXPECT_EQ(io->PreviewFont()->GetName(), "Tahoma");
  EXPECT_EQ(io->PreviewFont()->GetHeight(), -11);
  EXPECT_EQ(io->DialogsMeasureUnit, ieduSelectableDefCm);
  EXPECT_TRUE(io->GetNativePixelFormat());
  // The component's property and its IOParams must agree on the value that was read.
  EXPECT_TRUE(io->IOParams().NativePixelFormat);

  // A grip picture travels as the picture's data.
  TBitmap grip;
  grip.SetWidth(9);
  grip.SetHeight(5);
  TPicture picture;
  picture.SetGraphic(&grip);
  v->SetGripImageProp(&picture);
  // Half the picture's width in whole numbers: 9 / 2 = 4.
  EXPECT_EQ(v->GripSize, 4);

  const AnsiString written = TextOf(form);
  for (const char* line : {"Ctl3D = False", "ParentCtl3D = False", "BitmapResampleFilter = rfLanczos3",
                           "ObjAntialias = True", "PreviewsParams = [ioppDefaultLockPreview, ioppApplyButton]",
                           "PreviewFont.Name = 'Tahoma'", "DialogsMeasureUnit = ieduSelectableDefCm",
                           "NativePixelFormat = True", "GripImage.Data"})
    EXPECT_NE(written.find(line), AnsiString::npos) << line << "\n" << written;
  // The first form goes before the second is read, so the second is built from the text alone.
  delete form;
  TPublishedHostForm* again = FormFromText(written);
  // Compared with the first written text and not with kFormText, since the grip picture was added
  // after reading.
  EXPECT_EQ(TextOf(again), written);
  auto* v2 = dynamic_cast<TIEImageVect*>(again->FindComponent("Vect"));
  // The unequal sides, 9 and 5, would reveal a swap of width and height.
  EXPECT_EQ(v2->GetGripImage()->Width(), 9);
  EXPECT_EQ(v2->GetGripImage()->Height(), 5);

  // At their defaults nothing of them is written.
  auto* plain = new TPublishedHostForm(Application);
  plain->SetName("Plain");
  // Both components are owned by the form, so deleting it frees them.
  new TIEImageVect(plain);
  new TIEImageIO(plain);
  const AnsiString bare = TextOf(plain);
  // Bare property names are searched for, so a line with any value would fail the check.
  for (const char* name : {"Ctl3D", "BitmapResampleFilter", "ObjAntialias", "PreviewsParams", "DialogsMeasureUnit",
                           "NativePixelFormat", "GripImage"})
    EXPECT_EQ(bare.find(name), AnsiString::npos) << name;
  delete plain;
  delete again;
  // Taken back once no form of these classes is left, so that later tests do not find them
  // registered.
  UnRegisterClass(TPublishedHostForm::StaticClass());
  UnRegisterClass(TIEImageIO::StaticClass());
  ImageVectUnit.Finalization();
}
