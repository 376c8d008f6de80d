/*
 * Runs bitmap filters over a chart picture. TPlotPicture::Filtered copies the graphic into a
 * bitmap of its own and passes it to the filter list, which applies the enabled filters in list
 * order, each working on the result of the one before. The base filter converts the bitmap to 24
 * bits and builds a table of row pointers, through which the convolution reads and writes pixels.
 * The blur just sets the convolution's weights and repeats it.
 */
#include "chart/PlotFilters.h"

#include "chart/PlotCanvas.h"
#include "chart/PlotConst.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TPlotFilter)
DEFINE_METACLASS(TFilterItems)
DEFINE_METACLASS(TPlotPicture)
DEFINE_METACLASS(TConvolveFilter)
DEFINE_METACLASS(TBlurFilter)

BEGIN_PUBLISHED_TABLE(TPlotFilter)
  Prop("Enabled", &Self::GetEnabled, &Self::SetEnabled).Default(true),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TBlurFilter)
  Prop("Amount", &Self::GetAmount, &Self::SetAmount).Default(1),
  Prop("Enabled", &Self::GetEnabled, &Self::SetEnabled).Default(true),
  Prop("Steps", &Self::GetSteps, &Self::SetSteps).Default(1),
END_PUBLISHED_TABLE

// ---- filters ----

TPlotFilter::TPlotFilter(TCollection* Collection) : TCollectionItem(Collection) {}
TPlotFilter::~TPlotFilter() = default;

void TPlotFilter::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TPlotFilter*>(Source)) {
    Enabled = f->Enabled;
    return;
  }
  TCollectionItem::Assign(Source);
}

// Three bytes per pixel is the layout TPlotRGB expects, and the format is set before the rows are
// looked up because changing it can replace the pixel memory. A bitmap without pixels leaves Lines
// empty, which derived filters have to test.
void TPlotFilter::CalcLines(TBitmap* Bitmap) {
  Bitmap->SetPixelFormat(pf24bit);
  Lines.assign(size_t(std::max(0, Bitmap->Height())), nullptr);
  if (Lines.empty() || Bitmap->Width() <= 0) {
    Lines.clear();
    return;
  }
  for (int y = 0; y < Bitmap->Height(); ++y) Lines[size_t(y)] = static_cast<TPlotRGB*>(Bitmap->ScanLine(y));
}

void TPlotFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  // A filter making several passes over one bitmap builds the table itself and sets RowTableKept,
  // so it is not rebuilt for each pass.
  if (!RowTableKept) CalcLines(Bitmap);
}

// The bounds are inclusive: a 100 by 50 bitmap gives 0, 0, 99, 49.
void TPlotFilter::ApplyTo(TBitmap* Bitmap) { Apply(Bitmap, TRect{0, 0, Bitmap->Width() - 1, Bitmap->Height() - 1}); }

void ApplyFilterClass(TFilterClass FilterClass, TBitmap* Bitmap) {
  // Made without a collection, so the local pointer owns the filter and frees it on return. A
  // class that is not a filter leaves the bitmap as it was.
  std::unique_ptr<TObject> o(FilterClass->Create(nullptr));
  if (auto* f = dynamic_cast<TPlotFilter*>(o.get())) f->ApplyTo(Bitmap);
}

// ---- the list ----

TFilterItems::TFilterItems(TPersistent* AOwner) : TOwnedCollection(AOwner, TPlotFilter::StaticClass()) {}

TPlotFilter* TFilterItems::Add(TFilterClass FilterClass) {
  // The new filter joins this list through its constructor argument. FilterClass must derive from
  // TPlotFilter, since the cast does not check it.
  return static_cast<TPlotFilter*>(FilterClass->Create(this));
}

TPlotFilter* TFilterItems::Item(int Index) const { return static_cast<TPlotFilter*>(Items(Index)); }

void TFilterItems::ApplyAll(TBitmap* Bitmap) {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Enabled) Item(i)->ApplyTo(Bitmap);
}

