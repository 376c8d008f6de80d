/*
 * Checks drawing objects by their results: a test sets up a pen, brush, image list, icon or
 * metafile, draws on a TBitmap in memory and reads single pixels back through At. Data that can be
 * stored goes out through a stream, a form description or the clipboard and is read into a second
 * object, which is compared with the first. Streams are rewound between writing and reading, since
 * both use the same position. Broken or ill-fitting input has to end in an exception. The image
 * and timer test needs a shown form and the host's message loop instead.
 */
#include <cstdio>
#include <cstdlib>

#include "FormsTestSupport.h"
#include "platform/forms/Clipbrd.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/ImgList.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/StringStream.h"
#include "platform/rtl/Resources.h"
#include "support/Tools.h"
#include "support/ScratchDir.h"

using GraphicsTest = FormsTest;

namespace {
// Pixels gives a TColor, which may also name a system colour; ColorToRGB turns it into a plain
// value that compares with RGB().
COLORREF At(TBitmap& B, int X, int Y) { return ColorToRGB(B.Canvas()->Pixels(X, Y)); }
}  // namespace

// Names match without case, "$" starts a hexadecimal number, and a decimal may be negative:
// -16777201 is 0xFF00000F read as a signed 32-bit value. An empty text is an error, not a default
// colour.
TEST_F(GraphicsTest, StringToColorReadsNamesAndNumbers) {
  const struct {
    const char* Text;
    TColor Colour;
  } cases[] = {{"clRed", clRed}, {"CLBTNFACE", clBtnFace}, {"$00FF00", TColor(0x00FF00)},
               {"255", TColor(255)}, {"-16777201", TColor(-16777201)}};
  for (const auto& c : cases) EXPECT_EQ(StringToColor(c.Text), c.Colour) << c.Text;
  EXPECT_THROW(StringToColor("reddish"), EConvertError);
  EXPECT_THROW(StringToColor(""), EConvertError);
}

TEST_F(GraphicsTest, ToolsReportChangesAndCanvasFollows) {
  TPen pen;
  int changes = 0;
  pen.OnChange = [&](TObject*) { ++changes; };
  pen.SetColor(clRed);
  pen.SetColor(clRed);  // no change, no report
  pen.SetWidth(3);
  // One report for the first SetColor and one for SetWidth; setting the same red again adds none.
  EXPECT_EQ(changes, 2);
  TFont font;
  font.SetSize(12);
  // Size is in points and Height in pixels, negative for the height of the characters without the
  // leading. At 96 pixels per inch 12 points are 12 * 96 / 72 = 16 pixels.
  EXPECT_EQ(font.GetHeight(), -16);
  font.SetHeight(-13);
  // The way back rounds: 13 * 72 / 96 = 9.75, which gives 10 points.
  EXPECT_EQ(font.GetSize(), 10);

  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(10, 10);
  TCanvas* c = bmp.Canvas();
  c->Pen()->SetColor(clBlue);
  c->Brush()->SetColor(clLime);
  c->Rectangle(2, 2, 8, 8);
  EXPECT_EQ(At(bmp, 2, 2), RGB(0, 0, 255));  // outline
  EXPECT_EQ(At(bmp, 5, 5), RGB(0, 255, 0));  // fill
  EXPECT_EQ(At(bmp, 8, 8), RGB(255, 255, 255));  // right and bottom edges left out
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clRed);
  // The brush style has to be clear before this call, or the larger rectangle would paint over the
  // lime square that the next check looks for.
  c->Rectangle(0, 0, 10, 10);
  EXPECT_EQ(At(bmp, 5, 5), RGB(0, 255, 0));  // a clear brush keeps the inside
  EXPECT_GT(c->TextWidth("Wide text"), c->TextWidth("W"));
  EXPECT_GT(c->TextHeight("Ag"), 0);
  const TRect clip = c->ClipRect();
  EXPECT_EQ(clip.right, 10);
}

