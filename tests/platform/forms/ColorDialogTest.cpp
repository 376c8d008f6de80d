/*
 * Tests the colour dialog from its arithmetic up to its use. The conversions between RGB and hue,
 * luminance and saturation are checked first, against tables and by a round trip. The dialog tests
 * then hand Run a function that works the parts of the open form by mouse and keys; Run returns
 * true when the dialog was confirmed and false when it was cancelled. Painted pixels are compared
 * along with control state, so a part that holds the right value but draws another fails.
 */
#include "platform/forms/ColorDialog.h"

#include "DialogTestSupport.h"
#include "platform/forms/ColorPickers.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/UserLanguage.h"

namespace {

// Expected values made with Python's colorsys (scaled to 0..240 and rounded); the integer
// conversion may land one step away.
TEST(ColorHLSTest, RGBToHLSMatchesTable) {
  struct Case {
    TColor Color;
    int H, L, S;
  };
  // Hue runs round the circle in 240 steps, so orange, RGB(255, 128, 0), at 30 of 360 degrees has
  // hue 20. Luminance is the mean of the largest and smallest channel on the same scale: (255 + 0)
  // / 510 * 240 = 120.
  const Case cases[] = {
      {RGB(255, 0, 0), 0, 120, 240},     {RGB(0, 255, 0), 80, 120, 240},    {RGB(0, 0, 255), 160, 120, 240},
      {RGB(255, 255, 0), 40, 120, 240},  {RGB(0, 255, 255), 120, 120, 240}, {RGB(255, 0, 255), 200, 120, 240},
      {RGB(128, 0, 0), 0, 60, 240},      {RGB(255, 128, 0), 20, 120, 240},  {RGB(12, 34, 56), 140, 32, 155},
      {RGB(200, 150, 100), 20, 141, 114}, {RGB(250, 240, 230), 20, 226, 160}, {RGB(17, 200, 99), 98, 102, 202},
      {RGB(64, 0, 128), 180, 60, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Color);
    Word h = 0, l = 0, s = 0;
    ColorRGBToHLS(c.Color, h, l, s);
    EXPECT_NEAR(h, c.H, 1);
    EXPECT_NEAR(l, c.L, 1);
    EXPECT_NEAR(s, c.S, 1);
  }
  // Grays have no saturation and the hue the classic picker shows for them.
  struct Gray {
    TColor Color;
    int L;
  };
  for (const Gray& g : {Gray{clBlack, 0}, Gray{clWhite, 240}, Gray{clSilver, 181}, Gray{clGray, 120}}) {
    // Saturation starts at 1, so a conversion that left it unset for a gray would fail the check
    // for 0.
    Word h = 0, l = 0, s = 1;
    ColorRGBToHLS(g.Color, h, l, s);
    EXPECT_EQ(h, 160);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(l, g.L);
  }
  // A system colour is looked up first.
  Word h = 0, l = 0, s = 0;
  ColorRGBToHLS(clWindowText, h, l, s);
  EXPECT_EQ(l, 0);
}

TEST(ColorHLSTest, HLSToRGBMatchesTableAndRoundTrips) {
  struct Case {
    int H, L, S;
    TColor Color;
  };
  // The last rows are the edges of the scale. Luminance 240 is white and 0 is black whatever the
  // hue, saturation 0 is a gray (120 / 240 * 255 = 127.5, here 127), and hue 240 is taken as a
  // full turn, the same red as hue 0.
  const Case cases[] = {
      {0, 120, 240, RGB(255, 0, 0)},   {80, 120, 240, RGB(0, 255, 0)},     {160, 120, 240, RGB(0, 0, 255)},
      {20, 120, 240, RGB(255, 128, 0)}, {100, 60, 180, RGB(16, 112, 64)},  {200, 200, 120, RGB(234, 191, 234)},
      {150, 30, 240, RGB(0, 16, 64)},   {10, 230, 60, RGB(247, 243, 242)}, {123, 240, 77, RGB(255, 255, 255)},
      {123, 0, 77, RGB(0, 0, 0)},       {50, 120, 0, RGB(127, 127, 127)},  {240, 120, 240, RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.H << "," << c.L << "," << c.S);
    const COLORREF got = static_cast<COLORREF>(ColorHLSToRGB(c.H, c.L, c.S));
    EXPECT_NEAR(GetRValue(got), GetRValue(c.Color), 1);
    EXPECT_NEAR(GetGValue(got), GetGValue(c.Color), 1);
    EXPECT_NEAR(GetBValue(got), GetBValue(c.Color), 1);
  }
  // RGB -> HLS -> RGB stays within a few steps over the whole cube (the scale is coarser than RGB).
  int worst = 0;
  // Steps of 15 reach both 0 and 255, so the corners of the cube and its grays are among the 18
  // values per channel.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        Word h = 0, l = 0, s = 0;
        ColorRGBToHLS(RGB(r, g, b), h, l, s);
        // Hue is a circle, so 240 must come out as 0, while luminance and saturation do reach 240.
        ASSERT_LT(h, 240);
        ASSERT_LE(l, 240);
        ASSERT_LE(s, 240);
        const COLORREF back = static_cast<COLORREF>(ColorHLSToRGB(h, l, s));
        worst = std::max({worst, std::abs(GetRValue(back) - r), std::abs(GetGValue(back) - g),
                          std::abs(GetBValue(back) - b)});
      }
  EXPECT_LE(worst, 3);
}

