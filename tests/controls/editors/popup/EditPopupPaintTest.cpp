#include <cstdlib>
#include <string>

#include "PopupFixture.h"
#include "support/SurfacePpm.h"

namespace {

class EditPopupPaintTest : public EditPopupTest {
 protected:
  // Opens a sizeable popup with its panel, close button and shadow in AStyle.
  template <class T = TuiCustomEditPopupWindow>
  T* OpenStyled(TuiEditPopupBorderStyle AStyle, bool AClientEdge) {
    auto* p = Make<T>();
    SetUpPanel(p, AStyle, true, 160, 110);
    p->SetPopupClientEdge(AClientEdge);
    Open();
    p->Update();
    return p;
  }
  COLORREF At(int X, int Y) { return Host().Pixel(Popup->Handle(), X, Y); }
  void Keep(const std::string& AName) {
    const char* dir = std::getenv("VLET_RENDER_DIR");
    TSurfaceView view;
    if (dir != nullptr && Host().Surface(Popup->Handle(), view)) SaveSurfacePpm(view, std::string(dir) + "/" + AName + ".ppm");
  }
};

const COLORREF kText = ColorToRGB(clBtnText), kFace = ColorToRGB(clBtnFace), kShadow = ColorToRGB(clBtnShadow);

// Every border style with and without the client edge; VLET_RENDER_DIR keeps each picture.
TEST_F(EditPopupPaintTest, EachBorderStylePaintsItsFrame) {
  const char* names[] = {"Default", "Single", "Frame3D", "Flat"};
  for (int style = 0; style < 4; ++style)
    for (bool edge : {false, true}) {
      OpenStyled(static_cast<TuiEditPopupBorderStyle>(style), edge);
      Keep(std::string("EditPopup") + names[style] + (edge ? "Edge" : ""));
      const int w = Popup->GetWidth(), h = Popup->GetHeight();
      // The shadow band at the right and bottom, starting 3 pixels in.
      EXPECT_EQ(At(w - 1, h - 1), kShadow) << names[style];
      EXPECT_EQ(At(w - 2, 5), kShadow) << names[style];
      // The grip and the close button sit in the bottom panel.
      EXPECT_EQ(VI()->SizeGripCorner, gcBottomRight);
      const TRect b = VI()->CloseButtonRect;
      EXPECT_GT(b.right, b.left);
      EXPECT_EQ(At((VI()->InnerArea.left + VI()->InnerArea.right) / 2, (VI()->InnerArea.top + VI()->InnerArea.bottom) / 2),
                kFace);
      if (style == epbsSingle) {
        EXPECT_EQ(At(0, 0), kText);
      }
      Popup->ClosePopup();
    }
}

// The 3-D frame: a raised edge twice, then face colour (or a sunken edge without the client edge);
// the popup edit's always has the inactive-border line the client-edge variant has.
TEST_F(EditPopupPaintTest, ThePopupEditsFrame3DAlwaysHasTheClientEdgeFrames) {
  OpenStyled(epbsFrame3D, false);
  EXPECT_EQ(At(2, 10), kFace);
  EXPECT_EQ(At(3, 10), ColorToRGB(clBtnShadow));  // the sunken outer edge
  Popup->ClosePopup();
  OpenStyled<TuiPopupEditPopupWindow>(epbsFrame3D, false);
  Keep("PopupEditFrame3D");
  EXPECT_EQ(At(2, 10), ColorToRGB(clInactiveBorder));
  EXPECT_EQ(At(3, 10), kFace);
}

TEST_F(EditPopupPaintTest, AbovetheEditorThePanelAndGripAreAtTheTop) {
  WorkArea = TRect{0, 0, 1024, 200};
  OpenStyled(epbsFlat, true);
  Keep("EditPopupAbove");
  EXPECT_EQ(VI()->SizeGripCorner, gcTopRight);
  EXPECT_LT(VI()->CloseButtonRect.bottom, VI()->InnerArea.top);
  EXPECT_LT(VI()->SizeGripRect.bottom, VI()->InnerArea.top);
  // On the screen the editor shows through the shadow band over it; beside it the shadow shows.
  const TRect b = PopupBounds();
  EXPECT_NE(Host().ScreenPixel(b.left + 10, b.bottom - 1), kShadow);
  EXPECT_EQ(Host().ScreenPixel(b.right - 2, b.bottom - 1), kShadow);
  if (const char* dir = std::getenv("VLET_RENDER_DIR")) {
    const TPoint e = EditScreen(-10, -10);
    FILE* f = std::fopen((std::string(dir) + "/EditPopupAboveScreen.ppm").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const int w = 200, h = b.bottom - b.top + 50;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const COLORREF c = Host().ScreenPixel(e.x + x, b.top - 10 + y);
        const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        std::fwrite(rgb, 1, 3, f);
      }
    std::fclose(f);
  }
}

}  // namespace
