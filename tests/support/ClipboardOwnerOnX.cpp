/*
 * Owns the CLIPBOARD selection from a background thread that polls its own X connection and
 * replies to requests according to the kind. The constructor does the X setup on the caller's
 * thread and then hands the connection to Serve; the destructor stops and joins that thread before
 * closing the connection, so the two never use it at once. The accessors read only state in
 * memory: atomics, the list under its mutex, and FHolds, settled before the thread starts.
 */
#include "support/ClipboardOwnerOnX.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

struct TClipboardOwnerOnX::TState {
  Display* FDisplay = nullptr;
  TKind FKind = TKind::Silent;
  std::string FText;
  bool FHolds = false;
  std::atomic<bool> FDone{false};
  std::atomic<bool> FLost{false};
  std::atomic<int> FAnswered{0};
  mutable std::mutex FMutex;
  std::vector<std::string> FAsked;
  std::thread FServe;

  // The property the answer names: None refuses the request.
  Atom Answer(const XSelectionRequestEvent& R) {
    const Atom incr = XInternAtom(FDisplay, "INCR", False);
    const Atom targets = XInternAtom(FDisplay, "TARGETS", False);
    const Atom utf8 = XInternAtom(FDisplay, "UTF8_STRING", False);
    if (FKind == TKind::StopsAfterAnnouncingPieces) {
      // Xlib takes format 32 data as an array of long, even where long has 64 bits, so the size
      // must not become a 32-bit integer.
      const long size = 4 << 20;
      XChangeProperty(FDisplay, R.requestor, R.property, incr, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&size), 1);
      ++FAnswered;
      return R.property;
    }
    if (R.target == targets) {
      const Atom offered[] = {targets, utf8};
      XChangeProperty(FDisplay, R.requestor, R.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 2);
      return R.property;
    }
    if (R.target != utf8) return None;
    XChangeProperty(FDisplay, R.requestor, R.property, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(FText.data()), static_cast<int>(FText.size()));
    return R.property;
  }

  // Notes each request, and answers it as the kind does.
  void Serve() {
    while (!FDone) {
      while (XPending(FDisplay)) {
        XEvent e;
        XNextEvent(FDisplay, &e);
        if (e.type == SelectionClear) FLost = true;
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        // Noted before any reply goes out, so a client that has its answer finds its request in
        // Asked already.
        if (char* name = XGetAtomName(FDisplay, r.target)) {
          const std::lock_guard<std::mutex> lock(FMutex);
          FAsked.push_back(name);
          XFree(name);
        }
        if (FKind == TKind::Silent) continue;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        // Answer stores the property before the event is sent, since the requestor may read it as
        // soon as it is notified.
        reply.property = Answer(r);
        reply.time = r.time;
        XSendEvent(FDisplay, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(FDisplay);
      }
      // Polling instead of blocking in XNextEvent lets the loop see FDone even when no event
      // comes.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TClipboardOwnerOnX::TClipboardOwnerOnX(const std::string& ADisplay, TKind AKind, const std::string& AUtf8)
    : FState(std::make_unique<TState>()) {
  Display* d = XOpenDisplay(ADisplay.c_str());
  if (d == nullptr) return;
  FState->FDisplay = d;
  FState->FKind = AKind;
  FState->FText = AUtf8;
  const Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, owner, CurrentTime);
  // Asking back waits for the server, so the outcome is known when the constructor returns.
  FState->FHolds = XGetSelectionOwner(d, clipboard) == owner;
  FState->FServe = std::thread([s = FState.get()] { s->Serve(); });
}

TClipboardOwnerOnX::~TClipboardOwnerOnX() {
  FState->FDone = true;
  if (FState->FServe.joinable()) FState->FServe.join();
  if (FState->FDisplay != nullptr) XCloseDisplay(FState->FDisplay);
}

// The outcome at construction: it stays true after another client takes the selection, which Lost
// reports.
bool TClipboardOwnerOnX::Holds() const { return FState->FHolds; }

int TClipboardOwnerOnX::Answered() const { return FState->FAnswered; }

std::vector<std::string> TClipboardOwnerOnX::Asked() const {
  const std::lock_guard<std::mutex> lock(FState->FMutex);
  return FState->FAsked;
}

bool TClipboardOwnerOnX::Lost() const { return FState->FLost; }
