/*
 * Lets tests drive a combo's drop-down list without the real combo editor. TTestComboEdit owns the
 * lookup data and answers for it through three host interfaces, while the popup window belongs to
 * the fixture and the edit keeps a plain pointer to it. Open() has the data build its list in the
 * popup and then shows the popup; questions about size come back through the edit to the data, and
 * CloseUp() takes the chosen item and closes the window. On the way down the popup is freed first,
 * then the form with the edit it owns.
 */
#pragma once
// A stand-in combo box as its list, lookup data and popup see it (a plain edit answering every
// question, with settable item height, page size and owner-draw events), the combo popup window
// over it, and an injected work area.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComboFormFixture.h"
#include "controls/editors/combo/ComboBoxLookupData.h"
#include "controls/editors/popup/EditPopupWindow.h"
#include "controls/framework/base/ControlSupport.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Forms.h"

// The answers are read from public fields at the time of the call, so a test can switch the kind
// or the page size between steps.
class TComboTestProperties : public TuiCustomTextEditProperties {
 public:
  using TuiCustomTextEditProperties::TuiCustomTextEditProperties;
  TuiTextEditingKind GetEditingStyle() override { return Kind; }
  Integer GetLookupPageSize() override { return Rows; }
  TuiTextEditingKind Kind = tekEdit;
  Integer Rows = 8;
};

class TTestComboEdit : public TEdit,
                       public IuiDropDownEditHost,
                       public IuiTextEditLookupHost,
                       public IuiComboBoxListHost {
 public:
  explicit TTestComboEdit(TComponent* AOwner) : TEdit(AOwner) {
    // Built in the body, when the properties, look and feel and handlers it may ask for already
    // exist.
    Data = std::make_unique<TuiComboBoxLookupData>(static_cast<TPersistent*>(this));
  }
  // Members are destroyed in reverse order of declaration, so without this reset PopupLookAndFeel
  // and the handlers, declared after Data, would be gone before it.
  ~TTestComboEdit() override { Data.reset(); }

  TComboTestProperties Props{nullptr};
  std::unique_ptr<TuiComboBoxLookupData> Data;
  TuiCustomEditPopupWindow* Popup = nullptr;
  TuiLookAndFeel PopupLookAndFeel{nullptr};
  Integer ItemHeight = 0;
  // Left empty, this makes IsOnDrawItemAssigned() answer false. DoDrawItem() calls it unchecked,
  // and an empty std::function throws when called, so the caller has to ask first; OnMeasureItem
  // works the same way.
  std::function<void(TuiCanvas*, Integer, TOwnerDrawState, const TRect&)> OnDrawItem;
  std::function<void(Integer, TuiCanvas*, Integer&)> OnMeasureItem;
  bool IgnoreListMouseMove = false;
  bool SizeStored = false, Resized = false;
  std::vector<TuiPopupCloseReason> Reasons;

  // IuiTextEditLookupHost
  TuiCustomTextEditProperties* LookupProperties() override { return &Props; }
  AnsiString LookupHostText() override { return GetText(); }
  bool InsideStartEditing() override { return false; }
  bool StartEditing() override { return true; }
  bool SearchWroteText() override { return WroteText; }
  void SetSearchWroteText(bool Value) override { WroteText = Value; }
  TuiCustomEditStyle* LookupActiveStyle() override { return nullptr; }

  // IuiComboBoxListHost
  IuiTextEditLookupData* ComboLookupData() override { return Data.get(); }
  Integer ComboItemHeight() override { return ItemHeight; }
  bool IsOnDrawItemAssigned() override { return static_cast<bool>(OnDrawItem); }
  bool IsOnMeasureItemAssigned() override { return static_cast<bool>(OnMeasureItem); }
  void DoDrawItem(TuiCanvas* ACanvas, Integer AIndex, TOwnerDrawState AState, const TRect& R) override {
    OnDrawItem(ACanvas, AIndex, AState, R);
  }
  void DoMeasureItem(Integer AIndex, TuiCanvas* ACanvas, Integer& AHeight) override {
    OnMeasureItem(AIndex, ACanvas, AHeight);
  }
  bool GetIgnoreListMouseMove() override { return IgnoreListMouseMove; }
  void SetIgnoreListMouseMove(bool Value) override { IgnoreListMouseMove = Value; }
  // The null test matters while the fixture sets up: the form is shown before the popup window
  // exists.
  bool HasOpenPopup() override { return Popup != nullptr && PopupIsShown(Popup); }
  // Commits the list's item for the reasons that take it, as the drop-down editor does.
  void CloseUp(TuiPopupCloseReason AReason) override {
    Reasons.push_back(AReason);
    // The item is taken before the popup closes. A reason other than these three is recorded and
    // closes the popup, but leaves the selection alone.
    if (AReason == pcrAccept || AReason == pcrToggle || AReason == pcrTab) Data->SelectListItem();
    if (Popup) Popup->ClosePopup();
  }
  TuiLookAndFeel* ListMasterLookAndFeel() override { return &PopupLookAndFeel; }

  // IuiDropDownEditHost
  void GetPopupOwnerBounds(TRect& R) override { R = BoundsRect(); }
  // The list's preferred size within what the screen allows beside the editor.
  void GetPopupContentSize(TSize& ASize) override {
    // The popup fills in the largest size it can have, and the data fits the list into it. Height
    // goes before width in this call, as in AdjustListSize().
    TSize m{};
    Popup->GetMaxVisualAreaSize(m);
    Data->GetPreferredSize(m.cy, m.cx, ASize);
  }
  void PositionPopupContent(const TRect& R) override { Data->SetListBounds(R); }
  bool PopupSizeStored() override { return SizeStored; }
  void SetPopupSizeStored(bool Value) override { SizeStored = Value; }
  void SetPopupResized(bool Value) override { Resized = Value; }
  bool PopupLimitedToWorkArea() override { return true; }
  bool DrawsNatively() override { return false; }
  TuiLookAndFeelKind PopupLookAndFeelKind() override { return lfStandard; }
  TuiLookAndFeelPainterClass PopupSkinPainter() override { return nullptr; }
  bool UsesVisualLookupData() override { return true; }
  bool CanResizeVisualArea(TSize& AContentSize, Integer AMaxHeight, Integer AMaxWidth) override {
    return Data->AdjustListSize(AContentSize, AMaxHeight, AMaxWidth);
  }
  // Nothing to free here: the fixture's unique_ptr owns the popup.
  void ReleasePopup() override {}
  void ProcessPopupKey(Word&, TShiftState) override {}

 private:
  bool WroteText = false;
};

