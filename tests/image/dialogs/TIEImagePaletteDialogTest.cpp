// The palette dialog on the headless host: its layout, the cells under the pointer, and the dialog
// driven by mouse and keyboard while it runs modally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/model/core/IEUtils.h"
#include "image/dialogs/TIEImagePaletteDialog.h"
#include "platform/forms/Button.h"
#include "support/HeadlessForms.h"
#include "support/SurfacePpm.h"

namespace {

// 256 distinct colours: red runs with the column, green with the row, blue alternates.
std::vector<TIERGBTriple> Ramp(Integer Count) {
  std::vector<TIERGBTriple> p(std::size_t(Count), TIERGBTriple{});
  for (Integer i = 0; i < Count; ++i) p[std::size_t(i)] = IECreateRGB(Byte(i % 32 * 8), Byte(i / 32 * 32), Byte(i % 2 * 255));
  return p;
}

class PaletteDialogTest : public HeadlessFormsTest {
 protected:
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    Dialog.reset(new TIEImagePaletteDialog(Application));
    Dialog->SetPalette(Colours.data(), Integer(Colours.size()));
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    Dialog.reset();
    HeadlessFormsTest::TearDown();
  }
  using Step = std::function<void()>;
  // Execute, with Steps run one per idle turn once the dialog is up. A dialog still open after the
  // last step is cancelled, so that a failure never hangs the modal loop.
  bool Run(std::vector<Step> Steps) {
    std::size_t next = 0;
    bool overran = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      if (!Dialog->Modal() || !Dialog->Showing()) return;
      if (next < Steps.size()) {
        Steps[next++]();
        return;
      }
      overran = true;
      Dialog->SetModalResult(mrCancel);
    };
    const bool result = Dialog->Execute();
    Application->OnIdle = nullptr;
    EXPECT_EQ(next, Steps.size()) << "the dialog closed before its last step";
    EXPECT_FALSE(overran) << "the dialog was still open after the last step";
    return result;
  }
  POINT Screen(int X, int Y) { return ScreenOf(Dialog.get(), X, Y); }
  void Hover(int X, int Y) {
    const POINT p = Screen(X, Y);
    Host().MoveMouse(p.x, p.y);
    Application->ProcessMessages();
  }
  void ClickAt(int X, int Y) {
    const POINT p = Screen(X, Y);
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
  }
  // The dialog's pixel at a client point.
  COLORREF Pixel(int X, int Y) {
    RECT wr;
    GetWindowRect(Dialog->WindowHandle(), &wr);
    const POINT p = Screen(X, Y);
    return Host().Pixel(Dialog->WindowHandle(), p.x - wr.left, p.y - wr.top);
  }
  // The outline colour of a cell (its top-left pixel) and its inside (its centre).
  COLORREF Outline(Integer Index) { return Pixel(TIEImagePaletteDialog::CellRect(Index).left, TIEImagePaletteDialog::CellRect(Index).top); }
  COLORREF Inside(Integer Index) {
    const TRect r = TIEImagePaletteDialog::CellRect(Index);
    return Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Keeps a picture of the dialog as a binary PPM when VLET_KEEP_RENDERS names a folder.
  void KeepRender(const std::string& Name) {
    const char* keep = std::getenv("VLET_KEEP_RENDERS");
    TSurfaceView view;
    if (!keep || !Host().Surface(Dialog->WindowHandle(), view)) return;
    SaveSurfacePpm(view, std::string(keep) + "/" + Name + ".ppm");
  }

  std::vector<TIERGBTriple> Colours = Ramp(256);
  std::unique_ptr<TIEImagePaletteDialog> Dialog;
};

