// The edit view info's background modes, its frame and background round the buttons, and the
// minimal repaint after a recalculation (invalidations read back from a window's update region).
#include <gtest/gtest.h>

#include <memory>

#include "EditViewFixture.h"
#include "FakeEditHost.h"
#include "controls/editors/painting/EditBackground.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/WinUser.h"

namespace {

class EditViewInfoTest : public EditViewTest {
 protected:
  void TearDown() override {
    Form.reset();
    EditViewTest::TearDown();
  }
  // A shown window whose update region starts empty.
  HWND Window() {
    if (!Form) {
      Form = std::make_unique<TForm>(nullptr);
      Form->SetBounds(0, 0, 240, 80);
      Form->Show();
      Host().ProcessMessages();
    }
    ValidateRect(Form->Handle(), nullptr);
    return Form->Handle();
  }
  bool Invalid(int X, int Y) {
    TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
    GetUpdateRgn(Form->Handle(), rgn.get(), FALSE);
    return PtInRegion(rgn.get(), X, Y) != FALSE;
  }
  std::unique_ptr<TForm> Form;
};

TEST_F(EditViewInfoTest, BackgroundModes) {
  TFakeEditHost host;
  host.Style = Style();
  AddButton(bkEllipsis, 10);
  Make(true);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->GetBackgroundPaintMode(), 3);
  int drawn = 0;
  ViewInfo->OnDrawBackground = [&](TuiCustomEditViewInfo*, TuiCanvas* C, bool& H) {
    H = true;
    if (C) {
      ++drawn;
      C->FillRect(TRect{0, 0, 220, 60}, clRed);
    }
  };
  EXPECT_EQ(ViewInfo->GetBackgroundPaintMode(), 0) << "the host takes the background";
  ViewInfo->PaintBackgroundByMode(Surface->Canvas.get(), TRect{10, 5, 50, 15}, true, TRect{});
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(Surface->BoundsOf(clRed), (TRect{10, 5, 50, 15})) << "clipped to R";

  ViewInfo->OnDrawBackground = nullptr;
  Props->SetTransparent(true);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->GetBackgroundPaintMode(), 2);
  EXPECT_TRUE(ViewInfo->IsBackgroundTransparent());
  Surface->Fill(kUntouched);
  ViewInfo->PaintBackgroundByMode(Surface->Canvas.get(), TRect{0, 0, 100, 20}, true, TRect{});
  EXPECT_EQ(Surface->Count(kUntouched), 220 * 60) << "nothing painted";

  // Not in place: transparent, parent background, plain, native.
  Props->SetTransparent(false);
  Make(false);
  ViewData->Edit = &host;
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->GetBackgroundPaintMode(), 1);
  EXPECT_FALSE(ViewInfo->IsBackgroundTransparent());
  host.ParentBackground = true;
  EXPECT_EQ(ViewInfo->GetBackgroundPaintMode(), 5);
  host.IsTransparent = true;
  EXPECT_EQ(ViewInfo->GetBackgroundPaintMode(), 4);
  host.IsTransparent = host.ParentBackground = false;
  ViewInfo->NativeStyle = true;
  EXPECT_EQ(ViewInfo->GetBackgroundPaintMode(), 3);

  // Mode 3 fills R with the background, leaving the clip rectangle alone.
  Make(true);
  Calc(TRect{0, 0, 100, 20});
  ViewInfo->ApplyInteriorColor(clYellow);
  Surface->Fill(kUntouched);
  ViewInfo->PaintBackgroundByMode(Surface->Canvas.get(), TRect{0, 0, 100, 20}, false, TRect{20, 0, 30, 20});
  EXPECT_EQ(Surface->Count(clYellow), 90 * 20);
  EXPECT_EQ(Surface->At(25, 10), kUntouched);
}

