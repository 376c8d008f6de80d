// The fixed 3 x 3 kernels: sharpen, emboss and soften.
#include "chart/filters/BitmapFilters.h"
#include "chart/base/PlotConst.h"

// Fills the weights of three convolution filters in their constructors; applying them is left to
// the base class.
DEFINE_METACLASS(TSharpenFilter)
DEFINE_METACLASS(TEmbossFilter)
DEFINE_METACLASS(TSoftenFilter)

namespace {
// Values must hold no more than nine numbers, since the copy has no bound of its own.
void SetKernel(float (&Weights)[9], std::initializer_list<float> Values) { std::copy(Values.begin(), Values.end(), Weights); }
}  // namespace

TSharpenFilter::TSharpenFilter(TCollection* Collection) : TConvolveFilter(Collection) {
  const float n = -0.125f;
  // Eight neighbours at -0.125 take away 1 from the centre's 2, so the weights sum to 1.
  SetKernel(KernelWeights, {n, n, n, n, 2, n, n, n, n});
}

AnsiString TSharpenFilter::Description() { return PlotMessage(295); }

// The weights sum to -1: the sum is negated.
TEmbossFilter::TEmbossFilter(TCollection* Collection) : TConvolveFilter(Collection) {
  SetKernel(KernelWeights, {0, -1, 0, -1, 1, 1, 0, -1, 0});
}

AnsiString TEmbossFilter::Description() { return PlotMessage(297); }

TSoftenFilter::TSoftenFilter(TCollection* Collection) : TConvolveFilter(Collection) {
  SetKernel(KernelWeights, {0, 0, 0, 0, 1, 1, 0, 1, 1});
}

AnsiString TSoftenFilter::Description() { return PlotMessage(278); }
