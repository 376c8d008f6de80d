/*
 * Sets up, configures and tears down a view control that shows an image held in a stack of layers.
 * The constructor builds layer 0 around a platform bitmap and keeps FIEBitmap as a plain pointer
 * to the current layer's bitmap, so code that swaps that bitmap must change both. Property setters
 * store their value and mostly end in Update, while two separate counters, one for updates and one
 * for painting, let callers hold that back. Helper components for file work and processing are
 * made on first request and report through the view's own handlers. Mouse modes, cursors and
 * selection events share state that is switched temporarily and then put back.
 */
#include "image/view/TIEImageView.h"

#include "image/io/TIEImageIO.h"
#include "image/params/IOSettings.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/dib/IEDrawDib.h"
#include "image/model/mask/TIEMask.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/IEViewCursors.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TIEImageView)

namespace {
// An event that lives outside the published class's own fields (in a component it hands events to,
// or in the transition runner): read through Field, written through Store.
template <class T, class C>
TPropInfo PassThroughEvent(const char* Name, T& (*Field)(C*), void (*Store)(C*, T)) {
  TPropInfo p;
  p.Name = Name;
  p.Kind = TTypeKind::tkMethod;
  p.EventType = &typeid(T);
  // Hands out the address of the live event, not a copy, so a reader sees the handler stored at
  // that moment.
  p.GetEvent = [Field](TObject* o) -> const void* { return &Field(static_cast<C*>(o)); };
  p.SetEvent = [Store, Name](TObject* o, const TMethodInfo* m, TObject* root) {
    T event;
    // A null method leaves event empty, and storing that empty event below is how a handler gets
    // removed.
    if (m != nullptr) {
      // The types must match exactly before Bind fills event. The throw comes before Store, so a
      // misfit leaves the former handler in place.
      if (*m->EventType != typeid(T)) throw EReadError(AnsiString("Method ") + m->Name + " does not fit event " + Name);
      m->Bind(root, &event);
    }
    Store(static_cast<C*>(o), std::move(event));
  };
  return p;
}

TIEProgressEvent& ProgressField(TIEImageView* v) { return v->OnProgress; }
void StoreProgress(TIEImageView* v, TIEProgressEvent e) { v->SetOnProgress(std::move(e)); }
TNotifyEvent& FinishWorkField(TIEImageView* v) { return v->OnFinishWork; }
void StoreFinishWork(TIEImageView* v, TNotifyEvent e) { v->SetOnFinishWork(std::move(e)); }
// The event belongs to the object that Transition() returns, so the reference is good for no
// longer than that object lives.
TNotifyEvent& TransitionStopField(TIEImageView* v) { return v->Transition()->OnTransitionStop; }
void StoreTransitionStop(TIEImageView* v, TNotifyEvent e) { v->SetOnTransitionStop(std::move(e)); }
TIETransitionStepEvent& TransitionStepField(TIEImageView* v) { return v->Transition()->OnTransitionStep; }
TIESaveUndoEvent& SaveUndoField(TIEImageView* v) { return v->OnSaveUndo(); }
void StoreSaveUndo(TIEImageView* v, TIESaveUndoEvent e) { v->SetOnSaveUndo(std::move(e)); }
void StoreTransitionStep(TIEImageView* v, TIETransitionStepEvent e) { v->SetOnTransitionStep(std::move(e)); }
}  // namespace

