// The classic look where it is easy to get wrong: embossed disabled text, menu check marks and
// bullets from the frame-control glyphs, the menu's raised edge, and the hint's room around its text.
#include <algorithm>
#include <functional>
#include <vector>

#include "FormsTestSupport.h"
#include "PixelScan.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/PopupMenuWindow.h"
#include "platform/forms/RadioButton.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/DCScope.h"

namespace {

class ClassicLookTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(40, 40, 400, 300);
    form->Show();
  }
  TForm* form = nullptr;
};

// Text is smoothed: its grey and its highlight by shade, not by the exact colour.
bool IsGrey(COLORREF p) {
  const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
  return std::max({r, g, b}) - std::min({r, g, b}) < 16 && r >= 0x60 && r <= 0xA0;
}
bool IsLight(COLORREF p) { return GetRValue(p) > 0xF0 && GetGValue(p) > 0xF0 && GetBValue(p) > 0xF0; }

// Disabled captions are a highlight copy one pixel down and right under the grey text.
TEST_F(ClassicLookTest, DisabledTextIsEmbossed) {
  const struct {
    const char* Name;
    std::function<TWinControl*()> Make;
  } kKinds[] = {
      {"TButton", [&] { return new TButton(form); }},
      {"TCheckBox", [&] { return new TCheckBox(form); }},
      {"TRadioButton", [&] { return new TRadioButton(form); }},
  };
  for (const auto& kind : kKinds) {
    SCOPED_TRACE(kind.Name);
    TWinControl* c = kind.Make();
    c->SetBounds(10, 10, 120, 25);
    c->SetText("Grain");
    c->SetEnabled(false);
    c->SetParent(form);
    Application->ProcessMessages();
    // Right of a check box's box, inside a button's edge.
    const RECT text{10 + 20, 10 + 3, 10 + 117, 10 + 22};
    const TPixelBox grey = FindPixels(Host(), form->Handle(), text, IsGrey);
    const TPixelBox light = FindPixels(Host(), form->Handle(), text, IsLight);
    ASSERT_GT(grey.Count, 20);
    ASSERT_GT(light.Count, 10);
    EXPECT_GT(light.Left, grey.Left);  // the highlight lies one pixel down and right
    EXPECT_GT(light.Top, grey.Top);
    delete c;
  }
}

// The ink of a 13 x 13 menu glyph of the frame-control drawing.
std::vector<POINT> GlyphInk(UINT kind) {
  const TWindowDC screen(nullptr);
  const TMemoryDC dc(CreateCompatibleDC(screen.DC()));
  const TGdiObject<HBITMAP> bits(CreateCompatibleBitmap(screen.DC(), 13, 13));
  const TSelectObject hold(dc.get(), bits.get());
  RECT r{0, 0, 13, 13};
  DrawFrameControl(dc.get(), &r, DFC_MENU, kind);
  std::vector<POINT> ink;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x)
      if (GetPixel(dc.get(), x, y) == RGB(0, 0, 0)) ink.push_back(POINT{x, y});
  return ink;
}

TEST_F(ClassicLookTest, MenuGlyphsEdgeAndDisabledItems) {
  auto* root = new TMenuItem(form);
  auto add = [&](const char* caption) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    root->Add(item);
    return item;
  };
  add("Checked")->SetChecked(true);
  TMenuItem* radio = add("Radio");
  radio->SetRadioItem(true);
  radio->SetChecked(true);
  add("Disabled")->SetEnabled(false);
  TPopupMenuWindow menu(root);
  menu.ShowAt(500, 100, false);
  Application->ProcessMessages();
  HWND w = menu.Handle();
  RECT wr;
  GetWindowRect(w, &wr);
  const int cx = wr.right - wr.left, cy = wr.bottom - wr.top;

  // The raised edge: light outside top-left, then white; dark outside bottom-right, then grey.
  EXPECT_EQ(Host().Pixel(w, cx / 2, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(Host().Pixel(w, cx / 2, 1), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(Host().Pixel(w, cx / 2, cy - 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(Host().Pixel(w, cx / 2, cy - 2), GetSysColor(COLOR_3DSHADOW));

  // The check mark and the bullet are the glyphs, in the item's text colour, left of the captions.
  const int itemHeight = 19, top = 3;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const RECT area{3, top + i * itemHeight, 3 + 18, top + (i + 1) * itemHeight};
    const TPixelBox ink = FindPixels(Host(), w, area, IsColor(GetSysColor(COLOR_MENUTEXT)));
    const std::vector<POINT> glyph = GlyphInk(i == 0 ? DFCS_MENUCHECK : DFCS_MENUBULLET);
    ASSERT_FALSE(glyph.empty());
    EXPECT_EQ(ink.Count, static_cast<int>(glyph.size()));
    int gl = 13, gt = 13;
    for (const POINT& p : glyph) gl = std::min<int>(gl, p.x), gt = std::min<int>(gt, p.y);
    for (const POINT& p : glyph)
      EXPECT_EQ(Host().Pixel(w, ink.Left + p.x - gl, ink.Top + p.y - gt), GetSysColor(COLOR_MENUTEXT)) << p.x << "," << p.y;
  }
  // The disabled item's caption is embossed.
  const RECT disabled{20, top + 2 * itemHeight, cx - 3, top + 3 * itemHeight};
  const TPixelBox grey = FindPixels(Host(), w, disabled, IsGrey);
  const TPixelBox light = FindPixels(Host(), w, disabled, IsLight);
  ASSERT_GT(grey.Count, 20);
  EXPECT_GT(light.Count, 10);
  EXPECT_GT(light.Left, grey.Left);
  EXPECT_GT(light.Top, grey.Top);
}

// A hint keeps two pixels between its text (descenders included) and its border.
TEST_F(ClassicLookTest, HintHasRoomAroundItsText) {
  auto* hint = new THintWindow(form);
  TRect r = hint->CalcHintRect(300, "Grain gyp");
  OffsetRect(&r, 300, 300);
  hint->ActivateHint(r, "Grain gyp");
  Application->ProcessMessages();
  HWND w = hint->Handle();
  const int cx = r.right - r.left, cy = r.bottom - r.top;
  const TPixelBox ink = FindPixels(Host(), w, RECT{1, 1, cx - 1, cy - 1}, IsInk);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.Top, 1 + 2);
  EXPECT_LE(ink.Bottom, cy - 1 - 2 - 1);
  EXPECT_GE(cy, 18);  // 13-pixel text
}

}  // namespace
