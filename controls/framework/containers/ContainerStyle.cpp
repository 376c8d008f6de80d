/*
 * Works out how a container looks in each of its four states. A style keeps its own values with a
 * set of bits saying which of them count; a read takes the style's own value, then the one for the
 * same state along the chain of controllers, then a computed default that for the other states
 * mostly leads back to the normal style. Font, edges, hot tracking, shadow, look and feel and
 * controller are held by the normal style and shared. Writers set the bit and report the change,
 * which reaches the owner through OnChanged and, when a controller owns the style, the styles that
 * listen to that controller.
 */
#include "controls/framework/containers/ContainerStyle.h"

#include <algorithm>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Writer.h"

DEFINE_METACLASS(TuiContainerStyle)
DEFINE_METACLASS(TuiContainerStyles)
DEFINE_METACLASS(TuiStyleController)

namespace {

// A style value is written when the style assigns it itself and its container shows it.
TPropInfo StoredWhenAssigned(TPropInfo Info, TuiContainerStyleValue AValue) {
  // The value number is captured by copy because the test runs long after this call; the cast
  // relies on the entry being used in the table of TuiContainerStyle or a descendant.
  Info.IsStored = [AValue](TObject* o) { return static_cast<TuiContainerStyle*>(o)->ShouldStoreValue(AValue); };
  return Info;
}

// The assigned values as a set of value numbers; never written, since every value's own stored
// test already carries its bit.
TPropInfo AssignedValuesProp() {
  // Static, like the info below, because the returned entry keeps a pointer to them. The 32 names
  // match the 32 bits that SetOrd accepts.
  static const char* const names[32] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21",
                                        "22", "23", "24", "25", "26", "27", "28", "29", "30", "31"};
  static const TEnumInfo info{names, 32};
  TPropInfo p;
  p.Name = "AssignedValues";
  p.Kind = TTypeKind::tkSet;
  p.EnumInfo = &info;
  p.GetOrd = [](TObject* o) -> Int64 { return static_cast<TuiContainerStyle*>(o)->ReadAssignedValues().Bits(); };
  p.SetOrd = [](TObject* o, Int64 v) {
    static_cast<TuiContainerStyle*>(o)->WriteAssignedValues(
        TuiContainerStyleValues::FromBits(static_cast<std::uint32_t>(v)));
  };
  p.IsStored = [](TObject*) { return false; };
  return p;
}

}  // namespace

BEGIN_PUBLISHED_TABLE(TuiContainerStyle)
  AssignedValuesProp(),
  StoredWhenAssigned(Prop("BorderColor", &Self::GetBorderColor, &Self::WriteBorderColor).WithIdents(ColorIdents()),
                     csvBorderColor),
  StoredWhenAssigned(Prop("BorderStyle", &Self::GetBorderStyle, &Self::WriteBorderStyle), csvBorderStyle),
  StoredWhenAssigned(Prop("Color", &Self::GetColor, &Self::WriteColor).WithIdents(ColorIdents()), csvColor),
  StoredWhenAssigned(Prop("Edges", &Self::GetEdges, &Self::WriteEdges), csvEdges),
  StoredWhenAssigned(Prop("Font", &Self::GetFont, &Self::WriteFont), csvFont),
  StoredWhenAssigned(Prop("HotTrack", &Self::GetHotTrack, &Self::WriteHotTrack), csvHotTrack),
  StoredWhenAssigned(Prop("Shadow", &Self::GetShadow, &Self::WriteShadow), csvShadow),
  StoredWhenAssigned(Prop("TransparentBorder", &Self::GetTransparentBorder, &Self::WriteTransparentBorder),
                     csvTransparentBorder),
  Prop("LookAndFeel", &Self::GetLookAndFeel, &Self::WriteLookAndFeel).Stored(&Self::IsBase),
  Prop("StyleController", &Self::GetStyleController, &Self::WriteStyleController)
      .Stored(&Self::IsStyleControllerStored),
  StoredWhenAssigned(Prop("TextColor", &Self::GetTextColor, &Self::WriteTextColor).WithIdents(ColorIdents()),
                     csvTextColor),
  StoredWhenAssigned(Prop("TextStyle", &Self::GetTextStyle, &Self::WriteTextStyle), csvTextStyle),
