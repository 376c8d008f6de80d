// The dialog's colour panels used with the mouse: a click opens the palette picker on the result's
// palette (or the colour dialog where the result has none), the colour clicked there is the panel's
// after the picker closes, and OK stores it; the GIF and PNG files written then name it as Python
// reads them.
#include <sstream>
#include <string>

#include "IOPreviewsFixture.h"
#include "image/dialogs/TIEImagePaletteDialog.h"
#include "image/params/TIOParamsVals.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ColorPickers.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Panel.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
enum class TPicker { Palette, ColourDialog };

TIERGBTriple Triple(COLORREF C) { return TIERGBTriple{GetBValue(C), GetGValue(C), GetRValue(C)}; }

std::string Words(COLORREF C) {
  return std::to_string(GetRValue(C)) + " " + std::to_string(GetGValue(C)) + " " + std::to_string(GetBValue(C));
}
}  // namespace

TEST_F(IOPreviewsTest, ColourPanelsTakeWhatThePickerShows) {
  RequireTools({"python3"});
  TScratchDir dir;
  struct Case {
    const char* Name;
    TIEFileFormatCode Type;
    const char* Colours;  // the page's colour choice, made before the panel is clicked
    TPicker Picker;
    TPanel* TfIOPreviews::*Panel;
    TIERGBTriple TIOParamsVals::*Field;
    const char* FileColour;  // what file_colours.py names it; nullptr: not checked in a file
  };
  const Case cases[] = {
      {"GIF transparent colour", ioGIF, "256", TPicker::Palette, &TfIOPreviews::Panel3, &TIOParamsVals::GIF_TranspColor,
       "transparent"},
      // The GIF writer stores the quantizer's cell of the background, which need not be the entry
      // picked: only the parameter set is compared.
      {"GIF background", ioGIF, "16", TPicker::Palette, &TfIOPreviews::Panel4, &TIOParamsVals::GIF_Background,
       nullptr},
      {"PNG background, palette", ioPNG, "256", TPicker::Palette, &TfIOPreviews::Panel1,
       &TIOParamsVals::PNG_Background, "background"},
      {"PNG background, true colour", ioPNG, "16M", TPicker::ColourDialog, &TfIOPreviews::Panel1,
       &TIOParamsVals::PNG_Background, "background"},
      {"TGA key colour, palette", ioTGA, "256", TPicker::Palette, &TfIOPreviews::Panel5, &TIOParamsVals::TGA_KeyColor,
       nullptr},
      {"TGA key colour, true colour", ioTGA, "16M", TPicker::ColourDialog, &TfIOPreviews::Panel5,
       &TIOParamsVals::TGA_KeyColor, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    IO->IOParams().FileType = c.Type;
    IO->IOParams().BitsPerSample = 8;
    IO->IOParams().SamplesPerPixel = 3;
    IO->IOParams().GIF_FlagTranspColor = false;
    COLORREF seen = CLR_INVALID;
    Integer entries = 0;
    EXPECT_TRUE(Run(2, {[&](TfIOPreviews& d) {
                          TComboBox* colours = c.Type == ioGIF ? d.ComboBox5 : c.Type == ioPNG ? d.ComboBox10 : d.ComboBox14;
                          ChooseText(colours, c.Colours);
                          if (c.Type == ioGIF) ClickOn(d.CheckBox4);  // "Transparent"
                          // The result has the palette of what was last previewed; GIF panels make a
                          // preview themselves when it has none.
                          if (c.Type != ioGIF) ClickOn(d.Button3);
                          Nested = [&](TCustomForm& Picker) {
                            if (c.Picker == TPicker::Palette) {
                              auto* p = dynamic_cast<TIEImagePaletteDialog*>(&Picker);
                              ASSERT_NE(p, nullptr);
                              entries = p->PaletteCount;
                              const TRect cell = TIEImagePaletteDialog::CellRect(entries - 2);
                              const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
                              seen = ScreenColor(&Picker, x, y);
                              ClickAt(&Picker, x, y);
                            } else {
                              auto* grid = dynamic_cast<TColorGrid*>(Picker.FindComponent("BasicColors"));
                              ASSERT_NE(grid, nullptr);
                              const TRect cell = grid->CellRect(27);
                              const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
                              seen = ScreenColor(grid, x, y);
                              ClickAt(grid, x, y);
                              ClickOn(dynamic_cast<TButton*>(Picker.FindComponent("OKButton")));
                            }
                          };
                          TPanel* panel = d.*c.Panel;
                          ClickOn(panel);
                          ASSERT_NE(seen, CLR_INVALID) << "no picker opened";
                          // What the user clicked is what the panel shows once the picker is gone,
                          // and the dialog, activated again, kept the choices made before.
                          EXPECT_EQ(ScreenColor(panel, panel->GetWidth() / 2, panel->GetHeight() / 2), seen);
                          EXPECT_EQ(colours->GetText(), c.Colours);
                          if (c.Type == ioGIF) {
                            EXPECT_TRUE(d.CheckBox4->GetChecked());
                          }
                          ClickOn(d.Button1);
                        }}));
    if (c.Picker == TPicker::Palette) {
      // 2^bits entries of the result's palette: 16 colours for 4 bits, else all 256.
      EXPECT_EQ(entries, std::string(c.Colours) == "16" ? 16 : 256);
    }
    EXPECT_TRUE(IO->IOParams().*c.Field == Triple(seen));
    if (c.FileColour == nullptr) continue;
    const std::string path = dir / (c.Type == ioGIF ? "after-ok.gif" : "after-ok.png");
    IO->SaveToFile(path.c_str());
    const std::string named = ShOutput("python3 " + SourcePath("tests/image/dialogs/file_colours.py") + " " + path);
    EXPECT_NE(named.find(std::string(c.FileColour) + " " + Words(seen)), std::string::npos) << Words(seen) << "\n" << named;
  }
}