// An entry with a getter and a setter is assigned through the setter, so its effects, such as
// Update, happen then as well. Entries that name a field have no setter to run.
BEGIN_PUBLISHED_TABLE(TIEImageView)
  Prop("LegacyBitmap", &Self::GetLegacyBitmap, &Self::SetLegacyBitmap).Default(true),
  Prop("Cursor", &Self::GetCursor, &Self::SetCursor).Default(crIECross).WithIdents(CursorIdents()),
  Prop("OnImageChange", &Self::OnImageChange),
  Prop("OnViewChange", &Self::OnViewChange),
  Prop("Center", &Self::GetCenter, &Self::SetCenter).Default(true),
  Prop("ZoomFilter", &Self::GetZoomFilter, &Self::SetZoomFilter).Default(rfNone),
  Prop("DelayZoomFilter", &Self::GetDelayZoomFilter, &Self::SetDelayZoomFilter).Default(false),
  Prop("BackgroundStyle", &Self::GetBackgroundStyle, &Self::SetBackgroundStyle).Default(iebsSolid),
  Prop("OnPaint", &Self::OnPaint),
  Prop("OnMouseInResizingGrip", &Self::OnMouseInResizingGrip),
  Prop("OnZoomIn", &Self::OnZoomIn),
  Prop("OnZoomOut", &Self::OnZoomOut),
  PassThroughEvent("OnProgress", &ProgressField, &StoreProgress),
  PassThroughEvent("OnFinishWork", &FinishWorkField, &StoreFinishWork),
  Prop("DrawVersion", &Self::GetDrawVersion, &Self::SetDrawVersion).Default(false),
  Prop("OnDrawBackBuffer", &Self::OnDrawBackBuffer),
  Prop("OnLayerNotify", &Self::OnLayerNotify),
  Prop("OnSpecialKey", &Self::OnSpecialKey),
  Prop("OnDrawPolygon", &Self::OnDrawPolygon),
  Prop("OnDShowNewFrame", &Self::OnDShowNewFrame),
  Prop("OnDShowEvent", &Self::OnDShowEvent),
  Prop("FlatScrollBars", &Self::GetFlatScrollBars, &Self::SetFlatScrollBars).Default(false),
  Prop("OnDrawBackground", &Self::OnDrawBackground),
  Prop("OnDrawCanvas", &Self::OnDrawCanvas),
  Prop("OnDrawLayerBox", &Self::OnDrawLayerBox),
  Prop("OnDrawLayerGrip", &Self::OnDrawLayerGrip),
  Prop("WallPaper", &Self::GetWallPaper, &Self::SetWallPaper),
  Prop("WallPaperStyle", &Self::GetWallPaperStyle, &Self::SetWallPaperStyle).Default(iewoNormal),
  Prop("ScrollBars", &Self::GetScrollBars, &Self::SetScrollBars).Default(ssBoth),
  Prop("DoubleBuffer", &Self::GetDoubleBuffer, &Self::SetDoubleBuffer).Default(true),
  Prop("AutoFit", &Self::GetAutoFit, &Self::SetAutoFit).Default(false),
  Prop("AutoStretch", &Self::GetAutoStretch, &Self::SetAutoStretch).Default(false),
  Prop("AutoShrink", &Self::GetAutoShrink, &Self::SetAutoShrink).Default(false),
  Prop("SelectionBase", &Self::GetSelectionBase, &Self::SetSelectionBase).Default(iesbClientArea),
  Prop("OnSelectionChanging", &Self::OnSelectionChanging),
  Prop("OnSelectionChange", &Self::OnSelectionChange),
  Prop("OnBeforeSelectionChange", &Self::OnBeforeSelectionChange),
  Prop("OnMouseInSel", &Self::OnMouseInSel),
  Prop("SelectionOptions", &Self::GetSelectionOptions, &Self::SetSelectionOptions)
      .Default(TIESelectionOptions{iesoAnimated, iesoSizeable, iesoMoveable, iesoCanScroll}),
  Prop("MouseInteract", &Self::GetMouseInteract, &Self::SetMouseInteract).Default(TIEMouseInteract{}),
  Prop("EnableAlphaChannel", &Self::GetEnableAlphaChannel, &Self::SetEnableAlphaChannel).Default(false),
  Prop("IEImageVersion", &Self::GetIEImageVersion, &Self::SetIEImageVersion),
  PassThroughEvent("OnSaveUndo", &SaveUndoField, &StoreSaveUndo),
  PassThroughEvent("OnTransitionStop", &TransitionStopField, &StoreTransitionStop),
  PassThroughEvent("OnTransitionStep", &TransitionStepField, &StoreTransitionStep),
END_PUBLISHED_TABLE

BEGIN_MESSAGE_TABLE(TIEImageView)
  MESSAGE_HANDLER(WM_SIZE, &TIEImageView::WMSize)
  MESSAGE_HANDLER(WM_SETFOCUS, &TIEImageView::WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, &TIEImageView::WMKillFocus)
  MESSAGE_HANDLER(WM_PAINT, &TIEImageView::WMPaint)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TIEImageView::WMEraseBkgnd)
  MESSAGE_HANDLER(WM_NCPAINT, &TIEImageView::WMNCPaint)
  MESSAGE_HANDLER(WM_HSCROLL, &TIEImageView::WMHScroll)
  MESSAGE_HANDLER(WM_VSCROLL, &TIEImageView::WMVScroll)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, &TIEImageView::WMLButtonDblClk)
  MESSAGE_HANDLER(WM_MOUSEWHEEL, &TIEImageView::WMMouseWheel)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, &TIEImageView::CMWantSpecialKey)
  MESSAGE_HANDLER(IEM_DSHOWNEWFRAME, &TIEImageView::IEMDShowNewFrame)
  MESSAGE_HANDLER(IEM_DSHOWEVENT, &TIEImageView::IEMDShowEvent)
