#pragma once
// A media graph holder that this platform never connects: the graph state is always 0 (stopped) and
// every video operation does nothing, but the window to notify is kept for the views.
#include "platform/forms/Graphics.h"
#include "platform/ui/WinTypes.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"

class TIEDirectShow : public TObject {
  DECLARE_METACLASS(TIEDirectShow, TObject)
 public:
  bool Connected() const { return false; }
  Byte GetGraphState() const { return 0; }
  void SetNotifyWindow(HWND Window, UINT NewFrame, UINT Event) {
    NotifyWindow = Window;
    NewFrameMessage = NewFrame;
    EventMessage = Event;
  }
  void SetVideoPosition(const TRect&, const TRect&) {}
  void GetNativeVideoSize(Integer&, Integer&) {}
  void RepaintVideo(HWND, HDC) {}
  void Disconnect() {}

  bool RenderToView = false;
  HWND NotifyWindow = nullptr;
  UINT NewFrameMessage = 0;
  UINT EventMessage = 0;
};
