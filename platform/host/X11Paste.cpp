#include "platform/host/X11Paste.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace {

using TPasteClock = std::chrono::steady_clock;

// An owner gets this long to answer, and to send each further piece.
constexpr auto kPasteWait = std::chrono::seconds(1);
// More text than this is refused: the program holds it several times over while it pastes.
constexpr std::size_t kMaxPaste = std::size_t(512) << 20;

struct TCloseDisplay {
  void operator()(Display* D) const { XCloseDisplay(D); }
};

class TPaste {
 public:
  TPaste(Display* D, const std::function<void()>& Pump) : FDisplay(D), FPump(Pump) {
    FWindow = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(D, FWindow, PropertyChangeMask);
    FProperty = XInternAtom(D, "VLET_PASTE", False);
  }
  ~TPaste() { XDestroyWindow(FDisplay, FWindow); }
  TPaste(const TPaste&) = delete;
  TPaste& operator=(const TPaste&) = delete;

  TX11PasteResult Read(std::string& Utf8, std::string& Why) {
    const Atom clipboard = XInternAtom(FDisplay, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(FDisplay, "UTF8_STRING", False);
    const Atom incr = XInternAtom(FDisplay, "INCR", False);
    if (XGetSelectionOwner(FDisplay, clipboard) == None) return TX11PasteResult::NoText;
    XConvertSelection(FDisplay, clipboard, utf8, FProperty, FWindow, CurrentTime);
    XFlush(FDisplay);
    XEvent e;
    if (!WaitFor(e, [&](const XEvent& E) { return E.type == SelectionNotify && E.xselection.requestor == FWindow; }))
      return Fail(Why, "the program that holds the clipboard did not answer within a second");
    if (e.xselection.property == None) return TX11PasteResult::NoText;
    Atom type = None;
    std::string piece;
    if (!Take(type, piece)) return Fail(Why, "the clipboard's text could not be read");
    if (type != incr) {
      if (type != utf8) return TX11PasteResult::NoText;
      Utf8 = std::move(piece);
      return TX11PasteResult::Text;
    }
    // Taking the INCR property asked for the first piece; each piece taken asks for the next, and
    // an empty one ends the text.
    Utf8.clear();
    for (;;) {
      const auto newValue = [&](const XEvent& E) {
        return E.type == PropertyNotify && E.xproperty.window == FWindow && E.xproperty.atom == FProperty &&
               E.xproperty.state == PropertyNewValue;
      };
      if (!WaitFor(e, newValue)) return Fail(Why, "the program that holds the clipboard stopped sending its text");
      if (!Take(type, piece)) return Fail(Why, "the clipboard's text could not be read");
      if (piece.empty()) break;
      if (Utf8.size() + piece.size() > kMaxPaste)
        return Fail(Why, "the clipboard's text is larger than " + std::to_string(kMaxPaste >> 20) + " MB");
      Utf8 += piece;
    }
    return TX11PasteResult::Text;
  }

 private:
  static TX11PasteResult Fail(std::string& Why, const std::string& Text) {
    Why = Text;
    return TX11PasteResult::Failed;
  }

  // Waits for an event that Wanted takes, for a second at most; others are dropped.
  template <class F>
  bool WaitFor(XEvent& E, F Wanted) {
    const auto deadline = TPasteClock::now() + kPasteWait;
    for (;;) {
      while (XPending(FDisplay)) {
        XNextEvent(FDisplay, &E);
        if (Wanted(E)) return true;
      }
      const auto now = TPasteClock::now();
      if (now >= deadline) return false;
      if (FPump) FPump();
      pollfd fd{ConnectionNumber(FDisplay), POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
      poll(&fd, 1, static_cast<int>(std::min<long long>(left, FPump ? 5 : left)));
    }
  }

  // Reads the property whole and deletes it.
  bool Take(Atom& Type, std::string& Bytes) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDisplay, FWindow, FProperty, 0, LONG_MAX / 4, True, AnyPropertyType, &Type, &format,
                           &count, &after, &data) != Success)
      return false;
    const std::size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    Bytes.assign(reinterpret_cast<const char*>(data), data != nullptr ? count * unit : 0);
    if (data != nullptr) XFree(data);
    XFlush(FDisplay);
    return true;
  }

  Display* FDisplay;
  const std::function<void()>& FPump;
  Window FWindow;
  Atom FProperty;
};

}  // namespace

TX11PasteResult ReadX11ClipboardText(std::string& Utf8, std::string& Why, const std::function<void()>& Pump) {
  Utf8.clear();
  Why.clear();
  const std::unique_ptr<Display, TCloseDisplay> display(XOpenDisplay(nullptr));
  if (!display) return TX11PasteResult::NoText;
  TPaste paste(display.get(), Pump);
  return paste.Read(Utf8, Why);
}
