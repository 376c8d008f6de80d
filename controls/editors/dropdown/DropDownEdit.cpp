/*
 * Runs the popup cycle of a drop-down editor. ChangeDropDownState leads to DropDown, which fires
 * the init event, lays the popup out and posts UIM_POPUPAGAIN to the popup window; the popup
 * reports back through PopupWindowShowed. CloseUp takes over the chosen value, records the reason
 * and asks the popup to close, and PopupWindowClosed then stores the size, releases the content
 * and fires the closing events. FPopupInitialized pairs each InitPopup with one ReleasePopup, also
 * when the popup never gets to open. In-place editing, focus changes and window destruction all
 * feed into this same cycle.
 */
#include "controls/editors/dropdown/DropDownEdit.h"

#include "controls/editors/base/PopupLookAndFeelKind.h"
#include "controls/editors/dropdown/DropDownEditViewData.h"
#include "controls/editors/values/VariantRoutines.h"
#include "controls/editors/control/EditFinally.h"
#include "controls/framework/base/Theme.h"
#include "controls/framework/containers/ContainerUnit.h"
#include "platform/forms/Messages.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiCustomDropDownEdit)
DEFINE_METACLASS(TuiCustomDropDownInnerEdit)

BEGIN_MESSAGE_TABLE(TuiCustomDropDownEdit)
  MESSAGE_HANDLER(CM_HINTSHOW, &TuiCustomDropDownEdit::CMHintShow)
  MESSAGE_HANDLER(UIM_SYNCLOOKUPWITHTEXT, &TuiCustomDropDownEdit::UIMSyncLookupWithText)
END_MESSAGE_TABLE

BEGIN_MESSAGE_TABLE(TuiCustomDropDownInnerEdit)
  MESSAGE_HANDLER(CM_HINTSHOW, &TuiCustomDropDownInnerEdit::CMHintShow)
END_MESSAGE_TABLE

// The Properties name the control that shows them.
TClass TuiCustomDropDownEditProperties::ContainerClass() { return TuiCustomDropDownEdit::StaticClass(); }

// Starts from the mask editor's classes and replaces three of them, so the remaining entries stay
// as the mask editor sets them.
TuiCustomEditClasses TuiCustomDropDownEdit::DropDownEditClasses() {
  TuiCustomEditClasses c = MaskEditClasses();
  c.Properties = TuiCustomDropDownEditProperties::StaticClass();
  c.InnerEdit = TuiCustomDropDownInnerEdit::StaticClass();
  c.EditData = TuiCustomDropDownEditData::StaticClass();
  return c;
}

TuiCustomDropDownEdit::TuiCustomDropDownEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses)
    : TuiCustomMaskEdit(AOwner, AIsInplace, AClasses) {
  // The base constructors ran their own set-up only; the drop-down part follows.
  SetupDropDownEditParts();
}

// Runs the same drop-down step as the constructor. The tests for existing parts make a second run
// harmless.
void TuiCustomDropDownEdit::SetupEditParts() {
  TuiCustomMaskEdit::SetupEditParts();
  SetupDropDownEditParts();
}

// In design mode no popup window is made, which is why other methods test FPopupWindow before
// using it.
void TuiCustomDropDownEdit::SetupDropDownEditParts() {
  if (!InDesignMode() && !FPopupWindow) CreatePopupWindow();
  if (!FPopupLookAndFeel) FPopupLookAndFeel = std::make_unique<TuiEditPopupControlLookAndFeel>(this);
}

TuiCustomDropDownEdit::~TuiCustomDropDownEdit() {
  if (TextProperties()->UsesLookupData() && LookupData()) LookupData()->PrepareForDestruction();
  // An opening still waiting in the queue is ended while the editor is whole, so its release and
  // close events can still reach the handlers.
  ProcessPendingPopupClose();
  if (FPopupWindow) {
    // The popup's events must not reach an editor half gone.
    FPopupWindow->OnCloseQuery = nullptr;
    FPopupWindow->OnPopupHidden = nullptr;
    FPopupWindow->OnPopupShown = nullptr;
  }
  FPopupWindow.reset();
  FPopupLookAndFeel.reset();
}

