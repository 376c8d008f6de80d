/*
 * Holds the settings of a check box editor and translates between edit values and the three check
 * states. DeriveDisplayValue is the centre of it: CheckStateOf casts its number to a state, and
 * both the display text and the comparison of values rest on that. The checked, grayed and
 * unchecked values are meant to stay different from one another, and their setters silently refuse
 * a value that would break this, except while the owner loads. Setters report a real change
 * through Changed. The three values are variants and are streamed by DefineProperties, the
 * remaining settings by the published table.
 */
#include "controls/editors/checkbox/CheckBoxProperties.h"

#include "controls/editors/base/EditUtils.h"
#include "controls/editors/base/EditorTexts.h"
#include "controls/editors/checkbox/CheckBoxStyle.h"
#include "controls/editors/values/VariantRoutines.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

DEFINE_METACLASS(TuiCustomCheckBoxProperties)
DEFINE_METACLASS(TuiCheckBoxProperties)

namespace {
constexpr Integer sCheckBoxChecked = 65168;    // "Да"
constexpr Integer sCheckBoxUnchecked = 65169;  // "Нет"

// Brackets a group of changes; the destructor ends the update even when an exception leaves the
// scope.
struct TUpdate {
  explicit TUpdate(TuiCustomEditProperties* P) : Props(P) { Props->BeginUpdate(); }
  ~TUpdate() { Props->EndUpdate(true); }
  TuiCustomEditProperties* Props;
};

// Exact comparison, the same one IsForeignValue uses, so setting one value and setting all three
// follow one rule.
bool PairwiseDifferent(const Variant& A, const Variant& B, const Variant& C) {
  return !IsVariantEqualExact(A, B) && !IsVariantEqualExact(A, C) && !IsVariantEqualExact(B, C);
}

void WriteFilerVariant(TWriter* Writer, const Variant& V) {
  switch (VarType(V)) {
    case varNull:
      Writer->WriteValue(TValueType::vaNull);
      break;
    case varEmpty:
      Writer->WriteValue(TValueType::vaNil);
      break;
    case varBoolean:
      Writer->WriteBoolean(VarToBool(V));
      break;
    // Each under its own tag: a value read back as another type no longer equals itself exactly.
    case varSingle:
      Writer->WriteSingle(static_cast<Single>(VarToDouble(V)));
      break;
    case varCurrency:
      Writer->WriteCurrency(VarToCurrency(V));
      break;
    case varDate:
      Writer->WriteDate(VarToDateTime(V));
      break;
    case varDouble:
      Writer->WriteFloat(VarToDouble(V));
      break;
    case varOleStr:
      Writer->WriteWideString(VarToWideStr(V));
      break;
    case varString:
      Writer->WriteString(VarToStr(V));
      break;
    // Takes the integer types and whatever else has no case above; the value must convert to a
    // 64-bit integer.
    default:
      Writer->WriteInteger(VarToInt64(V));
  }
}

// Counterpart of WriteFilerVariant: a type given its own tag there needs a case here too.
// NextValue only looks at the tag, so the Read call in each case still finds it.
Variant ReadFilerVariant(TReader* Reader) {
  switch (Reader->NextValue()) {
    case TValueType::vaNil:
      // Null and unassigned values consist of the tag alone, which has to be consumed or the next
      // read would meet it again.
      Reader->ReadValue();
      return Unassigned();
    case TValueType::vaNull:
      Reader->ReadValue();
      return Null();
    case TValueType::vaFalse:
    case TValueType::vaTrue:
      return Variant(Reader->ReadBoolean());
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
      return Variant(Reader->ReadInteger());
    case TValueType::vaInt64:
      return Variant(Reader->ReadInt64());
    case TValueType::vaSingle:
      return Variant(Reader->ReadSingle());
    case TValueType::vaCurrency:
      return VarFromCurrency(Reader->ReadCurrency());
    case TValueType::vaDate:
      return VarFromDateTime(Reader->ReadDate());
    case TValueType::vaExtended:
    case TValueType::vaDouble:
      return Variant(static_cast<double>(Reader->ReadFloat()));
    case TValueType::vaWString:
    case TValueType::vaUTF8String:
      return Variant(Reader->ReadWideString());
    default:
      return Variant(Reader->ReadString());
  }
}
}  // namespace

// Fetched anew at each call, so the stored tests compare with the text as it is now, while an
// existing object keeps the text it was constructed with.
WideString uiCheckBoxCheckedText() { return AnsiToWide(uiEditorText(sCheckBoxChecked)); }
WideString uiCheckBoxUncheckedText() { return AnsiToWide(uiEditorText(sCheckBoxUnchecked)); }

