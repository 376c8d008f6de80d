#pragma once
// The ready-made filters of chart pictures: colour adjustments, geometric changes and 3 x 3
// convolutions, and the filters unit that registers them and turns gradient bitmaps.
#include "chart/canvas/PlotFilters.h"
#include "platform/rtl/EnumInfo.h"

class TCustomPlotGradient;

// Amount-driven filters; the editor's range follows Percent and OnlyPositive.
class TAmountFilter : public TPlotFilter {
  DECLARE_METACLASS(TAmountFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TAmountFilter(TCollection* Collection);
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  int Amount = 5;
  bool Percent = true;
  bool OnlyPositive = false;
};

class TResizeFilter : public TPlotFilter {
  DECLARE_METACLASS(TResizeFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  int Width = 0, Height = 0;
};

class TCropFilter : public TResizeFilter {
  DECLARE_METACLASS(TCropFilter, TResizeFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  using TResizeFilter::TResizeFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  int Left = 0, Top = 0;
  bool Smooth = false;
};

class TInvertFilter : public TPlotFilter {
  DECLARE_METACLASS(TInvertFilter, TPlotFilter)
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  AnsiString Description() override;
};

enum TGrayMethod { gmSimple, gmEye, gmEye2 };
DECLARE_ENUM_NAMES(TGrayMethod, "gmSimple", "gmEye", "gmEye2")

class TGrayScaleFilter : public TPlotFilter {
  DECLARE_METACLASS(TGrayScaleFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  TGrayMethod Method = gmSimple;
};

class TMosaicFilter : public TAmountFilter {
  DECLARE_METACLASS(TMosaicFilter, TAmountFilter)
 public:
  explicit TMosaicFilter(TCollection* Collection);
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  AnsiString Description() override;
};

class TFlipFilter : public TPlotFilter {
  DECLARE_METACLASS(TFlipFilter, TPlotFilter)
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  AnsiString Description() override;
};

class TReverseFilter : public TPlotFilter {
  DECLARE_METACLASS(TReverseFilter, TPlotFilter)
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  AnsiString Description() override;
};

class TBrightnessFilter : public TAmountFilter {
  DECLARE_METACLASS(TBrightnessFilter, TAmountFilter)
 public:
  using TAmountFilter::TAmountFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  AnsiString Description() override;
};

class TContrastFilter : public TAmountFilter {
  DECLARE_METACLASS(TContrastFilter, TAmountFilter)
 public:
  using TAmountFilter::TAmountFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  AnsiString Description() override;
};

class TColorFilter : public TPlotFilter {
  DECLARE_METACLASS(TColorFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  int Red = 0, Green = 0, Blue = 0;
};

class THueLumSatFilter : public TPlotFilter {
  DECLARE_METACLASS(THueLumSatFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  int Hue = 0, Luminance = 0, Saturation = 0;
};

class TSharpenFilter : public TConvolveFilter {
  DECLARE_METACLASS(TSharpenFilter, TConvolveFilter)
 public:
  explicit TSharpenFilter(TCollection* Collection);
  AnsiString Description() override;
};

class TGammaCorrectionFilter : public TAmountFilter {
  DECLARE_METACLASS(TGammaCorrectionFilter, TAmountFilter)
 public:
  explicit TGammaCorrectionFilter(TCollection* Collection);
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  AnsiString Description() override;
};

class TEmbossFilter : public TConvolveFilter {
  DECLARE_METACLASS(TEmbossFilter, TConvolveFilter)
 public:
  explicit TEmbossFilter(TCollection* Collection);
  AnsiString Description() override;
};

// The mean of a pixel and its right, lower and lower-right neighbours.
class TSoftenFilter : public TConvolveFilter {
  DECLARE_METACLASS(TSoftenFilter, TConvolveFilter)
 public:
  explicit TSoftenFilter(TCollection* Collection);
  AnsiString Description() override;
};

// Turns the whole bitmap clockwise by Angle degrees; new area is BackColor (clNone: transparent).
class TRotateFilter : public TPlotFilter {
  DECLARE_METACLASS(TRotateFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  double Angle = 0;
  bool AutoSize = true;
  TColor BackColor = clWhite;
};

enum TMirrorDirection { mdDown, mdUp, mdRight, mdLeft };
DECLARE_ENUM_NAMES(TMirrorDirection, "mdDown", "mdUp", "mdRight", "mdLeft")

// Doubles the whole bitmap with a mirrored copy beside it.
class TMirrorFilter : public TPlotFilter {
  DECLARE_METACLASS(TMirrorFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TMirrorFilter(TCollection* Collection);
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  TMirrorDirection Direction = mdDown;
};

class TTileFilter : public TPlotFilter {
  DECLARE_METACLASS(TTileFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  int NumCols = 3, NumRows = 3;
};

class TBevelFilter : public TPlotFilter {
  DECLARE_METACLASS(TBevelFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  int Bright = 64, Size = 15;
};

// Enlarges the rectangle's centre by cropping Percent of it away (half on each side).
class TZoomFilter : public TPlotFilter {
  DECLARE_METACLASS(TZoomFilter, TPlotFilter)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotFilter::TPlotFilter;
  void Apply(TBitmap* Bitmap, const TRect& R) override;
  void CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) override;
  AnsiString Description() override;
  double Percent = 10;
  bool Smooth = false;
};

// Adds each class not yet listed to the unit's list of filter classes and to the class registry,
// so that stored filter lists can name it.
void RegisterFilters(std::initializer_list<TFilterClass> Classes);
// The classes listed so far, in the order they came.
const std::vector<TFilterClass>& FilterClasses();
// The gradient rotation hook: a rotate filter with the gradient's angle applied to Bitmap.
void TurnGradientBitmap(TCustomPlotGradient* Gradient, TBitmap* Bitmap);

// The filters unit: registers the twenty filters and the blur, and installs the rotation hook (after
// the canvas unit); the shutdown takes both back (before the canvas unit's).
void PlotFiltersInitialization();
void PlotFiltersFinalization();