// The three handlers capture this editor, so they must not outlive it; the destructor clears them
// before it frees the window.
void TuiCustomDropDownEdit::CreatePopupWindow() {
  FPopupWindow = DropDownProperties()->GetPopupWindowClass()(this);
  FPopupWindow->SetTakesFocus(DropDownProperties()->PopupTakesFocus());
  FPopupWindow->SetStaysOnTop(!IsInPlaceEditor());
  FPopupWindow->Style()->GetLookAndFeel()->SetFollowedLookAndFeel(EditStyle()->GetLookAndFeel());
  FPopupWindow->OnCloseQuery = [this](TObject* Sender, bool& CanClose) { PopupWindowCloseQuery(Sender, CanClose); };
  FPopupWindow->OnPopupHidden = [this](TObject* Sender) { PopupWindowClosed(Sender); };
  FPopupWindow->OnPopupShown = [this](TObject* Sender) { PopupWindowShowed(Sender); };
}

// ---- events of the Properties ----

void TuiCustomDropDownEdit::FireNotify(TNotifyEvent TuiCustomDropDownEditProperties::*AEvent) {
  // The member pointer selects which event to fire, and Properties without a handler for it are
  // skipped.
  ForEachProperties<TuiCustomDropDownEditProperties>([&](TuiCustomDropDownEditProperties* P) {
    if (P->*AEvent) (P->*AEvent)(this);
  });
}

void TuiCustomDropDownEdit::FireClosePopup(TuiPopupCloseReason AReason) {
  ForEachProperties<TuiCustomEditProperties>([&](TuiCustomEditProperties* P) {
    if (P->OnPopupClosed) P->OnPopupClosed(this, AReason);
  });
}

// ---- the drop-down cycle ----

bool TuiCustomDropDownEdit::HasOpenPopup() { return FPopupWindow && PopupIsShown(FPopupWindow.get()); }

// Between DropDown posting the message and the popup handling it, HasOpenPopup is still false.
// Peeking with PM_NOREMOVE finds that state and leaves the message in the queue.
bool TuiCustomDropDownEdit::PopupOpeningQueued() {
  if (!FPopupWindow || !FPopupWindow->HandleAllocated()) return false;
  MSG msg{};
  return PeekMessage(&msg, FPopupWindow->WindowHandle(), UIM_POPUPAGAIN, UIM_POPUPAGAIN, PM_NOREMOVE) != FALSE;
}

void TuiCustomDropDownEdit::ChangeDropDownState(bool AValue) {
  if (AValue == HasOpenPopup()) return;
  if (!AValue) {
    CloseUp(pcrOther);
    return;
  }
  // Without this test a second request before the queue is processed would set up and post the
  // opening twice.
  if (PopupOpeningQueued()) return;
  DropDown();
}

void TuiCustomDropDownEdit::InitPopup() {
  if (FPopupInitialized) return;
  // Raised before the handlers run, so a nested call returns at once. If one throws, the flag goes
  // down again and the next attempt starts afresh.
  FPopupInitialized = true;
  try {
    if (TextProperties()->UsesLookupData() && LookupData()) LookupData()->BeforePopup();
    FireNotify(&TuiCustomDropDownEditProperties::OnInitPopup);
  } catch (...) {
    FPopupInitialized = false;
    throw;
  }
}

// Prepares the popup but does not show it: the opening follows when the posted message is handled.
// An editor without a visible window or popup does nothing.
void TuiCustomDropDownEdit::DropDown() {
  if (!HandleAllocated() || !IsWindowVisible(WindowHandle()) || !FPopupWindow) return;
  InitPopup();
  // Asked after InitPopup, so the answer reflects what BeforePopup and the OnInitPopup handlers
  // did. On refusal ReleasePopup closes the pair that InitPopup opened.
  if (!CanDropDown()) {
    ReleasePopup();
    return;
  }
  SetupPopupWindow();
  // The message needs a target window, so the handle is made before PostMessage.
  FPopupWindow->HandleNeeded();
  FPopupWindow->SetPopupFocusedControl(GetPopupFocusedControl());
  PostMessage(FPopupWindow->WindowHandle(), UIM_POPUPAGAIN, 0, 0);
}

