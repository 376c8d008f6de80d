/*
 * Carries two drags for TuiControl. In the platform's drag, DoStartDrag supplies a drag object,
 * GetDragImages builds the pictures on demand and DoEndDrag frees them. In the library's own drag,
 * BeginDragAndDrop creates a helper object, takes the capture and enters ddsInProcess, DragAndDrop
 * passes moves to the helper, and FinishDragAndDrop ends the operation and deletes it. DetectDrag
 * stands apart, with a message loop of its own.
 */
#include "controls/framework/control/DragAndDrop.h"

#include <cstdlib>
#include <memory>

#include "platform/forms/Forms.h"
#include "platform/forms/Mouse.h"
#include "platform/ui/VirtualKeys.h"

DEFINE_METACLASS(TuiDragAndDropObject)
DEFINE_METACLASS(TuiDragImageList)
DEFINE_METACLASS(TuiDragControlObject)

// ---- TuiDragAndDropObject ----

TuiDragAndDropObject::TuiDragAndDropObject(TuiControl* AControl) : FControl(AControl) {}

// StaleChanged runs only on a real change. DragAndDrop clears the flag and AfterDragAndDrop sets
// it, so repeated moves raise no further notice.
void TuiDragAndDropObject::SetStale(bool Value) {
  if (FStale == Value) return;
  FStale = Value;
  StaleChanged();
}

void TuiDragAndDropObject::SetCurMousePos(const TPoint& P) {
  FPrevMousePos = FCurMousePos;
  FCurMousePos = P;
}

void TuiDragAndDropObject::DoBeginDragAndDrop() {
  TPoint p;
  GetCursorPos(&p);
  // Both positions start at the cursor in client coordinates, so the first move sees the starting
  // point as its previous position and not the initial (-1, -1).
  FCurMousePos = FPrevMousePos = FControl->ScreenToClient(p);
  BeginDragAndDrop();
}

void TuiDragAndDropObject::DoDragAndDrop(const TPoint& P, bool& Accepted) {
  SetCurMousePos(P);
  DragAndDrop(P, Accepted);
}

void TuiDragAndDropObject::DoEndDragAndDrop(bool Accepted) {
  AfterDragAndDrop(Accepted);
  EndDragAndDrop(Accepted);
}

void TuiDragAndDropObject::DragAndDrop(const TPoint& P, bool& Accepted) {
  SetStale(false);
  // Accepted is read as it stands here, so an override that decides acceptance must do so before
  // calling this base version to get the matching cursor.
  Screen->SetCursor(GetDragAndDropCursor(Accepted));
}

// ---- TuiDragControlObject ----

TCursor TuiDragControlObject::GetDragCursor(bool Accepted, int X, int Y) {
  auto* control = dynamic_cast<TuiControl*>(Control());
  if (Accepted && control != nullptr && control->DragCopies()) return crUiDragCopy;
  return TDragControlObject::GetDragCursor(Accepted, X, Y);
}

TDragImageList* TuiDragControlObject::GetDragImages() {
  auto* control = dynamic_cast<TuiControl*>(Control());
  return control != nullptr ? control->GetDragImages() : nullptr;
}

void TuiDragControlObject::Finished(TObject* Target, int X, int Y, bool Accepted) {
  // The inherited call comes first because the object no longer exists after the delete.
  TDragControlObject::Finished(Target, X, Y, Accepted);
  delete this;
}

// ---- TuiControl and the framework's drag ----

TClass TuiControl::GetDragObjectClass() { return TuiDragControlObject::StaticClass(); }

void TuiControl::DoStartDrag(TDragObject*& DragObject) {
  Repaint();
  TCustomControl::DoStartDrag(DragObject);
  // An object supplied by the inherited call is kept. A null class from GetDragObjectClass means
  // that no default object is made.
  if (DragObject == nullptr && GetDragObjectClass() != nullptr)
    DragObject = new TuiDragControlObject(this);
  // A refused object is deleted here and the reference cleared, so the caller is not left with a
  // dangling pointer when the drag is cancelled.
  if (DragObject != nullptr && !AcceptDragObject(DragObject)) {
    delete DragObject;
    DragObject = nullptr;
    CancelDrag();
  }
}

void TuiControl::DoEndDrag(TObject* Target, int X, int Y) {
  const TuiObjectLinkGuard link(this);
  TCustomControl::DoEndDrag(Target, X, Y);
  if (!link.Alive()) return;  // OnEndDrag freed the control, and its images with it
  delete FDragImages;
  FDragImages = nullptr;
}

TuiDragImageList* TuiControl::GetDragImages() {
  if (!HasDragPictures()) return nullptr;
  if (FDragImages == nullptr) {
    TClass cls = DragPictureListClass();
    // The list has no owner, so this control must delete it. It is kept between calls and goes in
    // DoEndDrag, which makes the next drag paint new pictures.
    FDragImages = static_cast<TuiDragImageList*>((cls != nullptr ? cls : TuiDragImageList::StaticClass())->Create(nullptr));
    PrepareDragPictures(FDragImages);
  }
  return FDragImages->Count() > 0 ? FDragImages : nullptr;
}

// ---- TuiControl's drag family ----

TClass TuiControl::DragObjectClass() { return TuiDragAndDropObject::StaticClass(); }
TClass TuiControl::DragPictureListClass() { return TuiDragImageList::StaticClass(); }
bool TuiControl::DragCopies() { return IsCtrlKeyDown(); }

