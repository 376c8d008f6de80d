#pragma once
// The references of a media graph with a windowless video renderer: its state, and the video
// placed and repainted in an image view's window. Nothing on this platform builds a graph, so a
// holder stays unconnected unless code that builds one sets the references (tests do, with graphs
// of their own); every operation whose interface is missing does nothing.
#include <array>
#include <memory>
#include <vector>

#include "image/io/IEUnknown.h"
#include "platform/forms/Graphics.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Ole.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"
#include "platform/ui/WinTypes.h"

// The graph's interfaces as the holder calls them. A holder owns one reference to each and gives
// it back with Release.
class IGraphBuilder : public IEUnknown {};
class IMediaControl : public IEUnknown {
 public:
  // State: 0 stopped, 1 paused, 2 running.
  virtual HRESULT GetState(Integer TimeoutMs, Integer& State) = 0;
  virtual HRESULT Stop() = 0;
};
class IMediaEventEx : public IEUnknown {
 public:
  virtual HRESULT SetNotifyWindow(HWND Window, UINT Message, LPARAM InstanceData) = 0;
};
class IVMRWindowlessControl : public IEUnknown {
 public:
  virtual HRESULT SetVideoPosition(const TRect* Source, const TRect* Destination) = 0;
  // Either aspect-ratio output may be null.
  virtual HRESULT GetNativeVideoSize(Integer* Width, Integer* Height, Integer* ARWidth, Integer* ARHeight) = 0;
  virtual HRESULT RepaintVideo(HWND Window, HDC DC) = 0;
};

// The media subtype names and the analog video standard names, in the graph builder's order.
extern const std::array<const char*, 36> IEMediaSubtypeNames;
extern const std::array<const char*, 20> IEAnalogVideoStandardNames;

class TIEDirectShow : public TObject {
  DECLARE_METACLASS(TIEDirectShow, TObject)
 public:
  TIEDirectShow();
  ~TIEDirectShow() override;

  bool Connected() const { return Graph != nullptr; }
  // The state the control reports within 100 ms; 0 without a control.
  Byte GetGraphState() const;
  // Kept for the views; a connected graph's events go to Window as EventMessage.
  void SetNotifyWindow(HWND Window, UINT NewFrame, UINT Event);
  void SetVideoPosition(const TRect& Source, const TRect& Destination);
  // Without a renderer Width and Height keep what they held.
  void GetNativeVideoSize(Integer& Width, Integer& Height);
  void RepaintVideo(HWND Window, HDC DC);
  // Stops a graph that is not stopped and gives back every reference.
  void Disconnect();
  void ClearFormats();

  IGraphBuilder* Graph = nullptr;
  IMediaControl* MediaControl = nullptr;
  IMediaEventEx* MediaEvent = nullptr;
  IVMRWindowlessControl* WindowlessControl = nullptr;
  // The graph's other objects (filters, pins, builders, tuners ...), given back after the renderer.
  std::array<IEUnknown*, 25> OtherReferences{};
  bool RenderToView = false;
  HWND NotifyWindow = nullptr;
  UINT NewFrameMessage = 0;
  UINT EventMessage = 0;
  std::vector<std::unique_ptr<TObject>> Formats;
  // Video inputs, audio inputs, video formats, audio formats, and the crossbar's inputs.
  std::array<std::unique_ptr<TStringList>, 5> Lists;
};
