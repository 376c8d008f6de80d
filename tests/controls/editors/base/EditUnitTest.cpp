/*
 * Covers the editors' shared start-up state and their small helper functions. The start-up test
 * runs the units' shut-down itself and checks that the default style controller is gone. The
 * helpers for characters, sizes, variants and regions need no fixture, while drawing and key
 * sending run on the editors' fixture. Drawing is checked by reading pixels back from a bitmap,
 * and key sending by a form that records its messages.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "EditorsFixture.h"
#include "controls/editors/base/EditUtils.h"
#include "controls/editors/properties/EditProperties.h"
#include "controls/editors/styles/EditStyle.h"
#include "platform/forms/Graphics.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/HostInput.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WinMessages.h"

namespace {

class EditUnitTest : public EditorsTest {};

TEST_F(EditUnitTest, StartUpLoadsTheWheelCursorAndSetsTheDefaultControllerShutDownClearsIt) {
  EXPECT_NE(Screen->Cursors(crUiEditMouseWheel), Screen->Cursors(crDefault));
  EXPECT_EQ(HostCursorStandardId(Screen->Cursors(crUiEditMouseWheel)), 0);
  TuiEditStyleController* controller = GetDefaultEditStyleController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(uiDefaultStyleController(), controller);
  EXPECT_EQ(controller->Owner(), nullptr);
  {
    // Styles made without a controller of their own register with the default one. The inner scope
    // frees them again before the units are finalized.
    TuiContainerStyles styles(nullptr, TuiEditStyle::Factory());
    EXPECT_EQ(controller->ListenerCount(), 1);
  }
  // Finalizing here, within the test, lets the checks below see the state after shut-down.
  FUnits->Finalize();
  FUnits.reset();
  EXPECT_EQ(GetDefaultEditStyleController(), nullptr);
  EXPECT_EQ(uiDefaultStyleController(), nullptr);
  // Styles made afterwards stand alone.
  TuiContainerStyles styles(nullptr, TuiEditStyle::Factory());
  EXPECT_EQ(styles.Style()->StyleControllerInUse(), nullptr);
}

TEST(EditUtils, SpaceCharactersAreTheFiveControlsAndTheSpace) {
  // Going through all 256 codes also proves the near misses: 11, the vertical tab, and 160 are not
  // spaces.
  for (int c = 0; c < 256; ++c) {
    const bool space = c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
    EXPECT_EQ(IsSpaceChar(static_cast<AnsiChar>(c)), space) << c;
  }
}

TEST(EditUtils, SizesAndMouseButtons) {
  SIZE s{3, 9};
  // Each side grows on its own to the larger value: 3 and 5 give 5, while 9 and 2 leave 9.
  EnlargeSize(s, SIZE{5, 2});
  EXPECT_EQ(s.cx, 5);
  EXPECT_EQ(s.cy, 9);
  // The numbers are set bits: ssLeft, ssRight and ssMiddle are members 3, 4 and 5 of the shift
  // state, hence 8, 16 and 32.
  EXPECT_EQ(MouseButtonToShift(mbLeft).Bits(), 8u);
  EXPECT_EQ(MouseButtonToShift(mbRight).Bits(), 16u);
  EXPECT_EQ(MouseButtonToShift(mbMiddle).Bits(), 32u);
  // The index is the button code: 0 means no button and gives the empty set.
  const TShiftState byCode[] = {{}, {ssLeft}, {ssRight}, {ssMiddle}};
  for (Integer code = 0; code < 4; ++code) EXPECT_EQ(UiMouseButtonToShift(code), byCode[code]) << code;
}

TEST(EditUtils, ExactVariantEqualityWantsTheSameType) {
  EXPECT_TRUE(IsVariantEqualExact(Variant(1), Variant(1)));
  // The two are equal as numbers, but an integer and a floating-point variant differ in type,
  // which is enough to fail.
  EXPECT_FALSE(IsVariantEqualExact(Variant(1), Variant(1.0)));
  EXPECT_FALSE(IsVariantEqualExact(Variant(1), Variant("1")));
  EXPECT_FALSE(IsVariantEqualExact(Variant("a"), Variant("A")));
  EXPECT_TRUE(IsVariantEqualExact(Null(), Null()));
  EXPECT_FALSE(IsVariantEqualExact(Null(), Unassigned()));
}

TEST(EditUtils, RegionsEmptyAndUnited) {
  HRGN a = CreateRectRgn(0, 0, 0, 0);
  HRGN b = CreateRectRgn(2, 2, 6, 5);
  EXPECT_TRUE(IsRegionEmpty(a));
  // The union is written into the first region, so a turns from empty into the box of b. Both
  // handles still belong to the caller, which deletes them below.
  CombineRegionOr(a, b);
  EXPECT_FALSE(IsRegionEmpty(a));
  RECT box;
  GetRgnBox(a, &box);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 5);
  DeleteObject(a);
  DeleteObject(b);
}

TEST_F(EditUnitTest, FrameHelpersDrawOnePixelAndShrinkTheRectangle) {
  TBitmap bmp;
  bmp.SetWidth(8);
  bmp.SetHeight(8);
  TuiCanvas canvas(bmp.Canvas());
  canvas.FillRect(TRect{0, 0, 8, 8}, clWhite);
  TRect r{0, 0, 8, 8};
  // The first colour goes to the left and top sides, the second to the right and bottom. The
  // rectangle then shrinks by one on each side, from 0..8 to 1..7.
  DrawComplexFrameAndShrink(&canvas, r, clRed, clBlue);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.right, 7);
  EXPECT_EQ(r.bottom, 7);
  // The second frame starts from the shrunken rectangle, so it lies directly inside the first:
  // columns 1 and 6, since the right edge 7 is exclusive. Pixel (2, 2) is the first one left
  // white.
  DrawFrameAndShrink(&canvas, r, clLime);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 6);
  HDC dc = bmp.Canvas()->Handle();
  EXPECT_EQ(GetPixel(dc, 0, 0), static_cast<COLORREF>(clRed));
  EXPECT_EQ(GetPixel(dc, 0, 3), static_cast<COLORREF>(clRed));
  EXPECT_EQ(GetPixel(dc, 7, 3), static_cast<COLORREF>(clBlue));
  EXPECT_EQ(GetPixel(dc, 3, 7), static_cast<COLORREF>(clBlue));
  EXPECT_EQ(GetPixel(dc, 1, 1), static_cast<COLORREF>(clLime));
  EXPECT_EQ(GetPixel(dc, 6, 4), static_cast<COLORREF>(clLime));
  EXPECT_EQ(GetPixel(dc, 2, 2), static_cast<COLORREF>(clWhite));
}

// Records the keys and characters it is sent.
class TKeyRecordingForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<std::array<UINT_PTR, 3>> Received;
  void WndProc(TMessage& M) override {
    // Other messages a form receives are left out, so the whole list can be compared exactly,
    // including order and count.
    if (M.Msg == WM_KEYDOWN || M.Msg == WM_CHAR)
      Received.push_back({M.Msg, static_cast<UINT_PTR>(M.WParam), static_cast<UINT_PTR>(M.LParam)});
    TForm::WndProc(M);
  }
};

TEST_F(EditUnitTest, KeysAndCharactersGoToTheEditorsWindowWithNoRepeatData) {
  TKeyRecordingForm form(nullptr);
  SendKeyDown(&form, VK_DELETE);
  SendChar(&form, 'a');
  SendChar(&form, static_cast<AnsiChar>(0xE9));  // a Cyrillic letter in code page 1251, not sign-extended
  const std::vector<std::array<UINT_PTR, 3>> expected = {
      {WM_KEYDOWN, VK_DELETE, 0}, {WM_CHAR, 'a', 0}, {WM_CHAR, 0xE9, 0}};
  EXPECT_EQ(form.Received, expected);
}

}  // namespace