END_MESSAGE_TABLE

TIEImageView::TIEImageView(TComponent* AOwner) : TIEView(AOwner) {
  // C++ runs the base constructor first; nothing can observe the paint lock and the legacy bitmap
  // coming after it.
  LockPaint();
  // Drags keep reaching the view while a button is down, also outside it; a double click reaches
  // it as one (it closes a polygon).
  ControlStyle.Include(csCaptureMouse);
  ControlStyle.Include(csDoubleClicks);
  FLegacyTBitmap = std::make_unique<TBitmap>();
  FLegacyTBitmap->SetPixelFormat(pf24bit);
  FLegacyTBitmap->SetSize(GetWidth(), GetHeight());

  // The current image wraps the legacy bitmap; layer 0 shares it and owns it.
  auto current = std::make_unique<TIEBitmap>();
  current->EncapsulateTBitmap(FLegacyTBitmap.get(), true);
  // Taken before release() below empties the smart pointer. From then on the layer holds the
  // bitmap, and FIEBitmap must never be deleted on its own.
  FIEBitmap = current.get();
  FIEBitmapWidth = FIEBitmap->GetWidth();
  FIEBitmapHeight = FIEBitmap->GetHeight();
  auto layer0 = std::make_unique<TIELayer>(this, true, current.release());
  layer0->VisibleBox = false;
  layer0->Locked = true;
  FLayers.push_back(std::move(layer0));
  FLayersCurrent = 0;

  // A view without an owner gets no automatic cursors: SetTempCursor, and with it RestoreCursor,
  // returns at once.
  FAutoCursors = AOwner != nullptr;
  FTransition = std::make_unique<TIETransitionEffects>(this);
  // The drawing handle is a system resource held for the view's whole life; the destructor gives
  // it back with DrawDibClose.
  FDrawDibHandle = DrawDibOpen();

  // Comes before SetCursor, which looks its cursor up in Screen straight away.
  IELoadViewCursors();
  if (AOwner != nullptr) SetCursor(crIECross);

  // Needs FIEBitmap to be set already: while designing or loading, SetBounds reallocates the image
  // to the control's size and clears it.
  SetBounds(GetLeft(), GetTop(), 105, 105);
  SetDpi(IEDefaultDpiX, IEDefaultDpiY);

  FOwnOutline = std::make_unique<TIESelOutline>();
  // FOutlines holds bare pointers; this outline stays owned by FOwnOutline, so removing it from
  // the list does not free it.
  FOutlines.push_back(FOwnOutline.get());
  // Made without an owner component, so the smart pointer alone decides when the timer dies. Its
  // handler captures this and must not outlive the view.
  FSelectionTimer = std::make_unique<TTimer>(nullptr);
  FSelectionTimer->SetEnabled(false);
  FSelectionTimer->SetInterval(210);
  FSelectionTimer->OnTimer = [this](TObject* Sender) { SelTimerTick(Sender); };
  // As often as a held scroll arrow repeats.
  FAutoScrollTimer = std::make_unique<TTimer>(nullptr);
  FAutoScrollTimer->SetEnabled(false);
  FAutoScrollTimer->SetInterval(50);
  FAutoScrollTimer->OnTimer = [this](TObject*) { AutoScrollTick(); };

  // A view being designed gets no back buffer and is not registered, so FBackBuffer stays null
  // there and the selection timer stays off.
  if (!ComponentState().Contains(TComponentStateFlag::csDesigning)) {
    FBackBuffer = std::make_unique<TIEBitmap>(10, 10, ie24RGB);
    FBackBuffer->SetLocation(ieTBitmap);
    // The shared list holds raw pointers; the destructor has to take this one out again.
    ImageViewsWithBackBuffers().push_back(this);
    FOwnOutline->Visible = false;
    FOwnOutline->Canvas = Canvas();
    FSelectionTimer->SetEnabled(true);
  }

  FVScrollBarParams = std::make_unique<TIEScrollBarParams>();
  FHScrollBarParams = std::make_unique<TIEScrollBarParams>();
  FMouseWheelParams = std::make_unique<TIEMouseWheelParams>();
  FSelectionMask = std::make_unique<TIEMask>();
  // The mask starts with the same width and height as the image, so it must be allocated after the
  // bounds above may have resized the bitmap.
  FSelectionMask->AllocateBits(FIEBitmap->GetWidth(), FIEBitmap->GetHeight(), FMaskBitsPerPixel);
  // The colour setters write into FOwnOutline too, so they cannot run before it exists.
  SetSelColor1(0);
  SetSelColor2(0xFFFFFF);

  // Pairs with the LockPaint at the start. When the count is back at zero this calls Update, by
  // which time the layer, mask and scroll bar objects exist.
  UnlockPaint();

  FWallPaper = std::make_unique<TPicture>();
}

