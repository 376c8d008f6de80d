// A natively drawn popup through the fake theme library: the list-box border under desktop
// composition, the themed close button, no window region, and the class drop shadow it asks for.
#include "tests/controls/framework/FakeTheme.h"
#include "PopupFixture.h"

namespace {

// The window parameters a popup asks for (the window class is registered once per class name).
struct TParamsProbe : TuiCustomEditPopupWindow {
  using TuiCustomEditPopupWindow::TuiCustomEditPopupWindow;
  UINT ClassStyle() {
    TCreateParams params{};
    CreateParams(params);
    return params.WindowClass.style;
  }
};

class NativeEditPopupTest : public EditPopupTest {
 protected:
  void SetUp() override {
    TFakeTheme::Install();
    EditPopupTest::SetUp();
  }
  void TearDown() override {
    EditPopupTest::TearDown();
    TFakeTheme::Uninstall();
  }
  void SetComposition(bool AOn) {
    TFakeTheme::Composition = AOn;
    DoneDesktopCompositionUnit();
    InitDesktopCompositionUnit();
  }
  bool Drawn(int APart, int AState) {
    for (const TFakeThemeCall& c : TFakeTheme::Backgrounds)
      if (c.Part == APart && c.State == AState) return true;
    return false;
  }
};

TEST_F(NativeEditPopupTest, ANativePopupDrawsThemedWithoutARegion) {
  SetComposition(true);
  Edit->Native = true;
  auto* p = Make();
  SetUpPanel(p, epbsFrame3D, true, 200, 120);
  p->SetNativeStyle(true);
  p->SetPopupClientEdge(true);
  Open();
  p->Update();
  EXPECT_EQ(VI()->GetBorderWidth(false), 1);  // whatever the style
  EXPECT_EQ(VI()->GetClientEdgeWidth(), 2);
  EXPECT_TRUE(Drawn(3, 3));                   // the list box's popup border
  EXPECT_TRUE(Drawn(18, uiCloseButtonNormal));  // the window's close button
  EXPECT_GT(VI()->CloseButtonRect.right - VI()->CloseButtonRect.left, 0);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(p->Handle(), r), ERROR);
  DeleteObject(r);
  TParamsProbe probe(Edit);
  EXPECT_TRUE(probe.ClassStyle() & CS_DROPSHADOW);
  Edit->Native = false;
  EXPECT_FALSE(probe.ClassStyle() & CS_DROPSHADOW);
}

TEST_F(NativeEditPopupTest, WithoutCompositionTheNativeFrameIsOneLine) {
  auto* p = Make();
  SetUpPanel(p, epbsFlat, false, 200, 120);
  p->SetNativeStyle(true);
  Open();
  p->Update();
  EXPECT_FALSE(Drawn(3, 3));
  EXPECT_EQ(Host().Pixel(p->Handle(), 0, 50), ColorToRGB(clBtnText));
  Edit->Native = true;
  TParamsProbe probe(Edit);
  EXPECT_FALSE(probe.ClassStyle() & CS_DROPSHADOW);
}

}  // namespace