END_PUBLISHED_TABLE

// Reading it shows which controller the normal style follows; writing it does nothing.
BEGIN_PUBLISHED_TABLE(TuiStyleController)
  Prop("FakeStyleController", &Self::GetFakeStyleController, &Self::SetFakeStyleController).Stored(false),
END_PUBLISHED_TABLE

namespace {

// Not owned here. Setting it only stores the pointer: a normal style that already exists stays
// registered with its controller until WriteStyleController runs on it again.
TuiStyleController* gDefaultStyleController = nullptr;

// NameOfStyleValue indexes this by value number, so the order must stay that of the csv constants.
const char* const kStyleValueNames[10] = {"BorderColor", "BorderStyle", "Color",    "Edges",     "Font",
                                          "HotTrack",    "Shadow",      "TextColor", "TextStyle", "TransparentBorder"};

// The border one step heavier, for states that react to hot tracking. Styles without a heavier
// partner, such as cbs3D, come back unchanged.
TuiContainerBorderStyle Raised(TuiContainerBorderStyle A) {
  using S = TuiContainerBorderStyle;
  switch (A) {
    case S::cbsNone: return S::cbsFlat;
    case S::cbsSingle: return S::cbsThick;
    case S::cbsFlat: return S::cbs3D;
    default: return A;
  }
}

}  // namespace

TuiStyleController* uiDefaultStyleController() { return gDefaultStyleController; }
void uiSetDefaultStyleController(TuiStyleController* AController) { gDefaultStyleController = AController; }

// ---- TuiContainerStyle ----

TuiContainerStyle::TuiContainerStyle(TPersistent* AOwner, bool ADirectAccessMode, TuiContainerStyle* AParentStyle,
                                     Byte AState)
    : TuiInterfacedPersistent(AOwner), FDirectAccessMode(ADirectAccessMode), FOwner(AOwner), FState(AState) {
  // A normal style drops the parent it was given; the defaults of the other states rely on having
  // one.
  if (AState != uicssNormal) FParentStyle = AParentStyle;
  if (FDirectAccessMode) FAssignedValues = {csvColor, csvFont, csvTextColor, csvTextStyle};
  // Only a normal style outside direct access mode owns a font. In direct access mode FFont is
  // borrowed and gets set by WriteFont or Assign.
  if (IsBase() && !FDirectAccessMode) {
    FOwnFont = std::make_unique<TFont>();
    FFont = FOwnFont.get();
    // Catches edits made straight on the font object, which do not pass through WriteFont.
    FFont->OnChange = [this](TObject* Sender) { HandleFontChange(Sender); };
  }
  FVisibleFont = std::make_unique<TFont>();
  if (IsBase()) {
    FLookAndFeel = std::make_unique<TuiLookAndFeel>(this);
    FLookAndFeel->OnChanged = [this](TuiLookAndFeel*, TuiLookAndFeelValues) { NotifyChanged(); };
    // Must come last: registering with the controller links the look and feel and refreshes the
    // font, so both have to exist by now.
    WriteStyleController(GetFallbackStyleController());
  }
}

TuiContainerStyle::~TuiContainerStyle() {
  // Set before leaving the controller, so that RemoveStyleListener does not touch the look and
  // feel of a style that is going away.
  FDestroying = true;
  if (IsBase() && FStyleController) FStyleController->RemoveStyleListener(this);
  FStyleController = nullptr;
}

TuiContainerStyleFactory TuiContainerStyle::Factory() {
  return [](TPersistent* AOwner, bool ADirect, TuiContainerStyle* AParent, Byte AState) {
    return new TuiContainerStyle(AOwner, ADirect, AParent, AState);
  };
}

void TuiContainerStyle::NotifyChanged() {
  FModified = true;
  CheckChanges();
}

void TuiContainerStyle::CheckChanges() {
  // While changes are held the flag stays set, so several writes end in a single OnChanged when
  // the last hold is released.
  if (!FModified || FUpdateCount != 0) return;
  // Cleared before the event, so that a write made inside the handler counts as a new change.
  FModified = false;
  if (!FDestroying && !FDirectAccessMode && OnChanged) OnChanged(this);
}

