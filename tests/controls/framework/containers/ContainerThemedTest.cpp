// The container's themed branches against the small theme library: an edit class whose content is
// its bounds less 2, with a green border colour and a fill colour coded by part and state.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FrameworkFixture.h"
#include "FakeTheme.h"
#include "PainterSurface.h"
#include "controls/framework/containers/Container.h"
#include "platform/forms/Edit.h"

namespace {

class ContainerThemedTest : public FrameworkTest {
 protected:
  // The fake theme goes in before the framework starts and comes out after it has shut down, so it
  // is present for all the framework does in between. The container is owned by the form and is
  // freed with it.
  void SetUp() override {
    TFakeTheme::Install();
    TFakeTheme::BorderColor = RGB(0, 160, 0);
    FrameworkTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 200, 120);
    Container = new TuiContainer(Form.get());
    Container->SetParent(Form.get());
    Container->SetBounds(10, 10, 100, 30);
    Container->Style()->ResolveLookAndFeel()->SetNativeStyle(true);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    Form.reset();
    FrameworkTest::TearDown();
    TFakeTheme::Uninstall();
  }
  std::unique_ptr<TForm> Form;
  TuiContainer* Container = nullptr;
};

TEST_F(ContainerThemedTest, NativeContainerDrawsThroughTheThemeWithoutAWindowRegion) {
  ASSERT_TRUE(Container->DrawsNatively());
  Container->QuickRecalcContainer(false);
  EXPECT_TRUE(Container->ViewInfo()->NativeStyle);
  EXPECT_EQ(Container->ViewInfo()->ThemeObjectKind, toEdit);
  // Show may have given the container the focus, so the expected state is 5 when it has it and 1
  // when it does not.
  EXPECT_EQ(Container->ViewInfo()->ThemeState, Container->Focused() ? 5 : 1);
  EXPECT_FALSE(Container->UsesWindowRegion());
  EXPECT_FALSE(Container->HasShadow());  // no shadow drawn natively
  TPainterSurface s(100, 30);
  // White differs from the green border, so the pixels below tell the band from the content.
  Container->ViewInfo()->InteriorColor = clWhite;
  Container->ViewInfo()->PaintAll(s.Canvas.get());
  EXPECT_EQ(s.At(0, 0), TColor(RGB(0, 160, 0)));   // the theme's border band
  EXPECT_EQ(s.At(1, 15), TColor(RGB(0, 160, 0)));
  // On the 100 x 30 surface the band is 2 wide, so the content runs from 2 to 97 across and 2 to
  // 27 down; the two pixels are its opposite corners.
  EXPECT_EQ(s.At(2, 2), TColor(clWhite));           // the content rectangle
  EXPECT_EQ(s.At(97, 27), TColor(clWhite));
}

TEST_F(ContainerThemedTest, DisabledThemedContainerTakesTheThemesFillColourUnlessItHasItsOwn) {
  Container->SetEnabled(false);
  EXPECT_EQ(Container->ViewInfo()->ThemeState, 4);
  EXPECT_EQ(Container->ViewInfo()->InteriorColor, TColor(TFakeTheme::FillColor(Container->ViewInfo()->ThemePart, 4)));
  // A colour written to the disabled style takes precedence over the theme's fill for state 4.
  Container->StyleDisabled()->WriteColor(clRed);
  EXPECT_EQ(Container->ViewInfo()->InteriorColor, clRed);
}

TEST_F(ContainerThemedTest, NativeBorderlessContainerHasNoBandAndKeepsItsRegionRule) {
  Container->Style()->WriteBorderStyle(TuiContainerBorderStyle::cbsNone);
  Container->Style()->WriteTransparentBorder(false);
  EXPECT_TRUE(Container->UsesWindowRegion());
  TRect widths;
  Container->BorderWidths(widths);
  EXPECT_EQ(widths.left + widths.top + widths.right + widths.bottom, 0);
}

}  // namespace