// Takes things apart users first: the transition, which was given this view, then the helper
// components, the timers, the outlines and last the layers. FLegacyTBitmap is not reset here; as a
// member it is destroyed after this body, so it is still there when the layer whose bitmap was
// built around it goes.
TIEImageView::~TIEImageView() {
  LayersSync();
  FTransition.reset();
  SetNavigator(nullptr);
  // The own components go before the view's storage they point at.
  delete FImageIO;
  FImageIO = nullptr;
  delete FImageProc;
  FImageProc = nullptr;
  // Removed before the buffer is freed, so nobody walking the shared list finds a view whose
  // buffer is gone.
  std::erase(ImageViewsWithBackBuffers(), this);
  FBackBuffer.reset();
  FSelectionTimer.reset();
  FAutoScrollTimer.reset();
  // The list goes first because it points at the outline freed on the next line.
  FOutlines.clear();
  FOwnOutline.reset();
  DrawDibClose(FDrawDibHandle);
  FVScrollBarParams.reset();
  FHScrollBarParams.reset();
  FMouseWheelParams.reset();
  FSelectionMask.reset();
  // The layers own the bitmap. Dropping the alias first lets the null checks in GetBitmap and
  // SetBounds hold while the layers are being freed.
  FIEBitmap = nullptr;
  FLayers.clear();
  FSavedSelections.clear();
  FreeZoomTables();
  FWallPaper.reset();
}

// ---- image replacement ----

void TIEImageView::Blank() {
  // The transition is stopped before the image shrinks to 1 by 1, the size that IsEmpty reports as
  // empty.
  FTransition->Stop();
  FIEBitmap->SetWidth(1);
  FIEBitmap->SetHeight(1);
  Clear();
}

// Keeps the image size and paints it over with the background colour. The alpha channel is dropped
// without being merged. OnImageChange is not fired from here.
void TIEImageView::Clear() {
  FIEBitmap->Fill(GetBackground());
  RemoveAlphaChannel(false);
  Update();
}

// Both sides must be below 2: a 1 by 1 image is empty, a 1 by 5 image is not.
bool TIEImageView::IsEmpty() { return FIEBitmap->GetWidth() < 2 && FIEBitmap->GetHeight() < 2; }

void TIEImageView::RemoveAlphaChannel(bool Merge) { FIEBitmap->RemoveAlphaChannel(Merge, GetBackground()); }
TIEBitmap* TIEImageView::GetAlphaChannel() { return FIEBitmap->GetAlphaChannel(); }
bool TIEImageView::GetHasAlphaChannel() { return FIEBitmap->HasAlphaChannel(); }
// Asked of the image each time: a platform bitmap it kept may have been replaced by a reallocation.
TBitmap* TIEImageView::GetBitmap() {
  // Null whenever the image is not kept as a platform bitmap, for instance after
  // SetLegacyBitmap(false), so callers have to check the result.
  return FIEBitmap != nullptr && FIEBitmap->GetLocation() == ieTBitmap ? FIEBitmap->GetTBitmap() : nullptr;
}
TIEBitmap* TIEImageView::GetIEBitmap() { return FIEBitmap; }

