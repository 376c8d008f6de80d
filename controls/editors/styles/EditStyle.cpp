/*
 * Reads and writes the six editor values of a style. A getter goes through Lookup, which takes the
 * field of the style that FindValueSource finds and otherwise calls the value's virtual default;
 * in a style that is not a base style that default asks the parent, so the question climbs until a
 * base style answers with a constant. A setter goes through WriteValue, which marks the value
 * assigned and reports the change, after values shared by all states have been handed to the base
 * style. The rest publishes the properties and supplies the factories that create the styles.
 */
#include "controls/editors/styles/EditStyle.h"

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiCustomEditStyle)
DEFINE_METACLASS(TuiEditStyle)
DEFINE_METACLASS(TuiEditStyleController)

namespace {
// Null until a controller is set, and styles that ask for a fallback then get none. Nothing here
// deletes the object it points to.
TuiEditStyleController* gDefaultEditStyleController = nullptr;

// Indexed by the value's number less svButtonStyle, so the order must follow the sv constants:
// svGradient is 14, and 14 - 10 = 4 gives "Gradient".
const char* const kEditValueNames[6] = {"ButtonStyle",     "ButtonTransparency", "PopupBorderStyle",
                                        "GradientButtons", "Gradient",           "GradientDirection"};
}  // namespace

TuiEditStyleController* GetDefaultEditStyleController() { return gDefaultEditStyleController; }
void SetDefaultEditStyleController(TuiEditStyleController* AController) { gDefaultEditStyleController = AController; }

// ---- TuiCustomEditStyle ----

TuiCustomEditStyle::TuiCustomEditStyle(TPersistent* AOwner, bool ADirectAccessMode, TuiContainerStyle* AParentStyle,
                                       Byte AState)
    : TuiContainerStyle(AOwner, ADirectAccessMode, AParentStyle, AState) {
  // The container style took its own fallback while constructing; this class's answer may differ.
  if (IsBase() && StyleControllerInUse() != GetFallbackStyleController()) WriteStyleController(nullptr);
}

TuiContainerStyleFactory TuiCustomEditStyle::Factory() {
  return [](TPersistent* AOwner, bool ADirect, TuiContainerStyle* AParent, Byte AState) {
    return new TuiCustomEditStyle(AOwner, ADirect, AParent, AState);
  };
}

TuiStyleController* TuiCustomEditStyle::GetFallbackStyleController() {
  if (DirectAccessMode()) return nullptr;
  // A style without an owner container still gets the default controller; a container has to exist
  // and say it is in place to be left out.
  if (IuiStyledContainer* c = GetOwnerContainer(); c != nullptr && c->IsInPlaceEditor()) return nullptr;
  return GetDefaultEditStyleController();
}

// The parent's getter runs its full lookup, so a value assigned to the parent or found through its
// sources wins over the constant. A style that is not a base style relies on having a parent here.
TuiEditButtonStyle TuiCustomEditStyle::DefaultButtonStyleFor() {
  return IsBase() ? btsDefault : ParentEditStyle()->GetButtonStyle();
}
TuiEditButtonTransparency TuiCustomEditStyle::GetDefaultButtonTransparency() {
  return IsBase() ? ebtNone : ParentEditStyle()->GetButtonTransparency();
}
bool TuiCustomEditStyle::GetDefaultGradient() { return IsBase() ? false : ParentEditStyle()->GetGradient(); }
bool TuiCustomEditStyle::GetDefaultGradientButtons() {
  return IsBase() ? false : ParentEditStyle()->UsesGradientButtons();
}
TuiEditGradientDirection TuiCustomEditStyle::GetDefaultGradientDirection() {
  return IsBase() ? dirDown : ParentEditStyle()->GetGradientDirection();
}
TuiEditPopupBorderStyle TuiCustomEditStyle::GetDefaultPopupBorderStyle() {
  return IsBase() ? epbsDefault : ParentEditStyle()->GetPopupBorderStyle();
}

// AValue, AField and ADefault must all name the same value, as nothing ties them together.
// ADefault points to a virtual method, so a derived style's override is the one that runs.
template <class T>
T TuiCustomEditStyle::Lookup(TuiContainerStyleValue AValue, T TuiCustomEditStyle::*AField,
                             T (TuiCustomEditStyle::*ADefault)()) {
  // Direct access stops at this style's own field or its default, without searching for another
  // source.
  if (DirectAccessMode()) return OwnAssignedValues().Contains(AValue) ? this->*AField : (this->*ADefault)();
  // A source other than an edit style (a plain controller's) cannot have an editor value assigned.
  if (auto* s = dynamic_cast<TuiCustomEditStyle*>(FindValueSource(AValue))) return s->*AField;
  return (this->*ADefault)();
}

