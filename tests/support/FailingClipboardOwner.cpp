#include "support/FailingClipboardOwner.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <thread>

struct TFailingClipboardOwner::TState {
  Display* FDisplay = nullptr;
  bool FHolds = false;
  std::atomic<bool> FDone{false};
  std::atomic<int> FAnswered{0};
  std::thread FServe;

  // Answers each request with the start of a transfer, and then nothing.
  void Serve() {
    const Atom incr = XInternAtom(FDisplay, "INCR", False);
    while (!FDone) {
      while (XPending(FDisplay)) {
        XEvent e;
        XNextEvent(FDisplay, &e);
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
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
        ++FAnswered;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TFailingClipboardOwner::TFailingClipboardOwner(const std::string& ADisplay, TKind AKind)
    : FState(std::make_unique<TState>()) {
  Display* d = XOpenDisplay(ADisplay.c_str());
  if (d == nullptr) return;
  FState->FDisplay = d;
  const Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, owner, CurrentTime);
  FState->FHolds = XGetSelectionOwner(d, clipboard) == owner;
  if (AKind == TKind::StopsAfterAnnouncingPieces) FState->FServe = std::thread([s = FState.get()] { s->Serve(); });
}

TFailingClipboardOwner::~TFailingClipboardOwner() {
  FState->FDone = true;
  if (FState->FServe.joinable()) FState->FServe.join();
  if (FState->FDisplay != nullptr) XCloseDisplay(FState->FDisplay);
}

bool TFailingClipboardOwner::Holds() const { return FState->FHolds; }

int TFailingClipboardOwner::Answered() const { return FState->FAnswered; }
