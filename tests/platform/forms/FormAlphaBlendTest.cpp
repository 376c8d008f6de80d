#include "FormsTestSupport.h"
#include "platform/gdi/Gdi.h"

using FormAlphaBlendTest = FormsTest;

// A form with AlphaBlend is a layered window of constant opacity; the screen shows it mixed with
// what lies below, before and after its window exists.
TEST_F(FormAlphaBlendTest, OpacityMixesWithTheScreenBelow) {
  TForm* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 40, 40);
  form->SetColor(TColor(RGB(255, 0, 0)));
  form->SetAlphaBlendValue(180);
  form->SetAlphaBlend(true);
  form->Show();
  Application->ProcessMessages();
  HWND wnd = form->Handle();
  Byte alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 180);
  EXPECT_EQ(flags, LWA_ALPHA);
  const COLORREF desk = GetSysColor(COLOR_DESKTOP);
  auto mix = [](int a, int b, int al) { return (a * al + b * (255 - al) + 127) / 255; };
  const COLORREF expected = RGB(mix(255, GetRValue(desk), 180), mix(0, GetGValue(desk), 180), mix(0, GetBValue(desk), 180));
  EXPECT_EQ(Host().ScreenPixel(120, 120), expected);

  form->SetAlphaBlendValue(255);
  EXPECT_EQ(Host().ScreenPixel(120, 120), RGB(255, 0, 0));
  form->SetAlphaBlend(false);
  EXPECT_FALSE(GetWindowLong(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

// A form with TransparentColor is a colour-keyed layered window: the screen shows what lies below
// where the form has the key colour, the form elsewhere; the key follows TransparentColorValue and
// works together with AlphaBlend.
TEST_F(FormAlphaBlendTest, TransparentColorKeysThatColourOut) {
  TForm* below = new TForm(Application);
  below->SetBorderStyle(bsNone);
  below->SetBounds(100, 100, 40, 40);
  below->SetColor(TColor(RGB(0, 0, 255)));
  below->Show();
  TForm* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 40, 40);
  form->SetColor(TColor(RGB(255, 0, 0)));
  form->SetTransparentColorValue(TColor(RGB(255, 0, 0)));
  form->SetTransparentColor(true);
  form->Show();
  form->BringToFront();
  Application->ProcessMessages();
  HWND wnd = form->Handle();
  COLORREF key = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(wnd, &key, nullptr, &flags));
  EXPECT_EQ(flags, LWA_COLORKEY);
  EXPECT_EQ(key, RGB(255, 0, 0));
  EXPECT_EQ(Host().ScreenPixel(120, 120), RGB(0, 0, 255));

  form->SetTransparentColorValue(clLime);
  EXPECT_EQ(Host().ScreenPixel(120, 120), RGB(255, 0, 0));
  form->SetTransparentColorValue(TColor(RGB(255, 0, 0)));
  form->SetAlphaBlendValue(100);
  form->SetAlphaBlend(true);
  ASSERT_TRUE(GetLayeredWindowAttributes(wnd, nullptr, nullptr, &flags));
  EXPECT_EQ(flags, LWA_COLORKEY | LWA_ALPHA);
  EXPECT_EQ(Host().ScreenPixel(120, 120), RGB(0, 0, 255));
  form->SetAlphaBlend(false);
  EXPECT_TRUE(GetWindowLong(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  form->SetTransparentColor(false);
  EXPECT_FALSE(GetWindowLong(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_EQ(Host().ScreenPixel(120, 120), RGB(255, 0, 0));
}

// Before the window exists the settings wait; the window is made colour-keyed.
TEST_F(FormAlphaBlendTest, TransparentColorSetBeforeTheWindowExists) {
  TForm* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 40, 40);
  form->SetColor(clWhite);
  form->SetTransparentColor(true);
  form->SetTransparentColorValue(clWhite);
  form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(Host().ScreenPixel(120, 120), GetSysColor(COLOR_DESKTOP));
}
