// The colour operations: grey levels in the selection, reduction of the whole image to N colours.
#include "image/model/kernels/IEOneBit.h"
#include "image/model/quantize/IEQuantizeColors.h"
#include "image/model/kernels/IERectKernels.h"
#include "image/proc/TIEImageProc.h"
#include "platform/rtl/NumberText.h"

namespace {
// Above this the reduction leaves the pixels alone.
constexpr Integer MaxReducedColors = 1024;

// The reduction of ConvertTo and ConvertToPalette; Palette (nil: none wanted) receives the colours.
void ReduceColors(TIEImageProc& Proc, Integer NumColors, bool Flag, const AnsiString& Caption,
                  std::vector<TIERGBTriple>* Palette) {
  if (!Proc.BeginWholeImageOperation({ie24RGB}, Caption)) return;
  TIEBitmap& image = *Proc.GetBitmap();
  // NumColors 2, 1, 0 and negative values all land here, so ConvertTo(0, Flag) also gives a 1-bit
  // image, while ConvertToPalette has already returned on 0.
  if (NumColors < 3) {
    TIEIOProgressRec progress;
    progress.ProgressMethod = Proc.OnProgress;
    progress.Sender = &Proc;
    if (Flag) IEConvertTo1BitThreshold(image, -1, progress);
    else IEConvertTo1BitOrdered(image, progress);
    if (Palette != nullptr) {
      if (Palette->size() < 2) Palette->resize(2);
      (*Palette)[0] = TIERGBTriple{0, 0, 0};
      (*Palette)[1] = TIERGBTriple{255, 255, 255};
    }
  } else if (NumColors <= MaxReducedColors) {
    // The quantizer gets a bare pointer, so the vector must hold NumColors entries beforehand: for
    // 256, one of 16 grows to 256 and one of 300 keeps its length.
    if (Palette != nullptr && Palette->size() < static_cast<std::size_t>(NumColors))
      Palette->resize(static_cast<std::size_t>(NumColors));
    IEQuantizeColors(image, NumColors, Palette != nullptr ? Palette->data() : nullptr, Proc.OnProgress, &Proc);
  }
  // Also reached above 1024, say with 5000: no colours were reduced, yet a snapshot and a
  // conversion to ie24RGB may have been made, so view and events are still told.
  Proc.EndWholeImageOperation();
}
}  // namespace

void TIEImageProc::ConvertToGray() {
  Integer x1, y1, x2, y2;
  TIEBitmap* work = nullptr;
  TIEMask* mask = nullptr;
  if (!BeginOperation({}, x1, y1, x2, y2, "ConvertToGray", work, mask)) return;
  // The box already fits work, whether that is the whole image or a copy of the mask's box, so the
  // kernel needs no offsets.
  IEConvertToGrayRect(*work, x1, y1, x2, y2, OnProgress, this);
  EndOperation(work, mask);
  DoFinishWork();
}

void TIEImageProc::ConvertTo(Integer NumColors, bool Flag) {
  ReduceColors(*this, NumColors, Flag, "ConvertTo " + IntToStr(NumColors), nullptr);
}

void TIEImageProc::ConvertToPalette(Integer NumColors, std::vector<TIERGBTriple>& Palette, bool Flag) {
  if (NumColors == 0) return;
  ReduceColors(*this, NumColors, Flag, "ConvertToPalette", &Palette);
}
