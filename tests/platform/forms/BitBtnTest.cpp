#include <memory>

#include "FormsTestSupport.h"
#include "PixelScan.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"

namespace {
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kOlive = RGB(128, 128, 0);

// Images of 16 x 16 side by side, each an 8 x 8 block (red, blue, green, yellow) at (4, 4) on the
// olive that the bottom-left pixel makes transparent.
void MakeGlyph(TBitmap* glyph, int images) {
  static const TColor blocks[] = {clRed, clBlue, clLime, clYellow};
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(16 * images, 16);
  glyph->Canvas()->Brush()->SetColor(clOlive);
  glyph->Canvas()->FillRect(Rect(0, 0, 16 * images, 16));
  for (int i = 0; i < images; ++i) {
    glyph->Canvas()->Brush()->SetColor(blocks[i]);
    glyph->Canvas()->FillRect(Rect(16 * i + 4, 4, 16 * i + 12, 12));
  }
}

class BitBtnTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 300, 200);
    edit = new TEdit(form);
    edit->SetBounds(200, 10, 60, 21);
    edit->SetParent(form);
    button = new TBitBtn(form);
    button->SetBounds(10, 10, 75, 56);
    button->SetCaption("Сохранить"_cp1251);
    button->SetLayout(blGlyphTop);
    MakeGlyph(button->Glyph(), 1);
    button->SetParent(form);
    form->Show();
    edit->SetFocus();
    Application->ProcessMessages();
  }
  RECT Inside() const { return RECT{14, 14, 81, 62}; }  // the button less its frame
  TPixelBox Glyph(COLORREF c = kRed) { return FindPixels(Host(), form->Handle(), Inside(), IsColor(c)); }
  TPixelBox Text() { return FindPixels(Host(), form->Handle(), Inside(), IsInk); }
  TForm* form = nullptr;
  TEdit* edit = nullptr;
  TBitBtn* button = nullptr;
};
}  // namespace

TEST_F(BitBtnTest, GlyphAboveCaptionBothCentredTransparentCorner) {
  const TPixelBox glyph = Glyph(), text = Text();
  ASSERT_EQ(glyph.Count, 64);
  ASSERT_FALSE(text.Empty());
  EXPECT_NEAR(glyph.CenterX2(), 2 * 10 + 75, 2);  // horizontally centred on the button
  EXPECT_NEAR(text.CenterX2(), 2 * 10 + 75, 3);
  EXPECT_GT(text.Top, glyph.Bottom + 4);  // the caption below, past the glyph's lower border and the spacing
  // The pair sits in the middle: about as much room above the glyph as below the caption.
  EXPECT_NEAR((glyph.Top - 4) - 10, (10 + 56) - text.Bottom, 6);
  EXPECT_TRUE(FindPixels(Host(), form->Handle(), Inside(), IsColor(kOlive)).Empty());
}

TEST_F(BitBtnTest, LayoutMarginAndSpacingPlaceTheGlyph) {
  struct Case {
    TButtonLayout Layout;
    bool (*Check)(const TPixelBox& glyph, const TPixelBox& text);
  };
  const Case cases[] = {
      {blGlyphLeft, [](const TPixelBox& g, const TPixelBox& t) { return g.Right < t.Left; }},
      {blGlyphRight, [](const TPixelBox& g, const TPixelBox& t) { return g.Left > t.Right; }},
      {blGlyphTop, [](const TPixelBox& g, const TPixelBox& t) { return g.Bottom < t.Top; }},
      {blGlyphBottom, [](const TPixelBox& g, const TPixelBox& t) { return g.Top > t.Bottom; }},
  };
  button->SetCaption("Ok");
  button->SetBounds(10, 10, 75, 56);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Layout));
    button->SetLayout(c.Layout);
    Application->ProcessMessages();
    EXPECT_TRUE(c.Check(Glyph(), Text()));
  }
  // A margin puts the glyph that far from the edge; a bigger spacing moves only the caption.
  button->SetLayout(blGlyphLeft);
  button->SetMargin(2);
  Application->ProcessMessages();
  const TPixelBox near = Glyph(), nearText = Text();
  button->SetMargin(10);
  Application->ProcessMessages();
  EXPECT_EQ(Glyph().Left, near.Left + 8);
  button->SetSpacing(12);
  Application->ProcessMessages();
  EXPECT_EQ(Glyph().Left, near.Left + 8);
  EXPECT_EQ(Text().Left, nearText.Left + 8 + 8);
}