void TuiContainerStyle::ReleaseChanges() {
  if (FUpdateCount > 0) --FUpdateCount;
  CheckChanges();
}

void TuiContainerStyle::StyleControllerChanged(TuiStyleController*) {
  // The font is a copy, not looked up on reading like the colours, so it has to be fetched again
  // before the owner hears of the change.
  RefreshFont();
  NotifyChanged();
}

void TuiContainerStyle::StyleControllerFreeing(TuiStyleController* AController) {
  if (AController == StyleControllerInUse()) WriteStyleController(nullptr);
}

TuiStyleController* TuiContainerStyle::StyleControllerInUse() { return FindBaseStyle()->FStyleController; }

// Null when the owner does not implement the interface; callers have to allow for that.
IuiStyledContainer* TuiContainerStyle::GetOwnerContainer() { return dynamic_cast<IuiStyledContainer*>(FOwner); }

TuiStyleController* TuiContainerStyle::GetFallbackStyleController() { return uiDefaultStyleController(); }

// Returns the style that holds the value, or null when the default applies. A hot style without
// its own Color asks the controller's hot style, then that controller's own controller, but not
// the normal style; that step is left to the defaults. The recursion ends because
// WriteStyleController refuses circular chains.
TuiContainerStyle* TuiContainerStyle::FindValueSource(TuiContainerStyleValue AValue) {
  if (FAssignedValues.Contains(AValue)) return this;
  TuiStyleController* c = StyleControllerInUse();
  if (c == nullptr || c->IsDestroying()) return nullptr;
  return c->StyleOfState(FState)->FindValueSource(AValue);
}

bool TuiContainerStyle::ValueIsAssigned(TuiContainerStyleValue AValue) {
  return AValue >= 0 && AValue <= csvTextStyle && FindValueSource(AValue) != nullptr;
}

// ---- defaults ----

TColor TuiContainerStyle::ComputeDefaultBorderColor() {
  switch (FState) {
    case uicssNormal: return clWindowFrame;
    case uicssDisabled: return clBtnShadow;
    default: return FParentStyle->ResolveBorderColor();
  }
}

TuiContainerBorderStyle TuiContainerStyle::ComputeDefaultBorderStyle() {
  using S = TuiContainerBorderStyle;
  if (FState == uicssNormal) {
    switch (ResolveLookAndFeel()->GetKind()) {
      case lfFlat: return S::cbsFlat;
      case lfStandard: return S::cbs3D;
      case lfOffice11: return S::cbsOffice11;
      default: return S::cbsUltraFlat;
    }
  }
  const S parent = FParentStyle->ResolveBorderStyle();
  // With hot tracking on, a normal border of cbsFlat gives cbs3D for the focused and hot states,
  // and cbsSingle gives cbsThick. The disabled state keeps the normal border.
  if (FState == uicssDisabled || !ResolveHotTrack()) return parent;
  return Raised(parent);
}

TColor TuiContainerStyle::ComputeDefaultColor() {
  IuiStyledContainer* c = GetOwnerContainer();
  switch (FState) {
    // A container that takes its parent's colour by default, or a style without a container,
    // starts from the button face instead of the window colour.
    case uicssNormal: return c == nullptr || c->UsesParentColorByDefault() ? clBtnFace : clWindow;
    case uicssDisabled:
      if (c != nullptr && !c->UsesParentColorByDefault()) return clBtnFace;
      return FParentStyle->ResolveColor();
    default: return FParentStyle->ResolveColor();
  }
}

TColor TuiContainerStyle::ComputeDefaultTextColor() {
  switch (FState) {
    // A colour set on the font therefore shows as text colour as long as no TextColor is found.
    case uicssNormal: return ResolveFont()->GetColor();
    case uicssDisabled: return clBtnShadow;
    default: return FParentStyle->ResolveTextColor();
  }
}

TFontStyles TuiContainerStyle::ComputeDefaultTextStyle() {
  return FState == uicssNormal ? ResolveFont()->GetStyle() : FParentStyle->ResolveTextStyle();
}