TEST_F(GraphicsTest, PenAdoptsAHandleUntilAPropertyChanges) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(12, 12);
  TCanvas* c = bmp.Canvas();
  LOGBRUSH lb{BS_SOLID, RGB(255, 0, 0), 0};
  // A geometric pen has its width in logical units and is centred on the line. At y = 6 with width
  // 4 it covers rows 4 to 7, and the checks below read the first and the last of them.
  HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 4, &lb, 0, nullptr);
  // The pen takes the handle over and deletes it later, so the test never calls DeleteObject on
  // it.
  c->Pen()->SetHandle(wide);
  EXPECT_EQ(c->Pen()->Handle(), wide);
  c->MoveTo(0, 6);
  c->LineTo(12, 6);
  EXPECT_EQ(At(bmp, 5, 4), RGB(255, 0, 0));  // four rows wide, in the handle's colour
  EXPECT_EQ(At(bmp, 5, 7), RGB(255, 0, 0));
  // A property change drops (and deletes) the adopted pen and makes one of the properties.
  c->Pen()->SetColor(clBlue);
  EXPECT_NE(c->Pen()->Handle(), wide);
  c->MoveTo(0, 10);
  c->LineTo(12, 10);
  // GetObjectType gives 0 for a handle that is no longer an object. The check stands after the
  // second line is drawn, because a pen still selected into the canvas's device context could not
  // be deleted before the new one replaces it there.
  EXPECT_EQ(GetObjectType(wide), 0u) << "deleted once the canvas let go of it";
  EXPECT_EQ(At(bmp, 5, 10), RGB(0, 0, 255));
  // Row 11 stays white: the new pen is one pixel wide from its own properties, and the adopted
  // handle's width of 4 does not carry over.
  EXPECT_EQ(At(bmp, 5, 11), RGB(255, 255, 255));
}

TEST_F(GraphicsTest, MetafileCanvasRecordsAndPlaysBack) {
  TMetafile mf;
  mf.SetWidth(20);
  mf.SetHeight(10);
  {
    // The block matters: the recording reaches the metafile when the canvas is destroyed, so mf is
    // looked at only after the closing brace.
    TMetafileCanvas mc(&mf, nullptr);
    mc.Brush()->SetColor(clRed);
    mc.FillRect(Rect(0, 0, 20, 10));
  }
  ASSERT_FALSE(mf.Empty());
  EXPECT_EQ(mf.Width(), 20);
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(20, 10);
  bmp.Canvas()->Draw(0, 0, &mf);
  EXPECT_EQ(At(bmp, 10, 5), RGB(255, 0, 0));

  TMemoryStream s;
  mf.SaveToStream(&s);
  s.SetPosition(0);
  TMetafile back;
  back.LoadFromStream(&s);
  // Bits compares the whole recording, so the stream must give back the same bytes and not merely
  // a similar picture.
  EXPECT_EQ(back.Bits(), mf.Bits());
  TMemoryStream junk;
  junk.WriteBuffer("not a metafile", 14);
  junk.SetPosition(0);
  EXPECT_THROW(back.LoadFromStream(&junk), EInvalidGraphic);
}

