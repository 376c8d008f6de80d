#pragma once
// An owner form holding a drop-down editor as the editor popup sees it (every answer settable, a
// list of rows of fixed height that sizes in whole rows), its popup, and an injected work area.
#include <memory>

#include "../EditViewFixture.h"
#include "controls/editors/EditErrors.h"
#include "controls/editors/popup/EditPopupWindow.h"
#include "controls/framework/base/ControlSupport.h"
#include "platform/forms/Edit.h"

class TTestDropDownEdit : public TEdit, public IuiDropDownEditHost {
 public:
  using TEdit::TEdit;
  TuiCustomEditPopupWindow* Popup = nullptr;
  TSize ContentSize{120, 80};
  TRect PositionedContent{};
  bool SizeStored = false, Resized = false;
  bool LookupData = false;
  Integer RowHeight = 16, RowCount = 100;
  bool RefuseResize = false;
  std::vector<TuiPopupCloseReason> Reasons;
  Integer Releases = 0;

  void GetPopupOwnerBounds(TRect& R) override { R = BoundsRect(); }
  void GetPopupContentSize(TSize& ASize) override { ASize = ContentSize; }
  void PositionPopupContent(const TRect& R) override { PositionedContent = R; }
  bool PopupSizeStored() override { return SizeStored; }
  void SetPopupSizeStored(bool Value) override { SizeStored = Value; }
  void SetPopupResized(bool Value) override { Resized = Value; }
  bool PopupLimitedToWorkArea() override { return true; }
  bool Native = false;
  bool DrawsNatively() override { return Native; }
  TuiLookAndFeelKind PopupLookAndFeelKind() override { return lfStandard; }
  TuiLookAndFeelPainterClass PopupSkinPainter() override { return nullptr; }
  bool UsesVisualLookupData() override { return LookupData; }
  // Whole rows only, no more than the list holds or the screen allows.
  bool CanResizeVisualArea(TSize& AContentSize, Integer AMaxHeight, Integer AMaxWidth) override {
    if (RefuseResize) return false;
    Integer rows = std::min<Integer>(std::min(AContentSize.cy, AMaxHeight) / RowHeight, RowCount);
    AContentSize.cy = std::max<Integer>(rows, 1) * RowHeight;
    AContentSize.cx = std::min(AContentSize.cx, AMaxWidth);
    return true;
  }
  void CloseUp(TuiPopupCloseReason AReason) override {
    Reasons.push_back(AReason);
    if (Popup) Popup->ClosePopup();
  }
  void ReleasePopup() override { ++Releases; }
  void ProcessPopupKey(Word&, TShiftState) override {}
};

class EditPopupTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    SetWorkAreaProvider([this](const TPoint&) { return WorkArea; });
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
    Edit = new TTestDropDownEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(20, 20, 150, 21);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    Popup.reset();
    Form.reset();
    SetWorkAreaProvider(nullptr);
    EditorsTest::TearDown();
  }
  template <class T = TuiCustomEditPopupWindow>
  T* Make() {
    auto* p = new T(Edit);
    Popup.reset(p);
    Edit->Popup = p;
    p->RunsModal = false;
    p->OnPopupShown = [p](TObject*) { p->Rebuild(); };
    return p;
  }
  // A sizeable popup with its system panel (and close button) in AStyle, as the editor sets one up.
  static void SetUpPanel(TuiCustomEditPopupWindow* P, TuiEditPopupBorderStyle AStyle, bool AShadow, Integer AWidth,
                         Integer AHeight, bool ACloseButton = true) {
    P->SetPopupBorderStyle(AStyle);
    P->SetPopupSizeable(true);
    P->SetPopupSysPanelStyle(true);
    P->SetShowCloseButton(ACloseButton);
    P->SetShadow(AShadow);
    P->PopupWidth = AWidth;
    P->PopupHeight = AHeight;
  }
  // Opens the popup and lets it paint.
  void Open() {
    Popup->Popup(nullptr);
    Host().ProcessMessages();
    ASSERT_TRUE(PopupIsShown(Popup.get()));
  }
  TPoint EditScreen(int X, int Y) { return Form->ClientToScreen(TPoint{Edit->GetLeft() + X, Edit->GetTop() + Y}); }
  TRect PopupBounds() { return Popup->BoundsRect(); }
  TuiCustomEditPopupWindowViewInfo* VI() { return Popup->EditViewInfo(); }
  // Presses at popup-client point (X, Y), moves to (X2, Y2) and releases there.
  void Drag(int X, int Y, int X2, int Y2, bool ARelease = true) {
    const TPoint a = Popup->ClientToScreen(TPoint{X, Y});
    const TPoint b = Popup->ClientToScreen(TPoint{X2, Y2});
    Host().MoveMouse(a.x, a.y);
    Host().MouseDown(a.x, a.y);
    Host().MoveMouse(b.x, b.y);
    Host().ProcessMessages();
    if (ARelease) {
      Host().MouseUp(b.x, b.y);
      Host().ProcessMessages();
    }
  }

  TRect WorkArea{0, 0, 1024, 768};
  std::unique_ptr<TForm> Form;
  TTestDropDownEdit* Edit = nullptr;
  std::unique_ptr<TuiCustomEditPopupWindow> Popup;
};