class ColorDialogTest : public DialogTest {
 protected:
  // The point is in the grid's own coordinates, as ClickAt and PixelOf take it.
  static TPoint CellCentre(TColorGrid* Grid, int Index) {
    const TRect r = Grid->CellRect(Index);
    return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  static void ClickCell(TColorGrid* Grid, int Index) {
    const TPoint p = CellCentre(Grid, Index);
    ClickAt(Grid, p.x, p.y);
  }
};

}  // namespace

TEST_F(ColorDialogTest, BasicCellByMouseOrKeysGivesItsColourOnOK) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(clRed);  // a basic colour: its cell starts current
  int shown = 0, closed = 0;
  dialog.OnShow = [&](TObject*) { ++shown; };
  dialog.OnClose = [&](TObject*) { ++closed; };
  EXPECT_TRUE(Run(dialog, [&](TCustomForm* form) {
    EXPECT_EQ(form->Caption(), "Color");
    auto* basic = Part<TColorGrid>(form, "BasicColors");
    // The grid has eight cells to a row, so index 8 is the first cell of the second row.
    EXPECT_EQ(basic->ItemIndex(), 8);
    // The right part stays closed.
    EXPECT_FALSE(Part<TControl>(form, "Spectrum")->GetVisible());
    EXPECT_LT(form->ClientWidth(), 240);
    ClickCell(basic, 27);  // fourth row, fourth column
    EXPECT_EQ(basic->ItemIndex(), 27);
    // The cell's swatch is painted in its colour, with the current frame around it.
    const TPoint p = CellCentre(basic, 27);
    EXPECT_EQ(PixelOf(basic, p.x, p.y), BasicDialogColors[27]);
    // The frame is drawn outside the cell's rectangle, hence the probe three pixels to its left.
    EXPECT_EQ(PixelOf(basic, basic->CellRect(27).left - 3, p.y), RGB(0, 0, 0));
    Click(Part<TButton>(form, "OKButton"));
  }));
  EXPECT_EQ(dialog.GetColor(), BasicDialogColors[27]);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(closed, 1);

  // Arrow keys move through the cells from the current one; Enter confirms.
  EXPECT_TRUE(Run(dialog, [&](TCustomForm* form) {
    // The dialog opens on the colour it returned last, so cell 27 is current without a click. Down
    // adds a row of eight, 27 to 35.
    auto* basic = Part<TColorGrid>(form, "BasicColors");
    EXPECT_EQ(basic->ItemIndex(), 27);
    Press(VK_DOWN);   // 35
    Press(VK_RIGHT);  // 36
    Press(VK_RIGHT);  // 37
    Press(VK_LEFT);   // 36
    Press(VK_RETURN);
  }));
  EXPECT_EQ(dialog.GetColor(), BasicDialogColors[36]);
  EXPECT_EQ(closed, 2);
}