template <class T>
void TuiCustomEditStyle::WriteValue(TuiContainerStyleValue AValue, T TuiCustomEditStyle::*AField, const T& Value) {
  // Equality alone is not enough to skip the write: setting btsDefault on a new style changes no
  // field, but it must mark the value assigned so that the style stops following its parent or
  // controller.
  if (OwnAssignedValues().Contains(AValue) && this->*AField == Value) return;
  this->*AField = Value;
  Include(AValue);
  NotifyChanged();
}

TuiEditButtonStyle TuiCustomEditStyle::GetButtonStyle() {
  return Lookup(svButtonStyle, &TuiCustomEditStyle::FButtonStyle, &TuiCustomEditStyle::DefaultButtonStyleFor);
}
TuiEditButtonTransparency TuiCustomEditStyle::GetButtonTransparency() {
  return Lookup(svButtonTransparency, &TuiCustomEditStyle::FButtonTransparency,
                &TuiCustomEditStyle::GetDefaultButtonTransparency);
}
bool TuiCustomEditStyle::GetGradient() {
  return Lookup(svGradient, &TuiCustomEditStyle::FGradient, &TuiCustomEditStyle::GetDefaultGradient);
}
bool TuiCustomEditStyle::UsesGradientButtons() {
  return Lookup(svGradientButtons, &TuiCustomEditStyle::FGradientButtons, &TuiCustomEditStyle::GetDefaultGradientButtons);
}
TuiEditGradientDirection TuiCustomEditStyle::GetGradientDirection() {
  return Lookup(svGradientDirection, &TuiCustomEditStyle::FGradientDirection,
                &TuiCustomEditStyle::GetDefaultGradientDirection);
}
TuiEditPopupBorderStyle TuiCustomEditStyle::GetPopupBorderStyle() {
  return Lookup(svPopupBorderStyle, &TuiCustomEditStyle::FPopupBorderStyle,
                &TuiCustomEditStyle::GetDefaultPopupBorderStyle);
}
// The close-button flag has no value number and no assigned mark, so it bypasses Lookup and
// controllers have no say in it.
bool TuiCustomEditStyle::PopupCloseButtonValue() { return FindEditBase()->FShowsCloseButton; }

// Each state may have its own button style; the other values are shared through the base style.
void TuiCustomEditStyle::SetButtonStyle(TuiEditButtonStyle Value) {
  WriteValue(svButtonStyle, &TuiCustomEditStyle::FButtonStyle, Value);
}
void TuiCustomEditStyle::SetButtonTransparency(TuiEditButtonTransparency Value) {
  // Handed on before anything is written, so a state style's own field and assigned mark stay as
  // they were and the base style reports the change.
  if (!IsBase()) return FindEditBase()->SetButtonTransparency(Value);
  WriteValue(svButtonTransparency, &TuiCustomEditStyle::FButtonTransparency, Value);
}
void TuiCustomEditStyle::SetGradient(bool Value) {
  if (!IsBase()) return FindEditBase()->SetGradient(Value);
  WriteValue(svGradient, &TuiCustomEditStyle::FGradient, Value);
}
void TuiCustomEditStyle::SetGradientDirection(TuiEditGradientDirection Value) {
  if (!IsBase()) return FindEditBase()->SetGradientDirection(Value);
  WriteValue(svGradientDirection, &TuiCustomEditStyle::FGradientDirection, Value);
}
void TuiCustomEditStyle::SetPopupBorderStyle(TuiEditPopupBorderStyle Value) {
  if (!IsBase()) return FindEditBase()->SetPopupBorderStyle(Value);
  WriteValue(svPopupBorderStyle, &TuiCustomEditStyle::FPopupBorderStyle, Value);
}

bool TuiCustomEditStyle::NameOfStyleValue(TuiContainerStyleValue AValue, AnsiString& AName) {
  // One range test covers the six values because their numbers are consecutive; every other number
  // is left to the container style.
  if (AValue >= svButtonStyle && AValue <= svGradientDirection) {
    AName = kEditValueNames[AValue - svButtonStyle];
    return true;
  }
  return TuiContainerStyle::NameOfStyleValue(AValue, AName);
}