// ---- readers ----

TuiContainerStyleValues TuiContainerStyle::ReadAssignedValues() {
  // In direct access mode each value is reported as assigned, whatever the stored bits say.
  if (!FDirectAccessMode) return FAssignedValues;
  TuiContainerStyleValues all;
  for (Integer v = 0; v < GetValueCount(); ++v) all.Include(v);
  return all;
}

TColor TuiContainerStyle::ResolveBorderColor() {
  if (FDirectAccessMode) return clDefault;
  if (auto* s = FindValueSource(csvBorderColor)) return s->FBorderColor;
  return ComputeDefaultBorderColor();
}

TuiContainerBorderStyle TuiContainerStyle::ResolveBorderStyle() {
  // Direct access mode looks at this style's own bit and skips the controllers.
  if (FDirectAccessMode)
    return FAssignedValues.Contains(csvBorderStyle) ? FBorderStyle : ComputeDefaultBorderStyle();
  if (auto* s = FindValueSource(csvBorderStyle)) return s->FBorderStyle;
  return ComputeDefaultBorderStyle();
}

TColor TuiContainerStyle::ResolveColor() {
  if (FDirectAccessMode) return FColor;
  // The parent's colour wins over an assigned Color here, whereas GetContainerColor tries the
  // assigned one first. If the container cannot supply a parent colour, the normal lookup goes on.
  if (IsBase())
    if (IuiStyledContainer* c = GetOwnerContainer(); c && c->StyledParentColor()) {
      TColor parent;
      if (c->StyledParentControlColor(parent)) return parent;
    }
  if (auto* s = FindValueSource(csvColor)) return s->FColor;
  return ComputeDefaultColor();
}

TColor TuiContainerStyle::GetContainerColor() {
  if (FDirectAccessMode) return FColor;
  if (auto* s = FindValueSource(csvColor)) return s->FColor;
  // Reached only when no Color is assigned along the chain; an in-place editor skips the parent's
  // colour altogether.
  if (IsBase())
    if (IuiStyledContainer* c = GetOwnerContainer(); c && !c->IsInPlaceEditor() && c->StyledParentColor()) {
      TColor parent;
      if (c->StyledParentControlColor(parent)) return parent;
    }
  return ComputeDefaultColor();
}

TuiBorders TuiContainerStyle::ResolveEdges() {
  if (FDirectAccessMode) return {};
  // One value serves all states, so the other styles pass the question to the normal one; the
  // writer does the same.
  if (!IsBase()) return FindBaseStyle()->ResolveEdges();
  if (auto* s = FindValueSource(csvEdges)) return s->FEdges;
  return ComputeDefaultEdges();
}

TFont* TuiContainerStyle::ResolveFont() { return FindBaseStyle()->FFont; }

bool TuiContainerStyle::ResolveHotTrack() {
  if (FDirectAccessMode) return FAssignedValues.Contains(csvHotTrack) ? FHotTrack : ComputeDefaultHotTrack();
  if (!IsBase()) return FindBaseStyle()->ResolveHotTrack();
  if (auto* s = FindValueSource(csvHotTrack)) return s->FHotTrack;
  return ComputeDefaultHotTrack();
}

bool TuiContainerStyle::ResolveShadow() {
  if (FDirectAccessMode) return false;
  if (!IsBase()) return FindBaseStyle()->ResolveShadow();
  if (auto* s = FindValueSource(csvShadow)) return s->FShadow;
  return ComputeDefaultShadow();
}

bool TuiContainerStyle::ResolveTransparentBorder() {
  if (FDirectAccessMode) return true;
  if (!IsBase()) return FindBaseStyle()->ResolveTransparentBorder();
  if (auto* s = FindValueSource(csvTransparentBorder)) return s->FTransparentBorder;
  return ComputeDefaultTransparentBorder();
}

TColor TuiContainerStyle::ResolveTextColor() {
  if (FDirectAccessMode) return FTextColor;
  if (auto* s = FindValueSource(csvTextColor)) return s->FTextColor;
  return ComputeDefaultTextColor();
}

