// The container's themed branches against a small theme library: an edit class whose content is
// its bounds less 2 and whose colours come from a table by property.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FrameworkFixture.h"
#include "PainterSurface.h"
#include "controls/framework/containers/Container.h"
#include "platform/forms/Edit.h"

namespace {

struct TThemes {
  static inline int LastFillState = 0;
  static HTHEME Open(HWND, const char16_t*) { return reinterpret_cast<HTHEME>(1); }
  static HRESULT Close(HTHEME) { return S_OK; }
  static BOOL IsActive() { return TRUE; }
  static HRESULT Name(char16_t* file, int, char16_t* color, int, char16_t*, int) {
    file[0] = color[0] = 0;
    return S_OK;
  }
  static HRESULT Content(HTHEME, HDC, int, int, const RECT* R, RECT* C) {
    *C = RECT{R->left + 2, R->top + 2, R->right - 2, R->bottom - 2};
    return S_OK;
  }
  // Everything else the themed painters ask fails, so they fall back.
  static HRESULT PartSize(HTHEME, HDC, int, int, const RECT*, int, SIZE*) { return E_FAIL; }
  static HRESULT Background(HTHEME, HDC, int, int, const RECT*, const RECT*) { return E_FAIL; }
  static HRESULT Edge(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*) { return E_FAIL; }
  static HRESULT Region(HTHEME, HDC, int, int, const RECT*, HRGN*) { return E_FAIL; }
  static BOOL PartlyTransparent(HTHEME, int, int) { return FALSE; }
  static HRESULT Text(HTHEME, HDC, int, int, const char16_t*, int, DWORD, DWORD, const RECT*) { return E_FAIL; }
  static HRESULT ParentBackground(HWND, HDC, const RECT*) { return E_FAIL; }
  // Fill colour per state (blue-ish, state in the red byte), border colour green.
  static HRESULT Color(HTHEME, int, int State, int Prop, COLORREF* C) {
    if (Prop == 3802) {
      LastFillState = State;
      *C = RGB(State, 0, 200);
      return S_OK;
    }
    if (Prop == 3801) {
      *C = RGB(0, 160, 0);
      return S_OK;
    }
    return E_FAIL;
  }
};

class ContainerThemedTest : public FrameworkTest {
 protected:
  void SetUp() override {
    SetThemeLibraryBackend([](const char* name) -> void* {
      const std::string n(name);
      if (n == "OpenThemeData") return reinterpret_cast<void*>(&TThemes::Open);
      if (n == "CloseThemeData") return reinterpret_cast<void*>(&TThemes::Close);
      if (n == "IsThemeActive") return reinterpret_cast<void*>(&TThemes::IsActive);
      if (n == "GetCurrentThemeName") return reinterpret_cast<void*>(&TThemes::Name);
      if (n == "GetThemeBackgroundContentRect") return reinterpret_cast<void*>(&TThemes::Content);
      if (n == "GetThemeColor") return reinterpret_cast<void*>(&TThemes::Color);
      if (n == "GetThemePartSize") return reinterpret_cast<void*>(&TThemes::PartSize);
      if (n == "DrawThemeBackground") return reinterpret_cast<void*>(&TThemes::Background);
      if (n == "DrawThemeEdge") return reinterpret_cast<void*>(&TThemes::Edge);
      if (n == "GetThemeBackgroundRegion") return reinterpret_cast<void*>(&TThemes::Region);
      if (n == "IsThemeBackgroundPartiallyTransparent") return reinterpret_cast<void*>(&TThemes::PartlyTransparent);
      if (n == "DrawThemeText") return reinterpret_cast<void*>(&TThemes::Text);
      if (n == "DrawThemeParentBackground") return reinterpret_cast<void*>(&TThemes::ParentBackground);
      return nullptr;
    });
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
    SetThemeLibraryBackend(nullptr);
  }
  std::unique_ptr<TForm> Form;
  TuiContainer* Container = nullptr;
};

TEST_F(ContainerThemedTest, NativeContainerDrawsThroughTheThemeWithoutAWindowRegion) {
  ASSERT_TRUE(Container->DrawsNatively());
  Container->QuickRecalcContainer(false);
  EXPECT_TRUE(Container->ViewInfo()->NativeStyle);
  EXPECT_EQ(Container->ViewInfo()->ThemeObjectKind, toEdit);
  EXPECT_EQ(Container->ViewInfo()->ThemeState, Container->Focused() ? 5 : 1);
  EXPECT_FALSE(Container->UsesWindowRegion());
  EXPECT_FALSE(Container->HasShadow());  // no shadow drawn natively
  TPainterSurface s(100, 30);
  Container->ViewInfo()->InteriorColor = clWhite;
  Container->ViewInfo()->PaintAll(s.Canvas.get());
  EXPECT_EQ(s.At(0, 0), TColor(RGB(0, 160, 0)));   // the theme's border band
  EXPECT_EQ(s.At(1, 15), TColor(RGB(0, 160, 0)));
  EXPECT_EQ(s.At(2, 2), TColor(clWhite));           // the content rectangle
  EXPECT_EQ(s.At(97, 27), TColor(clWhite));
}

TEST_F(ContainerThemedTest, DisabledThemedContainerTakesTheThemesFillColourUnlessItHasItsOwn) {
  Container->SetEnabled(false);
  EXPECT_EQ(Container->ViewInfo()->ThemeState, 4);
  EXPECT_EQ(Container->ViewInfo()->InteriorColor, TColor(RGB(4, 0, 200)));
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
