// The filters unit: the list of filter classes that stored lists may name, and the gradient hook.
#include <algorithm>

#include "chart/filters/BitmapFilters.h"
#include "chart/canvas/PlotGradient.h"

namespace {
// Keeps a single list of filter classes and mirrors its entries in the run-time class registry.
// Start-up fills the list and sets the gradient hook; shutdown clears the hook, unregisters what
// the list holds and frees it. The list is made on the first registration, so before that and
// after shutdown there is none.
std::unique_ptr<std::vector<TFilterClass>> Classes;
}  // namespace

void RegisterFilters(std::initializer_list<TFilterClass> List) {
  if (!Classes) Classes = std::make_unique<std::vector<TFilterClass>>();
  for (TFilterClass c : List) {
    // A class already listed is skipped, so it is registered once and finalization unregisters it
    // once.
    if (std::find(Classes->begin(), Classes->end(), c) != Classes->end()) continue;
    Classes->push_back(c);
    RegisterClass(c);
  }
}

// The reference points into the live list, which finalization destroys, so callers should ask
// again rather than keep it. With no list they get a shared empty one.
const std::vector<TFilterClass>& FilterClasses() {
  static const std::vector<TFilterClass> none;
  return Classes ? *Classes : none;
}

void TurnGradientBitmap(TCustomPlotGradient* Gradient, TBitmap* Bitmap) {
  TRotateFilter rotate(nullptr);
  rotate.Angle = Gradient->GetAngle();
  rotate.ApplyTo(Bitmap);
}

void PlotFiltersInitialization() {
  RegisterFilters({TInvertFilter::StaticClass(), TGrayScaleFilter::StaticClass(), TMosaicFilter::StaticClass(),
                   TFlipFilter::StaticClass(), TReverseFilter::StaticClass(), TBrightnessFilter::StaticClass(),
                   TContrastFilter::StaticClass(), TColorFilter::StaticClass(), THueLumSatFilter::StaticClass(),
                   TBlurFilter::StaticClass(), TSharpenFilter::StaticClass(), TGammaCorrectionFilter::StaticClass(),
                   TEmbossFilter::StaticClass(), TSoftenFilter::StaticClass(), TCropFilter::StaticClass(),
                   TResizeFilter::StaticClass(), TRotateFilter::StaticClass(), TMirrorFilter::StaticClass(),
                   TTileFilter::StaticClass(), TBevelFilter::StaticClass(), TZoomFilter::StaticClass()});
  RotateGradientProc = &TurnGradientBitmap;
}

// The classes leave the registry with the list, so a later start-up registers them afresh.
void PlotFiltersFinalization() {
  RotateGradientProc = nullptr;
  if (!Classes) return;
  for (TFilterClass c : *Classes) UnRegisterClass(c);
  Classes.reset();
}
