/*
 * Keeps a list of callbacks that hear when the view's bitmap is replaced and when the view is
 * destroyed, and turns posted messages into calls on the view. Registering returns a handle that
 * later removes the entry; destruction empties the list while notifying each holder. Border and
 * 3-D settings take effect when the window is created, so changing them recreates it.
 */
#include "image/viewbase/TIEView.h"

#include "platform/rtl/PropInfo.h"
#include "platform/ui/WinStyles.h"

DEFINE_METACLASS(TIEView)

BEGIN_PUBLISHED_TABLE(TIEView)
  Prop("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).Default(bsSingle),
  Prop("Background", &Self::GetBackground, &Self::SetBackground).WithIdents(ColorIdents()).Default(clBtnFace),
  Prop("Ctl3D", &Self::GetCtl3D, &Self::SetCtl3D).Default(true),
  Prop("ParentCtl3D", &Self::GetParentCtl3D, &Self::SetParentCtl3D).Default(true),
  Prop("OnMouseEnter", &Self::OnMouseEnter),
  Prop("OnMouseLeave", &Self::OnMouseLeave),
END_PUBLISHED_TABLE

BEGIN_MESSAGE_TABLE(TIEView)
  MESSAGE_HANDLER(CM_CTL3DCHANGED, &TIEView::CMCtl3DChanged)
  MESSAGE_HANDLER(CM_MOUSEENTER, &TIEView::CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TIEView::CMMouseLeave)
  MESSAGE_HANDLER(IEM_UPDATE, &TIEView::IEMUpdate)
  MESSAGE_HANDLER(IEM_PROGRESS, &TIEView::IEMProgress)
  MESSAGE_HANDLER(IEM_FINISHWORK, &TIEView::IEMFinishWork)
  MESSAGE_HANDLER(IEM_IMAGECHANGE, &TIEView::IEMImageChange)
END_MESSAGE_TABLE

TIEView::TIEView(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = TControlStyle{csAcceptsControls, csOpaque, csReplicatable};
}

TIEView::~TIEView() {
  // Each holder hears once, in registration order, that the view goes; its registration goes with it.
  while (!FBitmapChangeList.empty()) {
    // The record leaves the list before its callback runs. A holder that removes its own handle
    // from inside the callback finds no match, and the record lives until the call returns.
    std::unique_ptr<TBitmapChangeRec> rec = std::move(FBitmapChangeList.front());
    FBitmapChangeList.erase(FBitmapChangeList.begin());
    if (rec && rec->Callback) rec->Callback(rec->Owner, this, true);
  }
}

void TIEView::SetBackground(TColor Value) { FBackground = Value; }

void TIEView::SetDpiX(Integer Value) {
  if (Value != 0) FDpiX = Value;
}
void TIEView::SetDpiY(Integer Value) {
  if (Value != 0) FDpiY = Value;
}
// Each axis is judged by itself: SetDpi(300, 0) changes the horizontal value and keeps the
// vertical one.
void TIEView::SetDpi(Integer X, Integer Y) {
  SetDpiX(X);
  SetDpiY(Y);
}

void TIEView::CallBitmapChangeEvents() {
  // Registrations added by a callback during the walk are not called.
  const std::size_t count = FBitmapChangeList.size();
  // The second bound is checked again on each turn because a callback may remove registrations and
  // shorten the list.
  for (std::size_t i = 0; i < count && i < FBitmapChangeList.size(); ++i) {
    TBitmapChangeRec* rec = FBitmapChangeList[i].get();
    if (rec && rec->Callback) rec->Callback(rec->Owner, this, false);
  }
}

TIEBitmapChangeHandle TIEView::RegisterBitmapChangeEvent(TIEBitmapChangeEvent Callback, TObject* Owner) {
  auto rec = std::make_unique<TBitmapChangeRec>(TBitmapChangeRec{std::move(Callback), Owner});
  // The record is allocated on its own, so its address, and with it the handle, stays the same
  // when the vector grows or closes a gap.
  const auto handle = reinterpret_cast<TIEBitmapChangeHandle>(rec.get());
  FBitmapChangeList.push_back(std::move(rec));
  return handle;
}

void TIEView::RemoveBitmapChangeEvent(TIEBitmapChangeHandle Handle) {
  // The whole handle is compared: an address is never read as a signed 32-bit number.
  for (auto it = FBitmapChangeList.begin(); it != FBitmapChangeList.end(); ++it) {
    if (reinterpret_cast<TIEBitmapChangeHandle>(it->get()) == Handle) {
      FBitmapChangeList.erase(it);
      return;
    }
  }
}

void TIEView::SetBorderStyle(TFormBorderStyle Value) {
  // An unchanged value returns early and spares the window a needless rebuild.
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TIEView::CMCtl3DChanged(TMessage& M) {
  Inherited(TIEView::StaticClass(), M);
  RecreateWnd();
}

void TIEView::CreateParams(TCreateParams& Params) {
  // The inherited call comes first, so the border flags and the cleared class styles are applied
  // on top of what it fills in.
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  // A resize must not repaint the whole window.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TIEView::CMMouseEnter(TMessage& M) {
  Inherited(TIEView::StaticClass(), M);
  if (OnMouseEnter) OnMouseEnter(this);
}
void TIEView::CMMouseLeave(TMessage& M) {
  Inherited(TIEView::StaticClass(), M);
  if (OnMouseLeave) OnMouseLeave(this);
}

// This and the next three handlers run where the view's messages are dispatched, so a worker that
// posts them never enters the view's code itself.
void TIEView::IEMUpdate(TMessage&) { Update(); }
void TIEView::IEMProgress(TMessage& M) {
  if (OnProgress) OnProgress(this, static_cast<Integer>(M.WParam));
}
void TIEView::IEMFinishWork(TMessage&) {
  if (OnFinishWork) OnFinishWork(this);
}
void TIEView::IEMImageChange(TMessage&) { ImageChange(); }

TCanvas* GetViewCanvas(TIEView* View) { return View->Canvas(); }
