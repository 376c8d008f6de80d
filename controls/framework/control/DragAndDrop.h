#pragma once
// The library's own drag and drop: an object of a class the control chooses follows the mouse,
// picks the cursor and hears when the operation begins and ends. Also the drag-detect loop that
// decides whether a press becomes a drag, and the drag-threshold test.
#include "controls/framework/control/Control.h"
#include "platform/forms/DragDrop.h"

class TuiDragAndDropObject : public TObject {
  DECLARE_METACLASS(TuiDragAndDropObject, TObject)
 public:
  using TFactoryArg = TuiControl;
  explicit TuiDragAndDropObject(TuiControl* AControl);

  TuiControl* Control() const { return FControl; }
  TuiCanvas* Canvas() const { return FControl->UiCanvas(); }
  bool Stale() const { return FStale; }
  void SetStale(bool Value);
  TPoint CurMousePos() const { return FCurMousePos; }
  TPoint PrevMousePos() const { return FPrevMousePos; }
  void SetCurMousePos(const TPoint& P);

  void DoBeginDragAndDrop();
  void DoDragAndDrop(const TPoint& P, bool& Accepted);
  void DoEndDragAndDrop(bool Accepted);

  virtual void StaleChanged() {}
  virtual TCursor GetDragAndDropCursor(bool Accepted) { return Accepted ? crDrag : crNoDrop; }
  virtual bool GetImmediateStart() { return false; }
  virtual void EndDragAndDrop(bool Accepted) {}
  virtual void BeginDragAndDrop() { StaleChanged(); }
  virtual void DragAndDrop(const TPoint& P, bool& Accepted);
  virtual void AfterDragAndDrop(bool Accepted) { SetStale(true); }

 private:
  TuiControl* FControl;
  bool FStale = false;
  TPoint FCurMousePos{-1, -1};
  TPoint FPrevMousePos{-1, -1};
};

// The class of a control's drag images.
class TuiDragImageList : public TDragImageList {
  DECLARE_METACLASS(TuiDragImageList, TDragImageList)
 public:
  explicit TuiDragImageList(TComponent* AOwner) : TDragImageList(AOwner) {}
};

// The framework drag object a base control makes for itself: the copy cursor while Ctrl is held
// over an accepting target; it frees itself when the drag is over.
class TuiDragControlObject : public TDragControlObject {
  DECLARE_METACLASS(TuiDragControlObject, TDragControlObject)
 public:
  explicit TuiDragControlObject(TControl* AControl) : TDragControlObject(AControl) {}
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;
  TDragImageList* GetDragImages() override;
  void Finished(TObject* Target, int X, int Y, bool Accepted) override;
};

// Runs a modal loop on AWnd (which takes the capture): 1 when the mouse left the square of twice the
// drag threshold around the cursor, 0 when a button went up, 2 for Esc or a lost capture.
Integer DetectDrag(HWND AWnd);
bool IsInDragThreshold(const TPoint& P0, Integer X, Integer Y);
bool IsCtrlKeyDown();
