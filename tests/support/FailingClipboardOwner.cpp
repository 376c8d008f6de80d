/*
 * Takes the CLIPBOARD selection and leaves its requestors without data, from a thread that alone
 * uses the X connection between the end of the constructor and the join in the destructor. Each
 * request is logged first; then the silent kind drops it, while the stalling kind announces a
 * transfer it never continues. Tests follow progress through atomics and a list guarded by a
 * mutex.
 */
#include "support/FailingClipboardOwner.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

struct TFailingClipboardOwner::TState {
  Display* FDisplay = nullptr;
  TKind FKind = TKind::Silent;
  bool FHolds = false;
  std::atomic<bool> FDone{false};
  std::atomic<bool> FLost{false};
  std::atomic<int> FAnswered{0};
  mutable std::mutex FMutex;
  std::vector<std::string> FAsked;
  std::thread FServe;

  // Notes each request; the stalling kind answers it with the start of a transfer, and then nothing.
  void Serve() {
    const Atom incr = XInternAtom(FDisplay, "INCR", False);
    while (!FDone) {
      while (XPending(FDisplay)) {
        XEvent e;
        XNextEvent(FDisplay, &e);
        if (e.type == SelectionClear) FLost = true;
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        if (char* name = XGetAtomName(FDisplay, r.target)) {
          const std::lock_guard<std::mutex> lock(FMutex);
          FAsked.push_back(name);
          XFree(name);
        }
        if (FKind == TKind::Silent) continue;
        // A long because Xlib reads format 32 data as longs, whatever their width; 4 << 20 is
        // 4194304 bytes.
        const long size = 4 << 20;
        XChangeProperty(FDisplay, r.requestor, r.property, incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.property = r.property;
        reply.time = r.time;
        XSendEvent(FDisplay, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(FDisplay);
        // Counted after the flush, so a rise in Answered means the reply has already left this
        // client.
        ++FAnswered;
      }
      // The pause bounds how long the destructor waits for an idle loop to notice FDone.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TFailingClipboardOwner::TFailingClipboardOwner(const std::string& ADisplay, TKind AKind)
    : FState(std::make_unique<TState>()) {
  Display* d = XOpenDisplay(ADisplay.c_str());
  if (d == nullptr) return;
  FState->FDisplay = d;
  FState->FKind = AKind;
  const Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, owner, CurrentTime);
  FState->FHolds = XGetSelectionOwner(d, clipboard) == owner;
  // Started last, so the thread sees the plain fields already set. The raw pointer stays valid
  // because the destructor joins before FState is freed.
  FState->FServe = std::thread([s = FState.get()] { s->Serve(); });
}

TFailingClipboardOwner::~TFailingClipboardOwner() {
  FState->FDone = true;
  // No thread was started when the display could not be opened.
  if (FState->FServe.joinable()) FState->FServe.join();
  if (FState->FDisplay != nullptr) XCloseDisplay(FState->FDisplay);
}

bool TFailingClipboardOwner::Holds() const { return FState->FHolds; }

int TFailingClipboardOwner::Answered() const { return FState->FAnswered; }

std::vector<std::string> TFailingClipboardOwner::Asked() const {
  const std::lock_guard<std::mutex> lock(FState->FMutex);
  return FState->FAsked;
}

bool TFailingClipboardOwner::Lost() const { return FState->FLost; }
