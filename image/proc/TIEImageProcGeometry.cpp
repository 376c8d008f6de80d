// The operations that change the image's size or fill it.
#include <cstdlib>

#include "image/model/kernels/IERectKernels.h"
#include "image/model/resample/IEResampleDispatch.h"
#include "image/proc/TIEImageProc.h"
#include "platform/rtl/NumberText.h"

namespace {
constexpr Int64 MaxSide = 0x7FFFFFFF;
}  // namespace

void TIEImageProc::ImageResize(Integer NewWidth, Integer NewHeight, Byte HorizAlign, Byte VertAlign) {
  // A negative size is refused with 0: the canvas cannot take it.
  if (NewWidth <= 0 || NewHeight <= 0) return;
  if (!BeginWholeImageOperation({}, "ImageResize " + IntToStr(NewWidth) + "," + IntToStr(NewHeight))) return;
  if (FBitmap->GetWidth() < 2 && FBitmap->GetHeight() < 2) Clear();
  FBitmap->Resize(NewWidth, NewHeight, GetBackground(), 255, HorizAlign, VertAlign);
  EndWholeImageOperation();
}

void TIEImageProc::Clear() {
  if (!BeginWholeImageOperation({}, "Clear")) return;
  FBitmap->Fill(GetBackground());
  EndWholeImageOperation();
}

void TIEImageProc::Fill(Integer Color) {
  Integer x1, y1, x2, y2;
  TIEBitmap* work = nullptr;
  TIEMask* mask = nullptr;
  if (!BeginOperation({}, x1, y1, x2, y2, "Fill", work, mask)) return;
  IEFillRect(*work, x1, y1, x2, y2, Color, OnProgress, this);
  EndOperation(work, mask);
  DoFinishWork();
}

void TIEImageProc::Resample(Integer NewWidth, Integer NewHeight, TResampleFilter Filter) {
  if (FBitmap == nullptr || FBitmap->GetWidth() == 0 || FBitmap->GetHeight() == 0) return;
  if (!BeginWholeImageOperation({}, "Resample " + IntToStr(NewWidth) + "," + IntToStr(NewHeight))) return;
  TIEBitmap result;
  ResampleTo(result, NewWidth, NewHeight, Filter);
  // A refused size leaves the result empty and the image as it was.
  if (!result.IsEmpty()) FBitmap->Assign(result);
  EndWholeImageOperation();
}

void TIEImageProc::ResampleTo(TIEBitmap& Dest, Integer NewWidth, Integer NewHeight, TResampleFilter Filter) {
  if (!CanProcess({}) || FBitmap->IsEmpty()) return;
  if (NewWidth < 0 && NewHeight < 0) return;
  const Int64 width = FBitmap->GetWidth(), height = FBitmap->GetHeight();
  // -1 keeps the aspect ratio from the other side as it resolves (0 there: the current size).
  Int64 w, h;
  if (NewWidth == -1) w = (NewHeight == 0 ? height : NewHeight) * width / height;
  else if (NewWidth == 0) w = width;
  else w = std::llabs(NewWidth);
  if (w < 1) w = 1;
  if (NewHeight == -1) h = w * height / width;
  else if (NewHeight == 0) h = height;
  else h = std::llabs(NewHeight);
  if (h < 1) h = 1;
  // A size no image can have (the aspect ratio of a huge request) is refused as well.
  if (w > MaxSide || h > MaxSide) return;
  const TIEPixelFormat format = FBitmap->GetPixelFormat();
  Dest.Allocate(static_cast<Integer>(w), static_cast<Integer>(h), format);
  // A palette image keeps its colours.
  if (format == ie8p)
    for (Integer i = 0; i < FBitmap->GetPaletteLen(); ++i) {
      TIERGBTriple c;
      FBitmap->GetPaletteColor(i, c);
      Dest.SetPaletteColor(i, c);
    }
  IEResample(*FBitmap, Dest, Filter, this, OnProgress);
  DoFinishWork();
}