// The order matters: content and properties come first because the size depends on them, then
// origin and correction to the work area, then the bounds. Also called by ActivePropertiesChanged
// to lay out an open popup again.
void TuiCustomDropDownEdit::SetupPopupWindow() {
  TuiCustomEditPopupWindow* popup = FPopupWindow.get();
  popup->SetTakesFocus(DropDownProperties()->PopupTakesFocus());
  AttachPopupContent();
  SetupPopupWindowProperties();
  TPoint p{};
  popup->Calculating = true;
  WithFinally(
      [&] {
        popup->CalculateSize();
        popup->ComputePopupOrigin(p);
        popup->CorrectBoundsToWorkArea(p);
      },
      [&] { popup->Calculating = false; });
  popup->SetBounds(p.x, p.y, popup->GetWidth(), popup->GetHeight());
  // The popup's view info has to match the new bounds before its inner area can be used to place
  // the content.
  popup->Rebuild();
  PositionPopupContent(popup->EditViewInfo()->InnerArea);
  if (popup->HandleAllocated()) popup->UpdateRegion();
  if (RunsOnXPOrLater()) {
    if (TCustomForm* form = GetParentForm(this)) {
      popup->SetAlphaBlend(form->GetAlphaBlend());
      popup->SetAlphaBlendValue(form->GetAlphaBlendValue());
      popup->SetTransparentColor(form->GetTransparentColor());
      popup->SetTransparentColorValue(form->GetTransparentColorValue());
    }
  }
}

void TuiCustomDropDownEdit::SetupPopupWindowProperties() {
  TuiCustomDropDownEditProperties* props = DropDownProperties();
  TuiCustomEditPopupWindow* popup = FPopupWindow.get();
  popup->AnchorParent = Parent();
  popup->Direction = props->PopupDirection();
  popup->HorzAlignment = props->GetPopupHorzAlign();
  popup->VertAlignment = props->PopupVertAlign();
  popup->SetPopupClientEdge(props->GetPopupClientEdge());
  popup->PopupMinHeight = props->GetPopupMinHeight();
  popup->PopupMinWidth = props->GetPopupMinWidth();
  popup->PopupAutoSize = props->GetPopupAutoSize();
  popup->SetPopupSizeable(props->GetPopupSizeable());
  popup->SetPopupSysPanelStyle(props->GetPopupSysPanelStyle());
  TuiCustomDropDownEditData* data = DropDownEditData();
  // A resizable popup of an in-place editor takes its size from the edit data, where
  // PopupWindowClosed saved it. In other cases, or without edit data, the Properties give the
  // size.
  if (IsInPlaceEditor() && props->GetPopupSizeable() && data != nullptr) {
    popup->PopupWidth = data->StoredWidth;
    popup->PopupHeight = data->StoredHeight;
  } else {
    popup->PopupWidth = props->GetPopupWidth();
    popup->PopupHeight = props->GetPopupHeight();
  }
  popup->SetShowCloseButton(EditStyle()->PopupCloseButtonValue());
  TuiCustomEditViewInfo* vi = EditViewInfo();
  popup->SetPopupBorderStyle(vi->PopupBorderStyle);
  popup->SetNativeStyle(vi->NativeStyle);
  popup->SetShadow(vi->Shadow);
}

// Gives the area the popup is anchored to, moved by the editor's position into its parent's
// coordinates. An area of 0, 0, 100, 21 in an editor at 40, 10 becomes 40, 10, 140, 31.
void TuiCustomDropDownEdit::GetPopupOwnerBounds(TRect& R) {
  TuiCustomEditViewInfo* vi = EditViewInfo();
  if (IsInPlaceEditor() && !IsRectEmpty(&InplaceVisibleBounds)) {
    R = InplaceVisibleBounds;
  } else {
    TrackedMouseArea(R);
    if (vi->Shadow) R.right += uiContainerShadowWidth;
  }
  OffsetRect(&R, GetLeft(), GetTop());
}