TFontStyles TuiContainerStyle::ResolveTextStyle() {
  // The font is borrowed in this mode and may not be set yet.
  if (FDirectAccessMode) return FFont ? FFont->GetStyle() : TFontStyles{};
  if (auto* s = FindValueSource(csvTextStyle)) return s->FTextStyle;
  return ComputeDefaultTextStyle();
}

TuiLookAndFeel* TuiContainerStyle::ResolveLookAndFeel() { return FindBaseStyle()->FLookAndFeel.get(); }

TuiStyleController* TuiContainerStyle::ResolveStyleController() {
  TuiStyleController* c = StyleControllerInUse();
  // Null stands for "just the fallback", so that Assign passes on only a controller that was
  // really chosen; WriteStyleController turns the null back into the fallback.
  return c == GetFallbackStyleController() ? nullptr : c;
}

// ---- writers ----

template <class T>
void TuiContainerStyle::WriteOwnValue(TuiContainerStyleValue AValue, T& AField, const T& Value) {
  // Equality alone is not enough to return. Writing false to a Shadow field that already holds
  // false, but has no bit, must still set the bit, or a controller's true would keep winning.
  if (FAssignedValues.Contains(AValue) && AField == Value) return;
  AField = Value;
  Include(AValue);
  NotifyChanged();
}

void TuiContainerStyle::WriteBorderColor(TColor Value) { WriteOwnValue(csvBorderColor, FBorderColor, Value); }
void TuiContainerStyle::WriteBorderStyle(TuiContainerBorderStyle Value) {
  WriteOwnValue(csvBorderStyle, FBorderStyle, Value);
}
void TuiContainerStyle::WriteColor(TColor Value) { WriteOwnValue(csvColor, FColor, Value); }

void TuiContainerStyle::WriteTextColor(TColor Value) {
  if (FAssignedValues.Contains(csvTextColor) && ResolveTextColor() == Value) return;
  FTextColor = Value;
  Include(csvTextColor);
  NotifyChanged();
}

void TuiContainerStyle::WriteTextStyle(TFontStyles Value) {
  // Compares with the resolved style, since in direct access mode that comes from the font and not
  // from FTextStyle.
  if (FAssignedValues.Contains(csvTextStyle) && ResolveTextStyle() == Value) return;
  FTextStyle = Value;
  Include(csvTextStyle);
  NotifyChanged();
}

void TuiContainerStyle::WriteEdges(TuiBorders Value) {
  if (!IsBase()) return FindBaseStyle()->WriteEdges(Value);
  WriteOwnValue(csvEdges, FEdges, Value);
}
void TuiContainerStyle::WriteHotTrack(bool Value) {
  if (!IsBase()) return FindBaseStyle()->WriteHotTrack(Value);
  WriteOwnValue(csvHotTrack, FHotTrack, Value);
}
void TuiContainerStyle::WriteShadow(bool Value) {
  if (!IsBase()) return FindBaseStyle()->WriteShadow(Value);
  WriteOwnValue(csvShadow, FShadow, Value);
}
void TuiContainerStyle::WriteTransparentBorder(bool Value) {
  if (!IsBase()) return FindBaseStyle()->WriteTransparentBorder(Value);
  WriteOwnValue(csvTransparentBorder, FTransparentBorder, Value);
}

void TuiContainerStyle::WriteFont(TFont* Value) {
  if (!IsBase()) return FindBaseStyle()->WriteFont(Value);
  if (FDirectAccessMode) {
    // Keeps the caller's pointer without copying, so that font must outlive its use here. No
    // change is reported.
    FFont = Value;
    return;
  }
  FFont->Assign(Value);
  // Marks and reports the font even if Assign finds nothing to change and raises no OnChange.
  Include(csvFont);
  NotifyChanged();
}

void TuiContainerStyle::WriteLookAndFeel(TuiLookAndFeel* Value) { ResolveLookAndFeel()->Assign(Value); }

void TuiContainerStyle::WriteAssignedValues(TuiContainerStyleValues Value) {
  if (FAssignedValues == Value) return;
  // Clearing a bit leaves the field as it was, but lookups no longer see it: without csvColor an
  // FColor of clRed is ignored.
  FAssignedValues = Value;
  // If the font bit was cleared, the inherited or default font has to replace the old one.
  if (IsBase()) RefreshFont();
  NotifyChanged();
}

