#pragma once
// Properties with buttons, an edit style and a view data over a bitmap surface: what the editors'
// view calculation and painting need when no editor control is there.
#include <memory>
#include <ostream>

#include "EditorsFixture.h"
#include "controls/editors/properties/EditProperties.h"
#include "controls/editors/styles/EditStyle.h"
#include "controls/editors/viewdata/EditViewData.h"
#include "tests/controls/framework/PainterSurface.h"

inline bool operator==(const RECT& A, const RECT& B) {
  return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}
inline void PrintTo(const RECT& R, std::ostream* OS) {
  *OS << "(" << R.left << ", " << R.top << ", " << R.right << ", " << R.bottom << ")";
}

class EditViewTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Props = std::make_unique<TuiCustomEditProperties>(nullptr);
    Styles = std::make_unique<TuiContainerStyles>(nullptr, TuiEditStyle::Factory());
    // A plain frame unless a test asks otherwise.
    Style()->SetBorderStyle(ebsNone);
    Style()->WriteTransparentBorder(false);
    Style()->WriteHotTrack(false);
    Surface = std::make_unique<TPainterSurface>(220, 60);
  }
  void TearDown() override {
    ViewInfo.reset();
    ViewData.reset();
    Styles.reset();
    Props.reset();
    Surface.reset();
    EditorsTest::TearDown();
  }
  TuiCustomEditStyle* Style() { return static_cast<TuiCustomEditStyle*>(Styles->Style()); }
  TuiEditButton* AddButton(TuiEditButtonKind AKind, Integer AWidth = 0, bool ALeft = false) {
    TuiEditButton* b = Props->Buttons()->Add();
    b->SetKind(AKind);
    b->SetWidth(AWidth);
    b->SetLeftAlignment(ALeft);
    return b;
  }
  // A fresh view data (the button count is read when it is made) and view info.
  void Make(bool AInplace = false) {
    ViewData.reset(Props->CreateViewDataFor(Style(), AInplace));
    ViewInfo.reset(ViewData->CreateViewInfo());
  }
  void Calc(const TRect& ABounds, TPoint P = TPoint{-1, -1}, TuiEditMouseButton AButton = embNone,
            TShiftState AShift = {}, bool AIsMouseEvent = false) {
    ViewData->CalculateEditViewInfo(Surface->Canvas.get(), ABounds, P, AButton, AShift, ViewInfo.get(),
                                    AIsMouseEvent);
  }
  TuiEditButtonViewInfo* Info(Integer I) { return ViewInfo->ButtonInfos.at(I).get(); }

  std::unique_ptr<TuiCustomEditProperties> Props;
  std::unique_ptr<TuiContainerStyles> Styles;
  std::unique_ptr<TPainterSurface> Surface;
  std::unique_ptr<TuiCustomEditViewData> ViewData;
  std::unique_ptr<TuiCustomEditViewInfo> ViewInfo;
};
