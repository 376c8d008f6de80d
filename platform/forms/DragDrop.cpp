/*
 * Runs one drag at a time, from BeginDrag to DragDone, on a single shared record. BeginDrag fills
 * the record and captures the mouse, DragMessage turns the source's input into DragTo or DragDone,
 * and DragTo follows the pointer, telling targets of enter, move and leave. TDragImageList shows
 * the picture that travels along. DragControlDestroyed has to hear of a control's end, since the
 * record holds plain pointers to source and target.
 */
#include "platform/forms/DragDrop.h"

#include <cstdlib>
#include <memory>

#include "platform/forms/ControlGuard.h"
#include "platform/forms/DragImageWindow.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Mouse.h"
#include "platform/ui/VirtualKeys.h"

DEFINE_METACLASS(TDragImageList)
DEFINE_METACLASS(TDragObject)
DEFINE_METACLASS(TDragControlObject)

namespace {

// A non-null Control means a drag is under way, even below the threshold. Object stays null while
// DoStartDrag runs, and Target until the threshold is passed.
struct TDrag {
  TControl* Control = nullptr;  // the source
  TDragObject* Object = nullptr;
  bool OwnsObject = false;  // made here (a TDragControlObject) rather than by DoStartDrag
  bool Started = false;     // past the threshold
  TPoint Start{};
  Integer Threshold = 0;
  TControl* Target = nullptr;
};

TDrag& Drag() {
  static TDrag drag;
  return drag;
}

// A target hears where the pointer is in its client coordinates, and what is dragged.
bool AskTarget(TControl* Target, TDragObject* Source, const TPoint& P, TDragState State) {
  bool accept = false;
  const TPoint p = Target->ScreenToClient(P);
  Target->DragOver(Source, p.x, p.y, State, accept);
  return accept;
}

void DragTo(const TPoint& P) {
  TDrag& d = Drag();
  // Also ignores moves that arrive while DoStartDrag is still running.
  if (d.Object == nullptr) return;
  if (!d.Started) {
    // One axis is enough: with a threshold of 5, a move of 4, 4 does not start the drag but 5, 0
    // does. Zero starts it at once, as no distance is below 0. Once started, coming back does not
    // undo it.
    if (std::abs(P.x - d.Start.x) < d.Threshold && std::abs(P.y - d.Start.y) < d.Threshold) return;
    d.Started = true;
  }
  TDragImageList* images = d.Object->GetDragImages();
  if (images != nullptr && !images->Dragging() && images->Count() > 0) images->BeginDrag(P.x, P.y);
  TControl* target = FindDragTarget(P, false);
  if (target != d.Target) {
    // The old target hears leave before the new one hears enter. Both answers are dropped; only
    // the answer to dsDragMove picks the cursor.
    if (d.Target != nullptr) AskTarget(d.Target, d.Object, P, dsDragLeave);
    d.Target = target;
    if (target != nullptr) AskTarget(target, d.Object, P, dsDragEnter);
  }
  bool accept = false;
  if (target != nullptr) accept = AskTarget(target, d.Object, P, dsDragMove);
  d.Object->DragTarget = target;
  d.Object->DragPos = P;
  if (images != nullptr && images->Dragging()) {
    images->SetOverDisplayingTarget(target == nullptr || target->ControlStyle.Contains(csDisplayDragImage));
    images->DragMove(P.x, P.y);
  }
  const TPoint p = target != nullptr ? target->ScreenToClient(P) : P;
  ::SetCursor(Screen->Cursors(d.Object->GetDragCursor(accept, p.x, p.y)));
}

// The drag's state is cleared first, so that the handlers may start another; the last question
// still names what is dragged. OnDragDrop and OnEndDrag may free the source or the target: what
// follows them asks whether each is still there.
void DragDone(bool Drop) {
  TDrag& d = Drag();
  if (d.Control == nullptr) return;
  TDrag ended = d;
  d = TDrag{};
  if (ended.Object != nullptr)
    if (TDragImageList* images = ended.Object->GetDragImages()) images->EndDrag();
  // Capture that another control has taken meanwhile is left alone.
  if (GetCaptureControl() == ended.Control) SetCaptureControl(nullptr);
  const TControlGuard source(ended.Control);
  TControl* target = ended.Target;
  const TControlGuard targetThere(target);
  TPoint pos{};
  GetCursorPos(&pos);
  bool accepted = false;
  if (target != nullptr && ended.Started) {
    // A drop asks again at the present pointer position instead of trusting the last move's
    // answer. A cancel skips this, so accepted stays false and DragDrop is not called; leave is
    // sent either way.
    if (Drop) accepted = AskTarget(target, ended.Object, pos, dsDragMove);
    AskTarget(target, ended.Object, pos, dsDragLeave);
  }
  const TPoint p = target != nullptr ? target->ScreenToClient(pos) : pos;
  if (ended.Object != nullptr) {
    ended.Object->Dropped = accepted;
    ended.Object->Cancelling = !Drop;
  }
  if (accepted) target->DragDrop(ended.Object, p.x, p.y);
  // A target its drop freed is told to the source as none.
  TObject* const dropped = accepted && targetThere.Alive() ? target : nullptr;
  // Object is null when the drag is cancelled from within DoStartDrag; the source is then told
  // directly. A release below the threshold also reaches Finished, with no target.
  if (ended.Object != nullptr) ended.Object->Finished(dropped, p.x, p.y, accepted);
  else if (source.Alive()) ended.Control->DoEndDrag(dropped, p.x, p.y);
  // Finished still needs the object, so it goes last. One supplied by DoStartDrag is not deleted
  // here.
  if (ended.OwnsObject) delete ended.Object;
  if (source.Alive()) ::SetCursor(Screen->Cursors(ended.Control->GetCursor()));
}

}  // namespace