void TuiContainerStyle::WriteStyleController(TuiStyleController* Value) {
  TuiContainerStyle* base = FindBaseStyle();
  if (base != this) return base->WriteStyleController(Value);
  TuiStyleController* fallback = GetFallbackStyleController();
  // The fallback controller's own style follows no controller, as it is the end of the chain.
  if (fallback != nullptr && FOwner == fallback) return;
  if (Value == nullptr) Value = fallback;
  // A controller that leads back to this style would make the value lookup circular.
  for (TuiStyleController* c = Value; c != nullptr;) {
    TuiContainerStyle* normal = c->Style();
    if (normal == this) return;
    TuiStyleController* next = normal->StyleControllerInUse();
    // A controller whose style names itself would keep this walk going forever.
    if (next == c) break;
    c = next;
  }
  if (Value == FStyleController) return;
  // Leave the old controller before joining the new one: leaving clears the followed look and
  // feel, which in the other order would undo the link that AddStyleListener makes.
  if (FStyleController) FStyleController->RemoveStyleListener(this);
  FStyleController = Value;
  if (FStyleController) FStyleController->AddStyleListener(this);
  StyleControllerChanged(FStyleController);
}

void TuiContainerStyle::HandleFontChange(TObject*) {
  // While the lock is held the font is being filled in from elsewhere, and such a copy must not
  // count as the style's own font.
  if (FFontAssignedLock == 0) Include(csvFont);
  NotifyChanged();
}

void TuiContainerStyle::RefreshFont() {
  if (!IsBase()) return FindBaseStyle()->RefreshFont();
  // An assigned font is kept, and a borrowed one is not ours to overwrite.
  if (FDirectAccessMode || FAssignedValues.Contains(csvFont)) return;
  ++FFontAssignedLock;
  // Releases the lock on an exception too; a lock left behind would stop later font edits from
  // being marked as assigned.
  struct TUnlock {
    Integer& Lock;
    ~TUnlock() { --Lock; }
  } unlock{FFontAssignedLock};
  TuiStyleController* c = StyleControllerInUse();
  // The search starts at the controller's normal style, because fonts live only there.
  TuiContainerStyle* source = c && !c->IsDestroying() ? c->Style()->FindValueSource(csvFont) : nullptr;
  if (source != nullptr) {
    // Without a font from a controller the font goes back to a fresh default, unless the container
    // uses its parent's font; then it stays as it is.
    FFont->Assign(source->ResolveFont());
  } else if (IuiStyledContainer* owner = GetOwnerContainer(); owner == nullptr || !owner->StyledParentFont()) {
    TFont fresh;
    FFont->Assign(&fresh);
  }
}

TFont* TuiContainerStyle::ComposeVisibleFont() {
  // The shared font combined with this state's colour and style. The result belongs to the style
  // and is overwritten by the next call, so callers must not free it.
  FVisibleFont->Assign(ResolveFont());
  FVisibleFont->SetColor(ResolveTextColor());
  FVisibleFont->SetStyle(ResolveTextStyle());
  return FVisibleFont.get();
}

bool TuiContainerStyle::NameOfStyleValue(TuiContainerStyleValue AValue, AnsiString& AName) {
  if (AValue >= 0 && AValue < 10) {
    AName = kStyleValueNames[AValue];
    return true;
  }
  AName = AnsiString();
  return false;
}

bool TuiContainerStyle::CanHaveBorder() { return IsBase() || FParentStyle->CanHaveBorder(); }

bool TuiContainerStyle::FindStyleValue(const AnsiString& APropertyName, TuiContainerStyleValue& AValue) {
  // Matches without regard to case and leaves AValue untouched when nothing is found.
  AnsiString name;
  for (Integer v = 0; v < GetValueCount(); ++v)
    if (NameOfStyleValue(v, name) && SameText(name, APropertyName)) {
      AValue = v;
      return true;
    }
  return false;
}

