#pragma once
// Kernel segmentation: the kernel mask goes into a grid, kernels are found one at a time in scan
// order, each outer contour is traced, kernels on the border band or of implausible size are
// dropped, and inside each accepted contour the kernel pixels that the split painted red (below the
// recognition threshold) or yellow are counted.
#include <memory>
#include <vector>

#include "app/measure/KernelGrid.h"
#include "app/measure/MeasureHost.h"
#include "app/measure/Trace.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"

using TTraces = std::vector<std::unique_ptr<TTrace>>;

// The measured kernels: entry i of both lists describes kernel i, in the order found.
struct TKernels {
  TSquares Squares;
  TTraces Traces;
  void Clear() {
    Squares.clear();
    Traces.clear();
  }
  std::size_t Count() const { return Squares.size(); }
};

// Replaces Kernels with the kernels of Mask, counted on Bitmap (ie24RGB). A kernel whose interior
// holds no red or yellow pixel is not recorded. Progress after each trace; the abort flag is not
// tested.
void MeasureObjects(TIEBitmap& Bitmap, const TIEMask& Mask, TKernels& Kernels, TMeasureHost& Host);