// The list control gets the focus only when lookup data is in use and the popup takes the focus.
// Otherwise typing stays with the inner edit, and the result is null when there is none.
TWinControl* TuiCustomDropDownEdit::GetPopupFocusedControl() {
  TuiCustomDropDownEditProperties* props = DropDownProperties();
  if (props->UsesLookupData() && LookupData() && props->IsDropDownCapable() && props->PopupTakesFocus())
    return LookupData()->ListControl();
  return InnerEdit() ? InnerEdit()->Control() : nullptr;
}

void TuiCustomDropDownEdit::AttachPopupContent() {
  TuiCustomDropDownEditProperties* props = DropDownProperties();
  if (FPopupWindow && LookupData() && props->UsesLookupData() && !InDesignMode() && props->IsDropDownCapable())
    LookupData()->InitList(FPopupWindow.get());
}

void TuiCustomDropDownEdit::PositionPopupContent(const TRect& R) {
  if (LookupData() && DropDownProperties()->UsesLookupData()) LookupData()->SetListBounds(R);
}

// Only Tab, toggle and accept take over the list's choice; other reasons close the popup without
// it. If writing the value throws, ClosePopup is not reached and the popup stays open.
void TuiCustomDropDownEdit::CloseUp(TuiPopupCloseReason AReason) {
  if (!HasOpenPopup()) return;
  // The change events come out also when the value is refused: the popup then stays open and
  // the error goes on, but the editor keeps reporting its changes. OnChange may free the editor,
  // and its popup with it.
  const TuiObjectLinkGuard link(this);
  HoldChangeEvents(true);
  WithFinally(
      [&] {
        // This return leaves only the inner function, so the popup is still closed below.
        if (AReason != pcrTab && AReason != pcrToggle && AReason != pcrAccept) return;
        if (LookupData() && TextProperties()->UsesLookupData()) {
          const bool moved = MovesLookupKey([&] { LookupData()->SelectListItem(); });
          // Choosing the item that is already current moves no key, and so does not mark the value
          // as changed by the user.
          if (ValueModified() && moved) SetModifiedByUser();
        }
        if (DropDownProperties()->ImmediatePost && CanPostEditValue()) WriteEditValue(true);
      },
      [&] { HoldChangeEvents(false); });
  if (!link.Alive()) return;
  // Set before ClosePopup, because DoCloseUp passes the reason on to the handlers once the popup
  // is hidden.
  FCloseUpReason = AReason;
  FPopupWindow->ClosePopup();
}

// Counterpart of InitPopup. The flag goes down first, so a second call, such as the one in
// DestroyWnd after CloseUp, fires nothing.
void TuiCustomDropDownEdit::ReleasePopup() {
  if (!FPopupInitialized) return;
  FPopupInitialized = false;
  if (LookupData() && TextProperties()->UsesLookupData()) LookupData()->SelectCurrentInList();
  FireNotify(&TuiCustomDropDownEditProperties::OnReleasePopup);
}

void TuiCustomDropDownEdit::DoCloseUp() {
  FireClosePopup(FCloseUpReason);
  FireNotify(&TuiCustomDropDownEditProperties::OnCloseUp);
}

void TuiCustomDropDownEdit::PopupWindowClosed(TObject*) {
  TuiCustomDropDownEditProperties* props = DropDownProperties();
  // The size is kept only when FPopupResized is up, and PopupWindowShowed lowers that flag at each
  // showing. An in-place editor saves the size in its edit data, other editors in their
  // Properties.
  if (props->GetPopupSizeable() && FPopupResized && FPopupWindow) {
    if (IsInPlaceEditor()) {
      if (TuiCustomDropDownEditData* data = DropDownEditData()) {
        data->SizeStored = true;
        data->StoredWidth = FPopupWindow->GetWidth();
        data->StoredHeight = FPopupWindow->GetHeight();
      }
    } else {
      props->SetPopupWidth(FPopupWindow->GetWidth());
      props->SetPopupHeight(FPopupWindow->GetHeight());
    }
  }
  ReleasePopup();
  // A fixed list is refreshed before the close events, so handlers already meet the editor in its
  // closed state; the refresh after DoCloseUp picks up what they changed.
  if (props->GetEditingStyle() == tekFixedList) QuickRecalcContainer(false);
  DoCloseUp();
  QuickRecalcContainer(false);
  if (!HandleAllocated()) UpdateHotWhileOpen();
}