// These starting values are also what the stored tests treat as default. Change one here and its
// test must follow, or a form would leave out a value that no longer comes back on loading.
TuiCustomCheckBoxProperties::TuiCustomCheckBoxProperties(TPersistent* AOwner)
    : TuiCustomEditProperties(AOwner),
      FDisplayChecked(uiCheckBoxCheckedText()),
      FDisplayUnchecked(uiCheckBoxUncheckedText()),
      FValueChecked(true),
      FValueGrayed(Null()),
      FValueUnchecked(false) {}

TuiCustomCheckBoxProperties::~TuiCustomCheckBoxProperties() = default;

bool TuiCustomCheckBoxProperties::OwnerIsLoading() {
  TComponent* c = OwningComponentOf(this);
  // Properties without an owning component count as not loading, so the strict rules apply to
  // them.
  return c != nullptr && c->ComponentState().Contains(TComponentStateFlag::csLoading);
}

// ---- values and states ----

void TuiCustomCheckBoxProperties::DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                     bool AEditFocused) {
  // Grayed is the fallback, not a match with FValueGrayed: any value equal to neither of the other
  // two shows as grayed. With the default values, true gives 1, false gives 0 and Null gives 2.
  // The numbers must stay those of TuiCheckBoxState, since CheckStateOf casts them.
  Integer state = 2;
  if (VariantsEqualStrict(AEditValue, FValueChecked))
    state = 1;
  else if (VariantsEqualStrict(AEditValue, FValueUnchecked))
    state = 0;
  ADisplayValue = Variant(state);
}

TuiCheckBoxState TuiCustomCheckBoxProperties::CheckStateOf(const Variant& AValue) {
  Variant v;
  DeriveDisplayValue(AValue, v, false);
  return static_cast<TuiCheckBoxState>(VarToInteger(v));
}

// Foreign means equal to none of the three values. DeriveDisplayValue still shows such a value in
// some state, but EditValueIsValid rejects it.
bool TuiCustomCheckBoxProperties::IsForeignValue(const Variant& AValue) {
  return !IsVariantEqualExact(AValue, FValueChecked) && !IsVariantEqualExact(AValue, FValueGrayed) &&
         !IsVariantEqualExact(AValue, FValueUnchecked);
}

void TuiCustomCheckBoxProperties::SetCheckValues(const Variant& AChecked, const Variant& AGrayed,
                                                 const Variant& AUnchecked) {
  // Taking all three at once allows changes the single setters refuse. To swap true and false,
  // SetValueChecked(false) would fail because false is still the unchecked value, while here only
  // the new values are compared with each other. If they clash, or checked or unchecked is Null,
  // nothing changes.
  if (!PairwiseDifferent(AChecked, AGrayed, AUnchecked) || VarIsNull(AChecked) || VarIsNull(AUnchecked)) return;
  FValueChecked = AChecked;
  FValueGrayed = AGrayed;
  FValueUnchecked = AUnchecked;
  Changed();
}

bool TuiCustomCheckBoxProperties::TakesValue(const Variant& Value, bool ANullAllowed) {
  // While loading, any value passes, because the values arrive one by one and may clash for a
  // moment. Later a value must differ from all three current ones, so writing the same value again
  // does nothing. Null is open to the grayed value only.
  return OwnerIsLoading() || (IsForeignValue(Value) && (ANullAllowed || !VarIsNull(Value)));
}

void TuiCustomCheckBoxProperties::SetValueChecked(const Variant& Value) {
  if (!TakesValue(Value, false)) return;
  FValueChecked = Value;
  Changed();
}

void TuiCustomCheckBoxProperties::SetValueGrayed(const Variant& Value) {
  if (!TakesValue(Value, true)) return;
  FValueGrayed = Value;
  Changed();
}

void TuiCustomCheckBoxProperties::SetValueUnchecked(const Variant& Value) {
  if (!TakesValue(Value, false)) return;
  FValueUnchecked = Value;
  Changed();
}

bool TuiCustomCheckBoxProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  // Compares states, not values: two different values that both show as grayed count as equal.
  return CheckStateOf(AValue1) == CheckStateOf(AValue2);
}

