/*
 * Finds kernels one by one in a grid built from the mask; the image rows are needed only to count
 * pixels inside an accepted contour.
 */
#include "app/measure/Segmentation.h"

void MeasureObjects(TIEBitmap& Bitmap, const TIEMask& Mask, TKernels& Kernels, TMeasureHost& Host) {
  Kernels.Clear();
  const TRgbRowSource row = RgbRows(Bitmap);
  TKernelGrid grid(Bitmap.GetWidth(), Bitmap.GetHeight());
  grid.FromMask(Mask);
  const TTraceLimits limits = grid.Limits();
  Integer x = 1, y = 1;
  while (grid.FindStart(x, y)) {
    auto trace = std::make_unique<TTrace>(x, y, limits);
    grid.TraceContour(*trace);
    if (trace->IsValid()) {
      grid.Accept(*trace);
      const TSquare s = grid.CountPixels(*trace, row);
      // Both lists grow together, so index i names the same kernel in each.
      if (s.Total >= 1) {
        Kernels.Squares.push_back(s);
        Kernels.Traces.push_back(std::move(trace));
      }
    } else {
      grid.Reject(*trace);
    }
    // The cast cuts toward zero: y = 1000 on a grid 4002 high gives 24.98, reported as 24.
    Host.Progress(static_cast<int>(double(y) / grid.Height * 100));
    Host.ProcessMessages();
  }
}