// Accepts another view or a platform bitmap. Null clears the image without firing OnImageChange,
// and a source of any other type leaves the view as it was.
void TIEImageView::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    Clear();
  } else if (auto* view = dynamic_cast<TIEImageView*>(Source)) {
    // Copies into the existing bitmap object, so the pointer held by the layer stays valid.
    FIEBitmap->Assign(*view->GetIEBitmap());
    // Calls the base setter on purpose: this class's own SetBackground would, while designing,
    // clear the image that was just copied, and would fire OnImageChange an extra time.
    TIEView::SetBackground(view->GetBackground());
    SetDpi(view->DpiX(), view->DpiY());
    Update();
    ImageChange();
  } else if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
    FIEBitmap->CopyFromTBitmap(*bitmap);
    // One-bit and 24-bit images keep their format; anything else is converted to 24-bit.
    if (FIEBitmap->GetPixelFormat() != ie1g && FIEBitmap->GetPixelFormat() != ie24RGB)
      FIEBitmap->SetPixelFormat(ie24RGB);
    Update();
    ImageChange();
  }
}

void TIEImageView::SetBackground(TColor Value) {
  TIEView::SetBackground(Value);
  // While designing, the image is just a filled area, so it is refilled in the new colour. At run
  // time the pixels stay untouched.
  if (ComponentState().Contains(TComponentStateFlag::csDesigning)) Clear();
  Update();
  ImageChange();
}

void TIEImageView::ImageChange() {
  if (OnImageChange) OnImageChange(this);
}

// Makes the current layer show a bitmap that belongs to the caller. Ownership is not taken over,
// so the caller must keep it alive until another one is set or the view is gone.
void TIEImageView::SetIEBitmap(TIEBitmap* Bitmap) {
  TIELayer* layer = GetCurrentLayer();
  if (layer == nullptr) return;
  if (Bitmap == nullptr) {
    // An own empty image again; one the layer owned before is freed, not left behind.
    if (layer->BitmapOwned) delete layer->Bitmap;
    // The replacement is made here, so the layer has to own it even if the bitmap before it was
    // borrowed.
    layer->BitmapOwned = true;
    FIEBitmap = new TIEBitmap();
    layer->Bitmap = FIEBitmap;
    return;
  }
  // Must come before the delete below: passing the layer's own bitmap again would otherwise free
  // the very object being set.
  if (Bitmap == layer->Bitmap) return;
  if (layer->BitmapOwned) delete layer->Bitmap;
  layer->Bitmap = Bitmap;
  layer->BitmapOwned = false;
  // Alias and layer agree again before the change events run, so handlers that ask for the image
  // get the new one.
  FIEBitmap = Bitmap;
  CallBitmapChangeEvents();
  Update();
}

void TIEImageView::SetLegacyBitmap(bool Value) {
  if (Value == FLegacyBitmap) return;
  if (!Value) {
    // Moves the pixels out of platform bitmap storage; from then on GetBitmap returns null.
    FIEBitmap->SetLocation(ieFile);
  } else {
    FIEBitmap->SetLocation(ieTBitmap);
  }
  // Set after the move, so if SetLocation throws the flag still tells where the image was. It is
  // set before the events so that handlers read the new value.
  FLegacyBitmap = Value;
  CallBitmapChangeEvents();
  Update();
}

void TIEImageView::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TIEView::SetBounds(ALeft, ATop, AWidth, AHeight);
  const TComponentState s = ComponentState();
  // At run time, resizing the control leaves the image alone. While reading, loading or designing,
  // the image follows the control's size and its former content is lost.
  if (FIEBitmap != nullptr && (s.Contains(TComponentStateFlag::csReading) ||
                               s.Contains(TComponentStateFlag::csLoading) ||
                               s.Contains(TComponentStateFlag::csDesigning))) {
    // An image that has no pixel format yet becomes 24-bit; otherwise its format is kept.
    FIEBitmap->Allocate(GetWidth(), GetHeight(), FIEBitmap->GetPixelFormat() == ieNull ? ie24RGB
                                                                                      : FIEBitmap->GetPixelFormat());
    Clear();
  }
}

// ---- locks ----

void TIEImageView::LockUpdate() { ++FUpdateCount; }

// Locks nest: after two LockUpdate calls the first unlock returns 1 and does nothing more, the
// second returns 0 and runs Update. A surplus call keeps the count at 0 and still updates.
Integer TIEImageView::UnlockUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0) Update();
  return FUpdateCount;
}

// Lowers the same count without ever calling Update, for callers that refresh the view themselves.
Integer TIEImageView::UnlockUpdateEx() {
  if (FUpdateCount > 0) --FUpdateCount;
  return FUpdateCount;
}

// Counts apart from LockUpdate; each lock must be released by its own unlock method.
void TIEImageView::LockPaint() { ++FPaintLock; }

Integer TIEImageView::UnlockPaint() {
  if (FPaintLock > 0) --FPaintLock;
  if (FPaintLock == 0) Update();
  return FPaintLock;
}

