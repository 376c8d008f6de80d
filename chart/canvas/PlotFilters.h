#pragma once
// Bitmap filters applied to chart pictures each time they are drawn: the filter base with its
// optional region, the filter list, the filtered picture with its stored list, and the 3 x 3
// convolution with the box blur.
#include <memory>
#include <vector>

#include "chart/canvas/FilterEditor.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/rtl/Collection.h"

struct TPlotRGB {
  Byte Blue, Green, Red;
};
using TRGBArray = std::vector<TPlotRGB*>;

// A Width or Height of 0 reaches to the bitmap's edge.
class TFilterRegion : public TPersistent {
  DECLARE_METACLASS(TFilterRegion, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  void Assign(TPersistent* Source) override;
  int Height = 0, Left = 0, Top = 0, Width = 0;
};

class TPlotFilter : public TCollectionItem {
  DECLARE_METACLASS(TPlotFilter, TCollectionItem)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPlotFilter(TCollection* Collection);
  ~TPlotFilter() override;
  void Assign(TPersistent* Source) override;

  // R holds inclusive bounds inside the bitmap.
  virtual void Apply(TBitmap* Bitmap, const TRect& R);
  // Stores Changed as OnChanged; filters add the items of their properties.
  virtual void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed);
  virtual AnsiString Description() { return ClassName(); }
  // The region's rectangle (the whole bitmap without one), cut to the bitmap; nothing when that
  // leaves no pixel.
  void ApplyTo(TBitmap* Bitmap);
  void CalcLines(TBitmap* Bitmap);

  bool GetEnabled() const { return Enabled; }
  void SetEnabled(bool Value) { Enabled = Value; }
  // Made on first read.
  TFilterRegion* Region() const;
  TFilterRegion* RegionIfAny() const { return FRegion.get(); }
  void SetRegion(TFilterRegion* Value) { Region()->Assign(Value); }

  bool Enabled = true;
  bool RegionInEditor = true;
  TRGBArray Lines;
  bool RowTableKept = false;
  TNotifyEvent OnChanged;

 private:
  mutable std::unique_ptr<TFilterRegion> FRegion;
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
  DECLARE_PUBLISHED_TABLE
 public:
  TPlotPicture();
  ~TPlotPicture() override;
  void Assign(TPersistent* Source) override;
  // The graphic itself without filters, else a filtered copy (the picture's graphic is not changed).
  TGraphic* Filtered();
  bool FiltersStored() const;
  TFilterItems* Filters() const;
  TFilterItems* FiltersIfAny() const { return FFilters.get(); }
  void SetFilters(TFilterItems* Value);

 protected:
  // The picture's own data, then "FilterItems" while there are filters.
  void DefineProperties(TFiler* Filer) override;

 private:
  void ReadFilters(TReader* Reader);
  void WriteFilters(TWriter* Writer);
  mutable std::unique_ptr<TFilterItems> FFilters;
  std::unique_ptr<TBitmap> FFilteredBitmap;
};

class TConvolveFilter : public TPlotFilter {
  DECLARE_METACLASS(TConvolveFilter, TPlotFilter)
 public:
  explicit TConvolveFilter(TCollection* Collection);
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  // 1 / the weights' sum; 1 for weights that sum to 0, which have nothing to normalise by.
  float InvTotal = 1.0f / 9;
  float KernelWeights[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
};

class TBlurFilter : public TConvolveFilter {
  DECLARE_METACLASS(TBlurFilter, TConvolveFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TBlurFilter(TCollection* Collection);
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  AnsiString Description() override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  int GetAmount() const { return Amount; }
  void SetAmount(int Value) { Amount = Value; }
  int GetSteps() const { return Steps; }
  void SetSteps(int Value) { Steps = Value; }
  int Amount = 1;
  int Steps = 1;
};