TEST_F(PaletteDialogTest, LayoutAndCells) {
  EXPECT_EQ(Dialog->Caption(), "Palette");
  EXPECT_EQ(Dialog->GetBorderStyle(), bsDialog);
  EXPECT_EQ(Dialog->GetBorderIcons(), TBorderIcons{biSystemMenu});
  EXPECT_EQ(Dialog->GetWidth(), 520);
  EXPECT_EQ(Dialog->GetHeight(), 199);
  EXPECT_EQ(Dialog->SelectedIndex, -1);
  ASSERT_NE(Dialog->CancelButton, nullptr);
  EXPECT_EQ(Dialog->CancelButton->Caption(), "&Cancel");
  EXPECT_EQ(Dialog->CancelButton->GetModalResult(), mrCancel);
  EXPECT_TRUE(Dialog->CancelButton->GetCancel());
  EXPECT_EQ(Dialog->CancelButton->GetLeft(), 4);
  EXPECT_EQ(Dialog->CancelButton->GetTop(), 136);
  auto edges = [](Integer Index) {
    const TRect r = TIEImagePaletteDialog::CellRect(Index);
    return std::vector<LONG>{r.left, r.top, r.right, r.bottom};
  };
  EXPECT_EQ(edges(0), (std::vector<LONG>{1, 1, 16, 16}));
  EXPECT_EQ(edges(33), (std::vector<LONG>{17, 17, 32, 32}));
  EXPECT_EQ(edges(255), (std::vector<LONG>{497, 113, 512, 128}));

  struct Case {
    int X, Y;
    Integer Count, Entry;
  };
  const Case cases[] = {
      {1, 1, 256, 0},    {17, 1, 256, 1},   {1, 17, 256, 32},  {16, 16, 256, 0}, {512, 128, 256, 255},
      {1, 17, 16, -1},   {15, 1, 16, 0},    {241, 1, 16, 15},  {257, 1, 16, -1},
      // Right of the 32nd column, left of the first and above the first row: no cell of any row.
      {513, 1, 256, -1}, {600, 20, 256, -1}, {0, 5, 256, -1}, {5, 0, 256, -1}, {-20, 40, 256, -1},
      {1, 129, 256, -1},
  };
  for (const Case& c : cases) {
    Dialog->SetPalette(Colours.data(), c.Count);
    EXPECT_EQ(Dialog->EntryAt(c.X, c.Y), c.Entry) << c.X << "," << c.Y << " of " << c.Count;
  }
}

TEST_F(PaletteDialogTest, HoverOutlinesTheCellAndAClickPicksIt) {
  const TColor entry5 = IEColorSwapRB(Colours[5]);
  const bool picked = Run({
      [&] {
        EXPECT_EQ(Inside(5), COLORREF(entry5));
        EXPECT_EQ(Outline(5), COLORREF(clWhite));
        Hover(3 * 16 + 8, 8);
        EXPECT_EQ(Dialog->SelectedIndex, 3);
        Hover(5 * 16 + 4, 12);
      },
      [&] {
        EXPECT_EQ(Dialog->SelectedIndex, 5);
        EXPECT_EQ(Outline(5), COLORREF(clBlack));
        EXPECT_EQ(Outline(3), COLORREF(clWhite));
        EXPECT_EQ(Inside(5), COLORREF(entry5));
        EXPECT_EQ(Inside(200), COLORREF(IEColorSwapRB(Colours[200])));
        KeepRender("palette-dialog");
        // Past the grid's right edge the last cell touched stays selected.
        if (Dialog->ClientWidth() > 513) Hover(513, 8);
        EXPECT_EQ(Dialog->SelectedIndex, 5);
        ClickAt(5 * 16 + 4, 12);
      },
  });
  EXPECT_TRUE(picked);
  EXPECT_EQ(Dialog->ChosenColor, entry5);
  EXPECT_EQ(Dialog->ChosenColor & 0xFF, Colours[5].rgbtRed);
}

TEST_F(PaletteDialogTest, AClickBeforeAnyHoverPicksNothing) {
  // A short palette: the pointer over the empty rows below selects nothing either.
  Dialog->SetPalette(Colours.data(), 16);
  const bool picked = Run({
      [&] {
        Hover(8, 40);
        ClickAt(8, 40);
      },
      [&] {
        EXPECT_EQ(Dialog->ModalResult(), mrNone);
        EXPECT_EQ(Dialog->SelectedIndex, -1);
        Host().PressKey(VK_ESCAPE);
        Application->ProcessMessages();
      },
  });
  EXPECT_FALSE(picked);
  EXPECT_EQ(Dialog->ModalResult(), mrCancel);
  EXPECT_EQ(Dialog->ChosenColor, 0);
}

TEST_F(PaletteDialogTest, TheCancelButtonAndEscapeCloseWithoutAPick) {
  for (const bool button : {true, false}) {
    const bool picked = Run({[&] {
      Hover(8, 8);
      if (button) {
        ClickAt(Dialog->CancelButton->GetLeft() + 10, Dialog->CancelButton->GetTop() + 10);
      } else {
        Host().PressKey(VK_ESCAPE);
        Application->ProcessMessages();
      }
    }});
    EXPECT_FALSE(picked) << button;
    EXPECT_EQ(Dialog->ChosenColor, 0) << button;
  }
}

}  // namespace
