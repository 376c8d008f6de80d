#pragma once
// TuiCustomInnerListBox: the framework's list box made fit to live inside a container or popup. It
// passes its input to the container, lets the container handle its context menu and shortcuts,
// starts the container's dragging, lays two library scroll bars exactly over its system ones (with
// the corner square in the look-and-feel's colour) and searches its items as the user types.
#include <memory>
#include <string>

#include "controls/framework/containers/Container.h"
#include "controls/framework/control/ScrollBar.h"
#include "platform/forms/ListBox.h"

class TuiCustomInnerListBox : public TListBox, public IuiContainerInnerControl {
  DECLARE_METACLASS(TuiCustomInnerListBox, TListBox)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiCustomInnerListBox(TComponent* AOwner);
  ~TuiCustomInnerListBox() override;

  virtual void DoIncrementalSearch(char& Key);
  virtual void HandleLookAndFeelChange(TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues);
  virtual bool DrawsFocusRect() { return !OnDrawItem; }
  virtual void SyncScrollBars();

  TuiContainer* Container = nullptr;
  TuiLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  TuiCanvas* UiCanvas() const { return FUiCanvas.get(); }
  TuiScrollBar* HScrollBar() const { return FHScrollBar; }
  TuiScrollBar* VScrollBar() const { return FVScrollBar; }
  const std::string& SearchText() const { return FSearchText; }
  // The corner square between both bars in the list box's window coordinates (empty otherwise).
  TRect SizeGripRect();

  // IuiContainerInnerControl
  TWinControl* HostedControl() override { return this; }
  TuiContainer* OwningContainer() override { return Container; }

  void WndProc(TMessage& Message) override;
  void DefaultHandler(void* Message) override;

 protected:
  // Milliseconds of the system clock (tests replace it).
  virtual DWORD TickCount();
  virtual void MouseEnter(TControl* AControl) {}
  virtual void MouseLeave(TControl* AControl);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DestroyWindowHandle() override;
  void Click() override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  TuiScrollBar* MakeScrollBar(TScrollBarKind AKind);
  void HScrolled(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
  void VScrolled(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
  LRESULT CallListBoxClassProc(UINT Msg, WPARAM WParam, LPARAM LParam);
  void PaintSizeGrip(HDC DC);
  void WMGetDlgCode(TMessage& M);
  void WMSetFocus(TMessage& M);
  void WMKillFocus(TMessage& M);
  void WMSetRedraw(TMessage& M);
  void WMNCCalcSize(TMessage& M);
  void WMNCPaint(TMessage& M);
  void WMPrint(TMessage& M);
  void WMWindowPosChanged(TMessage& M);
  void WMLButtonDown(TMessage& M);
  void CNDrawItem(TMessage& M);
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);

  std::string FSearchText;
  std::unique_ptr<TuiCanvas> FUiCanvas;
  TuiScrollBar* FHScrollBar = nullptr;
  bool FRedrawLocked = false;
  std::unique_ptr<TuiLookAndFeel> FLookAndFeel;
  DWORD FLastKeyTime = 0;
  bool FCalculatingScrollBars = false;
  Integer FScrollBarLock = 0;
  TuiScrollBar* FVScrollBar = nullptr;
};
