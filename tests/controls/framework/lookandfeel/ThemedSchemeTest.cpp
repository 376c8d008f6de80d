#include <gtest/gtest.h>

#include <string>

#include "FakeTheme.h"
#include "FrameworkFixture.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/popups/PopupWindow.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "controls/framework/painters/WinXPPainter.h"

namespace {

// The shared theme library with only the four entry points the colour scheme needs bound, on the
// Luna theme unless a test chooses another file or colour name.
class ThemedSchemeTest : public FrameworkTest {
 protected:
  void SetUp() override {
    TFakeTheme::Install();
    TFakeTheme::BindOnly({"OpenThemeData", "CloseThemeData", "IsThemeActive", "GetCurrentThemeName"});
    TFakeTheme::ThemeFile = u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
    TFakeTheme::ColorName = u"NormalColor";
    FrameworkTest::SetUp();
  }
  void TearDown() override {
    FrameworkTest::TearDown();
    TFakeTheme::Uninstall();
  }
};

TEST_F(ThemedSchemeTest, SchemeFollowsTheLunaColourAndAColourChangeRebuildsIt) {
  EXPECT_EQ(Office11SchemeKind(), osBlue);
  EXPECT_TRUE(UsesThemeColorScheme());
  EXPECT_EQ(Office11Colors[2], TColor(0xF5BE9E));
  TFakeTheme::ColorName = u"Metallic";
  SendMessage(SystemPaletteChangedWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(Office11SchemeKind(), osSilver);
  EXPECT_EQ(Office11Colors[2], TColor(0xE5D7D7));
  // On this system's version a theme other than Luna is not read, whatever its colour name.
  TFakeTheme::ThemeFile = u"C:\\Themes\\Royale.msstyles";
  TFakeTheme::ColorName = u"NormalColor";
  SendMessage(SystemPaletteChangedWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(Office11SchemeKind(), osNone);
  EXPECT_FALSE(UsesThemeColorScheme());
}

COLORREF BrushColor(HBRUSH B) {
  LOGBRUSH lb{};
  EXPECT_EQ(GetObject(B, sizeof lb, &lb), static_cast<int>(sizeof lb));
  return lb.lbColor;
}

// The submenu glyph's arrow: the column of each of its four widths, as the resource draws it.
bool InSubmenuArrow(int X, int Y) {
  for (int i = 0; i < 4; ++i)
    if (X == 9 - i && Y >= 8 - i - 1 && Y < 8 + i) return true;
  return false;
}

// The recoloured glyph and the gradient brushes take the scheme's gradient ends, and a colour change
// recolours them in place.
TEST_F(ThemedSchemeTest, SubmenuGlyphAndGradientBrushesFollowTheScheme) {
  struct TCase {
    const char16_t* Color;
    COLORREF Light, Dark;  // entries 0 and 1 as RGB
  };
  const TCase cases[] = {{u"NormalColor", RGB(0xDD, 0xEC, 0xFE), RGB(0x81, 0xA9, 0xE2)},
                         {u"Metallic", RGB(0xF3, 0xF4, 0xFA), RGB(0x99, 0x97, 0xB5)},
                         {u"HomeStead", RGB(0xF4, 0xF7, 0xDE), RGB(0xB7, 0xC6, 0x91)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Color, c.Color + std::char_traits<char16_t>::length(c.Color)));
    TFakeTheme::ColorName = c.Color;
    SendMessage(SystemPaletteChangedWindow(), WM_SYSCOLORCHANGE, 0, 0);
    TBitmap* glyph = Office11SubmenuGlyph();
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(glyph->Width(), 16);
    ASSERT_EQ(glyph->Height(), 16);
    int darkCount = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const COLORREF px = ColorToRGB(glyph->Canvas()->Pixels(x, y));
        ASSERT_EQ(px, InSubmenuArrow(x, y) ? c.Dark : c.Light) << x << "," << y;
        darkCount += px == c.Dark;
      }
    EXPECT_EQ(darkCount, 16);  // 1 + 3 + 5 + 7 pixels of the triangle
    EXPECT_EQ(BrushColor(Office11GradientBrush(false)), c.Light);
    EXPECT_EQ(BrushColor(Office11GradientBrush(true)), c.Dark);
  }
}

TEST_F(ThemedSchemeTest, NativeStyleWithThemesChoosesTheThemedPainter) {
  TuiLookAndFeel lf(nullptr);
  EXPECT_EQ(lf.GetPainter(), TuiUltraFlatLookAndFeelPainter::Instance());
  lf.SetNativeStyle(true);
  EXPECT_EQ(lf.GetPainter(), TuiWinXPLookAndFeelPainter::Instance());
  EXPECT_EQ(lf.SelectPainter(toScrollBar), TuiWinXPLookAndFeelPainter::Instance());
}

// Records the caption activation it is told.
class TOwnerForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<WPARAM> NcActivate;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_NCACTIVATE) NcActivate.push_back(M.WParam);
    TForm::WndProc(M);
  }
};

TEST_F(ThemedSchemeTest, LeavingTheApplicationClosesThePopupAndDropsTheOwnersCaption) {
  auto* owner = new TOwnerForm(Application);
  owner->SetBounds(10, 10, 200, 100);
  owner->Show();
  Application->ProcessMessages();
  auto* popup = new TuiPopupWindow;
  popup->SetBounds(50, 50, 60, 30);
  popup->Show();
  Application->ProcessMessages();
  EXPECT_TRUE(popup->GetVisible());
  owner->NcActivate.clear();
  // Activated from the owner: the owner's caption stays active.
  SendMessage(popup->Handle(), WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(owner->Handle()));
  ASSERT_FALSE(owner->NcActivate.empty());
  EXPECT_EQ(owner->NcActivate.back(), 1u);
  const std::size_t before = owner->NcActivate.size();
  SendMessage(popup->Handle(), WM_ACTIVATEAPP, 0, 0);
  EXPECT_FALSE(popup->GetVisible());
  ASSERT_GT(owner->NcActivate.size(), before);
  EXPECT_EQ(owner->NcActivate[before], 0u);  // told first, before the popup hides
  delete popup;
}

}  // namespace
