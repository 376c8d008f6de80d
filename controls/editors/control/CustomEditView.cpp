// The editor's outward face: the refresh with its window region, auto size, Height and Width in
// the form stream, loading and parenting, painting and the clipboard messages.
#include "controls/editors/control/CustomEdit.h"
#include "controls/editors/control/EditFinally.h"
#include "controls/framework/canvas/Canvas.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Messages.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

// Cut, copy and paste are answered wholly here, while WMNCCalcSize and CMShowingChanged pass the
// message on to the inherited handler themselves.
BEGIN_MESSAGE_TABLE(TuiCustomEdit)
  MESSAGE_HANDLER(WM_CUT, &TuiCustomEdit::WMCut)
  MESSAGE_HANDLER(WM_COPY, &TuiCustomEdit::WMCopy)
  MESSAGE_HANDLER(WM_PASTE, &TuiCustomEdit::WMPaste)
  MESSAGE_HANDLER(WM_NCCALCSIZE, &TuiCustomEdit::WMNCCalcSize)
  MESSAGE_HANDLER(CM_DIALOGCHAR, &TuiCustomEdit::CMDialogChar)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, &TuiCustomEdit::CMShowingChanged)
END_MESSAGE_TABLE

// ---- refresh ----

bool TuiCustomEdit::RecalcContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AIsMouseEvent) {
  // Without a usable window there is nothing to lay out or repaint, so the refresh reports false
  // and leaves the view info as it was.
  if (!HandleAllocated() || ControlState.Contains(csCreating) || ControlState.Contains(csDestroyingHandle) ||
      IsBeingDestroyed())
    return false;
  // A captured button index is only valid while the editor holds the mouse capture. A stale one is
  // dropped before the view data is built from the editor's state.
  if (FCaptureButtonIndex != -1 && !HoldsMouseCapture()) FCaptureButtonIndex = -1;
  TuiCustomEditViewInfo* vi = EditViewInfo();
  std::unique_ptr<TuiCustomEditViewInfo> old;
  // The calculation below overwrites vi in place, so a mouse event first copies the old layout for
  // comparison. For other refreshes old stays null, and that null also marks them as not
  // mouse-driven further down.
  if (AIsMouseEvent) {
    old.reset(static_cast<TuiCustomEditViewInfo*>(FProperties->ViewInfoClass()->Create(nullptr)));
    old->CopyLayoutFrom(vi);
  }
  {
    std::unique_ptr<TuiCustomEditViewData> vd(BuildViewData());
    vd->CalculateEditViewInfo(uiSharedScreenCanvas(), TRect{0, 0, GetWidth(), GetHeight()}, P,
                              static_cast<TuiEditMouseButton>(AButton), AShift, vi, old != nullptr);
  }
  MarkViewInfoCalculated();
  // The rectangle stays empty unless an inner edit is shown.
  TRect inner{};
  if (InnerEditShown() && FInnerEdit != nullptr) inner = FInnerEdit->Control()->BoundsRect();
  const bool changed = vi->RepaintChanges(WindowHandle(), inner, old.get());
  // A mouse move that changes nothing visible ends here, sparing the placing of the inner control
  // and the region. A refresh without a mouse event goes on even when nothing changed.
  if (old && !changed) return false;
  PlaceInnerControl();
  SyncInnerControlLook();
  // While the flag is up, WMNCCalcSize answers without the inherited handler. It must come down
  // even when the region step throws, or later size messages would be cut short too.
  if (HandleAllocated()) {
    FRegionUpdating = true;
    WithFinally([&] { ApplyShadowRegion(); }, [&] { FRegionUpdating = false; });
  }
  if (old) ProcessButtonStateChange(old.get());
  return true;
}

// During the region update the result 0 with untouched rectangles makes the whole window client
// area, so no border is taken off.
void TuiCustomEdit::WMNCCalcSize(TMessage& M) {
  if (FRegionUpdating) {
    M.Result = 0;
    return;
  }
  Inherited(TuiCustomEdit::StaticClass(), M);
}

// ---- auto size ----

