// Check box editors on a shown form in every look, state and grayed style, painted by the form as
// the user sees them ($UI_TEST_PICTURES/check_box_form.bmp).
#include <gtest/gtest.h>

#include <vector>

#include "CheckBoxFixture.h"

namespace {

class CheckBoxFormPaintTest : public CheckBoxControlTest {
 protected:
  TuiCheckBox* AddBox(int ACol, int ARow, TuiLookAndFeelKind AKind, TuiEditBorderStyle ABorder, const Variant& AValue,
                      TuiCheckBoxNullValueShowingStyle ANull = nssGrayedChecked) {
    auto* b = new TuiCheckBox(Form.get());
    b->SetParent(Form.get());
    b->SetBounds(10 + ACol * 130, 10 + ARow * 26, 121, 21);
    b->Style()->GetLookAndFeel()->SetKind(AKind);
    b->GetStyle()->SetBorderStyle(ABorder);
    b->GetProperties()->SetNullStyle(ANull);
    b->SetCaption("&Vitreous");
    b->ChangeEditValue(AValue);
    return b;
  }
  // The box's pixels as the form shows them.
  std::vector<COLORREF> BoxPixels(TuiCustomCheckBox* ABox) {
    const TRect& r = ABox->CheckViewInfo()->BoxBounds;
    RECT wr{};
    GetWindowRect(Form->Handle(), &wr);
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const POINT s = ScreenOf(ABox, x, y);
        pixels.push_back(Host().Pixel(Form->Handle(), s.x - wr.left, s.y - wr.top));
      }
    return pixels;
  }
};

TEST_F(CheckBoxFormPaintTest, EveryLookByValueAndGrayedStyle) {
  Form->SetBounds(20, 20, 540, 230);
  Before->Hide();
  After->Hide();
  const TuiLookAndFeelKind kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11};
  const TuiEditBorderStyle borders[] = {ebs3D, ebsFlat, ebsUltraFlat, ebsOffice11};
  // One column a look; rows: unchecked, checked, Null as a grey mark, as unchecked, as inactive,
  // disabled.
  std::vector<std::vector<TuiCheckBox*>> boxes(4);
  for (int c = 0; c < 4; ++c) {
    boxes[c].push_back(AddBox(c, 0, kinds[c], borders[c], false));
    boxes[c].push_back(AddBox(c, 1, kinds[c], borders[c], true));
    boxes[c].push_back(AddBox(c, 2, kinds[c], borders[c], Null()));
    boxes[c].push_back(AddBox(c, 3, kinds[c], borders[c], Null(), nssUnchecked));
    boxes[c].push_back(AddBox(c, 4, kinds[c], borders[c], Null(), nssInactive));
    TuiCheckBox* disabled = AddBox(c, 5, kinds[c], borders[c], true);
    disabled->SetEnabled(false);
    boxes[c].push_back(disabled);
  }
  // Last row: the fixture's box focused with the space key down.
  Box->SetTop(10 + 6 * 26);
  Focus(Box);
  Host().KeyDown(VK_SPACE);
  Form->Repaint();
  Host().ProcessMessages();
  SaveFormPicture(Form.get(), "check_box_form");
  Host().KeyUp(VK_SPACE);
  Host().ProcessMessages();
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    const auto unchecked = BoxPixels(boxes[c][0]), checked = BoxPixels(boxes[c][1]);
    const auto grey = BoxPixels(boxes[c][2]), asUnchecked = BoxPixels(boxes[c][3]);
    const auto inactive = BoxPixels(boxes[c][4]);
    ASSERT_FALSE(unchecked.empty());
    EXPECT_NE(unchecked, checked);
    // Null with nssUnchecked is drawn exactly as unchecked; a grey mark is a mark, but not the checked one.
    EXPECT_EQ(asUnchecked, unchecked);
    EXPECT_NE(grey, unchecked);
    EXPECT_NE(grey, checked);
    EXPECT_NE(inactive, unchecked);
  }
}

// A transparent box drawn from a glyph strip lets the form show through the strip's transparent
// colour: the background is painted under the box too.
TEST_F(CheckBoxFormPaintTest, ATransparentGlyphBoxShowsTheFormThroughTheStrip) {
  const TColor formColour = TColor(0x0030C060);
  Form->SetColor(formColour);
  TBitmap strip;  // six 10 x 10 cells: a blue square in a transparent (fuchsia) edge
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(60, 10);
  strip.Canvas()->Brush()->SetColor(clFuchsia);
  strip.Canvas()->FillRect(TRect{0, 0, 60, 10});
  strip.Canvas()->Brush()->SetColor(clBlue);
  for (int i = 0; i < 6; ++i) strip.Canvas()->FillRect(TRect{10 * i + 3, 3, 10 * i + 7, 7});
  Box->GetProperties()->SetGlyph(&strip);
  Box->SetTransparent(true);
  Form->Repaint();
  Host().ProcessMessages();
  const auto pixels = BoxPixels(Box);
  ASSERT_EQ(pixels.size(), 100u);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool mark = x >= 3 && x < 7 && y >= 3 && y < 7;
      EXPECT_EQ(pixels[y * 10 + x], COLORREF(mark ? ColorToRGB(clBlue) : ColorToRGB(formColour))) << x << "," << y;
    }
}

}  // namespace
