// The system's predefined bitmaps.
#include "UiTestSupport.h"

namespace {

// Compares the predefined check box bitmap, cell by cell, with what DrawFrameControl draws for the
// same kind and state, and checks which LoadBitmap requests are refused. The cell size is measured
// from a probe drawing first, because the grid's expected dimensions and all later indexing depend
// on it. Both sides are read through Pixels, so they share one layout.
class SystemBitmapsTest : public UiTest {};

// The 32-bit pixels of a bitmap, rows top-down.
std::vector<DWORD> Pixels(HBITMAP ABitmap, int AWidth, int AHeight) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = AWidth;
  // A negative height asks for top-down rows. At 32 bits a row needs no padding, so width times
  // height DWORDs hold the image exactly.
  info.bmiHeader.biHeight = -AHeight;
  info.bmiHeader.biBitCount = 32;
  std::vector<DWORD> pixels(static_cast<std::size_t>(AWidth) * AHeight);
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, ABitmap, 0, static_cast<UINT>(AHeight), pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  return pixels;
}

TEST_F(SystemBitmapsTest, CheckBoxesAreAGridOfTheFrameControlsCheckBoxCells) {
  HBITMAP boxes = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  ASSERT_NE(boxes, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObject(boxes, sizeof(info), &info), 0);
  // The cell is as large as DrawFrameControl draws a check box: find that size from a drawing in a
  // larger rectangle (the box's sunken edge starts in shadow colour).
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would give a
  // monochrome probe.
  HBITMAP probe = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, probe);
  RECT all{0, 0, 40, 40};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &all, green);
  DrawFrameControl(dc, &all, DFC_BUTTON, DFCS_BUTTONCHECK);
  int side = 0;
  // Row 20 crosses the middle of the box; whatever is no longer green belongs to it, so the count
  // is its width.
  for (int x = 0; x < 40; ++x) side += GetPixel(dc, x, 20) != RGB(0, 255, 0);
  EXPECT_EQ(side, 13);
  EXPECT_EQ(info.bmWidth, 4 * side);
  EXPECT_EQ(info.bmHeight, 3 * side);

  // Every cell is the frame control's drawing of its row's kind and its column's state.
  const UINT rows[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
  const UINT columns[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
  const auto grid = Pixels(boxes, info.bmWidth, info.bmHeight);
  // Frees the probe from the DC, so that it can be deleted at the end.
  SelectObject(dc, old);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) {
      HDC display = GetDC(nullptr);
      HBITMAP cell = CreateCompatibleBitmap(display, side, side);
      ReleaseDC(nullptr, display);
      old = SelectObject(dc, cell);
      RECT r{0, 0, side, side};
      HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
      FillRect(dc, &r, face);
      DeleteObject(face);
      DrawFrameControl(dc, &r, DFC_BUTTON, rows[row] | columns[column]);
      // GetDIBits needs a bitmap that is not selected into a DC, so the cell is taken out before
      // it is read.
      SelectObject(dc, old);
      const auto expected = Pixels(cell, side, side);
      DeleteObject(cell);
      int differences = 0;
      // With side 13 the grid is 52 wide, so row 1, column 2 starts at index 13 * 52 + 26 = 702.
      // The mask drops the top byte, which carries no colour.
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
          differences += (grid[std::size_t((row * side + y) * info.bmWidth + column * side + x)] & 0xFFFFFF) !=
                         (expected[std::size_t(y * side + x)] & 0xFFFFFF);
      EXPECT_EQ(differences, 0) << "row " << row << " column " << column;
    }
  DeleteObject(green);
  DeleteObject(probe);
  DeleteDC(dc);
  DeleteObject(boxes);
}

TEST_F(SystemBitmapsTest, OtherNamesAndInstancesGiveNothing) {
  EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(32760)), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, "UI_ARROWBITMAP"), nullptr);
  // The id is the one that loads above; the non-null instance alone makes this fail.
  EXPECT_EQ(LoadBitmap(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCE(OBM_CHECKBOXES)), nullptr);
}

}  // namespace