void TuiCustomEdit::CalculateAutoSize(Integer& W, Integer& H) {
  // W and H come in as the wished size and are changed only where the editor sizes itself. Without
  // auto height both stay as they are, so auto width has no effect on its own.
  if (!HasAutoHeight()) return;
  TSize request{};
  Integer heightLimit = -1, lineCount = 1;
  GetSizeRequest(request, heightLimit, lineCount);
  std::unique_ptr<TuiCustomEditViewData> vd(BuildViewData());
  Variant value;
  GetEditValue(value);
  TSize size{};
  // A width of -1 stands for an open width under auto width; otherwise the height is worked out
  // for the requested width.
  CalculateEditSize(vd.get(), uiSharedScreenCanvas(), value, size, HasAutoWidth() ? -1 : request.cx);
  const TAlign align = GetAlign();
  // A side governed by the alignment is left alone. With alTop, a wished 300 by 40 and a computed
  // 80 by 21 give 300 by 21; with alLeft they give 80 by 40 if auto width is on; with alClient
  // nothing changes.
  if (HasAutoWidth() && align != alTop && align != alBottom && align != alClient) W = size.cx;
  if (align != alLeft && align != alRight && align != alClient) H = size.cy;
}

void TuiCustomEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // While loading or creating, the given size is taken as it is. The FProperties test covers calls
  // that come before the Properties exist.
  if (!IsLoading() && !ControlState.Contains(csCreating) && FProperties) CalculateAutoSize(AWidth, AHeight);
  TuiContainer::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Fits the editor to its automatic size first and places the inner edit afterwards, so that the
// inner edit is laid out within the final bounds.
void TuiCustomEdit::PlaceInnerControl() {
  if (!HandleAllocated() || IsBeingDestroyed()) return;
  Integer w = GetWidth(), h = GetHeight();
  CalculateAutoSize(w, h);
  // The size is already calculated, so the base SetBounds is called directly instead of the
  // override, which would calculate it again.
  if (w != GetWidth() || h != GetHeight()) TuiContainer::SetBounds(GetLeft(), GetTop(), w, h);
  if (FInnerEdit != nullptr) PlaceInnerEdit();
}

void TuiCustomEdit::CMShowingChanged(TMessage& M) {
  Inherited(TuiCustomEdit::StaticClass(), M);
  if (Showing()) PlaceInnerControl();
}

void TuiCustomEdit::RequestAlign() {
  TuiContainer::RequestAlign();
  QuickRecalcContainer(false);
}

// ---- form stream ----

void TuiCustomEdit::DefineProperties(TFiler* Filer) {
  TuiContainer::DefineProperties(Filer);
  auto* ancestor = dynamic_cast<TuiCustomEdit*>(Filer->Ancestor());
  // An automatic height is not stored, since it can be calculated again. With an ancestor form,
  // only a value that differs from the ancestor's is written.
  const bool storeHeight = !HasAutoHeight() && (ancestor == nullptr || ancestor->GetHeight() != GetHeight());
  // The width is left out only when both sizes are automatic, because CalculateAutoSize ignores
  // auto width without auto height.
  const bool storeWidth =
      !(HasAutoHeight() && HasAutoWidth()) && (ancestor == nullptr || ancestor->GetWidth() != GetWidth());
  Filer->DefineProperty("Height", [this](TReader* R) { ReadHeight(R); }, [this](TWriter* W) { WriteHeight(W); },
                        storeHeight);
  Filer->DefineProperty("Width", [this](TReader* R) { ReadWidth(R); }, [this](TWriter* W) { WriteWidth(W); },
                        storeWidth);
}

void TuiCustomEdit::ReadHeight(TReader* Reader) { SetEditHeight(Reader->ReadInteger()); }
void TuiCustomEdit::WriteHeight(TWriter* Writer) { Writer->WriteInteger(GetEditHeight()); }
void TuiCustomEdit::ReadWidth(TReader* Reader) { SetWidth(Reader->ReadInteger()); }
void TuiCustomEdit::WriteWidth(TWriter* Writer) { Writer->WriteInteger(GetWidth()); }

// ---- loading and parenting ----

void TuiCustomEdit::ReadState(TReader* Reader) {
  // Disconnected so that properties read one by one do not each notify a half-loaded editor.
  // Loaded connects them again when no repository item is set.
  FProperties->OnPropertiesChanged = nullptr;
  TuiContainer::ReadState(Reader);
}

// Brings binding, layout, properties and style up to date once the stream is read. Change events
// and clicks are held meanwhile and released in reverse order, also when a step throws.
void TuiCustomEdit::Loaded() {
  TuiContainer::Loaded();
  HoldChangeEvents(true);
  HoldClick(true);
  WithFinally(
      [&] {
        FDataBinding->RefreshBinding();
        QuickRecalcContainer(false);
        if (FRepositoryItem == nullptr) ConnectOwnProperties();
        ActivePropertiesChanged(EffectiveProperties());
        ViewInfo()->Shadow = false;
        StyleObjectChanged(Style());
      },
      [&] {
        HoldClick(false);
        HoldChangeEvents(false, false);
      });
}

