#pragma once
// The framework's drag objects. A drag runs from BeginDrag (at once, or after the mouse moved past
// a threshold) while the source control holds the mouse: each move asks the control under the
// pointer through DragOver (dsDragEnter, dsDragMove, dsDragLeave), the release drops on an accepting
// target, Esc or a lost capture cancels; the source hears the end through its drag object. Every
// question names what is dragged, the last one at the release too. OnDragDrop may free its control
// (the target) or the source, OnEndDrag the source or the target: a freed target reaches OnEndDrag
// as none, a freed source hears no end. OnDragOver and OnStartDrag free nothing.
#include "platform/forms/ControlGuard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ImgList.h"

class TDragImageWindow;

// The image list a drag object shows under the pointer, in a window of its own that follows it;
// a paint hides it for the duration.
class TDragImageList : public TImageList {
  DECLARE_METACLASS(TDragImageList, TImageList)
 public:
  explicit TDragImageList(TComponent* AOwner);
  ~TDragImageList() override;
  // The image shown and its point that sits under the pointer.
  void SetDragImage(Integer Index, int HotSpotX, int HotSpotY);
  TPoint DragHotspot() const { return FHotSpot; }
  // The image follows the pointer (screen coordinates) from BeginDrag to EndDrag.
  void BeginDrag(int X, int Y);
  void DragMove(int X, int Y);
  void EndDrag();
  bool Dragging() const { return FWindow != nullptr; }
  // Counted: each hide needs its show.
  void HideDragImage();
  void ShowDragImage();
  bool DragImageShown() const { return FHidden == 0; }
  // Over a control that does not display drag images the image is hidden.
  void SetOverDisplayingTarget(bool Value);
  // The window while dragging, or null.
  TDragImageWindow* DragWindow() const { return FWindow.get(); }

 private:
  void UpdateShown();
  Integer FHidden = 0;
  Integer FIndex = 0;
  TPoint FHotSpot{};
  bool FTargetShows = true;
  std::unique_ptr<TDragImageWindow> FWindow;
};

class TDragObject : public TObject {
  DECLARE_METACLASS(TDragObject, TObject)
 public:
  TControl* DragTarget = nullptr;
  TPoint DragPos{};
  bool Dropped = false;
  bool Cancelling = false;
  virtual TCursor GetDragCursor(bool Accepted, int X, int Y) { return Accepted ? crDrag : crNoDrop; }
  virtual TDragImageList* GetDragImages() { return nullptr; }
  void HideDragImage();
  void ShowDragImage();
  // The drag ended (Target null when nothing took the drop).
  virtual void Finished(TObject* Target, int X, int Y, bool Accepted) {}
};

class TDragControlObject : public TDragObject {
  DECLARE_METACLASS(TDragControlObject, TDragObject)
 public:
  explicit TDragControlObject(TControl* AControl) : FControl(AControl), FControlThere(AControl) {}
  // Null once the control was freed (a drop's handler may free it).
  TControl* Control() const { return FControlThere.Alive() ? FControl : nullptr; }
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;
  void Finished(TObject* Target, int X, int Y, bool Accepted) override;

 private:
  TControl* FControl;
  TControlGuard FControlThere;
};

// The drag under way, or null.
TDragObject* CurrentDragObject();
void CancelDrag();
// For the window procedures: a mouse or key message of the drag's control during a drag; true when
// the drag took it.
bool DragMessage(TControl* AControl, TMessage& Message);
// A control going away: a drag from it is cancelled, a drag over it forgets it.
void DragControlDestroyed(TControl* AControl);
