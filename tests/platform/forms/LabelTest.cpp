#include <vector>

#include "FormsTestSupport.h"
#include "PixelScan.h"
#include "platform/forms/StdCtrls.h"

namespace {
class LabelTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 400, 300);
    label = new TLabel(form);
    label->SetAutoSize(false);
    label->SetBounds(20, 20, 200, 20);
    label->SetParent(form);
    form->Show();
    Application->ProcessMessages();
  }
  RECT Area() const { return RECT{label->GetLeft(), label->GetTop(), label->GetLeft() + label->GetWidth(), label->GetTop() + label->GetHeight()}; }
  TPixelBox Ink() {
    Application->ProcessMessages();
    return FindPixels(Host(), form->Handle(), Area(), IsInk);
  }
  std::vector<COLORREF> Pixels() {
    Application->ProcessMessages();
    std::vector<COLORREF> p;
    const RECT a = Area();
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) p.push_back(Host().Pixel(form->Handle(), x, y));
    return p;
  }
  TForm* form = nullptr;
  TLabel* label = nullptr;
};
}  // namespace

TEST_F(LabelTest, AlignmentPlacesTheText) {
  label->SetCaption("Grain");
  const TPixelBox left = Ink();
  ASSERT_FALSE(left.Empty());
  EXPECT_LE(left.Left, 20 + 2);
  label->SetAlignment(taRightJustify);
  const TPixelBox right = Ink();
  EXPECT_GE(right.Right, 20 + 200 - 3);
  EXPECT_EQ(right.Right - right.Left, left.Right - left.Left);
  label->SetAlignment(taCenter);
  EXPECT_NEAR(Ink().CenterX2(), 2 * 20 + 200, 3);
}

TEST_F(LabelTest, EndEllipsisCutsTheTail) {
  label->SetWidth(70);
  label->SetCaption("Measurement AAAA");
  const std::vector<COLORREF> clipped = Pixels();
  label->SetEllipsisPosition(epEndEllipsis);
  const std::vector<COLORREF> cutA = Pixels();
  EXPECT_NE(cutA, clipped);  // dots where the clipped text showed letters
  label->SetCaption("Measurement BBBB");
  EXPECT_EQ(Pixels(), cutA);  // the tail is not drawn at all
  EXPECT_LE(Ink().Right, 20 + 70 - 1);
  // A caption that fits is drawn whole, without dots.
  label->SetCaption("Grain");
  const std::vector<COLORREF> fits = Pixels();
  label->SetEllipsisPosition(epNone);
  EXPECT_EQ(Pixels(), fits);
}

TEST_F(LabelTest, TransparentShowsTheParentBehind) {
  label->SetCaption("Grain");
  label->SetColor(clRed);
  Application->ProcessMessages();
  EXPECT_EQ(Host().Pixel(form->Handle(), 20 + 190, 20 + 2), RGB(255, 0, 0));
  label->SetTransparent(true);
  Application->ProcessMessages();
  EXPECT_EQ(Host().Pixel(form->Handle(), 20 + 190, 20 + 2), ColorToRGB(form->GetColor()));
  EXPECT_FALSE(Ink().Empty());  // the text is still drawn
}

TEST_F(LabelTest, WordWrapGrowsDownwardsInItsWidth) {
  label->SetAutoSize(true);
  label->SetCaption("wheat kernel vitreousness measuring");
  const int lineHeight = label->GetHeight();
  EXPECT_GT(label->GetWidth(), 60);  // one line, as wide as the text
  label->SetWidth(60);
  label->SetWordWrap(true);
  // Wrapped in the width it had: as wide as its widest line, as high as its lines.
  EXPECT_LE(label->GetWidth(), 60);
  EXPECT_GE(label->GetHeight(), 3 * lineHeight);
  const TPixelBox ink = Ink();
  EXPECT_GE(ink.Bottom - ink.Top, 2 * lineHeight);
  EXPECT_LE(ink.Right, 20 + 60 - 1);
}