void TuiCustomEdit::SetName(const AnsiString& Value) {
  TuiContainer::SetName(Value);
  FDataBinding->RefreshBinding();
}

void TuiCustomEdit::SetParent(TWinControl* AParent) {
  // Runs for the first real parent only. The flag goes down before the steps, so a nested call
  // does not repeat them, and the value is synchronized before the base class takes the parent.
  if (FFirstParentPending && AParent != nullptr) {
    FFirstParentPending = false;
    FDataBinding->RefreshBinding();
    ActivePropertiesChanged(FProperties.get());
    FDataBinding->SynchronizeEditor();
  }
  TuiContainer::SetParent(AParent);
}

// ---- windows and messages ----

void TuiCustomEdit::CreateWnd() {
  TuiContainer::CreateWnd();
  // A window made while the editor is focused hands the focus on to the inner edit.
  if (FInnerEdit != nullptr && Focused()) FInnerEdit->SafeSetFocus();
}

void TuiCustomEdit::WndProc(TMessage& Message) {
  if (Message.Msg != WM_KILLFOCUS) return TuiContainer::WndProc(Message);
  // The window layer still reports the old focus while the message is handled.
  const HWND to = reinterpret_cast<HWND>(Message.WParam);
  // Focus moving to the editor's own inner edit does not count as leaving, since that is a child
  // window; no target window at all does.
  const bool leaving = to == nullptr || (to != WindowHandle() && !IsChildWindow(to));
  // The earlier value is put back instead of false, so a nested focus message does not clear the
  // flag of the outer one.
  const bool was = FFocusLeaving;
  FFocusLeaving = leaving;
  WithFinally([&] { TuiContainer::WndProc(Message); }, [&] { FFocusLeaving = was; });
}

// An in-place editor swallows the context menu message here, so the default handling never sees
// it.
void TuiCustomEdit::DefaultHandler(void* Message) {
  auto* m = static_cast<TMessage*>(Message);
  if (IsInPlaceEditor() && m->Msg == WM_CONTEXTMENU) return;
  TuiContainer::DefaultHandler(Message);
}

// ---- painting ----

void TuiCustomEdit::Paint() {
  if (PaintsAsCopy()) {
    PaintCopy();
    return;
  }
  EnsureViewInfo();
  EditViewInfo()->PaintAll(UiCanvas());
}

// Draws the stored value through a temporary view info, leaving the editor's own view info
// untouched. The point -1, -1 lies outside the bounds and embNone presses no button, so the copy
// shows no mouse state.
void TuiCustomEdit::PaintCopy() {
  TuiCanvas* canvas = UiCanvas();
  canvas->SaveDC();
  WithFinally(
      [&] {
        ClipCanvasToVisible();
        std::unique_ptr<TuiCustomEditViewInfo> vi(
            static_cast<TuiCustomEditViewInfo*>(FProperties->ViewInfoClass()->Create(nullptr)));
        vi->Edit = this;
        std::unique_ptr<TuiCustomEditViewData> vd(BuildViewData());
        Variant value;
        FDataBinding->GetStoredValue(value);
        // The draw value has to be in the view info before the layout is calculated from it.
        vd->EditValueToDrawValue(canvas, value, vi.get());
        vd->CalculateEditViewInfo(canvas, TRect{0, 0, GetWidth(), GetHeight()}, TPoint{-1, -1}, embNone, {},
                                  vi.get(), false);
        vi->PaintAll(canvas);
      },
      [&] { canvas->RestoreDC(); });
  // Done after RestoreDC, which would otherwise undo the exclusion. Later drawing on this canvas
  // then spares the editor's area.
  canvas->ExcludeClipRect(TRect{0, 0, GetWidth(), GetHeight()});
}

// ---- clipboard ----

void TuiCustomEdit::WMCut(TMessage& M) {
  FUserValueChange = true;
  WithFinally(
      [&] {
        // A read-only editor, or one without data, turns the cut into a copy, so the value stays.
        if (EffectiveProperties()->GetReadOnly() || !FDataBinding->HasData()) CopyValueToClipboard();
        else CutValueToClipboard();
      },
      [&] { FUserValueChange = false; });
}

void TuiCustomEdit::WMCopy(TMessage& M) { CopyValueToClipboard(); }

void TuiCustomEdit::WMPaste(TMessage& M) {
  if (EffectiveProperties()->GetReadOnly() || !FDataBinding->HasData()) return;
  FUserValueChange = true;
  WithFinally([&] { PasteValueFromClipboard(); }, [&] { FUserValueChange = false; });
}
