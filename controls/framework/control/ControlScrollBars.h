#pragma once
// The base control's built-in parts: two scroll bars holding pending data that the control applies
// when it refreshes, the size grip in the corner between them, the settings controller that passes
// a change of the system's scroll-bar metrics to every control that has bars, and the
// direction and speed of the middle-button content scrolling.
#include "controls/framework/control/Control.h"
#include "controls/framework/control/ScrollBar.h"

class TuiControlScrollBar : public TuiScrollBar {
  DECLARE_METACLASS(TuiControlScrollBar, TuiScrollBar)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiControlScrollBar(TComponent* AOwner);
  TuiControlScrollBarData Data;
  void ApplyData();
  virtual void FocusParent();
  void WndProc(TMessage& Message) override;

 private:
  void CMDesignHitTest(TMessage& M) { M.Result = 1; }
};

class TuiSizeGrip : public TCustomControl {
  DECLARE_METACLASS(TuiSizeGrip, TCustomControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiSizeGrip(TComponent* AOwner);
  ~TuiSizeGrip() override;
  TuiLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }

 protected:
  void Paint() override;

 private:
  void WMEraseBkgnd(TMessage& M) { M.Result = 1; }
  std::unique_ptr<TuiLookAndFeel> FLookAndFeel;
};

// Which way and how fast the middle-button mode scrolls with the pointer at P (screen), the mode
// having started at AAnchor with an anchor picture ABitmapWidth wide over the given bars. ASpeed 0
// and dirNone inside the neutral zone; otherwise 1 (a line every 12 ticks) to 12 (every tick).
struct TuiContentScrollStep {
  TuiDirection Direction = dirNone;
  Integer Speed = 0;
};
TuiContentScrollStep uiContentScrollStep(const TPoint& AAnchor, const TPoint& P, Integer ABitmapWidth, bool AHorzBar,
                                         bool AVertBar, const TSize& AScreenSize);
// The screen cursor of the mode for a direction and the visible bars.
TCursor uiContentScrollCursor(TuiDirection ADirection, bool AHorzBar, bool AVertBar);