bool TuiContainerStyle::IsExtendedValuePublished(const AnsiString& APropertyName) {
  if (SameText(APropertyName, "LookAndFeel") || SameText(APropertyName, "StyleController")) return false;
  TuiContainerStyleValue v;
  // A name that is not a style value counts as published; only the two names above and the
  // unpublished set are refused.
  if (!FindStyleValue(APropertyName, v)) return true;
  return !GetUnpublishedExtendedValues().Contains(v);
}

bool TuiContainerStyle::ShouldStoreValue(TuiContainerStyleValue AValue) {
  // Values that come from a controller or a default are not stored, only the style's own. The
  // container is then asked, with true for any state but normal.
  if (!FAssignedValues.Contains(AValue)) return false;
  IuiStyledContainer* c = GetOwnerContainer();
  AnsiString name;
  NameOfStyleValue(AValue, name);
  return c == nullptr || c->StyleValueIsShown(name, FState != uicssNormal);
}

void TuiContainerStyle::DefineProperties(TFiler* Filer) {
  // Reading the flag (whatever it says) marks the font as assigned; it is stored with the font.
  Filer->DefineProperty(
      "IsFontAssigned",
      [this](TReader* Reader) {
        // The result is dropped, but the read is needed to move the reader past the value.
        Reader->ReadBoolean();
        Include(csvFont);
      },
      [](TWriter* Writer) { Writer->WriteBoolean(true); }, IsBase() && ShouldStoreValue(csvFont));
}

void TuiContainerStyle::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TuiContainerStyle*>(Source);
  if (src == nullptr) return TuiInterfacedPersistent::Assign(Source);
  HoldChanges();
  try {
    if (IsBase()) {
      // Done before the font is copied, since changing the controller may refresh the font and
      // would overwrite the copy.
      WriteStyleController(src->ResolveStyleController());
      ResolveLookAndFeel()->Assign(src->ResolveLookAndFeel());
    }
    // Raw fields are copied whether assigned or not; the bits copied at the end decide which of
    // them count.
    FBorderColor = src->FBorderColor;
    FBorderStyle = src->FBorderStyle;
    FEdges = src->FEdges;
    FHotTrack = src->FHotTrack;
    FShadow = src->FShadow;
    FTransparentBorder = src->FTransparentBorder;
    FColor = src->FColor;
    if (FDirectAccessMode) {
      // Borrows the source's font, which therefore has to stay alive as long as this style uses
      // it.
      FFont = src->ResolveFont();
      FTextColor = src->ResolveTextColor();
    } else {
      if (IsBase() && src->ResolveFont() != nullptr) {
        FFont->Assign(src->ResolveFont());
        // A direct access source keeps its text colour apart from its font, so the colour is put
        // into the copy.
        if (src->FDirectAccessMode) FFont->SetColor(src->ResolveTextColor());
      }
      FTextColor = src->ResolveTextColor();
      FTextStyle = src->ResolveTextStyle();
    }
    // Has to follow the font copy: that copy raises HandleFontChange, which marks the font as
    // assigned even if the source's is not.
    FAssignedValues = src->FAssignedValues;
    NotifyChanged();
  } catch (...) {
    // The hold must end on failure too, or this style would report no further changes.
    ReleaseChanges();
    throw;
  }
  ReleaseChanges();
}

void TuiContainerStyle::ResetToDefaults() {
  HoldChanges();
  FAssignedValues = {};
  if (IsBase()) {
    FLookAndFeel->ResetAssignedValues();
    IuiStyledContainer* c = GetOwnerContainer();
    if (c != nullptr) {
      c->SetStyledParentColor(false);
      c->SetStyledParentFont(true);
    } else if (!FDirectAccessMode) {
      TFont fresh;
      // Locked so that resetting the font does not set the bit just cleared.
      ++FFontAssignedLock;
      FFont->Assign(&fresh);
      --FFontAssignedLock;
    }
    if (c != nullptr && c->UsesParentColorByDefault()) {
      TuiStyleController* sc = StyleControllerInUse();
      // Parent colour comes back on only if no controller supplies a Color, because ResolveColor
      // would prefer the parent's colour and hide the controller's.
      if (sc == nullptr || sc->Style()->FindValueSource(csvColor) == nullptr) c->SetStyledParentColor(true);
    }
  }
  NotifyChanged();
  ReleaseChanges();
}