TEST_F(EditViewInfoTest, BackgroundFramesTheEditorAroundItsButtons) {
  Style()->SetBorderStyle(ebsSingle);
  Style()->WriteBorderColor(clBlue);
  Style()->WriteColor(clYellow);
  Style()->WriteShadow(true);
  AddButton(bkEllipsis, 12);
  Make();
  Calc(TRect{0, 0, 60, 20});
  ViewInfo->PaintAll(Surface->Canvas.get());
  // Frame round (0, 0, 57, 17), shadow beyond it, interior yellow, the button over its own rect.
  EXPECT_EQ(Surface->At(0, 0), TColor(clBlue));
  EXPECT_EQ(Surface->At(56, 16), TColor(clBlue));
  EXPECT_EQ(Surface->At(58, 10), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(Surface->At(10, 18), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(Surface->At(59, 1), kUntouched) << "the shadow starts 3 pixels down";
  EXPECT_EQ(Surface->At(5, 5), TColor(clYellow));
  const TRect button = Info(0)->Bounds;
  EXPECT_EQ(button, (TRect{44, 1, 56, 16}));
  EXPECT_EQ(Surface->Count(clYellow), (button.left - 1) * 15) << "nothing of the interior under the button";
  EXPECT_NE(Surface->At(50, 8), TColor(clYellow));

  // In place the host can take the background over; the buttons are drawn all the same.
  Make(true);
  Calc(TRect{0, 0, 60, 20});
  ViewInfo->OnDrawBackground = [](TuiCustomEditViewInfo*, TuiCanvas* C, bool& H) { H = true; };
  Surface->Fill(kUntouched);
  ViewInfo->PaintAll(Surface->Canvas.get());
  EXPECT_EQ(Surface->At(5, 5), kUntouched);
  EXPECT_NE(Surface->At(Info(0)->Bounds.left + 5, 8), kUntouched);
  ViewInfo->OnDrawBackground = nullptr;
  ViewInfo->PaintAll(Surface->Canvas.get());
  EXPECT_EQ(Surface->At(5, 5), TColor(clYellow));
}

TEST_F(EditViewInfoTest, AnUnchangedButtonIsNotInvalidatedWhenAnotherChanges) {
  AddButton(bkEllipsis, 20);
  AddButton(bkEllipsis, 20);
  Make();
  Calc(TRect{0, 0, 120, 20}, {-1, -1});
  TuiCustomEditViewInfo old;
  old.CopyLayoutFrom(ViewInfo.get());
  EXPECT_EQ(old.ButtonCount(), 2);
  Calc(TRect{0, 0, 120, 20}, {110, 10});  // the second button turns hot; the editor is hot too
  ViewInfo->StateFlags = old.StateFlags;    // only the button differs
  HWND wnd = Window();
  EXPECT_TRUE(ViewInfo->Repaint(wnd, &old));
  EXPECT_TRUE(Invalid(110, 10));
  EXPECT_FALSE(Invalid(90, 10)) << "the first button kept its look";
  EXPECT_FALSE(Invalid(40, 10)) << "the frame kept its look";
  std::unique_ptr<TuiRegion> region(ViewInfo->RegionToRepaint(&old));
  EXPECT_TRUE(PtInRegion(region->Handle(), 110, 10));
  EXPECT_FALSE(PtInRegion(region->Handle(), 90, 10));

  // Nothing changed: nothing invalidated.
  old.CopyLayoutFrom(ViewInfo.get());
  wnd = Window();
  EXPECT_FALSE(ViewInfo->Repaint(wnd, &old));
  EXPECT_FALSE(Invalid(110, 10));

  // A new background colour invalidates the frame, less the inner edit.
  ViewInfo->ApplyInteriorColor(clRed);
  wnd = Window();
  EXPECT_TRUE(ViewInfo->RepaintChanges(wnd, TRect{10, 2, 60, 18}, &old));
  EXPECT_TRUE(Invalid(5, 10));
  EXPECT_FALSE(Invalid(30, 10));
  EXPECT_TRUE(Invalid(110, 10)) << "all outside the inner edit";

  // Without an old view info all but the inner edit, and False.
  wnd = Window();
  EXPECT_FALSE(ViewInfo->RepaintChanges(wnd, TRect{10, 2, 60, 18}, nullptr));
  EXPECT_TRUE(Invalid(110, 10));
  EXPECT_FALSE(Invalid(30, 10));
  EXPECT_FALSE(ViewInfo->Repaint(nullptr, &old)) << "no window, nothing to do";
}

TEST_F(EditViewInfoTest, ShiftByMovesTheButtonsToo) {
  AddButton(bkEllipsis, 20);
  Make();
  Calc(TRect{0, 0, 100, 20});
  ViewInfo->ShiftBy(5, 7);
  EXPECT_EQ(Info(0)->Bounds, (TRect{85, 7, 105, 27}));
  EXPECT_EQ(Info(0)->VisibleBounds, (TRect{85, 7, 105, 27}));
  EXPECT_EQ(ViewInfo->OuterRect, (TRect{5, 7, 105, 27}));
  EXPECT_TRUE(ViewInfo->IsPointOverButton(TPoint{90, 10}));
  ViewInfo->Position = TPoint{10, 0};
  EXPECT_FALSE(ViewInfo->IsPointOverButton(TPoint{90, 10}));
  EXPECT_TRUE(ViewInfo->IsPointOverButton(TPoint{100, 10}));
}

}  // namespace