class ComboListTest : public ComboFormTest {
 protected:
  void SetUp() override {
    ComboFormTest::SetUp();
    Edit = new TTestComboEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(20, 20, 150, 21);
    Form->Show();
    Host().ProcessMessages();
    Popup = std::make_unique<TuiComboBoxPopupWindow>(Edit);
    Edit->Popup = Popup.get();
    // Open() goes on pumping messages and checking after Popup(), so the popup must not hold it in
    // a modal loop.
    Popup->RunsModal = false;
    Popup->OnPopupShown = [this](TObject*) { Popup->Rebuild(); };
    Popup->SetPopupBorderStyle(epbsSingle);
    Popup->PopupAutoSize = true;
  }
  void TearDown() override {
    // Popup is still null if SetUp() stopped before creating it.
    if (Popup && PopupIsShown(Popup.get())) Popup->ClosePopup();
    Popup.reset();
    ComboFormTest::TearDown();
  }
  // Adds to what is there and numbers from 0 again: Items(2) called twice adds Item 0, Item 1,
  // Item 0, Item 1.
  void Items(Integer ACount, const std::string& APrefix = "Item ") {
    for (Integer i = 0; i < ACount; ++i) Edit->Props.GetLookupItems()->Add(APrefix + std::to_string(i));
  }
  // Builds the list in the popup and opens it, as the drop-down editor does.
  void Open() {
    Edit->Data->InitList(Popup.get());
    Popup->Popup(nullptr);
    Host().ProcessMessages();
    // A failed ASSERT leaves just this helper; the calling test runs on unless it checks for the
    // failure itself.
    ASSERT_TRUE(PopupIsShown(Popup.get()));
  }
  // A sizeable popup with its grip.
  void Sizeable() {
    Popup->SetPopupSizeable(true);
    Popup->SetPopupSysPanelStyle(true);
  }
  TuiComboBoxListBox* List() { return Edit->Data->ComboList(); }
  Integer Row() { return List()->GetRowHeight(-1); }
  TPoint ItemScreen(Integer AIndex) {
    const TRect r = List()->ItemRect(AIndex);
    return List()->ClientToScreen(TPoint{r.left + 10, (r.top + r.bottom) / 2});
  }
  // Presses at screen point A, moves to B and releases there.
  void Drag(TPoint A, TPoint B) {
    Host().MoveMouse(A.x, A.y);
    Host().MouseDown(A.x, A.y);
    // Moves in one jump; the messages are pumped before the release, so the drag is handled while
    // the button is still down.
    Host().MoveMouse(B.x, B.y);
    Host().ProcessMessages();
    Host().MouseUp(B.x, B.y);
    Host().ProcessMessages();
  }
  // Hides the base's two-argument version, so a test names the picture and gets the popup's own
  // rectangle.
  void SavePicture(const char* AName) { ComboFormTest::SavePicture(AName, Popup->BoundsRect()); }
  TPoint GripScreen() {
    const TRect g = Popup->EditViewInfo()->SizeGripHitRect;
    return Popup->ClientToScreen(TPoint{(g.left + g.right) / 2, (g.top + g.bottom) / 2});
  }

  TTestComboEdit* Edit = nullptr;
  std::unique_ptr<TuiComboBoxPopupWindow> Popup;
};