TEST_F(GraphicsTest, ImageListDrawsMaskedEnabledAndDisabled) {
  TImageList list(nullptr);
  list.SetWidth(4);
  list.SetHeight(4);
  TBitmap strip;
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(8, 4);  // two images
  strip.Canvas()->Brush()->SetColor(clFuchsia);
  strip.Canvas()->FillRect(Rect(0, 0, 8, 4));
  strip.Canvas()->Brush()->SetColor(clBlue);
  // The blue square fills pixels 1 and 2 both ways in the first image. The second image is fuchsia
  // throughout and so wholly transparent.
  strip.Canvas()->FillRect(Rect(1, 1, 3, 3));
  // The strip is cut by the list's width, 8 / 4 = 2 images, and the result is the index of the
  // first one added.
  EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
  EXPECT_EQ(list.Count(), 2);

  TBitmap dst;
  dst.SetPixelFormat(pf24bit);
  dst.SetSize(12, 4);
  dst.Canvas()->Brush()->SetColor(clYellow);
  dst.Canvas()->FillRect(Rect(0, 0, 12, 4));
  list.Draw(dst.Canvas(), 0, 0, 0);
  EXPECT_EQ(At(dst, 1, 1), RGB(0, 0, 255));
  EXPECT_EQ(At(dst, 0, 0), RGB(255, 255, 0));  // masked out: the background stays
  // Drawn disabled at x = 6, the square's shadow covers x 7 to 8 and y 1 to 2, and its highlight
  // lies one pixel further right and down. Pixel (9, 3) is therefore highlight alone.
  list.Draw(dst.Canvas(), 6, 0, 0, false);
  EXPECT_EQ(At(dst, 7, 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(dst, 9, 3), ColorToRGB(clBtnHighlight));  // the embossed edge below right
  EXPECT_EQ(At(dst, 6, 0), RGB(255, 255, 0));

  TBitmap one;
  list.GetBitmap(0, &one);
  EXPECT_EQ(one.Width(), 4);
  // A bitmap has no mask to carry here, so the transparent pixels come out white and not in the
  // fuchsia they were added with.
  EXPECT_EQ(At(one, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(At(one, 2, 2), RGB(0, 0, 255));
  // With two images the valid indexes are 0 and 1, so 2 is the first one refused.
  EXPECT_THROW(list.Draw(dst.Canvas(), 0, 0, 2), EInvalidOperation);
}

// A form description carries an image list's images with their transparency; a block whose
// images do not fit the list's size is refused.
TEST_F(GraphicsTest, ImageListKeptInAFormDescription) {
  auto* form = new TForm(Application);
  // The form owns the list, which is what makes WriteComponent store it along with the form.
  auto* list = new TImageList(form);
  list->SetName("Glyphs");
  list->SetWidth(4);
  list->SetHeight(3);
  TBitmap strip;
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(8, 3);
  strip.Canvas()->Brush()->SetColor(clFuchsia);
  strip.Canvas()->FillRect(Rect(0, 0, 8, 3));
  strip.Canvas()->SetPixel(1, 1, clBlue);
  // Column 6 of the strip is column 2 of the second image (6 - 4), where the check on the copy
  // looks for red.
  strip.Canvas()->SetPixel(6, 2, clRed);
  list->AddMasked(&strip, clFuchsia);

  TMemoryStream binary, text;
  WriteComponent(&binary, form);
  binary.SetPosition(0);
  ObjectBinaryToText(&binary, &text);
  const std::string description(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
  ASSERT_NE(description.find("Bitmap = {"), std::string::npos);

  // Takes the text back through the binary form into a new form, which the caller must delete.
  // When reading fails the half-read form is deleted here and the exception goes on to the caller.
  auto read = [&](const std::string& source) {
    TStringStream in(source);
    TMemoryStream out;
    ObjectTextToBinary(&in, &out);
    out.SetPosition(0);
    auto* copy = new TForm(Application);
    try {
      ReadComponent(&out, copy);
    } catch (...) {
      delete copy;
      throw;
    }
    return copy;
  };
  TForm* copy = read(description);
  auto* back = static_cast<TImageList*>(copy->FindComponent("Glyphs"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Count(), 2);
  for (int i = 0; i < 2; ++i)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(back->Opaque(i, x, y), list->Opaque(i, x, y)) << i << x << y;
  TBitmap image;
  back->GetBitmap(1, &image);
  EXPECT_EQ(At(image, 2, 2), RGB(255, 0, 0));
  delete copy;

  std::string taller = description;
  const auto at = taller.find("    Height = 3\n");
  ASSERT_NE(at, std::string::npos);
  // The 14 characters are the four spaces and "Height = 3"; the line break after them stays. The
  // image block still holds rows for a height of 3, so it no longer fits the list.
  taller.replace(at, 14, "    Height = 5");
  // The delete matters only if nothing is thrown: the form then gets freed while the expectation
  // fails.
  EXPECT_THROW(delete read(taller), Exception);
  delete form;
}

TEST_F(GraphicsTest, ClipboardCarriesTextBitmapsAndMetafiles) {
  Clipboard()->SetAsText("grain 42");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard()->AsText(), "grain 42");

  TBitmap bmp;
  bmp.SetPixelFormat(pf8bit);
  bmp.SetSize(3, 2);
  bmp.Canvas()->SetPixel(2, 1, clRed);
  // Assigning a bitmap replaces what the clipboard held, so the text from above is gone
  // afterwards.
  Clipboard()->Assign(&bmp);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  TBitmap pasted;
  pasted.Assign(Clipboard());
  EXPECT_EQ(pasted.Width(), 3);
  EXPECT_EQ(pasted.PixelFormat(), pf8bit);
  EXPECT_EQ(At(pasted, 2, 1), RGB(255, 0, 0));

  TMetafile mf;
  {
    TMetafileCanvas mc(&mf, nullptr);
    mc.Rectangle(0, 0, 5, 5);
  }
  Clipboard()->Assign(&mf);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  TPicture picture;
  // The picture starts without a metafile and chooses its graphic's class by the clipboard's
  // format, which the cast below confirms.
  picture.Assign(Clipboard());
  ASSERT_NE(dynamic_cast<TMetafile*>(picture.Graphic()), nullptr);
  EXPECT_EQ(static_cast<TMetafile*>(picture.Graphic())->Bits(), mf.Bits());
}

TEST_F(GraphicsTest, ImageShowsItsPictureAndTimerFires) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 100, 100);
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetBounds(10, 10, 40, 40);
  image->Picture()->Bitmap()->SetSize(8, 8);
  image->Picture()->Bitmap()->Canvas()->Brush()->SetColor(clGreen);
  image->Picture()->Bitmap()->Canvas()->FillRect(Rect(0, 0, 8, 8));
  image->SetStretch(true);
  form->Show();
  Application->ProcessMessages();
  // Unstretched, the 8 by 8 bitmap would end at 17; stretched it fills 10 to 49, so green at 45
  // proves the stretching. Pixel 55 lies outside the image and shows the form.
  EXPECT_EQ(Host().Pixel(form->WindowHandle(), 45, 45), RGB(0, 128, 0));
  EXPECT_EQ(Host().Pixel(form->WindowHandle(), 55, 55), ColorToRGB(clBtnFace));

  int ticks = 0;
  auto* timer = new TTimer(form);
  timer->SetInterval(10);
  timer->OnTimer = [&](TObject*) {
    if (++ticks == 2) timer->SetEnabled(false);
  };
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  // At 10 ms an interval, 200 ms leave room for many more than two ticks, so the count also shows
  // that disabling the timer inside its own handler stops it.
  Host().RunFor(200);
  EXPECT_EQ(ticks, 2);
}

// ImageMagick makes the icon, so the reader is checked against another program's file.
TEST_F(GraphicsTest, IconFromAnIcoFileDrawsThroughItsMask) {
  const TScratchDir dir;
  const std::string path = dir / "forms_icon_test.ico";
  // The canvas is transparent except for a red square on pixels 1 and 2 both ways, so the icon's
  // mask decides what is drawn.
  ASSERT_TRUE(Sh("convert -size 4x4 xc:none -fill red -draw 'rectangle 1,1 2,2' " + path));
  TPicture picture;
  picture.LoadFromFile(path);
  auto* icon = dynamic_cast<TIcon*>(picture.Graphic());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Width(), 4);
  TBitmap dst;
  dst.SetPixelFormat(pf24bit);
  dst.SetSize(4, 4);
  dst.Canvas()->Brush()->SetColor(clYellow);
  dst.Canvas()->FillRect(Rect(0, 0, 4, 4));
  dst.Canvas()->Draw(0, 0, icon);
  EXPECT_EQ(At(dst, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(At(dst, 2, 2), RGB(255, 0, 0));
  EXPECT_EQ(At(dst, 0, 0), RGB(255, 255, 0));
  EXPECT_EQ(At(dst, 3, 2), RGB(255, 255, 0));

  TMemoryStream truncated;
  icon->SaveToStream(&truncated);
  // Cutting the tail leaves a header that promises more data than follows.
  truncated.SetSize(truncated.Size() - 20);
  truncated.SetPosition(0);
  TIcon broken;
  EXPECT_THROW(broken.LoadFromStream(&truncated), EInvalidGraphic);
  std::remove(path.c_str());
}

namespace {
// CreateForm finds the description by the class's name, so the resource registered below must be
// called "TPictureForm" as well.
class TPictureForm : public TForm {
  DECLARE_METACLASS(TPictureForm, TForm)
 public:
  explicit TPictureForm(TComponent* AOwner) : TForm(AOwner) {}
};

DEFINE_METACLASS(TPictureForm)

std::string Hex(const std::vector<Byte>& Bytes) {
  // High half of the byte first, as descriptions write binary data: 0x2A becomes "2A".
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (Byte b : Bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}
}  // namespace

// Stored forms carry pictures and icons as binary data in their descriptions.
TEST_F(GraphicsTest, FormDescriptionCarriesPictureAndIconData) {
  const TScratchDir dir;
  const std::string path = dir / "forms_form_icon.ico";
  ASSERT_TRUE(Sh("convert -size 2x2 xc:blue " + path));
  TFileStream iconFile(path, fmOpenRead);
  std::vector<Byte> ico(static_cast<std::size_t>(iconFile.Size()));
  iconFile.ReadBuffer(ico.data(), static_cast<Integer>(ico.size()));

  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(3, 3);
  bmp.Canvas()->SetPixel(1, 1, clRed);
  TMemoryStream bmpData;
  bmp.SaveToStream(&bmpData);
  // Picture data starts with the graphic's class name, preceded by its length: 7 for "TBitmap".
  // The reader learns from it which class to create.
  std::vector<Byte> picture{7, 'T', 'B', 'i', 't', 'm', 'a', 'p'};
  const auto size = static_cast<Cardinal>(bmpData.Size());
  // The size follows as four bytes, lowest first: 0x0102 is written 02 01 00 00.
  for (int i = 0; i < 4; ++i) picture.push_back(Byte(size >> (8 * i)));
  const auto* p = static_cast<const Byte*>(bmpData.Memory());
  picture.insert(picture.end(), p, p + size);

  // The resource entry points into this string without holding a copy, so the text must stay
  // unchanged for as long as the entry is registered.
  static std::string text;
  text = "object PictureForm: TPictureForm\n"
         "  Icon.Data = {" + Hex(ico) + "}\n"
         "  object Image1: TImage\n"
         "    Left = 4\n"
         "    Top = 4\n"
         "    Picture.Data = {" + Hex(picture) + "}\n"
         "  end\n"
         "end\n";
  static TResourceEntry entry;
  entry = TResourceEntry{RT_RCDATA, "TPictureForm", reinterpret_cast<const Byte*>(text.data()), text.size()};
  RegisterResources(&entry, 1);
  RegisterClass(TPictureForm::StaticClass());
  TPictureForm* form = nullptr;
  try {
    form = CreateForm<TPictureForm>(Application);
  } catch (...) {
    // Taken back on failure too, since the registration is global and would otherwise reach later
    // tests.
    UnregisterResources(&entry, 1);
    throw;
  }
  UnregisterResources(&entry, 1);
  EXPECT_EQ(form->Icon()->Width(), 2);
  auto* image = static_cast<TImage*>(form->FindComponent("Image1"));
  ASSERT_NE(image, nullptr);
  auto* loaded = dynamic_cast<TBitmap*>(image->Picture()->Graphic());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(At(*loaded, 1, 1), RGB(255, 0, 0));
  std::remove(path.c_str());
}
