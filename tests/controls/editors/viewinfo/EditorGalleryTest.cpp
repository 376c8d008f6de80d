// Every button style in every state and every editor border, painted through the whole
// calculation onto one bitmap (saved to $UI_TEST_PICTURES/edit_buttons.bmp when set, for a look).
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditViewFixture.h"

namespace {

class EditorGalleryTest : public EditViewTest {
 protected:
  static constexpr int kCellW = 130, kCellH = 28, kEditW = 120, kEditH = 21;
  void SetUp() override {
    EditViewTest::SetUp();
    Surface = std::make_unique<TPainterSurface>(4 * kCellW + 10, 10 * kCellH + 10, clBtnFace);
    Glyph.SetPixelFormat(pf24bit);
    Glyph.SetSize(8, 8);
    Glyph.Canvas()->Brush()->SetColor(clFuchsia);
    Glyph.Canvas()->FillRect(TRect{0, 0, 8, 8});
    Glyph.Canvas()->Brush()->SetColor(clGreen);
    Glyph.Canvas()->FillRect(TRect{1, 3, 7, 5});
    Glyph.Canvas()->FillRect(TRect{3, 1, 5, 7});
    AddButton(bkGlyph)->SetGlyph(&Glyph);
    AddButton(bkEllipsis);
    AddButton(bkText)->SetCaption("&Go");
    AddButton(bkDown);
  }
  // One editor at cell (Col, Row) in State 0 normal, 1 hot, 2 pressed, 3 disabled over the down
  // button. The cell must be painted all over.
  void Cell(int Col, int Row, int State, bool AInplace = false, bool AGradient = false) {
    Make(AInplace);
    const int x = 5 + Col * kCellW, y = 5 + Row * kCellH;
    const TRect bounds{x, y, x + kEditW, y + kEditH};
    const TPoint over{x + kEditW - 6, y + 10};
    ViewData->Enabled = State != 3;
    if (AInplace) ViewData->InPlaceBorderRect = TRect{1, 1, 1, 1};
    if (State == 2) Calc(bounds, over, embLeft, {ssLeft}, true);
    else Calc(bounds, State == 1 ? over : TPoint{-1, -1});
    // The style has no writer for gradient buttons: the infos take it directly.
    for (auto& b : ViewInfo->ButtonInfos) b->GradientButtons = b->GradientButtons || AGradient;
    ViewInfo->PaintAll(Surface->Canvas.get());
    EXPECT_EQ(ViewInfo->ButtonCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(IsRectEmpty(&Info(i)->VisibleBounds)) << Col << "," << Row;
  }
  TBitmap Glyph;
};

TEST_F(EditorGalleryTest, EveryButtonStyleStateAndBorder) {
  struct Row {
    TuiEditButtonStyle Button;
    TuiEditBorderStyle Border;
    bool Gradient;
  };
  const Row rows[] = {{bts3D, ebs3D, false},           {btsFlat, ebsFlat, false},
                      {btsSimple, ebsNone, false},      {btsHotFlat, ebsSingle, false},
                      {btsUltraFlat, ebsUltraFlat, false}, {btsOffice11, ebsOffice11, false},
                      {btsOffice11, ebsOffice11, true}};
  int r = 0;
  for (const Row& row : rows) {
    Style()->SetButtonStyle(row.Button);
    Style()->SetBorderStyle(row.Border);
    Style()->WriteHotTrack(true);
    for (int state = 0; state < 4; ++state) Cell(state, r, state, false, row.Gradient);
    ++r;
  }
  // Editors with a shadow, a thick border, in place, and a transparent-button style.
  Style()->SetButtonStyle(btsDefault);
  Style()->SetBorderStyle(ebsSingle);
  Style()->WriteShadow(true);
  Cell(0, r, 0);
  Style()->WriteShadow(false);
  Style()->SetBorderStyle(ebsThick);
  Cell(1, r, 1);
  Style()->SetBorderStyle(ebsSingle);
  Style()->SetButtonTransparency(ebtAlways);
  Cell(2, r, 1);
  Style()->SetButtonTransparency(ebtNone);
  Style()->GetLookAndFeel()->SetKind(lfOffice11);
  Cell(3, r, 1, true);
  ++r;
  for (TuiLookAndFeelKind kind : {lfFlat, lfStandard, lfUltraFlat}) {
    Style()->GetLookAndFeel()->SetKind(kind);
    Cell(kind == lfFlat ? 0 : kind == lfStandard ? 1 : 2, r, 2, true);
  }
  if (const char* dir = std::getenv("UI_TEST_PICTURES"))
    Surface->Bitmap.SaveToFile(AnsiString(dir) + "/edit_buttons.bmp");
}

}  // namespace