// ---- components ----

// The own components fire the view's handlers as they stand when the work reports, however they
// were set: by their setters, by their public fields, before or after the component was made.
void TIEImageView::ForwardWorkEvents(TIEProgressEvent& Progress, TNotifyEvent& FinishWork) {
  // Sender is passed on unchanged, so the handler receives the component that did the work, not
  // the view. The captured this is why the destructor deletes these components early.
  Progress = [this](TObject* Sender, Integer Percent) {
    if (OnProgress) OnProgress(Sender, Percent);
  };
  FinishWork = [this](TObject* Sender) {
    if (OnFinishWork) OnFinishWork(Sender);
  };
}

// Made on first use with the view as its owner. If it is deleted elsewhere, Notification resets
// the pointer and the next call makes a fresh one.
TIEImageIO* TIEImageView::GetIO() {
  if (FImageIO == nullptr) {
    FImageIO = new TIEImageIO(this);
    FImageIO->SetAttachedIEImage(this);
    ForwardWorkEvents(FImageIO->OnProgress, FImageIO->OnFinishWork);
  }
  return FImageIO;
}

TIEImageProc* TIEImageView::GetProc() {
  if (FImageProc == nullptr) {
    FImageProc = new TIEImageProc(this);
    FImageProc->SetAttachedIEImage(this);
    ForwardWorkEvents(FImageProc->OnProgress, FImageProc->OnFinishWork);
    // Looks at FOnSaveUndo when the undo is reported, so a handler set after this component was
    // made still gets called.
    FImageProc->OnSaveUndo = [this](TObject* Sender, TIEUndoSource Source) {
      if (FOnSaveUndo) FOnSaveUndo(Sender, Source);
    };
  }
  return FImageProc;
}

void TIEImageView::SetOnProgress(TIEProgressEvent Value) { OnProgress = std::move(Value); }
void TIEImageView::SetOnFinishWork(TNotifyEvent Value) { OnFinishWork = std::move(Value); }
void TIEImageView::SetOnSaveUndo(TIESaveUndoEvent Value) { FOnSaveUndo = std::move(Value); }

TIEProgressEvent TIEImageView::GetOnProgress() { return OnProgress; }
TNotifyEvent TIEImageView::GetOnFinishWork() { return OnFinishWork; }

// Forgets helpers and the navigator as they are removed. Without this, GetIO and GetProc would
// return a pointer to a deleted object, and the destructor would delete it a second time.
void TIEImageView::Notification(TComponent* AComponent, TOperation Operation) {
  TIEView::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImageIO) FImageIO = nullptr;
  if (AComponent == FImageProc) FImageProc = nullptr;
  if (AComponent == FNavigator) FNavigator = nullptr;
}

// ---- settings ----

void TIEImageView::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  Update();
}

void TIEImageView::SetZoomFilter(TResampleFilter Value) {
  if (Value == FZoomFilter) return;
  FZoomFilter = Value;
  // The saved copy has to follow, or it would go on holding the former filter.
  FSavedZoomFilter = Value;
  Update();
}

void TIEImageView::SetBackgroundStyle(TIEBackgroundStyle Value) {
  FBackgroundStyle = Value;
  Invalidate();
  Update();
}

void TIEImageView::SetDrawVersion(bool Value) {
  FDrawVersion = Value;
  Update();
}

void TIEImageView::SetEnableAlphaChannel(bool Value) {
  FEnableAlphaChannel = Value;
  Update();
}

void TIEImageView::SetWallPaper(TPicture* Value) {
  // The view keeps its own TPicture and does not store the pointer passed in.
  FWallPaper->Assign(Value);
  Update();
}

void TIEImageView::SetWallPaperStyle(TIEWallPaperStyle Value) {
  if (Value == FWallPaperStyle) return;
  FWallPaperStyle = Value;
  Update();
}

void TIEImageView::SetAutoFit(bool Value) {
  FAutoFit = Value;
  Update();
}
void TIEImageView::SetAutoStretch(bool Value) {
  FAutoStretch = Value;
  Update();
}
void TIEImageView::SetAutoShrink(bool Value) {
  FAutoShrink = Value;
  Update();
}

void TIEImageView::SetPixelGrid(bool Value) {
  FPixelGrid = Value;
  Update();
}

