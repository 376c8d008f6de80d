/*
 * Lays out the filters as a chain of classes in which Apply is the step to override and ApplyTo
 * the entry for a whole bitmap. The list owns its filters, and the picture owns the list and the
 * bitmap that Filtered returns. Lines is shared down the chain: the base fills it and the derived
 * pass works through it, so one filter object serves one bitmap at a time.
 */
#pragma once
// Bitmap filters applied to chart pictures each time they are drawn: the filter base, the filter
// list, the filtered picture, and the 3 x 3 convolution with the box blur.
#include <memory>
#include <vector>

#include "platform/forms/ExtCtrls.h"
#include "platform/rtl/Collection.h"

// CalcLines lays this over the raw rows of a 24-bit bitmap, so the order blue, green, red and the
// size of three bytes must stay.
struct TPlotRGB {
  Byte Blue, Green, Red;
};
using TRGBArray = std::vector<TPlotRGB*>;

class TPlotFilter : public TCollectionItem {
  DECLARE_METACLASS(TPlotFilter, TCollectionItem)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPlotFilter(TCollection* Collection);
  ~TPlotFilter() override;
  void Assign(TPersistent* Source) override;

  // R holds inclusive bounds.
  virtual void Apply(TBitmap* Bitmap, const TRect& R);
  // Falls back to the class name for filters that give no text of their own.
  virtual AnsiString Description() { return ClassName(); }
  // The whole bitmap.
  void ApplyTo(TBitmap* Bitmap);
  void CalcLines(TBitmap* Bitmap);

  bool GetEnabled() const { return Enabled; }
  void SetEnabled(bool Value) { Enabled = Value; }

  // Tested by TFilterItems::ApplyAll; a direct ApplyTo runs a disabled filter as well.
  bool Enabled = true;
  bool RegionInEditor = true;
  // Pointers into the bitmap last given to CalcLines, one per row; they are not owned and do not
  // outlive its pixel memory.
  TRGBArray Lines;
  bool RowTableKept = false;
  TNotifyEvent OnChanged;
};

using TFilterClass = TClass;
void ApplyFilterClass(TFilterClass FilterClass, TBitmap* Bitmap);

class TFilterItems : public TOwnedCollection {
  DECLARE_METACLASS(TFilterItems, TOwnedCollection)
 public:
  explicit TFilterItems(TPersistent* AOwner);
  TPlotFilter* Add(TFilterClass FilterClass);
  TPlotFilter* Item(int Index) const;
  void ApplyAll(TBitmap* Bitmap);
  void Assign(TPersistent* Source) override;
};

class TPlotPicture : public TPicture {
  DECLARE_METACLASS(TPlotPicture, TPicture)
 public:
  TPlotPicture();
  ~TPlotPicture() override;
  void Assign(TPersistent* Source) override;
  // The graphic itself without filters, else a filtered copy (the picture's graphic is not changed).
  TGraphic* Filtered();
  bool FiltersStored() const;
  TFilterItems* Filters();
  // Null until Filters or SetFilters has made a list; unlike Filters, it does not create one.
  TFilterItems* FiltersIfAny() const { return FFilters.get(); }
  void SetFilters(TFilterItems* Value);

 private:
  std::unique_ptr<TFilterItems> FFilters;
  // Made at the first filtered draw and reused afterwards.
  std::unique_ptr<TBitmap> FFilteredBitmap;
};

class TConvolveFilter : public TPlotFilter {
  DECLARE_METACLASS(TConvolveFilter, TPlotFilter)
 public:
  explicit TConvolveFilter(TCollection* Collection);
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  // Recomputed by Apply from the weights, so setting it by hand has no lasting effect.
  float InvTotal = 1.0f / 9;
  // Row by row from the top: entries 0 to 2 weigh the row above, 4 the pixel itself, 6 to 8 the
  // row below.
  float KernelWeights[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
};

class TBlurFilter : public TConvolveFilter {
  DECLARE_METACLASS(TBlurFilter, TConvolveFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TBlurFilter(TCollection* Collection);
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  AnsiString Description() override;
  void Assign(TPersistent* Source) override;
  int GetAmount() const { return Amount; }
  void SetAmount(int Value) { Amount = Value; }
  int GetSteps() const { return Steps; }
  void SetSteps(int Value) { Steps = Value; }
  int Amount = 1;
  int Steps = 1;
};
