#include "platform/host/X11Clipboard.h"

#include "platform/host/X11ErrorFilter.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

using TBytes = std::shared_ptr<const std::vector<Byte>>;
using TClock = std::chrono::steady_clock;

// A target of the current offer, its bytes made on the first request.
struct TEntry {
  Atom Target;
  std::function<std::vector<Byte>()> Make;
  TBytes Bytes;
  const TBytes& Get() {
    if (!Bytes) {
      Bytes = std::make_shared<const std::vector<Byte>>(Make ? Make() : std::vector<Byte>());
      Make = nullptr;
    }
    return Bytes;
  }
};

// An INCR transfer under way: the requestor deletes the property to ask for the next piece; a
// piece of no bytes ends the transfer.
struct TTransfer {
  Window Requestor;
  Atom Property, Type;
  TBytes Bytes;
  size_t Sent = 0;
  TClock::time_point Last;
};

// A requestor that stops asking for pieces is given up after this long.
constexpr auto kStalled = std::chrono::seconds(30);
constexpr size_t kPiece = size_t(1) << 20;
// An offer waits this long at most for the thread to take the selection: it may be making a
// large image's bytes for a request of the offer before.
constexpr auto kTaking = std::chrono::seconds(5);

class TServer : public TX11Clipboard {
 public:
  TServer(Display* D) : FDisplay(D) {
    FWindow = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 1, 1, 0, 0, 0);
    FClipboard = XInternAtom(D, "CLIPBOARD", False);
    FTargets = XInternAtom(D, "TARGETS", False);
    FIncr = XInternAtom(D, "INCR", False);
    // With big requests the server takes far more than the core limit; leave room for the request.
    const long units = XExtendedMaxRequestSize(D) ? XExtendedMaxRequestSize(D) : XMaxRequestSize(D);
    FMaxBytes = size_t(units) * 4 - 1024;
    FPiece = std::min(FMaxBytes, kPiece);
    if (pipe(FWake) != 0) FWake[0] = FWake[1] = -1;
    FThread = std::thread([this] { Serve(); });
  }
  ~TServer() override {
    Post('q');
    FThread.join();
    XDestroyWindow(FDisplay, FWindow);
    // What is still unread comes in while the connection closes.
    XCloseDisplay(FDisplay);
    FilterVanishedRequestorErrors(nullptr);
    close(FWake[0]);
    close(FWake[1]);
  }
  void Offer(std::vector<TClipTarget> Targets) override {
    std::unique_lock<std::mutex> lock(FMutex);
    FPending = std::move(Targets);
    const unsigned offer = ++FOffered;
    lock.unlock();
    FOwns = true;
    Post('o');
    // Until then another program's text would still be the clipboard's to a paste that asks X.
    lock.lock();
    FTakenChanged.wait_for(lock, kTaking, [&] { return FTaken >= offer; });
  }
  bool Owns() const override { return FOwns; }
  unsigned long OwnerWindow() const override { return FWindow; }

 private:
  void Post(char C) {
    if (FWake[1] >= 0) (void)!write(FWake[1], &C, 1);
  }

  void Serve() {
    pollfd fds[2] = {{ConnectionNumber(FDisplay), POLLIN, 0}, {FWake[0], POLLIN, 0}};
    for (;;) {
      while (XPending(FDisplay)) {
        XEvent e;
        XNextEvent(FDisplay, &e);
        switch (e.type) {
          case SelectionRequest: Answer(e.xselectionrequest); break;
          case SelectionClear: Lost(); break;
          case PropertyNotify: NextPiece(e.xproperty); break;
          case DestroyNotify: std::erase_if(FTransfers, [&](auto& t) { return t.Requestor == e.xdestroywindow.window; });
        }
      }
      DropStalled();
      if (poll(fds, 2, FTransfers.empty() ? -1 : 1000) < 0) continue;
      if (fds[1].revents & POLLIN) {
        char c = 0;
        if (read(FWake[0], &c, 1) == 1) {
          if (c == 'q') return;
          TakeOffer();
        }
      }
    }
  }

  // One wake-up per offer; an offer made meanwhile is taken with the first.
  void TakeOffer() {
    std::vector<TClipTarget> offer;
    unsigned number = 0;
    {
      std::lock_guard<std::mutex> lock(FMutex);
      if (FTaken == FOffered) return;
      offer.swap(FPending);
      number = FOffered;
    }
    FEntries.clear();
    for (auto& t : offer) FEntries.push_back({XInternAtom(FDisplay, t.Type.c_str(), False), std::move(t.Make), nullptr});
    XSetSelectionOwner(FDisplay, FClipboard, FWindow, CurrentTime);
    FOwns = XGetSelectionOwner(FDisplay, FClipboard) == FWindow;
    XFlush(FDisplay);
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FTaken = number;
    }
    FTakenChanged.notify_all();
  }

  // A clear from before our latest offer may arrive after it: ask who owns the selection now.
  void Lost() {
    if (XGetSelectionOwner(FDisplay, FClipboard) == FWindow) return;
    FOwns = false;
    FEntries.clear();  // transfers under way keep their bytes
  }

  void Answer(const XSelectionRequestEvent& R) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = R.display;
    reply.requestor = R.requestor;
    reply.selection = R.selection;
    reply.target = R.target;
    reply.time = R.time;
    const Atom property = R.property != None ? R.property : R.target;
    reply.property = None;
    if (FOwns && R.selection == FClipboard) {
      if (R.target == FTargets) {
        std::vector<Atom> atoms{FTargets};
        for (auto& e : FEntries) atoms.push_back(e.Target);
        XChangeProperty(FDisplay, R.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
        reply.property = property;
      } else {
        auto e = std::find_if(FEntries.begin(), FEntries.end(), [&](auto& e) { return e.Target == R.target; });
        if (e != FEntries.end()) {
          const TBytes bytes = e->Get();
          if (!bytes->empty()) {
            if (bytes->size() <= FMaxBytes)
              XChangeProperty(FDisplay, R.requestor, property, R.target, 8, PropModeReplace, bytes->data(),
                              int(bytes->size()));
            else
              StartTransfer(R.requestor, property, R.target, bytes);
            reply.property = property;
          }
        }
      }
    }
    XSendEvent(FDisplay, R.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(FDisplay);
  }

  // The INCR property carries a lower bound of the size; the pieces follow as the requestor
  // deletes the property, which we watch (and the window's end) from now on.
  void StartTransfer(Window Requestor, Atom Property, Atom Type, const TBytes& Bytes) {
    XSelectInput(FDisplay, Requestor, PropertyChangeMask | StructureNotifyMask);
    const long size = long(std::min<size_t>(Bytes->size(), UINT32_MAX));
    XChangeProperty(FDisplay, Requestor, Property, FIncr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    std::erase_if(FTransfers, [&](auto& t) { return t.Requestor == Requestor && t.Property == Property; });
    FTransfers.push_back({Requestor, Property, Type, Bytes, 0, TClock::now()});
  }

  void NextPiece(const XPropertyEvent& P) {
    if (P.state != PropertyDelete) return;
    auto t = std::find_if(FTransfers.begin(), FTransfers.end(),
                          [&](auto& t) { return t.Requestor == P.window && t.Property == P.atom; });
    if (t == FTransfers.end()) return;
    const size_t n = std::min(FPiece, t->Bytes->size() - t->Sent);
    XChangeProperty(FDisplay, t->Requestor, t->Property, t->Type, 8, PropModeReplace, t->Bytes->data() + t->Sent,
                    int(n));
    t->Sent += n;
    t->Last = TClock::now();
    if (n == 0) {
      const Window w = t->Requestor;
      FTransfers.erase(t);
      Unwatch(w);
    }
    XFlush(FDisplay);
  }

  void DropStalled() {
    const auto now = TClock::now();
    for (auto t = FTransfers.begin(); t != FTransfers.end();) {
      if (now - t->Last < kStalled) {
        ++t;
        continue;
      }
      const Window w = t->Requestor;
      t = FTransfers.erase(t);
      Unwatch(w);
    }
    XFlush(FDisplay);
  }

  void Unwatch(Window W) {
    if (std::none_of(FTransfers.begin(), FTransfers.end(), [&](auto& t) { return t.Requestor == W; }))
      XSelectInput(FDisplay, W, NoEventMask);
  }

  Display* FDisplay;
  Window FWindow;
  Atom FClipboard, FTargets, FIncr;
  size_t FMaxBytes, FPiece;
  int FWake[2];
  std::mutex FMutex;
  std::vector<TClipTarget> FPending;  // from Offer, for the thread to take
  unsigned FOffered = 0, FTaken = 0;  // offers made, and the last the thread took
  std::condition_variable FTakenChanged;
  std::vector<TEntry> FEntries;       // the thread's own from here on
  std::vector<TTransfer> FTransfers;
  std::atomic<bool> FOwns{false};
  std::thread FThread;
};

}  // namespace

std::unique_ptr<TX11Clipboard> TX11Clipboard::Open() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  FilterVanishedRequestorErrors(d);  // a requestor may close before our answer or a piece reaches it
  return std::make_unique<TServer>(d);
}