TEST_F(ColorDialogTest, CancelKeepsTheColour) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(RGB(1, 2, 3));
  EXPECT_FALSE(Run(dialog, [&](TCustomForm* form) {
    // The click changes the colour inside the form only; the dialog's own colour is replaced on
    // OK, so Escape leaves it as it was.
    ClickCell(Part<TColorGrid>(form, "BasicColors"), 0);
    Press(VK_ESCAPE);
  }));
  EXPECT_EQ(dialog.GetColor(), RGB(1, 2, 3));
  EXPECT_FALSE(Run(dialog, [&](TCustomForm* form) {
    ClickCell(Part<TColorGrid>(form, "BasicColors"), 5);
    Click(Part<TButton>(form, "CancelButton"));
  }));
  EXPECT_EQ(dialog.GetColor(), RGB(1, 2, 3));
}

TEST_F(ColorDialogTest, CustomColourDefinedThroughTheRGBEdits) {
  TColorDialog dialog(nullptr);
  dialog.CustomColors()->Add("ColorA=0000FF");  // blue first: red
  dialog.CustomColors()->Add("ColorB=zz");      // unreadable: white
  dialog.CustomColors()->Add("Other=1");        // not a colour: dropped when written back
  EXPECT_TRUE(Run(dialog, [&](TCustomForm* form) {
    auto* custom = Part<TColorGrid>(form, "CustomColors");
    EXPECT_EQ(custom->Colors(0), clRed);
    EXPECT_EQ(custom->Colors(1), clWhite);
    EXPECT_EQ(PixelOf(custom, CellCentre(custom, 0).x, CellCentre(custom, 0).y), RGB(255, 0, 0));

    const int narrow = form->ClientWidth();
    Click(Part<TButton>(form, "DefineButton"));
    EXPECT_GT(form->ClientWidth(), narrow + 200);
    EXPECT_TRUE(Part<TControl>(form, "Spectrum")->Showing());
    // Once the right part is open the button has nothing more to do and is disabled.
    EXPECT_FALSE(Part<TButton>(form, "DefineButton")->GetEnabled());

    ClickCell(custom, 3);  // the cell the new colour goes into
    TypeInto(Part<TEdit>(form, "RedEdit"), "10");
    TypeInto(Part<TEdit>(form, "GreenEdit"), "200");
    TypeInto(Part<TEdit>(form, "BlueEdit"), "30");
    // The HSL edits follow.
    Word h = 0, l = 0, s = 0;
    // The expected texts come from the conversion itself, so the edits must match it exactly,
    // without the tolerance of the table tests.
    ColorRGBToHLS(RGB(10, 200, 30), h, l, s);
    EXPECT_EQ(Part<TEdit>(form, "HueEdit")->GetText(), IntToStr(h));
    EXPECT_EQ(Part<TEdit>(form, "SatEdit")->GetText(), IntToStr(s));
    EXPECT_EQ(Part<TEdit>(form, "LumEdit")->GetText(), IntToStr(l));
    auto* preview = Part<TControl>(form, "Preview");
    EXPECT_EQ(PixelOf(preview, preview->GetWidth() / 2, preview->GetHeight() / 2), RGB(10, 200, 30));

    Click(Part<TButton>(form, "AddButton"));
    EXPECT_EQ(custom->Colors(3), static_cast<TColor>(RGB(10, 200, 30)));
    // Adding fills the current custom cell and moves on to the next, from 3 to 4, so a second
    // colour would not overwrite the first.
    EXPECT_EQ(custom->ItemIndex(), 4);
    // Lets the grid repaint before its pixels are read.
    Application->ProcessMessages();
    EXPECT_EQ(PixelOf(custom, CellCentre(custom, 3).x, CellCentre(custom, 3).y), RGB(10, 200, 30));
    Click(Part<TButton>(form, "OKButton"));
  }));
  EXPECT_EQ(dialog.GetColor(), static_cast<TColor>(RGB(10, 200, 30)));
  TStrings* saved = dialog.CustomColors();
  // All sixteen cells are written back, ColorA to ColorP, whatever number of entries came in;
  // cells never given a colour are saved as white.
  ASSERT_EQ(saved->Count(), 16);
  EXPECT_EQ(saved->Strings(0), "ColorA=0000FF");
  EXPECT_EQ(saved->Strings(1), "ColorB=FFFFFF");
  // Blue, green, red in hexadecimal: 30 is 1E, 200 is C8 and 10 is 0A.
  EXPECT_EQ(saved->Strings(3), "ColorD=1EC80A");
  EXPECT_EQ(saved->Strings(15), "ColorP=FFFFFF");
}