void TuiCustomDropDownEdit::PopupWindowShowed(TObject*) {
  QuickRecalcContainer(false);
  // The content can be placed only after the popup's view info is calculated, since its inner area
  // comes from there.
  FPopupWindow->ComputeViewInfo();
  PositionPopupContent(FPopupWindow->EditViewInfo()->InnerArea);
  NotifyPopupShown();
  RefreshDrawnValue();
  // Lowered last, so size changes made while the popup was being shown are not stored later.
  FPopupResized = false;
}

void TuiCustomDropDownEdit::NotifyPopupShown() {
  // Resets the reason left from the previous cycle, so a popup that closes without CloseUp reports
  // pcrOther.
  FCloseUpReason = pcrOther;
  FireNotify(&TuiCustomDropDownEditProperties::OnPopup);
}

// The same CanClose goes through each handler in turn, so a later one sees the earlier answer and
// can change it.
void TuiCustomDropDownEdit::PopupWindowCloseQuery(TObject*, bool& CanClose) {
  ForEachProperties<TuiCustomDropDownEditProperties>([&](TuiCustomDropDownEditProperties* P) {
    if (P->OnCloseQuery) P->OnCloseQuery(this, CanClose);
  });
}

// A discarded opening message means the popup was initialized but not shown. PopupWindowClosed is
// then called by hand, so that OnInitPopup still gets its matching release and close events.
void TuiCustomDropDownEdit::ProcessPendingPopupClose() {
  if (!FPopupWindow || !FPopupWindow->HandleAllocated()) return;
  if (DiscardPendingMessages(FPopupWindow->WindowHandle(), UIM_POPUPAGAIN, UIM_POPUPAGAIN, false))
    PopupWindowClosed(FPopupWindow.get());
}

void TuiCustomDropDownEdit::UpdateHotWhileOpen() {
  FHotWhileOpen = HasOpenPopup() && ViewInfo()->StateFlags.Contains(uicsHotTrack);
}

// ---- the popup's host ----

TuiLookAndFeelKind TuiCustomDropDownEdit::PopupLookAndFeelKind() { return GetPopupLookAndFeelKind(this); }

TuiLookAndFeelPainterClass TuiCustomDropDownEdit::PopupSkinPainter() {
  return FPopupWindow ? FPopupWindow->Style()->GetLookAndFeel()->SkinPainter() : nullptr;
}

bool TuiCustomDropDownEdit::UsesVisualLookupData() {
  TuiCustomDropDownEditProperties* props = DropDownProperties();
  return LookupData() != nullptr && props->UsesLookupData() && props->IsDropDownCapable();
}

// Without lookup data there is nothing to object to a size. Otherwise the lookup data decides, and
// may adjust the content size passed by reference.
bool TuiCustomDropDownEdit::CanResizeVisualArea(TSize& AContentSize, Integer AMaxHeight, Integer AMaxWidth) {
  return LookupData() == nullptr || LookupData()->AdjustListSize(AContentSize, AMaxHeight, AMaxWidth);
}

// ---- overrides ----

bool TuiCustomDropDownEdit::Focused() { return TuiCustomMaskEdit::Focused() || HasOpenPopup(); }

void TuiCustomDropDownEdit::StartInplaceEditing(TuiCustomEditData*& AEditData) {
  TuiCustomMaskEdit::StartInplaceEditing(AEditData);
  TuiCustomDropDownEditData* data = DropDownEditData();
  // Read after the base call, once in-place editing has begun. EndInplaceEditing writes the flag
  // back to the edit data.
  FPopupSizeStored = data != nullptr && data->SizeStored && DropDownProperties()->GetPopupSizeable();
  if (DropDownProperties()->GetImmediatePopup()) ChangeDropDownState(true);
}