// Stores both values without a refresh; call Update afterwards to see them at once.
void TIEImageView::SetChessboardStyle(Integer Size, TBrushStyle BrushStyle) {
  FChessboardSize = Size;
  FChessboardBrushStyle = BrushStyle;
}

void TIEImageView::SetSelColor1(TColor Value) {
  FSelColor1 = Value;
  FOwnOutline->Color1 = Value;
}
void TIEImageView::SetSelColor2(TColor Value) {
  FSelColor2 = Value;
  FOwnOutline->Color2 = Value;
}

// Also changes the selection options: a ratio of 0 takes iesoSizeable out, any other ratio, say
// 1.5, puts it in, whatever the caller had chosen before.
void TIEImageView::SetSelectionAspectRatio(double Ratio) {
  if (Ratio == FSelectionAspectRatio) return;
  FSelectionAspectRatio = Ratio;
  // Edits a copy and hands it to the setter, so whatever the setter does on a change is not
  // bypassed.
  TIESelectionOptions o = FSelectionOptions;
  if (Ratio == 0.0)
    o.Exclude(iesoSizeable);
  else
    o.Include(iesoSizeable);
  SetSelectionOptions(o);
}

// Without a parent there is no window to measure, so a fixed 50 stands in and size calculations do
// not start from zero.
Integer TIEImageView::GetViewClientWidth() { return HasParentWindow() ? ClientWidth() : 50; }
Integer TIEImageView::GetViewClientHeight() { return HasParentWindow() ? ClientHeight() : 50; }
// Either a form further up or a bare parent window handle is enough, so a view hosted outside any
// form counts too.
bool TIEImageView::HasParentWindow() { return GetParentForm(this) != nullptr || ParentWindow() != nullptr; }

void TIEImageView::LayerNotify(Integer Layer, TIELayerEvent Event) {
  if (OnLayerNotify) OnLayerNotify(this, Layer, Event);
}

// ---- cursors ----

void TIEImageView::SetCursor(TCursor Value) {
  // FChosenCursor is the lasting choice that RestoreCursor goes back to; FCursor is what shows now
  // and may be a temporary one.
  FChosenCursor = Value;
  FCursor = Value;
  TIEView::SetCursor(Value);
  // Switches the pointer on screen at once instead of waiting for the next mouse movement.
  if (Screen != nullptr) ::SetCursor(Screen->Cursors(Value));
}

// Leaves FChosenCursor alone, which is what makes the change temporary.
void TIEImageView::SetTempCursor(TCursor Value) {
  if (!FAutoCursors) return;
  TIEView::SetCursor(Value);
  FCursor = Value;
  if (Screen != nullptr) ::SetCursor(Screen->Cursors(Value));
}

void TIEImageView::RestoreCursor() { SetTempCursor(FChosenCursor); }

// ---- mouse interaction set ----

void TIEImageView::SetMouseInteract(TIEMouseInteract Value) {
  if (Value == FMouseInteract) return;
  // A polygon still being drawn is finished before the mode changes, even if the new set keeps
  // miSelectPolygon. The outline is trimmed first, then the mask is emptied, so that it holds just
  // this polygon.
  if (FPolygonInProgress && FMouseInteract.Contains(miSelectPolygon)) {
    TrimSelOutline(FOwnOutline.get());
    FSelectionMask->Empty();
    PolygonToMask();
    FPolygonInProgress = false;
    Invalidate();
  }
  const TIEMouseInteract old = FMouseInteract;
  // Compares with the set in force before the call, so an item counts as new just when this call
  // switches it on.
  auto isNew = [&](TIEMouseInteractItems i) { return Value.Contains(i) && !old.Contains(i); };
  auto keep = [&](std::initializer_list<TIEMouseInteractItems> items) {
    TIEMouseInteract r;
    for (auto i : items)
      if (Value.Contains(i)) r.Include(i);
    return r;
  };
  TIEMouseInteract stored;
  // Modes that exclude each other are settled by the first newly added item in this order. With
  // {miSelect} active, setting {miSelect, miScroll} stores {miScroll}, as miSelect is not in that
  // branch's list. If both are new, miScroll wins as well.
  if (isNew(miScroll))
    stored = keep({miZoom, miScroll});
  else if (isNew(miSelect))
    stored = keep({miZoom, miSelect});
  else if (isNew(miSelectPolygon))
    stored = keep({miSelectPolygon});
  else if (isNew(miSelectCircle))
    stored = keep({miZoom, miSelectCircle});
  else if (isNew(miSelectLasso))
    stored = keep({miZoom, miSelectLasso});
  else if (isNew(miSelectZoom))
    stored = keep({miZoom, miSelectZoom});
  else if (isNew(miZoom)) {
    // Zoom joins most other modes: going from {miSelect} to {miSelect, miZoom} keeps both. The
    // four items removed below cannot be combined with it.
    stored = Value;
    for (auto i : {miSelectPolygon, miSelectMagicWand, miMoveLayers, miResizeLayers}) stored.Exclude(i);
  } else if (isNew(miSelectMagicWand))
    stored = keep({miSelectMagicWand});
  else if (Value.Contains(miMoveLayers) || Value.Contains(miResizeLayers))
    stored = keep({miMoveLayers, miResizeLayers});
  else
    stored = Value;
  // May hold less than was asked for, so read the property back rather than rely on the value
  // passed. The layer branch tests presence, not newness: adding miMoveLayers to {miSelect} stores
  // {miMoveLayers}. Taking items away without adding one usually stores the set as given.
  FMouseInteract = stored;
}