TDragImageList::TDragImageList(TComponent* AOwner) : TImageList(AOwner) {}
TDragImageList::~TDragImageList() = default;

// The index takes effect at the next BeginDrag, the hot spot at the next move.
void TDragImageList::SetDragImage(Integer Index, int HotSpotX, int HotSpotY) {
  FIndex = Index;
  FHotSpot = TPoint{HotSpotX, HotSpotY};
}

void TDragImageList::BeginDrag(int X, int Y) {
  // Without a valid index no window is made, and the later moves and show or hide calls have
  // nothing to act on.
  if (FIndex < 0 || FIndex >= Count()) return;
  FWindow = std::make_unique<TDragImageWindow>(this, FIndex);
  FTargetShows = true;
  DragMove(X, Y);
}

void TDragImageList::DragMove(int X, int Y) {
  if (!FWindow) return;
  // Keeps the hot spot under the pointer: hot spot 8, 8 and pointer 100, 50 put the window at 92,
  // 42.
  FWindow->MoveTo(X - FHotSpot.x, Y - FHotSpot.y);
  UpdateShown();
}

void TDragImageList::EndDrag() { FWindow.reset(); }

void TDragImageList::HideDragImage() {
  // Hides are counted, so two need two shows; a show too many is ignored. BeginDrag does not reset
  // the count.
  ++FHidden;
  UpdateShown();
}

void TDragImageList::ShowDragImage() {
  if (FHidden > 0) --FHidden;
  UpdateShown();
}

void TDragImageList::SetOverDisplayingTarget(bool Value) {
  FTargetShows = Value;
  UpdateShown();
}

void TDragImageList::UpdateShown() {
  if (FWindow) FWindow->SetShown(FHidden == 0 && FTargetShows);
}

void TDragObject::HideDragImage() {
  if (TDragImageList* images = GetDragImages()) images->HideDragImage();
}
void TDragObject::ShowDragImage() {
  if (TDragImageList* images = GetDragImages()) images->ShowDragImage();
}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int X, int Y) {
  return Accepted ? crDrag : crNoDrop;
}

void TDragControlObject::Finished(TObject* Target, int X, int Y, bool Accepted) {
  if (TControl* control = Control()) control->DoEndDrag(Target, X, Y);
}

// Null until the threshold is passed, though the object already exists.
TDragObject* CurrentDragObject() { return Drag().Control != nullptr && Drag().Started ? Drag().Object : nullptr; }

void CancelDrag() { DragDone(false); }

// ---- TControl ----

bool TControl::Dragging() const { return Drag().Control == this; }

void TControl::BeginDrag(bool Immediate, Integer Threshold) {
  if (Drag().Control != nullptr) return;
  TDrag drag;
  drag.Control = this;
  GetCursorPos(&drag.Start);
  // Immediate wins over Threshold; a negative Threshold means the mouse's setting, or 5 without a
  // Mouse.
  drag.Threshold = Immediate ? 0 : (Threshold >= 0 ? Threshold : (Mouse != nullptr ? Mouse->DragThreshold() : 5));
  // Stored before DoStartDrag, so that within its handler Dragging is true and CancelDrag has a
  // drag to end.
  Drag() = drag;
  TDragObject* object = nullptr;
  DoStartDrag(object);
  TDrag& d = Drag();
  if (d.Control != this) return;  // DoStartDrag cancelled it
  if (object == nullptr) {
    object = new TDragControlObject(this);
    d.OwnsObject = true;
  }
  d.Object = object;
  SetCaptureControl(this);
  // The threshold is 0 here, so the start point itself begins the drag without a move.
  if (Immediate) DragTo(d.Start);
}

void TControl::EndDrag(bool Drop) {
  if (Dragging()) DragDone(Drop);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // Without a handler the control refuses. With one, Accept starts true, so the handler need only
  // act to refuse.
  Accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

// True means the message was used up by the drag. Mouse and cancel-mode messages count only from
// the source, Escape from whichever control receives it.
bool DragMessage(TControl* AControl, TMessage& Message) {
  TDrag& d = Drag();
  if (d.Control == nullptr) return false;
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      if (AControl != d.Control) return false;
      // DragTo compares with Start, which GetCursorPos gave in screen coordinates.
      DragTo(AControl->ClientToScreen(TPoint{XPos(Message), YPos(Message)}));
      return true;
    case WM_LBUTTONUP:
      if (AControl != d.Control) return false;
      DragDone(true);
      return true;
    case WM_KEYDOWN:
      if (Message.WParam != VK_ESCAPE) return false;
      DragDone(false);
      return true;
    case WM_CANCELMODE:
      if (AControl != d.Control) return false;
      DragDone(false);
      return true;
    default:
      return false;
  }
}

void DragControlDestroyed(TControl* AControl) {
  TDrag& d = Drag();
  // Cleared first, so that when the source is also the target, DragDone does not question the
  // control being destroyed.
  if (d.Target == AControl) d.Target = nullptr;
  if (d.Control == AControl) DragDone(false);
}