void TuiCustomCheckBoxProperties::BuildDisplayText(const Variant& AEditValue, bool AFlag, bool AInPlace,
                                                   WideString& AText) {
  switch (CheckStateOf(AEditValue)) {
    case TuiCheckBoxState::cbsUnchecked:
      AText = FDisplayUnchecked;
      break;
    case TuiCheckBoxState::cbsChecked:
      AText = FDisplayChecked;
      break;
    // Also reached by Null and foreign values, as everything that is neither checked nor unchecked
    // is grayed.
    default:
      AText = FDisplayGrayed;
  }
}

// The bit is added to the inherited flags, which must be kept.
Integer TuiCustomCheckBoxProperties::GetFeatureFlags() { return TuiCustomEditProperties::GetFeatureFlags() | 4; }

bool TuiCustomCheckBoxProperties::EditValueIsValid(const Variant& AEditValue, bool AEditFocused) {
  // Passing the base check is not enough: the value must also be exactly one of the three.
  return TuiCustomEditProperties::EditValueIsValid(AEditValue, AEditFocused) && !IsForeignValue(AEditValue);
}

TuiContainerStyleFactory TuiCustomCheckBoxProperties::StyleClass() { return TuiCheckBoxStyle::Factory(); }

// ---- settings ----

void TuiCustomCheckBoxProperties::SetCaption(const AnsiString& Value) {
  // Set before the comparison, so assigning the text the caption already has still counts as an
  // assignment.
  FCaptionAssigned = true;
  if (Value == FCaption) return;
  FCaption = Value;
  Changed();
}

void TuiCustomCheckBoxProperties::SetFullFocusRect(bool Value) {
  if (Value == FFullFocusRect) return;
  FFullFocusRect = Value;
  Changed();
}

void TuiCustomCheckBoxProperties::SetMultiLine(bool Value) {
  if (Value == FMultiLine) return;
  FMultiLine = Value;
  Changed();
}

void TuiCustomCheckBoxProperties::SetNullStyle(TuiCheckBoxNullValueShowingStyle Value) {
  if (Value == FNullStyle) return;
  FNullStyle = Value;
  Changed();
}

void TuiCustomCheckBoxProperties::SetUseAlignmentWhenInplace(bool Value) {
  if (Value == FUseAlignmentWhenInplace) return;
  FUseAlignmentWhenInplace = Value;
  Changed();
}

// Creates the bitmap on first request, so even reading the property allocates one. Code that only
// needs to know whether there is a glyph should look at FGlyph. Later edits to the bitmap reach
// Changed through OnChange.
TBitmap* TuiCustomCheckBoxProperties::GetGlyph() {
  if (!FGlyph) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->OnChange = [this](TObject*) { Changed(); };
  }
  return FGlyph.get();
}

// The picture is copied into the bitmap owned here and the caller keeps its own. Null drops the
// bitmap.
void TuiCustomCheckBoxProperties::SetGlyph(TBitmap* Value) {
  if (Value == nullptr)
    FGlyph.reset();
  else
    GetGlyph()->Assign(Value);
  // Dropping the bitmap raises no OnChange, so the change is reported here.
  Changed();
}

void TuiCustomCheckBoxProperties::SetGlyphCount(Integer Value) {
  if (Value == FGlyphCount) return;
  FGlyphCount = Value;
  // The count has no effect on the look until there is a glyph to divide.
  if (FGlyph) Changed();
}

void TuiCustomCheckBoxProperties::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TuiCustomCheckBoxProperties*>(Source);
  // Any other kind of source is left to the base class, which also handles null.
  if (src == nullptr) {
    TuiCustomEditProperties::Assign(Source);
    return;
  }
  // Opened before the inherited part, so that all the changes below fall into one update.
  TUpdate update(this);
  TuiCustomEditProperties::Assign(Source);
  // These four go straight into the fields and, unlike the setters below, do not call Changed
  // themselves.
  FAllowGrayed = src->FAllowGrayed;
  FDisplayChecked = src->FDisplayChecked;
  FDisplayGrayed = src->FDisplayGrayed;
  FDisplayUnchecked = src->FDisplayUnchecked;
  SetFullFocusRect(src->FFullFocusRect);
  // Reads the source's field instead of GetGlyph, which would create an empty bitmap in a source
  // that has none. A null here clears this object's glyph as well.
  SetGlyph(src->FGlyph.get());
  SetGlyphCount(src->FGlyphCount);
  SetMultiLine(src->FMultiLine);
  SetNullStyle(src->FNullStyle);
  SetUseAlignmentWhenInplace(src->FUseAlignmentWhenInplace);
  // The three values go over together, since one at a time they could be refused for clashing with
  // the old ones. If the source's own values clash, this object keeps its present set.
  SetCheckValues(src->FValueChecked, src->FValueGrayed, src->FValueUnchecked);
}