// ---- keys ----

void TIEImageView::KeyDown(Word& Key, TShiftState Shift) {
  TIEView::KeyDown(Key, Shift);
  if (Shift.Contains(ssShift) && FShiftAddsSelection) {
    // The two cross cursors alone have a plus form; any other cursor, such as a temporary one, is
    // left as it is.
    if (FCursor == crIECross) SetTempCursor(crIECrossPlus);
    else if (FCursor == crIECross2) SetTempCursor(crIECross2Plus);
  }
}

void TIEImageView::KeyUp(Word& Key, TShiftState Shift) {
  TIEView::KeyUp(Key, Shift);
  // Runs on the release of any key while Shift is up, not just of Shift itself; restoring twice
  // does no harm.
  if (!Shift.Contains(ssShift) && FShiftAddsSelection) RestoreCursor();
}

void TIEImageView::KeyPress(char& Key) { TIEView::KeyPress(Key); }

void TIEImageView::CMWantSpecialKey(TMessage& M) {
  // The inherited answer comes first and stands unless the handler claims the key. A handler can
  // raise the result to 1 but cannot withdraw it.
  Inherited(TIEImageView::StaticClass(), M);
  if (!OnSpecialKey) return;
  bool handled = false;
  OnSpecialKey(this, static_cast<Word>(M.WParam), KeyDataToShiftState(M.LParam), handled);
  if (handled) M.Result = 1;
}

// ---- event callers ----

void TIEImageView::DoEventSwapped(const TNotifyEvent& Event) {
  // Without a handler the two bases are not touched. With one, they change places for the length
  // of the call, so the handler sees the saved base. If it assigns a new base, that value ends up
  // in FSavedSelectionBase after the swap back, and FSelectionBase returns to what it was.
  if (!Event) return;
  std::swap(FSelectionBase, FSavedSelectionBase);
  Event(this);
  std::swap(FSelectionBase, FSavedSelectionBase);
}

void TIEImageView::DoSelectionChanging() { DoEventSwapped(OnSelectionChanging); }
// Called without the swap, so this handler sees FSelectionBase as it stands, unlike the other
// selection events here.
void TIEImageView::DoSelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this);
}
void TIEImageView::DoBeforeSelectionChange() { DoEventSwapped(OnBeforeSelectionChange); }
void TIEImageView::DoMouseInSel() { DoEventSwapped(OnMouseInSel); }

// DoEventSwapped takes a plain notify event, so events with an extra argument repeat the swap by
// hand. Keep both swaps around the call if this is changed.
void TIEImageView::DoZoomIn(double& NewZoom) {
  if (!OnZoomIn) return;
  std::swap(FSelectionBase, FSavedSelectionBase);
  OnZoomIn(this, NewZoom);
  std::swap(FSelectionBase, FSavedSelectionBase);
}
void TIEImageView::DoZoomOut(double& NewZoom) {
  if (!OnZoomOut) return;
  std::swap(FSelectionBase, FSavedSelectionBase);
  OnZoomOut(this, NewZoom);
  std::swap(FSelectionBase, FSavedSelectionBase);
}
void TIEImageView::DoMouseInResizingGrip(TIEGrip Grip) {
  if (!OnMouseInResizingGrip) return;
  std::swap(FSelectionBase, FSavedSelectionBase);
  OnMouseInResizingGrip(this, Grip);
  std::swap(FSelectionBase, FSavedSelectionBase);
}