// Letters match without case, Cyrillic ones in code page 1251 too (the codes as python3's cp1251
// codec gives them).
TEST(IsAccel, MatchesTheLetterAfterASingleAmpersandInEitherCase) {
  struct TCase {
    Word Key;
    const char* Caption;
    bool Expected;
  } cases[] = {
      {'g', "Show &grid", true},
      {'G', "Show &grid", true},
      {'s', "Show &grid", false},
      {0xF4, "&\xD4\xEB\xE0\xE6\xEE\xEA", true},  // "ф", "&Флажок"
      {0xD4, "&\xD4\xEB\xE0\xE6\xEE\xEA", true},  // "Ф"
      {0xD3, "&\xF3\xF7\xE8\xF2\xFB\xE2\xE0\xF2\xFC", true},  // "У", "&учитывать"
      {0xB8, "&\xA8\xEB\xEA\xE0", true},  // "ё", "&Ёлка"
      {'a', "&\xD4\xEB\xE0\xE6\xEE\xEA", false},  // the Latin letter on the same key
      {'&', "Salt && &pepper", false},
      {'p', "Salt && &pepper", true},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsAccel(c.Key, c.Caption), c.Expected) << c.Caption << " " << c.Key;
}

TEST_F(LabelTest, AcceleratorIsUnderlinedAndFocusesItsControl) {
  auto* edit = new TEdit(form);
  edit->SetBounds(20, 100, 100, 21);
  edit->SetParent(form);
  auto* other = new TEdit(form);
  other->SetBounds(20, 140, 100, 21);
  other->SetParent(form);
  label->SetCaption("&Name");
  label->SetFocusControl(edit);
  const TPixelBox withPrefix = Ink();
  // The underline is the lowest ink, and only under the first letter.
  const RECT bottomRow{20, withPrefix.Bottom, 220, withPrefix.Bottom + 1};
  const TPixelBox underline = FindPixels(Host(), form->Handle(), bottomRow, IsInk);
  EXPECT_GE(underline.Count, 4);
  EXPECT_LT(underline.Right, withPrefix.Left + (withPrefix.Right - withPrefix.Left) / 3);
  label->SetShowAccelChar(false);
  EXPECT_GT(Ink().Right, withPrefix.Right);  // "&Name" drawn as it is
  label->SetShowAccelChar(true);
  Application->ProcessMessages();

  other->SetFocus();
  Application->ProcessMessages();
  Host().KeyDown(VK_MENU);
  Host().PressKey('N');
  Host().KeyUp(VK_MENU);
  Application->ProcessMessages();
  EXPECT_TRUE(edit->Focused());
  // Another letter does nothing.
  other->SetFocus();
  Host().KeyDown(VK_MENU);
  Host().PressKey('X');
  Host().KeyUp(VK_MENU);
  Application->ProcessMessages();
  EXPECT_TRUE(other->Focused());
}

// An auto-sized label measures its caption before it has a parent (as code that builds a form does),
// and gets the same size as one measured on its form.
TEST_F(LabelTest, AutoSizeMeasuresBeforeThereIsAParent) {
  auto* placed = new TLabel(form);
  placed->SetParent(form);
  placed->SetCaption("Vitreous kernels");
  auto* loose = new TLabel(form);
  ASSERT_NO_THROW(loose->SetCaption("Vitreous kernels"));
  EXPECT_EQ(loose->GetWidth(), placed->GetWidth());
  EXPECT_EQ(loose->GetHeight(), placed->GetHeight());
  EXPECT_GT(loose->GetWidth(), 65);  // measured, not the default width
  loose->Font()->SetSize(20);
  EXPECT_GT(loose->GetHeight(), 2 * placed->GetHeight() - 4);
  loose->SetParent(form);
  loose->SetTop(150);
  Application->ProcessMessages();
  EXPECT_FALSE(FindPixels(Host(), form->Handle(), RECT{0, 150, 400, 150 + loose->GetHeight()}, IsInk).Empty());
}