TEST_F(ColorDialogTest, SpectrumLuminanceAndHSLEditsSetTheColour) {
  TColorDialog dialog(nullptr);
  // With this option the right part is open from the start, so no click on the define button is
  // needed.
  dialog.SetOptions(TColorDialogOptions{cdFullOpen});
  dialog.SetColor(clGray);
  EXPECT_TRUE(Run(dialog, [&](TCustomForm* form) {
    EXPECT_TRUE(Part<TControl>(form, "Spectrum")->Showing());
    auto* spectrum = Part<TColorSpectrum>(form, "Spectrum");
    auto* bar = Part<TLuminanceBar>(form, "LuminanceBar");
    EXPECT_EQ(bar->Luminance(), 120);
    // Full saturation, pure green's hue, at the middle luminance the gray has.
    const TPoint p = spectrum->PointOf(80, 240);
    // The click sets hue and saturation and leaves the luminance at 120, which together make
    // RGB(0, 255, 0).
    ClickAt(spectrum, p.x, p.y);
    EXPECT_EQ(Part<TEdit>(form, "HueEdit")->GetText(), "80");
    EXPECT_EQ(Part<TEdit>(form, "SatEdit")->GetText(), "240");
    EXPECT_EQ(Part<TEdit>(form, "GreenEdit")->GetText(), "255");
    EXPECT_EQ(Part<TEdit>(form, "RedEdit")->GetText(), "0");
    // The spectrum shows pure green there (left of the cross hair's gap is black).
    EXPECT_EQ(PixelOf(spectrum, p.x, p.y), RGB(0, 255, 0));
    // The bar's top is white.
    ClickAt(bar, 4, bar->YOf(240));
    EXPECT_EQ(bar->Luminance(), 240);
    EXPECT_EQ(Part<TEdit>(form, "RedEdit")->GetText(), "255");
    EXPECT_EQ(Part<TEdit>(form, "BlueEdit")->GetText(), "255");
    // Typed luminance, then a value beyond the scale is shown as its largest.
    TypeInto(Part<TEdit>(form, "LumEdit"), "60");
    // Full saturation at luminance 60 gives 2 * 60 / 240 * 255 = 127.5, shown as 128. That also
    // shows that hue 80 and saturation 240 outlived the white before it: a gray of this luminance
    // would have 64.
    EXPECT_EQ(Part<TEdit>(form, "GreenEdit")->GetText(), "128");
    TypeInto(Part<TEdit>(form, "HueEdit"), "300");
    // The largest hue is 239, as 240 would be 0 again.
    EXPECT_EQ(Part<TEdit>(form, "HueEdit")->GetText(), "239");
    TypeInto(Part<TEdit>(form, "HueEdit"), "0");
    // Hue 0 moves the same 128 from green to red; luminance and saturation stay.
    EXPECT_EQ(Part<TEdit>(form, "RedEdit")->GetText(), "128");
    EXPECT_EQ(Part<TEdit>(form, "GreenEdit")->GetText(), "0");
    Click(Part<TButton>(form, "OKButton"));
  }));
  EXPECT_EQ(dialog.GetColor(), static_cast<TColor>(RGB(128, 0, 0)));
}

TEST_F(ColorDialogTest, PreventFullOpenAndRussianTexts) {
  // Stands before the dialog is run, so the form takes its texts in Russian; the guard holds to
  // the end of the test.
  TUserLanguageGuard russian(TUserLanguage::Russian);
  TColorDialog dialog(nullptr);
  // With both options given, the one that prevents opening wins: the right part stays hidden.
  dialog.SetOptions(TColorDialogOptions{cdFullOpen, cdPreventFullOpen});
  EXPECT_FALSE(Run(dialog, [&](TCustomForm* form) {
    EXPECT_EQ(form->Caption(), "Цвет"_cp1251);
    EXPECT_EQ(Part<TButton>(form, "CancelButton")->Caption(), "Отмена"_cp1251);
    auto* define = Part<TButton>(form, "DefineButton");
    EXPECT_FALSE(define->GetEnabled());
    EXPECT_FALSE(Part<TControl>(form, "Spectrum")->GetVisible());
    // A click on the disabled button must change nothing, so the spectrum is checked again after
    // it.
    Click(define);
    EXPECT_FALSE(Part<TControl>(form, "Spectrum")->GetVisible());
    Press(VK_ESCAPE);
  }));
}
