/*
 * Runs the minimum filter in the usual operation frame and picks the kernel by the work bitmap's
 * format. Formats other than ie1g and ie24RGB reach no kernel, though the finish report still
 * follows.
 */
#include "image/proc/IEMinMaxFilter.h"
#include "image/proc/IEMorphology.h"
#include "image/proc/TIEImageProc.h"
#include "platform/rtl/NumberText.h"

void TIEImageProc::Minimum(Integer Size) {
  Integer x1, y1, x2, y2;
  TIEBitmap* work = nullptr;
  TIEMask* mask = nullptr;
  if (!BeginOperation({}, x1, y1, x2, y2, "Minimum " + IntToStr(Size), work, mask)) return;
  if (work->GetPixelFormat() == ie1g)
    IEMorphology1Bit(*work, 1, 2, Size, true, OnProgress, this);
  else if (work->GetPixelFormat() == ie24RGB)
    IEMinMaxFilter24(*work, Size, 1, x1, y1, x2, y2, OnProgress, this);
  EndOperation(work, mask);
  DoFinishWork();
}
