// Starting a transition on the view: the picture before and the picture after the caller's change.
#include "image/model/bitmap/IEBitmap.h"
#include "image/view/TIEImageView.h"
#include "image/view/transitions/IEEffectList.h"
#include "platform/forms/Bitmap.h"
#include "platform/gdi/Gdi.h"

void TIEImageView::PrepareTransition() {
  const Integer cw = ClientWidth(), ch = ClientHeight();
  FTransitionFrom = std::make_unique<TBitmap>();
  FTransitionFrom->SetPixelFormat(pf24bit);
  FTransitionFrom->SetSize(std::max<Integer>(cw, 1), std::max<Integer>(ch, 1));
  // What the window shows, selection outline and owner drawing included.
  BitBlt(FTransitionFrom->Canvas()->Handle(), 0, 0, cw, ch, Canvas()->Handle(), 0, 0, SRCCOPY);
}

bool TIEImageView::RunTransition(Integer Transition, Cardinal Duration, Byte Timing, bool FinalRefresh) {
  if (Transition < 1 || Transition > EffectCount) return false;
  if (!FTransitionFrom || !FBackBuffer || !HasParentWindow()) return false;
  const Integer cw = ClientWidth(), ch = ClientHeight();
  if (cw <= 0 || ch <= 0) return false;
  std::unique_ptr<TBitmap> from = std::move(FTransitionFrom);
  // The new picture is laid out and rendered without reaching the window.
  LockUpdate();
  Update();
  // The transition's picture is the client's size exactly.
  if (FBackBuffer->GetWidth() != cw || FBackBuffer->GetHeight() != ch) {
    FBackBuffer->Allocate(cw, ch, ie24RGB);
    FBackBufferRows.clear();
  }
  const TRect clip{0, 0, cw, ch};
  DrawLayersTo(FBackBuffer.get(), &FBackBufferRows, &clip, true, true);
  FBackBufferDirty = false;
  UnlockUpdateEx();
  return FTransition->Start(Transition, from.get(), FBackBuffer->GetTBitmap(), Duration, Timing, FinalRefresh);
}

bool TIEImageView::RunPanZoom(TIEBitmap* Image, const TRect& From, const TRect& To, Cardinal Duration, Byte Timing,
                              bool FinalRefresh) {
  if (!HasParentWindow()) return false;
  return FTransition->StartPanZoom(Image, From, To, ClientWidth(), ClientHeight(), Duration, Timing, FinalRefresh);
}
