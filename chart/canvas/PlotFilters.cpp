// The filter base with its region, and the filter list.
#include "chart/canvas/PlotFilters.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TFilterRegion)
DEFINE_METACLASS(TPlotFilter)
DEFINE_METACLASS(TFilterItems)

BEGIN_PUBLISHED_TABLE(TFilterRegion)
  Prop("Height", &Self::Height).Default(0),
  Prop("Left", &Self::Left).Default(0),
  Prop("Top", &Self::Top).Default(0),
  Prop("Width", &Self::Width).Default(0),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TPlotFilter)
  Prop("Enabled", &Self::GetEnabled, &Self::SetEnabled).Default(true),
  Prop("Region", &Self::Region, &Self::SetRegion),
END_PUBLISHED_TABLE

void TFilterRegion::Assign(TPersistent* Source) {
  if (auto* r = dynamic_cast<TFilterRegion*>(Source)) {
    Left = r->Left, Top = r->Top, Width = r->Width, Height = r->Height;
    return;
  }
  TPersistent::Assign(Source);
}

// ---- filters ----

TPlotFilter::TPlotFilter(TCollection* Collection) : TCollectionItem(Collection) {}
TPlotFilter::~TPlotFilter() = default;

TFilterRegion* TPlotFilter::Region() const {
  // A new region is all zeros, which ApplyTo treats as the whole bitmap, so creating one by
  // reading it does not change what the filter does.
  if (!FRegion) FRegion = std::make_unique<TFilterRegion>();
  return FRegion.get();
}

// Besides Enabled and the region, the settings both filters publish are copied, so that a copied
// list (a picture's Assign) filters as the original does.
void TPlotFilter::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TPlotFilter*>(Source)) {
    Enabled = f->Enabled;
    // Tests the field rather than calling Region(), which would create a region in the source as a
    // side effect.
    if (f->FRegion) Region()->Assign(f->FRegion.get());
    else FRegion.reset();
    for (const TPropInfo* p : GetPropList(f->ClassType())) {
      // Comparing descriptor pointers lets through only properties that both classes share, so
      // filters of different classes can be assigned to each other; p's accessors then fit both
      // objects.
      if (GetPropInfo(ClassType(), p->Name) != p) continue;
      if (p->GetOrd && p->SetOrd) p->SetOrd(this, p->GetOrd(f));
      else if (p->GetFloat && p->SetFloat) p->SetFloat(this, p->GetFloat(f));
    }
    return;
  }
  TCollectionItem::Assign(Source);
}

void TPlotFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) { OnChanged = std::move(Changed); }

// Rows lie one stride apart (bottom-up); the stride is the bitmap's, so a single row needs no second.
void TPlotFilter::CalcLines(TBitmap* Bitmap) {
  // TPlotRGB is three bytes, so it can overlay the pixels only in the 24-bit format. Lines points
  // into the bitmap's own memory and must be rebuilt when that memory changes.
  Bitmap->SetPixelFormat(pf24bit);
  Lines.clear();
  if (Bitmap->Height() <= 0 || Bitmap->Width() <= 0) return;
  Lines.resize(size_t(Bitmap->Height()));
  Byte* row = static_cast<Byte*>(Bitmap->ScanLine(0));
  const ptrdiff_t stride = Bitmap->RowBytes();
  for (TPlotRGB*& line : Lines) {
    line = reinterpret_cast<TPlotRGB*>(row);
    row -= stride;
  }
}

void TPlotFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  // The base changes no pixels; it only prepares Lines. With RowTableKept set, Lines must already
  // belong to this Bitmap.
  if (!RowTableKept) CalcLines(Bitmap);
}

// Int64 keeps left + Width from overflowing when the region holds extreme values.
void TPlotFilter::ApplyTo(TBitmap* Bitmap) {
  const Int64 W = Bitmap->Width(), H = Bitmap->Height();
  Int64 left = 0, top = 0, right = W - 1, bottom = H - 1;
  if (FRegion) {
    left = FRegion->Left, top = FRegion->Top;
    // With W = 100, Left = 90 and Width = 50 the right edge is min(99, 140) = 99. With Left = 120
    // and Width = 0 it is 120, then cut to 99, and the filter is skipped because left exceeds
    // right.
    right = FRegion->Width != 0 ? std::min(W - 1, left + FRegion->Width) : std::max(W - 1, left);
    bottom = FRegion->Height != 0 ? std::min(H - 1, top + FRegion->Height) : std::max(H - 1, top);
  }
  // A region reaching past the bitmap is cut to it: the filters index rows and columns directly.
  left = std::max<Int64>(left, 0), top = std::max<Int64>(top, 0);
  right = std::min(right, W - 1), bottom = std::min(bottom, H - 1);
  if (left > right || top > bottom) return;
  Apply(Bitmap, TRect{int(left), int(top), int(right), int(bottom)});
}

// Runs a filter once with its default settings; the temporary object belongs to no collection and
// is freed even if filtering throws. The class check has to come first because the cast below is
// unchecked.
void ApplyFilterClass(TFilterClass FilterClass, TBitmap* Bitmap) {
  if (!FilterClass->InheritsFrom(TPlotFilter::StaticClass()))
    throw EInvalidCast(AnsiString(FilterClass->Name) + " is no bitmap filter");
  std::unique_ptr<TObject> o(FilterClass->Create(nullptr));
  static_cast<TPlotFilter*>(o.get())->ApplyTo(Bitmap);
}

// ---- the list ----

TFilterItems::TFilterItems(TPersistent* AOwner) : TOwnedCollection(AOwner, TPlotFilter::StaticClass()) {}

TPlotFilter* TFilterItems::Add(TFilterClass FilterClass) {
  if (!FilterClass->InheritsFrom(TPlotFilter::StaticClass()))
    throw EInvalidCast(AnsiString(FilterClass->Name) + " is no bitmap filter");
  // Passing this as the collection makes the new filter an item of the list, so callers must not
  // delete the result.
  return static_cast<TPlotFilter*>(FilterClass->Create(this));
}

TPlotFilter* TFilterItems::Item(int Index) const { return static_cast<TPlotFilter*>(Items(Index)); }

// Filters run in list order, each on the result of the one before, so reordering the list can
// change the picture.
void TFilterItems::ApplyAll(TBitmap* Bitmap) {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Enabled) Item(i)->ApplyTo(Bitmap);
}

void TFilterItems::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterItems*>(Source);
  // Clear would destroy the source's items if a list were assigned to itself.
  if (src == this) return;
  if (!src) {
    TOwnedCollection::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    Clear();
    // Each filter is created anew from its source's class and then assigned, so the lists share no
    // items.
    for (int i = 0; i < src->Count(); ++i) Add(src->Item(i)->ClassType())->Assign(src->Item(i));
  } catch (...) {
    // BeginUpdate must be matched on the error path as well, or the list would stay in its
    // updating state.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