// ---- TuiContainerStyles ----

TuiContainerStyles::TuiContainerStyles(TPersistent* AOwner, const TuiContainerStyleFactory& AStyleClass) {
  // The normal style, number 0, is made first because the other three take it as their parent.
  for (Byte s = 0; s < 4; ++s) FStyles[s] = AStyleClass(AOwner, false, s == 0 ? nullptr : FStyles[0], s);
}

TuiContainerStyles::~TuiContainerStyles() {
  // Backwards, so that the parent of the others goes last.
  for (int s = 3; s >= 0; --s) delete FStyles[s];
}

void TuiContainerStyles::SetChangeEvent(const TNotifyEvent& AEvent) {
  // All four share one handler; the sender tells it which style changed.
  for (TuiContainerStyle* s : FStyles) s->OnChanged = AEvent;
}

// ---- TuiStyleController ----

TuiStyleController::TuiStyleController(TComponent* AOwner) : TComponent(AOwner) {}

TuiStyleController::~TuiStyleController() {
  // Set first, so that value lookups pass over this controller while its listeners let go of it.
  FDestroying = true;
  // Runs backwards and checks the size again, since a listener usually removes itself during the
  // call and may cause others to go.
  for (auto i = FListeners.size(); i-- > 0;)
    if (i < FListeners.size()) FListeners[i]->StyleControllerFreeing(this);
  // Freed only after the listeners have been told, because their look and feel follows the one
  // held here.
  FStyles.reset();
}

TuiContainerStyles* TuiStyleController::Styles() {
  if (!FStyles) {
    FStyles = std::make_unique<TuiContainerStyles>(this, GetContainerStyleClass());
    // Attached after the styles are built, so their construction does not notify anyone.
    FStyles->SetChangeEvent([this](TObject*) { NotifyStyleListeners(); });
  }
  return FStyles.get();
}

void TuiStyleController::Loaded() {
  TComponent::Loaded();
  NotifyStyleListeners();
}

void TuiStyleController::NotifyStyleListeners() {
  if (OnStyleChanged) OnStyleChanged(this);
  if (FDestroying) return;
  // Indexed, because a handler may change the list during the loop and would invalidate an
  // iterator. A listener owned by another controller reports its change in turn, which carries the
  // news down the chain.
  for (std::size_t i = 0; i < FListeners.size(); ++i) FListeners[i]->StyleControllerChanged(this);
}

void TuiStyleController::AddStyleListener(TuiContainerStyle* AStyle) {
  // A second registration is ignored, so a style is told once per change and one removal is
  // enough.
  if (AStyle == nullptr || std::find(FListeners.begin(), FListeners.end(), AStyle) != FListeners.end()) return;
  FListeners.push_back(AStyle);
  AStyle->ResolveLookAndFeel()->SetFollowedLookAndFeel(Style()->ResolveLookAndFeel());
}

void TuiStyleController::RemoveStyleListener(TuiContainerStyle* AStyle) {
  auto it = std::find(FListeners.begin(), FListeners.end(), AStyle);
  if (it == FListeners.end()) return;
  FListeners.erase(it);
  // Unlinks the look and feel unless the style is being destroyed and takes it along.
  if (!AStyle->IsDestroying()) AStyle->ResolveLookAndFeel()->SetFollowedLookAndFeel(nullptr);
}

void TuiStyleController::ScaleFont(Integer M, Integer D) {
  TuiContainerStyle* normal = Style();
  if (normal->ReadAssignedValues().Contains(csvFont)) {
    // Scales once only, however many callers ask; otherwise two containers sharing this controller
    // would scale its font twice.
    if (FFontScaled) return;
    // With M 120 and D 96 a size of 8 becomes 10.
    normal->ResolveFont()->SetSize(MulDiv(normal->ResolveFont()->GetSize(), M, D));
    // A controller without its own font gets it from the next one, so the request is passed there.
    FFontScaled = true;
  } else if (TuiStyleController* next = normal->StyleControllerInUse(); next && next != this) {
    next->ScaleFont(M, D);
  }
}