TuiDragAndDropObject* TuiControl::GetDragAndDropObject() {
  // Created on first use and then shared by the begin, move and end steps until FinishDragAndDrop
  // deletes it.
  if (FDragAndDropObject == nullptr) {
    TClass cls = DragObjectClass();
    if (cls == nullptr) cls = TuiDragAndDropObject::StaticClass();
    FDragAndDropObject = static_cast<TuiDragAndDropObject*>(cls->Create(this));
  }
  return FDragAndDropObject;
}

void TuiControl::SetDragAndDropState(TuiDragAndDropState AState) {
  if (FDragAndDropState == AState) return;
  FDragAndDropState = AState;
  // Leaving the drag outside FinishDragAndDrop counts as an abort and cancels the mouse
  // operations; the flag keeps a normal finish from doing so.
  if (AState == ddsNone && !FFinishingDragAndDrop) CancelMouseOperations();
}

void TuiControl::FinishDragAndDrop(bool Accepted) {
  // A nested call made while the end hooks run returns at once, because the outer call still uses
  // the object and will delete it.
  if (FFinishingDragAndDrop) return;
  FFinishingDragAndDrop = true;
  try {
    if (FDragAndDropState == ddsInProcess) EndDragAndDrop(Accepted);
    else SetDragAndDropState(ddsNone);
  } catch (...) {
    FFinishingDragAndDrop = false;
    delete FDragAndDropObject;
    FDragAndDropObject = nullptr;
    throw;
  }
  FFinishingDragAndDrop = false;
  delete FDragAndDropObject;
  FDragAndDropObject = nullptr;
}

void TuiControl::BeginDragAndDrop() {
  GetDragAndDropObject()->DoBeginDragAndDrop();
  SetCaptureControl(this);
  // Saved before the first move sets a drag cursor, so that EndDragAndDrop can restore it.
  FCursorBeforeDragAndDrop = Screen->Cursor();
  SetDragAndDropState(ddsInProcess);
}

void TuiControl::DragAndDrop(const TPoint& P, bool& Accepted) { GetDragAndDropObject()->DoDragAndDrop(P, Accepted); }

void TuiControl::EndDragAndDrop(bool Accepted) {
  // State, cursor and capture are put back before the object hears of the end, so its hooks run
  // with the control already out of the drag.
  SetDragAndDropState(ddsNone);
  Screen->SetCursor(FCursorBeforeDragAndDrop);
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  SetMouseCaptureObject(nullptr);
  GetDragAndDropObject()->DoEndDragAndDrop(Accepted);
}

void TuiControl::PrepareDragPictures(TuiDragImageList* AImages) {
  TSize size{0, 0};
  DragPictureSize(size);
  AImages->SetWidth(size.cx);
  AImages->SetHeight(size.cy);
  // A zero size leaves the list empty, and GetDragImages then returns null.
  if (size.cx == 0 || size.cy == 0) return;
  TBitmap bitmap;
  bitmap.SetSize(size.cx, size.cy);
  TuiCanvas canvas(bitmap.Canvas());
  PaintDragPicture(&canvas, TRect{0, 0, size.cx, size.cy});
  AImages->AddMasked(&bitmap, bitmap.TransparentColor());
}

// ---- unit routines ----

bool IsInDragThreshold(const TPoint& P0, Integer X, Integer Y) {
  const Integer t = Mouse != nullptr ? Mouse->DragThreshold() : 0;
  // The limit itself is outside: with a threshold of 5, an offset of 4 passes and 5 does not.
  // Without a Mouse the threshold is 0 and even the starting point fails.
  return std::abs(X - P0.x) < t && std::abs(Y - P0.y) < t;
}

bool IsCtrlKeyDown() { return GetAsyncKeyState(VK_CONTROL) < 0; }

Integer DetectDrag(HWND AWnd) {
  const Integer threshold = Mouse != nullptr ? Mouse->DragThreshold() : 0;
  TPoint cursor;
  GetCursorPos(&cursor);
  // PtInRect leaves out the right and bottom edges. With a threshold of 5 and the cursor at x =
  // 100, 95 to 104 stay inside, while 94 and 105 start a drag.
  const TRect r{cursor.x - threshold, cursor.y - threshold, cursor.x + threshold, cursor.y + threshold};
  SetCapture(AWnd);
  Integer result = 2;
  bool done = false;
  try {
    while (!done && GetCapture() == AWnd) {
      MSG msg;
      const BOOL got = GetMessage(&msg, nullptr, 0, 0);
      if (got == FALSE) {
        // WM_QUIT is posted again so that the outer message loop also sees it; the result stays 2.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      switch (msg.message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
          if (msg.wParam == VK_ESCAPE) done = true;
          break;
        case WM_MOUSEMOVE:
          if (msg.hwnd == AWnd) {
            // Signed: a pointer left of or above the window gives negative coordinates.
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            ClientToScreen(AWnd, &p);
            if (!PtInRect(&r, p)) {
              result = 1;
              done = true;
            }
          }
          break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
          result = 0;
          done = true;
          break;
        default:
          break;
      }
      TranslateMessage(&msg);
      // The message that ends the loop is dispatched too, so the window still receives its
      // button-up or key.
      DispatchMessage(&msg);
    }
  } catch (...) {
    if (GetCapture() == AWnd) ReleaseCapture();
    throw;
  }
  // Released only while AWnd still holds it, so a capture taken by another window is left alone.
  if (GetCapture() == AWnd) ReleaseCapture();
  return result;
}