void TFilterItems::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterItems*>(Source);
  if (!src) {
    TOwnedCollection::Assign(Source);
    return;
  }
  Clear();
  BeginUpdate();
  try {
    // Each filter is recreated in its own class before its settings are copied, so a blur stays a
    // blur with its Amount and Steps.
    for (int i = 0; i < src->Count(); ++i) Add(src->Item(i)->ClassType())->Assign(src->Item(i));
  } catch (...) {
    // Balances BeginUpdate when creating or copying a filter throws.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- the picture ----

TPlotPicture::TPlotPicture() = default;
TPlotPicture::~TPlotPicture() = default;

TFilterItems* TPlotPicture::Filters() {
  if (!FFilters) FFilters = std::make_unique<TFilterItems>(this);
  return FFilters.get();
}

void TPlotPicture::SetFilters(TFilterItems* Value) {
  // Null drops the list; otherwise the filters are copied and Value stays the caller's.
  if (!Value) FFilters.reset();
  else Filters()->Assign(Value);
}

bool TPlotPicture::FiltersStored() const { return FFilters && FFilters->Count() > 0; }

void TPlotPicture::Assign(TPersistent* Source) {
  // A source without filters passes null here, which removes this picture's filters too.
  if (auto* p = dynamic_cast<TPlotPicture*>(Source)) SetFilters(p->FFilters.get());
  TPicture::Assign(Source);
}

// The picture owns the result, and the next call overwrites the filtered copy, so callers must
// neither free nor keep it. The copy is made afresh each time, from the unfiltered graphic, so
// filters do not pile up over repeated draws.
TGraphic* TPlotPicture::Filtered() {
  if (!FFilters || FFilters->Count() == 0 || !Graphic()) return Graphic();
  if (!FFilteredBitmap) FFilteredBitmap = std::make_unique<TBitmap>();
  FFilteredBitmap->Assign(Graphic());
  FFilters->ApplyAll(FFilteredBitmap.get());
  return FFilteredBitmap.get();
}

// ---- convolution ----

TConvolveFilter::TConvolveFilter(TCollection* Collection) : TPlotFilter(Collection) {}

// Replaces each inner pixel of the rectangle by the weighted mean of its 3 by 3 neighbourhood. The
// outermost rows and columns are read but not changed, as they lack neighbours inside the
// rectangle. For bounds 0, 0, 4, 3 the inner part is 3 wide and 2 high, so result holds 6 pixels.
void TConvolveFilter::Apply(TBitmap* Bitmap, const TRect& Rect) {
  TPlotFilter::Apply(Bitmap, Rect);
  if (Lines.empty()) return;
  float total = 0;
  for (float w : KernelWeights) total += w;
  if (total == 0) return;  // no normalising factor: the bitmap stays as it is
  // Dividing by the sum keeps an evenly coloured area at its brightness.
  InvTotal = 1 / total;
  const int W = Bitmap->Width(), H = Bitmap->Height();
  const int top = std::max(0, int(Rect.top)), left = std::max(0, int(Rect.left));
  const int bottom = std::min(H - 1, int(Rect.bottom)), right = std::min(W - 1, int(Rect.right));
  // Less than three pixels either way leaves no inner pixel.
  if (bottom - top < 2 || right - left < 2) return;
  const int w = right - left - 1;
  // Collected apart and copied back at the end, so that the sums read unfiltered neighbours.
  std::vector<TPlotRGB> result(size_t(w) * size_t(bottom - top - 1));
  for (int y = top + 1; y < bottom; ++y) {
    const TPlotRGB* rows[3] = {Lines[size_t(y - 1)], Lines[size_t(y)], Lines[size_t(y + 1)]};
    TPlotRGB* out = &result[size_t(y - top - 1) * size_t(w)];
    for (int x = left + 1; x < right; ++x) {
      float b = 0, g = 0, r = 0;
      for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) {
          const float kw = KernelWeights[k * 3 + i];
          const TPlotRGB& p = rows[k][x - 1 + i];
          b += kw * p.Blue, g += kw * p.Green, r += kw * p.Red;
        }
      // Limited before the conversion to Byte, which would otherwise wrap; a negative weight can
      // push a sum out of range.
      auto clamp = [&](float v) { return Byte(std::min(255, std::max(0, rnd(v * InvTotal)))); };
      out[x - left - 1] = TPlotRGB{clamp(b), clamp(g), clamp(r)};
    }
  }
  for (int y = top + 1; y < bottom; ++y)
    std::copy_n(&result[size_t(y - top - 1) * size_t(w)], w, Lines[size_t(y)] + left + 1);
}

TBlurFilter::TBlurFilter(TCollection* Collection) : TConvolveFilter(Collection) {}

AnsiString TBlurFilter::Description() { return PlotMessage(281); }

void TBlurFilter::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBlurFilter*>(Source)) {
    Amount = b->Amount;
    Steps = b->Steps;
  }
  TConvolveFilter::Assign(Source);
}

void TBlurFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  for (float& w : KernelWeights) w = 1;
  // Entry 4 is the pixel itself. Amount 1 gives a plain average of nine; Amount 8 makes the total
  // 16, so the pixel counts for half.
  KernelWeights[4] = float(Amount);
  CalcLines(Bitmap);
  RowTableKept = true;
  // Each pass blurs the previous result. With Steps at 0 the colours stay, though CalcLines has
  // already changed the format.
  for (int i = 0; i < Steps; ++i) TConvolveFilter::Apply(Bitmap, R);
  RowTableKept = false;
}