TEST_F(BitBtnTest, PressedShiftsDisabledUsesItsImageOrEmbosses) {
  const TPixelBox up = Glyph();
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  const POINT p = ScreenOf(button, 30, 20);
  Host().MouseDown(p.x, p.y);
  Application->ProcessMessages();
  const TPixelBox down = Glyph();
  EXPECT_EQ(down.Left, up.Left + 1);
  EXPECT_EQ(down.Top, up.Top + 1);
  EXPECT_EQ(clicks, 0);
  Host().MouseUp(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Glyph().Left, up.Left);

  // One image: disabled shows its shape embossed in the shadow colour, not its colours.
  button->SetEnabled(false);
  Application->ProcessMessages();
  EXPECT_TRUE(Glyph().Empty());
  EXPECT_GE(Glyph(ColorToRGB(clBtnShadow)).Count, 64);
  // Two images: disabled shows the second one.
  MakeGlyph(button->Glyph(), 2);
  button->SetNumGlyphs(2);
  Application->ProcessMessages();
  EXPECT_TRUE(Glyph().Empty());
  EXPECT_EQ(Glyph(kBlue).Count, 64);
  button->SetEnabled(true);
  Application->ProcessMessages();
  EXPECT_EQ(Glyph().Count, 64);
  EXPECT_TRUE(Glyph(kBlue).Empty());
}

TEST_F(BitBtnTest, DefaultCancelAndModalResultFromTheKeyboard) {
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  button->SetDefault(true);
  button->SetModalResult(mrOk);
  Application->ProcessMessages();
  // The default button is drawn with the dark frame while another control has the focus.
  EXPECT_EQ(Host().Pixel(form->Handle(), 10, 30), ColorToRGB(clWindowFrame));
  Host().PressKey(VK_RETURN);
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form->ModalResult(), mrOk);

  form->SetModalResult(mrNone);
  button->SetDefault(false);
  button->SetCancel(true);
  button->SetModalResult(mrCancel);
  Application->ProcessMessages();
  EXPECT_NE(Host().Pixel(form->Handle(), 10, 30), ColorToRGB(clWindowFrame));
  Host().PressKey(VK_ESCAPE);
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(form->ModalResult(), mrCancel);
}

TEST_F(BitBtnTest, GlyphAndSettingsSurviveAStoredForm) {
  MakeGlyph(button->Glyph(), 2);
  button->SetNumGlyphs(2);
  button->SetName("BitBtn1");
  button->SetMargin(3);
  auto* manifest = new TXPManifest(form);
  manifest->SetName("XPManifest1");
  form->SetName("Stored");

  TMemoryStream binary;
  WriteComponent(&binary, form);
  binary.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(&binary, &text);
  const AnsiString description(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
  EXPECT_NE(description.find("Glyph.Data = {"), AnsiString::npos);
  EXPECT_NE(description.find("object XPManifest1: TXPManifest"), AnsiString::npos);

  // Read into a form of no owner, so its name does not clash with the original's.
  std::unique_ptr<TForm> owned(new TForm(nullptr));
  TForm* copy = owned.get();
  binary.SetPosition(0);
  ReadComponent(&binary, copy);
  auto* read = static_cast<TBitBtn*>(copy->FindComponent("BitBtn1"));
  ASSERT_NE(read, nullptr);
  EXPECT_NE(copy->FindComponent("XPManifest1"), nullptr);
  EXPECT_EQ(read->GetNumGlyphs(), 2);
  EXPECT_EQ(read->GetMargin(), 3);
  EXPECT_EQ(read->GetLayout(), blGlyphTop);
  EXPECT_EQ(read->Caption(), "Сохранить"_cp1251);
  ASSERT_EQ(read->Glyph()->Width(), 32);
  EXPECT_EQ(read->Glyph()->Canvas()->Pixels(20, 6), clBlue);
  EXPECT_EQ(read->Glyph()->Canvas()->Pixels(0, 15), clOlive);
}
