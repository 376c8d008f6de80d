/*
 * Holds the settings of an editor's buttons and reports their changes upward. A button's setter
 * changes its field and calls Changed; the collection receives that in Update and raises OnChange.
 * BeginUpdate and EndUpdate merge several reports into one, which Add and Assign rely on. The
 * glyph is a bitmap made on demand that reports its own changes through the same path.
 */
#include "controls/editors/buttons/EditButtons.h"

#include "controls/framework/base/ControlSupport.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiEditButton)
DEFINE_METACLASS(TuiEditButtons)

BEGIN_PUBLISHED_TABLE(TuiEditButton)
  Prop("Caption", &Self::GetCaption, &Self::SetCaption),
  Prop("ContentAlignment", &Self::GetContentAlignment, &Self::SetContentAlignment).Default(taCenter),
  Prop("Default", &Self::GetDefault, &Self::SetDefault).Default(false),
  Prop("Enabled", &Self::GetEnabled, &Self::SetEnabled).Default(true),
  Prop("Glyph", &Self::GetGlyph, &Self::SetGlyph).Stored(&Self::IsGlyphStored),
  Prop("Kind", &Self::GetKind, &Self::SetKind).Default(bkDown),
  Prop("LeftAlignment", &Self::GetLeftAlignment, &Self::SetLeftAlignment).Default(false),
  Prop("Stretchable", &Self::GetStretchable, &Self::SetStretchable).Default(true),
  Prop("Tag", &Self::GetTag, &Self::SetTag).Stored(&Self::IsTagStored),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
  Prop("Width", &Self::GetWidth, &Self::SetWidth).Default(0),
END_PUBLISHED_TABLE

TuiEditButton::TuiEditButton(TCollection* Collection) : TCollectionItem(Collection) {
  // The collection already heard of the item; the defaults reach it as one change.
  if (Collection) {
    // The empty pair exists for the notification EndUpdate sends. Inside TuiEditButtons::Add an
    // outer hold is open, so the report waits until that one ends.
    Collection->BeginUpdate();
    Collection->EndUpdate();
  }
}

TuiEditButton::~TuiEditButton() = default;

// The common setter body: an equal value returns early, so setting a property to what it already
// is causes no refresh.
template <class T>
void TuiEditButton::Store(T& AField, const T& Value) {
  if (AField == Value) return;
  AField = Value;
  Changed(false);
}

// Not done through Store, because the visible caption has to be derived again before the change is
// reported.
void TuiEditButton::SetCaption(const AnsiString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  FVisibleCaption = StripHotkeyPrefixes(Value);
  Changed(false);
}

void TuiEditButton::SetContentAlignment(TAlignment Value) { Store(FContentAlignment, Value); }

void TuiEditButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  if (Value) {
    // One default button per collection; the others learn of it through this item's change.
    if (auto* buttons = dynamic_cast<TuiEditButtons*>(Collection()))
      for (Integer i = 0; i < buttons->Count(); ++i) buttons->Items(i)->FDefault = false;
  }
  FDefault = Value;
  // Turning the default on may have altered other buttons, so the whole collection is reported as
  // changed; turning it off concerns this item alone.
  Changed(Value);
}

void TuiEditButton::SetEnabled(bool Value) { Store(FEnabled, Value); }

TBitmap* TuiEditButton::GetGlyph() {
  if (!FGlyph) {
    FGlyph = std::make_unique<TBitmap>();
    // Hooked up so that edits made directly on the returned bitmap also reach the collection.
    FGlyph->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
  }
  return FGlyph.get();
}

void TuiEditButton::SetGlyph(TBitmap* Value) {
  if (Value == nullptr) {
    if (!FGlyph) return;
    // Freeing the bitmap does not go through its OnChange, hence the explicit report that follows.
    FGlyph.reset();
    Changed(false);
  } else {
    // The pixels are copied into the button's own bitmap, so the caller keeps Value. The report is
    // left to the bitmap's OnChange.
    GetGlyph()->Assign(Value);
  }
}

void TuiEditButton::SetKind(TuiEditButtonKind Value) { Store(FKind, Value); }
void TuiEditButton::SetLeftAlignment(bool Value) { Store(FLeftAlignment, Value); }
void TuiEditButton::SetStretchable(bool Value) { Store(FStretchable, Value); }
void TuiEditButton::SetTag(Integer Value) { Store(FTag, Value); }
void TuiEditButton::SetVisible(bool Value) { Store(FVisible, Value); }
// Every changed width is kept, a negative one too: the layout reads it as automatic.
void TuiEditButton::SetWidth(Integer Value) { Store(FWidth, Value); }
void TuiEditButton::SetTextColor(TColor Value) { Store(FTextColor, Value); }

void TuiEditButton::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TuiEditButton*>(Source);
  if (source == nullptr) {
    TCollectionItem::Assign(Source);
    return;
  }
  TCollection* collection = Collection();
  // The glyph may report in the middle of the copy; the hold keeps listeners from seeing a
  // half-copied button.
  if (collection) collection->BeginUpdate();
  FCaption = source->FCaption;
  FVisibleCaption = source->FVisibleCaption;
  FContentAlignment = source->FContentAlignment;
  FDefault = source->FDefault;
  FEnabled = source->FEnabled;
  // Reads the field, not GetGlyph, so the source is not made to create an empty bitmap. A source
  // without a glyph clears this one's.
  SetGlyph(source->FGlyph.get());
  FKind = source->FKind;
  FLeftAlignment = source->FLeftAlignment;
  FStretchable = source->FStretchable;
  FTag = source->FTag;
  FTextColor = source->FTextColor;
  FVisible = source->FVisible;
  FWidth = source->FWidth;
  Changed(false);
  if (collection) collection->EndUpdate();
}

// Adds each flag as 0 or 1: three buttons with one hidden give 2.
Integer TuiEditButtons::VisibleCount() const {
  Integer n = 0;
  for (Integer i = 0; i < Count(); ++i) n += Items(i)->GetVisible();
  return n;
}

TuiEditButton* TuiEditButtons::Add() {
  BeginUpdate();
  TuiEditButton* button = nullptr;
  try {
    button = static_cast<TuiEditButton*>(TCollection::Add());
  } catch (...) {
    // Without this release a failed Add would leave the collection held and its later changes
    // unreported.
    EndUpdate();
    throw;
  }
  EndUpdate();
  return button;
}

// The item is not passed on: the listener gets the collection as sender and must look at all its
// buttons.
void TuiEditButtons::Update(TCollectionItem*) {
  if (OnChange) OnChange(this);
}
