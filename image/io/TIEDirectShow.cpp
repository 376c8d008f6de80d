/*
 * Holds the interface references of a media graph and passes calls on to them, each guarded by a
 * null check. Creating the object starts OLE, and destroying it gives the references back but
 * leaves OLE running for other users. Code that fills the reference fields hands its references
 * over, since Disconnect releases them.
 */
#include "image/io/TIEDirectShow.h"

#include "image/io/IEOle.h"

DEFINE_METACLASS(TIEDirectShow)

const std::array<const char*, 36> IEMediaSubtypeNames = {
    "CLPL", "YUYV", "IYUV", "YVU9", "Y411", "Y41P", "YUY2",   "YVYU",   "UYVY",  "Y211",     "YV12",     "CLJR",
    "IF09", "CPLA", "MJPG", "TVMJ", "WAKE", "CFCC", "IJPG",   "Plum",   "DVCS",  "DVSD",     "MDVF",     "RGB1",
    "RGB4", "RGB8", "RGB565", "RGB555", "RGB24", "RGB32", "ARGB1555", "ARGB4444", "ARGB32", "AYUV", "AI44", "IA44"};

const std::array<const char*, 20> IEAnalogVideoStandardNames = {
    "None",     "NTSC_M",   "NTSC_M_J", "NTSC_433", "PAL_B",    "PAL_D",    "PAL_H",
    "PAL_I",    "PAL_M",    "PAL_N",    "PAL_60",   "SECAM_B",  "SECAM_D",  "SECAM_G",
    "SECAM_H",  "SECAM_K",  "SECAM_K1", "SECAM_L",  "SECAM_L1", "PAL_N_COMBO"};

TIEDirectShow::TIEDirectShow() {
  IEInitializeOle();
  // The lists exist from the start, so they can be used while no graph is connected.
  for (auto& l : Lists) l = std::make_unique<TStringList>();
}

TIEDirectShow::~TIEDirectShow() {
  Disconnect();
  ClearFormats();
}

Byte TIEDirectShow::GetGraphState() const {
  // Without a control the answer equals that of a stopped graph, and Disconnect then has nothing
  // to stop.
  if (MediaControl == nullptr) return 0;
  Integer state = 0;
  MediaControl->GetState(100, state);  // its answer is the state; the code is not looked at
  return static_cast<Byte>(state);
}

// The window and messages are stored even while unconnected, but they are not sent on later by
// themselves: once a graph is set, this has to be called again. The object's own address goes
// along as the instance data.
void TIEDirectShow::SetNotifyWindow(HWND Window, UINT NewFrame, UINT Event) {
  NotifyWindow = Window;
  NewFrameMessage = NewFrame;
  EventMessage = Event;
  if (Connected() && MediaEvent != nullptr)
    MediaEvent->SetNotifyWindow(Window, Event, reinterpret_cast<LPARAM>(this));
}

void TIEDirectShow::SetVideoPosition(const TRect& Source, const TRect& Destination) {
  if (WindowlessControl == nullptr) return;
  const TRect src = Source, dst = Destination;
  WindowlessControl->SetVideoPosition(&src, &dst);
}

void TIEDirectShow::GetNativeVideoSize(Integer& Width, Integer& Height) {
  if (WindowlessControl != nullptr) WindowlessControl->GetNativeVideoSize(&Width, &Height, nullptr, nullptr);
}

void TIEDirectShow::RepaintVideo(HWND Window, HDC DC) {
  if (WindowlessControl != nullptr) WindowlessControl->RepaintVideo(Window, DC);
}

namespace {
// Takes the pointer by reference and clears it, so Disconnect can run twice, as it does when an
// owner calls it before the destructor.
template <class T>
void ReleaseRef(T*& Ref) {
  if (Ref != nullptr) Ref->Release();
  Ref = nullptr;
}
}  // namespace

void TIEDirectShow::Disconnect() {
  // The graph is stopped while the control is still held; after the releases below there is no way
  // to reach it.
  if (MediaControl != nullptr && GetGraphState() != 0) MediaControl->Stop();
  // The renderer first, the events before the control, the graph last.
  ReleaseRef(WindowlessControl);
  for (IEUnknown*& r : OtherReferences) ReleaseRef(r);
  ReleaseRef(MediaEvent);
  ReleaseRef(MediaControl);
  ReleaseRef(Graph);
}

void TIEDirectShow::ClearFormats() { Formats.clear(); }
