/*
 * Hosts the application's control in the popup by moving it there and back. InitPopup refuses a
 * control that would contain its own popup; SetupPopupWindow remembers the control's state and
 * reparents it; PopupWindowClosed, or the destructor while the popup is shown, gives the state
 * back. FStateSaved ties the two halves together, so a repeated setup does not overwrite the
 * remembered state and a repeated restore does nothing.
 */
#include "controls/editors/popupedit/PopupEdit.h"

#include "controls/editors/EditErrors.h"
#include "controls/editors/popupedit/PopupEditTexts.h"
#include "controls/editors/text/TextEditorPublished.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiCustomPopupEdit)
DEFINE_METACLASS(TuiPopupEdit)

BEGIN_PUBLISHED_TABLE(TuiPopupEdit)
  TextEditorPublishedProps<Self>()
END_PUBLISHED_TABLE

TClass TuiCustomPopupEditProperties::ContainerClass() { return TuiPopupEdit::StaticClass(); }

// Static because the constructors call it for their base's arguments, before the object exists; it
// changes only the Properties class of the inherited set.
TuiCustomEditClasses TuiCustomPopupEdit::PopupEditClasses() {
  TuiCustomEditClasses c = DropDownEditClasses();
  c.Properties = TuiCustomPopupEditProperties::StaticClass();
  return c;
}

TuiCustomEditClasses TuiPopupEdit::PublishedClasses() {
  TuiCustomEditClasses c = PopupEditClasses();
  c.Properties = TuiPopupEditProperties::StaticClass();
  return c;
}

TuiCustomPopupEdit::TuiCustomPopupEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses)
    : TuiCustomDropDownEdit(AOwner, AIsInplace, AClasses) {
  FParentWatch = std::make_unique<TuiFreeNotificator>(nullptr);
  FParentWatch->OnComponentFreed = [this](TObject*, TComponent* AComponent) { SavedParentFreed(AComponent); };
}

TuiCustomPopupEdit::~TuiCustomPopupEdit() {
  // The control goes back to its place before the popup that holds it goes.
  if (PopupWindow() && PopupIsShown(PopupWindow())) RestoreControlState();
  FParentWatch.reset();
}

void TuiCustomPopupEdit::SavedParentFreed(TComponent* AComponent) {
  if (AComponent == FSavedParent) FSavedParent = nullptr;
}

void TuiCustomPopupEdit::InitPopup() {
  TControl* control = PopupProperties()->GetPopupControl();
  // The walk climbs from the popup's anchor control through its parents. If the popup control is,
  // say, the form that holds the anchor, reparenting it would put the form inside a popup that
  // hangs on that same form.
  if (control != nullptr && PopupWindow() != nullptr) {
    bool circular = control == PopupWindow();
    for (TControl* c = PopupWindow()->AnchorControl(); c != nullptr && !circular; c = c->Parent())
      circular = c == control;
    if (circular) throw EuiEditError(uiEditorText(sEditCircularReference));
  }
  TuiCustomDropDownEdit::InitPopup();
}

TWinControl* TuiCustomPopupEdit::GetPopupFocusedControl() {
  // Null for a control without a window of its own, as well as for no control at all.
  return dynamic_cast<TWinControl*>(PopupProperties()->GetPopupControl());
}

void TuiCustomPopupEdit::GetPopupContentSize(TSize& ASize) {
  TControl* control = PopupProperties()->GetPopupControl();
  ASize = control != nullptr ? TSize{control->GetWidth(), control->GetHeight()} : TSize{0, 0};
}

void TuiCustomPopupEdit::PositionPopupContent(const TRect& R) {
  if (TControl* control = PopupProperties()->GetPopupControl())
    control->SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
}

void TuiCustomPopupEdit::SaveControlState() {
  TControl* control = PopupProperties()->GetPopupControl();
  // Set up again while shown (changed properties): what the control had before it came stays.
  if (control == nullptr || (FStateSaved && control->Parent() == PopupWindow())) return;
  FSavedAlign = control->GetAlign();
  if (auto* form = dynamic_cast<TCustomForm*>(control)) {
    FSavedBorderStyle = form->GetBorderStyle();
    form->SetBorderStyle(bsNone);
  }
  // The bounds are read after a form has lost its border, and RestoreControlState sets them before
  // the border returns, so both steps deal with a borderless form.
  FSavedBounds = control->BoundsRect();
  // An earlier parent can still be held here: when the control is freed in the popup,
  // RestoreControlState finds no control and returns without clearing it.
  if (FSavedParent) FParentWatch->UnwatchComponent(FSavedParent);
  FSavedParent = control->Parent();
  if (FSavedParent) FParentWatch->WatchComponent(FSavedParent);
  FSavedVisible = control->GetVisible();
  FStateSaved = true;
}

void TuiCustomPopupEdit::RestoreControlState() {
  TControl* control = PopupProperties()->GetPopupControl();
  if (control == nullptr || !FStateSaved) return;
  // Cleared before the control moves, so a nested call returns at once. The control is taken from
  // the Properties again, which is why SetPopupControl closes the popup before it stores another
  // one.
  FStateSaved = false;
  control->SetVisible(false);
  // The focus leaves the control before it moves.
  if (PopupWindow()) PopupWindow()->SetFocusedControl(PopupWindow());
  // A parent freed in the meantime is null by now, which leaves the control without a parent.
  control->SetParent(FSavedParent);
  // The alignment goes first, as alClient from the popup would otherwise override the restored
  // bounds.
  control->SetAlign(FSavedAlign);
  control->SetBoundsRect(FSavedBounds);
  if (auto* form = dynamic_cast<TCustomForm*>(control)) form->SetBorderStyle(FSavedBorderStyle);
  control->SetVisible(FSavedVisible);
  if (FSavedParent) FParentWatch->UnwatchComponent(FSavedParent);
  FSavedParent = nullptr;
}

void TuiCustomPopupEdit::SetupPopupWindow() {
  TControl* control = PopupProperties()->GetPopupControl();
  if (control == nullptr || PopupWindow() == nullptr) return TuiCustomDropDownEdit::SetupPopupWindow();
  SaveControlState();
  control->SetParent(PopupWindow());
  control->SetVisible(true);
  TuiCustomDropDownEdit::SetupPopupWindow();
  // Set last, because from here on the control's size follows the popup, and GetPopupContentSize
  // would report the popup's own size.
  control->SetAlign(alClient);
}

void TuiCustomPopupEdit::PopupWindowClosed(TObject* Sender) {
  RestoreControlState();
  TuiCustomDropDownEdit::PopupWindowClosed(Sender);
}

void TuiCustomPopupEdit::ClosePopupWithReason(TObject*, TuiPopupCloseReason AReason) {
  SetCloseUpReason(AReason);
  // Only posted, so a handler inside the hosted control can call this and return before the
  // control is moved out of the popup.
  PostPopupCloseRequest(PopupWindow());
}
