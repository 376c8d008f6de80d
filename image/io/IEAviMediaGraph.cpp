/*
 * Opens an AVI file, decodes its first frame to learn the picture size, and hands the holder four
 * small interface objects that share one state record through shared_ptr. What a caller sets on
 * one object is stored in that record: the rectangles given to the renderer are read back by its
 * next repaint. Nothing here plays the stream, since the repaint asks for frame 0 each time. The
 * AVI library must be running before the first AVI call, so the connect function starts it before
 * opening the file.
 */
#include "image/io/IEAviMediaGraph.h"

#include <memory>

#include "image/io/IEAviRle.h"
#include "image/model/bitmap/TIEDibbitmap.h"
#include "image/model/dib/IEDIBExchange.h"
#include "platform/gdi/AviFile.h"
#include "platform/gdi/Gdi.h"

namespace {
// The open file, shared by the graph's interfaces.
struct TAviGraphState {
  PAVIFILE File = nullptr;
  PAVISTREAM Stream = nullptr;
  PGETFRAME Frames = nullptr;
  Integer Width = 0, Height = 0;
  Integer State = 0;  // stopped
  TRect Source{}, Destination{};
  HWND NotifyWindow = nullptr;
  UINT NotifyMessage = 0;
  LPARAM NotifyData = 0;

  // Releases in the reverse of the opening order, as the frame reader was made from the stream and
  // the stream from the file. The null tests let a half-opened state go: if no stream was
  // obtained, only File is released.
  ~TAviGraphState() {
    if (Frames != nullptr) AVIStreamGetFrameClose(Frames);
    if (Stream != nullptr) AVIStreamRelease(Stream);
    if (File != nullptr) AVIFileRelease(File);
  }
};
using TStateRef = std::shared_ptr<TAviGraphState>;

// Adds no behaviour of its own; holding FState is enough to keep the file open while the graph is
// referenced.
class TAviGraph : public TIECounted<IGraphBuilder> {
 public:
  explicit TAviGraph(TStateRef S) : FState(std::move(S)) {}

 private:
  TStateRef FState;
};

class TAviControl : public TIECounted<IMediaControl> {
 public:
  explicit TAviControl(TStateRef S) : FState(std::move(S)) {}
  HRESULT GetState(Integer, Integer& State) override {
    // Reads 0 every time, because Stop is the one place that assigns State and it writes 0.
    State = FState->State;
    return S_OK;
  }
  HRESULT Stop() override {
    FState->State = 0;
    return S_OK;
  }

 private:
  TStateRef FState;
};

class TAviEvents : public TIECounted<IMediaEventEx> {
 public:
  explicit TAviEvents(TStateRef S) : FState(std::move(S)) {}
  HRESULT SetNotifyWindow(HWND Window, UINT Message, LPARAM InstanceData) override {
    FState->NotifyWindow = Window;
    FState->NotifyMessage = Message;
    FState->NotifyData = InstanceData;
    return S_OK;
  }

 private:
  TStateRef FState;
};

class TAviRenderer : public TIECounted<IVMRWindowlessControl> {
 public:
  explicit TAviRenderer(TStateRef S) : FState(std::move(S)) {}
  HRESULT SetVideoPosition(const TRect* Source, const TRect* Destination) override {
    // A null rectangle leaves the earlier one in force, so a caller can move the destination
    // without touching the source.
    if (Source != nullptr) FState->Source = *Source;
    if (Destination != nullptr) FState->Destination = *Destination;
    return S_OK;
  }
  HRESULT GetNativeVideoSize(Integer* Width, Integer* Height, Integer* ARWidth, Integer* ARHeight) override {
    if (Width != nullptr) *Width = FState->Width;
    if (Height != nullptr) *Height = FState->Height;
    if (ARWidth != nullptr) *ARWidth = FState->Width;
    if (ARHeight != nullptr) *ARHeight = FState->Height;
    return S_OK;
  }
  // The first frame, its source rectangle stretched into the destination.
  HRESULT RepaintVideo(HWND, HDC DC) override {
    const TRect& d = FState->Destination;
    // Having nowhere to paint counts as success; the zeroed Destination of a fresh state ends here
    // too, before any frame is decoded.
    if (DC == nullptr || d.right <= d.left || d.bottom <= d.top) return S_OK;
    const void* dib = AVIStreamGetFrame(FState->Frames, 0);
    TIEDibbitmap frame;
    if (dib == nullptr || IEDIBToDibbitmap(dib, AVIStreamFrameSize(FState->Frames), frame) == 0) return AVIERR_BADFORMAT;
    TRect s = FState->Source;
    // A source never set is {0,0,0,0}; for a 320 x 240 frame it becomes {0,0,320,240}, the whole
    // picture.
    if (s.right <= s.left || s.bottom <= s.top) s = TRect{0, 0, frame.GetWidth(), frame.GetHeight()};
    StretchBlt(DC, d.left, d.top, d.right - d.left, d.bottom - d.top, frame.DC(), s.left, s.top, s.right - s.left,
               s.bottom - s.top, SRCCOPY);
    return S_OK;
  }

 private:
  TStateRef FState;
};
}  // namespace

bool IEConnectAviMediaGraph(TIEDirectShow& Holder, const AnsiString& FileName) {
  Holder.Disconnect();
  IEStartAviLibrary();
  auto state = std::make_shared<TAviGraphState>();
  AVISTREAMINFOA info;
  // The order matters: && stops at the first failure, and each call needs the handle an earlier
  // one stored. On failure the return below drops state, whose destructor closes whatever was
  // opened.
  const bool opened = AVIFileOpenA(&state->File, FileName.c_str(), OF_READ, nullptr) == AVIERR_OK &&
                      AVIFileGetStream(state->File, &state->Stream, streamtypeVIDEO, 0) == AVIERR_OK &&
                      AVIStreamInfoA(state->Stream, &info, sizeof info) == AVIERR_OK &&
                      (state->Frames = AVIStreamGetFrameOpen(state->Stream, nullptr)) != nullptr;
  if (!opened) return false;
  // The frame's own size: the header's rectangle may be left empty by a writer.
  const void* first = AVIStreamGetFrame(state->Frames, 0);
  TIEDibbitmap frame;
  if (first == nullptr || IEDIBToDibbitmap(first, AVIStreamFrameSize(state->Frames), frame) == 0) return false;
  state->Width = frame.GetWidth();
  state->Height = frame.GetHeight();
  Holder.Graph = new TAviGraph(state);
  Holder.MediaControl = new TAviControl(state);
  Holder.MediaEvent = new TAviEvents(state);
  Holder.WindowlessControl = new TAviRenderer(state);
  // A window named before the graph came hears of its events.
  if (Holder.NotifyWindow != nullptr)
    Holder.MediaEvent->SetNotifyWindow(Holder.NotifyWindow, Holder.EventMessage, reinterpret_cast<LPARAM>(&Holder));
  return true;
}