// ---- storage ----

bool TuiCustomCheckBoxProperties::IsDisplayCheckedStored() const { return FDisplayChecked != uiCheckBoxCheckedText(); }
bool TuiCustomCheckBoxProperties::IsDisplayGrayedStored() const { return !FDisplayGrayed.empty(); }
bool TuiCustomCheckBoxProperties::IsDisplayUncheckedStored() const {
  return FDisplayUnchecked != uiCheckBoxUncheckedText();
}
// Exact comparison matters: a value that merely converts to true, such as the number 1, has to be
// written to keep its type.
bool TuiCustomCheckBoxProperties::IsValueCheckedStored() const { return !IsVariantEqualExact(FValueChecked, true); }
bool TuiCustomCheckBoxProperties::IsValueGrayedStored() const { return !VarIsNull(FValueGrayed); }
bool TuiCustomCheckBoxProperties::IsValueUncheckedStored() const {
  return !IsVariantEqualExact(FValueUnchecked, false);
}

void TuiCustomCheckBoxProperties::DefineProperties(TFiler* Filer) {
  TuiCustomEditProperties::DefineProperties(Filer);
  // The caption is read from a form but not written back, having no writer. Going through
  // SetCaption also marks it as assigned.
  Filer->DefineProperty("Caption", [this](TReader* R) { SetCaption(R->ReadString()); }, nullptr, false);
  // The callbacks copy the member pointer because the local variables are gone if the filer runs
  // them later.
  auto define = [&](const char* AName, Variant TuiCustomCheckBoxProperties::*AField, bool AStored) {
    Filer->DefineProperty(
        AName, [this, AField](TReader* R) { this->*AField = ReadFilerVariant(R); },
        [this, AField](TWriter* W) { WriteFilerVariant(W, this->*AField); }, AStored);
  };
  // Read straight into the fields: a form loads its values as stored, invariant or not.
  define("ValueChecked", &TuiCustomCheckBoxProperties::FValueChecked, IsValueCheckedStored());
  define("ValueGrayed", &TuiCustomCheckBoxProperties::FValueGrayed, IsValueGrayedStored());
  define("ValueUnchecked", &TuiCustomCheckBoxProperties::FValueUnchecked, IsValueUncheckedStored());
}

// Default only tells the writer which value to leave out; it does not set the field. Each default
// must therefore match the field's initial value, or a skipped property would load as something
// else. The default of 6 cells covers three states, each normal and pressed.
BEGIN_PUBLISHED_TABLE(TuiCheckBoxProperties)
  Prop("Alignment", &Self::GetHorzAlignment, &Self::SetHorzAlignment).Stored(&Self::IsHorzAlignmentStored),
  Prop("AllowGrayed", &Self::GetAllowGrayed, &Self::SetAllowGrayed).Default(false),
  Prop("AssignedValues", &Self::AssignedValues, &Self::SetAssignedValues),
  Prop("ClearKey", &Self::ClearKey).Default(0),
  Prop("DisplayChecked", &Self::GetDisplayChecked, &Self::SetDisplayChecked).Stored(&Self::IsDisplayCheckedStored),
  Prop("DisplayUnchecked", &Self::GetDisplayUnchecked, &Self::SetDisplayUnchecked)
      .Stored(&Self::IsDisplayUncheckedStored),
  Prop("DisplayGrayed", &Self::GetDisplayGrayed, &Self::SetDisplayGrayed).Stored(&Self::IsDisplayGrayedStored),
  Prop("FullFocusRect", &Self::GetFullFocusRect, &Self::SetFullFocusRect).Default(false),
  Prop("Glyph", &Self::GetGlyph, &Self::SetGlyph).Stored(&Self::IsGlyphStored),
  Prop("GlyphCount", &Self::GetGlyphCount, &Self::SetGlyphCount).Default(6),
  Prop("ImmediatePost", &Self::ImmediatePost).Default(false),
  Prop("MultiLine", &Self::GetMultiLine, &Self::SetMultiLine).Default(false),
  Prop("NullStyle", &Self::GetNullStyle, &Self::SetNullStyle).Default(nssGrayedChecked),
  Prop("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).NoDefault().Stored(&Self::IsReadOnlyStored),
  Prop("UseAlignmentWhenInplace", &Self::GetUseAlignmentWhenInplace, &Self::SetUseAlignmentWhenInplace)
      .Default(false),
  Prop("OnChange", &Self::OnChange),
  Prop("OnEditValueChanged", &Self::OnEditValueChanged),
END_PUBLISHED_TABLE