void TuiCustomDropDownEdit::StartInplaceEditingByKey(char Key, TuiCustomEditData*& AEditData) {
  TuiCustomMaskEdit::StartInplaceEditingByKey(Key, AEditData);
  TuiCustomDropDownEditProperties* props = DropDownProperties();
  // As a signed char, a letter above 127 would be negative and fail the test for printable
  // characters; unsigned, the byte 0xE9 counts as 233 and passes.
  const auto c = static_cast<unsigned char>(Key);
  if (c >= 32 && props->GetImmediateDropDown() && !props->GetImmediatePopup() && !ForwardsActivationKey(Key))
    ChangeDropDownState(true);
  // A key that is not forwarded to the editor goes to the popup, so the first typed character is
  // not lost.
  if (!ForwardsActivationKey(Key)) PostCharToPopup(c);
}

void TuiCustomDropDownEdit::StartInplaceEditingByMouse(TShiftState Shift, Integer X, Integer Y,
                                                       TuiCustomEditData*& AEditData) {
  // Marks activation by mouse for the length of the base call, and is lowered also if that call
  // throws.
  FActivatingByMouse = true;
  WithFinally([&] { TuiCustomMaskEdit::StartInplaceEditingByMouse(Shift, X, Y, AEditData); },
              [&] { FActivatingByMouse = false; });
}

// An open popup is closed before the base class ends the editing, and an opening still queued is
// dropped afterwards, so no popup appears for an editor already finished. Closing with pcrOther
// takes nothing from the list.
bool TuiCustomDropDownEdit::EndInplaceEditing() {
  if (HasOpenPopup()) CloseUp(pcrOther);
  if (TuiCustomDropDownEditData* data = DropDownEditData()) data->SizeStored = FPopupSizeStored;
  const bool result = TuiCustomMaskEdit::EndInplaceEditing();
  ProcessPendingPopupClose();
  return result;
}

void TuiCustomDropDownEdit::StyleObjectChanged(TObject* Sender) {
  if (HandleAllocated() && FPopupLookAndFeel) FPopupLookAndFeel->SynchronizeLookAndFeel();
  TuiCustomMaskEdit::StyleObjectChanged(Sender);
}

// Adds the popup state to the view data, but only when it is of the drop-down kind. The caller
// owns the result.
TuiCustomEditViewData* TuiCustomDropDownEdit::BuildViewData() {
  TuiCustomEditViewData* vd = TuiCustomMaskEdit::BuildViewData();
  if (auto* dd = dynamic_cast<TuiCustomDropDownEditViewData*>(vd)) {
    dd->PopupShown = HasOpenPopup();
    dd->HotWhileOpen = FHotWhileOpen;
    dd->FindSelection = FindSelection();
  }
  return vd;
}

void TuiCustomDropDownEdit::CreateWnd() {
  TuiCustomMaskEdit::CreateWnd();
  AttachPopupContent();
}

void TuiCustomDropDownEdit::DestroyWnd() {
  if (FPopupWindow) {
    CloseUp(pcrOther);
    // CloseUp returns at once when the popup is not open, so this releases one that was
    // initialized but is still waiting to open.
    ReleasePopup();
    FPopupWindow->DestroyHandle();
  }
  TuiCustomMaskEdit::DestroyWnd();
}

void TuiCustomDropDownEdit::ButtonDown(Integer AVisibleIndex) {
  TuiCustomEditViewInfo* vi = EditViewInfo();
  // The visible index is a position in ButtonInfos and can differ from the button's own index, so
  // the comparison goes through the button info.
  if (AVisibleIndex >= 0 && AVisibleIndex < vi->ButtonCount() &&
      vi->ButtonInfos[AVisibleIndex]->ButtonIndex == DropDownProperties()->DropDownButtonIndex())
    ChangeDropDownState(true);
}

void TuiCustomDropDownEdit::DoExit() {
  CloseUp(pcrOther);
  FocusChanged();
  TuiCustomMaskEdit::DoExit();
}