bool TuiCustomEditStyle::ValueIsAssigned(TuiContainerStyleValue AValue) {
  // A source other than this style counts as well, so true does not mean that the value is set on
  // this very object.
  if (AValue >= svButtonStyle && AValue <= svGradientDirection) return FindValueSource(AValue) != nullptr;
  return TuiContainerStyle::ValueIsAssigned(AValue);
}

TuiEditStyleController* TuiCustomEditStyle::GetStyleController() {
  // Null means either no controller at all or one that is not an edit style controller.
  return dynamic_cast<TuiEditStyleController*>(ResolveStyleController());
}
void TuiCustomEditStyle::SetStyleController(TuiEditStyleController* Value) { WriteStyleController(Value); }
TuiEditStyleController* TuiCustomEditStyle::ActiveStyleController() {
  return dynamic_cast<TuiEditStyleController*>(StyleControllerInUse());
}

void TuiCustomEditStyle::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TuiCustomEditStyle*>(Source);
  // A source of another kind has no editor values to give, so the editor fields are not touched
  // here.
  if (src == nullptr) return TuiContainerStyle::Assign(Source);
  HoldChanges();
  try {
    // The stored fields are copied, not the getters' answers, and the setters are avoided because
    // they would mark every value assigned, including those src merely inherits.
    FButtonStyle = src->FButtonStyle;
    FButtonTransparency = src->FButtonTransparency;
    FGradient = src->FGradient;
    FGradientButtons = src->FGradientButtons;
    FGradientDirection = src->FGradientDirection;
    FPopupBorderStyle = src->FPopupBorderStyle;
    FShowsCloseButton = src->FShowsCloseButton;
    TuiContainerStyle::Assign(Source);
    NotifyChanged();
  } catch (...) {
    // Some fields may already be overwritten when an exception arrives, so the change is reported
    // all the same, and the hold is released on this way out too; otherwise it would stay in
    // force.
    NotifyChanged();
    ReleaseChanges();
    throw;
  }
  ReleaseChanges();
}

// ---- TuiEditStyle ----

BEGIN_PUBLISHED_TABLE(TuiEditStyle)
  Prop("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).NoDefault().Stored(&Self::ShouldStoreBorderStyle),
  Prop("ButtonStyle", &Self::GetButtonStyle, &Self::SetButtonStyle).NoDefault().Stored(&Self::ShouldStoreButtonStyle),
  Prop("ButtonTransparency", &Self::GetButtonTransparency, &Self::SetButtonTransparency).NoDefault()
      .Stored(&Self::ShouldStoreButtonTransparency),
  Prop("Gradient", &Self::GetGradient, &Self::SetGradient).NoDefault().Stored(&Self::ShouldStoreGradient),
  Prop("GradientDirection", &Self::GetGradientDirection, &Self::SetGradientDirection).NoDefault()
      .Stored(&Self::ShouldStoreGradientDirection),
  Prop("PopupBorderStyle", &Self::GetPopupBorderStyle, &Self::SetPopupBorderStyle).NoDefault()
      .Stored(&Self::ShouldStorePopupBorderStyle),
  Prop("StyleController", &Self::GetStyleController, &Self::SetStyleController)
      .Stored(&Self::ShouldStoreStyleController),
END_PUBLISHED_TABLE

TuiContainerStyleFactory TuiEditStyle::Factory() {
  // Hides the inherited Factory, which would create a TuiCustomEditStyle and so lack the published
  // properties. A further derived style needs its own for the same reason.
  return [](TPersistent* AOwner, bool ADirect, TuiContainerStyle* AParent, Byte AState) {
    return new TuiEditStyle(AOwner, ADirect, AParent, AState);
  };
}

// ---- TuiEditStyleController ----

BEGIN_PUBLISHED_TABLE(TuiEditStyleController)
  Prop("Style", &Self::GetStyle, &Self::SetStyle),
  Prop("StyleDisabled", &Self::GetStyleDisabled, &Self::SetStyleDisabled),
  Prop("StyleFocused", &Self::GetStyleFocused, &Self::SetStyleFocused),
  Prop("StyleHot", &Self::GetStyleHot, &Self::SetStyleHot),
  Prop("OnStyleChanged", &Self::OnStyleChanged),
END_PUBLISHED_TABLE