void TuiCustomDropDownEdit::BeforeTabKey(TShiftState Shift) {
  if (HasOpenPopup() && DropDownProperties()->GetPostPopupValueOnTab()) CloseUp(pcrTab);
}

void TuiCustomDropDownEdit::FocusChanged() {
  // The container's Focused is asked because this class's own override is true while the popup is
  // open, which would keep the popup from ever closing here.
  if (!DropDownProperties()->PopupTakesFocus() && !TuiContainer::Focused()) CloseUp(pcrOther);
  TuiCustomMaskEdit::FocusChanged();
}

// Forgets a stored popup size and goes back to the size in the Properties.
void TuiCustomDropDownEdit::EditDataCleared() {
  TuiCustomMaskEdit::EditDataCleared();
  if (TuiCustomDropDownEditData* data = DropDownEditData()) {
    data->SizeStored = false;
    data->StoredWidth = DropDownProperties()->GetPopupWidth();
    data->StoredHeight = DropDownProperties()->GetPopupHeight();
  }
}

// The mask 0x3C00 is 0x400 + 0x800 + 0x1000 + 0x2000, the bits 10 to 13; clearing them takes those
// values off the base class's ignored list.
TuiContainerStyleValues TuiCustomDropDownEdit::IgnoredStyleValues() {
  // The popup border style and the button styles (values 10 to 13) apply to drop-down editors.
  return TuiContainerStyleValues::FromBits(TuiCustomMaskEdit::IgnoredStyleValues().Bits() & ~0x3C00u);
}

// With an in-place popup open, keys with Alt or Ctrl and codes outside 32 to 255 count as button
// shortcuts. Enter, code 13, does; a plain A, code 65, does not.
bool TuiCustomDropDownEdit::IsButtonClickShortCut(Word Key, TShiftState Shift) {
  if (TuiCustomMaskEdit::IsButtonClickShortCut(Key, Shift)) return true;
  return IsInPlaceEditor() && HasOpenPopup() &&
         (Shift.Contains(ssAlt) || Shift.Contains(ssCtrl) || Key < 32 || Key > 255);
}

void TuiCustomDropDownEdit::ActivePropertiesChanged(TObject* Sender) {
  if (!DropDownProperties()->GetPopupSizeable()) FPopupSizeStored = false;
  // An open popup is laid out again at once, so it does not keep showing the old settings.
  if (HasOpenPopup()) SetupPopupWindow();
  TuiCustomMaskEdit::ActivePropertiesChanged(Sender);
}

// Keys are withheld only when typing opens a popup that takes the focus. An 'a' then goes to the
// popup, while Enter is still forwarded to the editor.
bool TuiCustomDropDownEdit::ForwardsActivationKey(char AKey) {
  TuiCustomDropDownEditProperties* props = DropDownProperties();
  if (!props->GetImmediateDropDown()) return true;
  return !(props->PopupTakesFocus() && AKey != '\r');
}

// Asks for Tab under the same condition that BeforeTabKey uses, so the key arrives there and can
// post the popup's value.
bool TuiCustomDropDownEdit::WantsTabKey() {
  return TuiCustomMaskEdit::WantsTabKey() || (HasOpenPopup() && DropDownProperties()->GetPostPopupValueOnTab());
}

bool TuiCustomDropDownEdit::CanNavigateLookup(bool AByWheel) {
  if (IsBeingDestroyed() || InnerEdit() == nullptr) return false;
  // With its popup closed, an in-place editor leaves the keys alone and follows only the wheel.
  if (IsInPlaceEditor() && !AByWheel && !HasOpenPopup()) return false;
  return true;
}

// A result of 1 keeps the hint from showing while the popup is open.
void TuiCustomDropDownEdit::CMHintShow(TMessage& M) { M.Result = HasOpenPopup() ? 1 : 0; }

// The inner edit lets its container decide, so both give the same answer; without a container the
// hint is allowed.
void TuiCustomDropDownInnerEdit::CMHintShow(TMessage& M) {
  TuiContainer* container = OwningContainer();
  M.Result = container != nullptr ? container->Perform(CM_HINTSHOW, M.WParam, M.LParam) : 0;
}
