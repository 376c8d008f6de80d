#include "platform/host/X11Paste.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using TPasteClock = std::chrono::steady_clock;

// An owner gets this long to answer, and to send each further piece.
constexpr auto kPasteWait = std::chrono::seconds(1);
// More text than this is refused: the program holds it several times over while it pastes.
constexpr std::size_t kMaxPaste = std::size_t(512) << 20;

// The text targets, the one taken first where an owner offers several.
constexpr const char* kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "text/plain"};

struct TCloseDisplay {
  void operator()(Display* D) const { XCloseDisplay(D); }
};

// Whether the bytes are UTF-8: text/plain names no character set, and Latin-1 bytes are rarely UTF-8.
bool IsUtf8(const std::string& S) {
  const auto* p = reinterpret_cast<const unsigned char*>(S.data());
  const auto* end = p + S.size();
  while (p < end) {
    const unsigned char c = *p++;
    int more = -1;
    if (c < 0x80) more = 0;
    else if (c >= 0xC2 && c < 0xE0) more = 1;
    else if (c >= 0xE0 && c < 0xF0) more = 2;
    else if (c >= 0xF0 && c < 0xF5) more = 3;
    if (more < 0 || end - p < more) return false;
    for (int i = 0; i < more; ++i)
      if ((*p++ & 0xC0) != 0x80) return false;
  }
  return true;
}

std::string Latin1ToUtf8(const std::string& S) {
  std::string out;
  out.reserve(S.size() + S.size() / 8);
  for (const char ch : S) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

class TPaste {
 public:
  explicit TPaste(Display* D) : FDisplay(D) {
    FWindow = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(D, FWindow, PropertyChangeMask);
    FProperty = XInternAtom(D, "VLET_PASTE", False);
    FClipboard = XInternAtom(D, "CLIPBOARD", False);
    FTargets = XInternAtom(D, "TARGETS", False);
    FIncr = XInternAtom(D, "INCR", False);
    for (std::size_t i = 0; i < std::size(kTextTargets); ++i) FText[i] = XInternAtom(D, kTextTargets[i], False);
  }
  ~TPaste() { XDestroyWindow(FDisplay, FWindow); }
  TPaste(const TPaste&) = delete;
  TPaste& operator=(const TPaste&) = delete;

  Window Owner() const { return XGetSelectionOwner(FDisplay, FClipboard); }

  // The targets the owner offers; NoText when it refuses to say (an owner may not know TARGETS).
  TX11PasteResult Targets(std::vector<Atom>& Atoms, std::string& Why) {
    Atom type = None;
    int format = 0;
    std::string bytes;
    const TX11PasteResult read = Convert(FTargets, type, format, bytes, Why);
    if (read != TX11PasteResult::Text) return read;
    if (type != XA_ATOM || format != 32) return TX11PasteResult::NoText;
    Atoms.resize(bytes.size() / sizeof(Atom));
    if (!Atoms.empty()) std::memcpy(Atoms.data(), bytes.data(), Atoms.size() * sizeof(Atom));
    return TX11PasteResult::Text;
  }

  // The first text target among Atoms, or None.
  Atom TextTarget(const std::vector<Atom>& Atoms) const {
    for (const Atom t : FText)
      if (std::find(Atoms.begin(), Atoms.end(), t) != Atoms.end()) return t;
    return None;
  }

  TX11PasteResult Text(std::string& Utf8, std::string& Why) {
    std::vector<Atom> atoms;
    const TX11PasteResult said = Targets(atoms, Why);
    if (said == TX11PasteResult::Failed) return said;
    // An owner that does not say what it offers is asked for the two text targets every owner knows.
    std::vector<Atom> tried;
    if (said == TX11PasteResult::Text) tried = {TextTarget(atoms)};
    else tried = {FText[0], XA_STRING};
    for (const Atom target : tried) {
      if (target == None) break;
      Atom type = None;
      int format = 0;
      const TX11PasteResult read = Convert(target, type, format, Utf8, Why);
      if (read == TX11PasteResult::Failed) return read;
      if (read == TX11PasteResult::NoText || format != 8) continue;
      if (type == FText[0] || type == FText[1]) return TX11PasteResult::Text;
      if (type == XA_STRING || (type == FText[3] && !IsUtf8(Utf8))) {
        Utf8 = Latin1ToUtf8(Utf8);
        return TX11PasteResult::Text;
      }
      if (type == FText[3]) return TX11PasteResult::Text;
    }
    Utf8.clear();
    return TX11PasteResult::NoText;
  }

 private:
  static TX11PasteResult Fail(std::string& Why, const std::string& Text) {
    Why = Text;
    return TX11PasteResult::Failed;
  }

  // Asks the owner for Target and reads its answer, in pieces when it sends them so: Text with the
  // bytes and their type and format, NoText when the owner refuses.
  TX11PasteResult Convert(Atom Target, Atom& Type, int& Format, std::string& Bytes, std::string& Why) {
    Bytes.clear();
    XConvertSelection(FDisplay, FClipboard, Target, FProperty, FWindow, CurrentTime);
    XFlush(FDisplay);
    XEvent e;
    if (!WaitFor(e, [&](const XEvent& E) { return E.type == SelectionNotify && E.xselection.requestor == FWindow; }))
      return Fail(Why, "the program that holds the clipboard did not answer within a second");
    if (e.xselection.property == None) return TX11PasteResult::NoText;
    std::string piece;
    if (!Take(Type, Format, piece)) return Fail(Why, "the clipboard's data could not be read");
    if (Type != FIncr) {
      Bytes = std::move(piece);
      return TX11PasteResult::Text;
    }
    // Taking the INCR property asked for the first piece; each piece taken asks for the next, and
    // an empty one ends the data.
    for (;;) {
      const auto newValue = [&](const XEvent& E) {
        return E.type == PropertyNotify && E.xproperty.window == FWindow && E.xproperty.atom == FProperty &&
               E.xproperty.state == PropertyNewValue;
      };
      if (!WaitFor(e, newValue)) return Fail(Why, "the program that holds the clipboard stopped sending its data");
      if (!Take(Type, Format, piece)) return Fail(Why, "the clipboard's data could not be read");
      if (piece.empty()) break;
      if (Bytes.size() + piece.size() > kMaxPaste)
        return Fail(Why, "the clipboard's data are larger than " + std::to_string(kMaxPaste >> 20) + " MB");
      Bytes += piece;
    }
    return TX11PasteResult::Text;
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
      pollfd fd{ConnectionNumber(FDisplay), POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
      poll(&fd, 1, static_cast<int>(left) + 1);
    }
  }

  // Reads the property whole and deletes it.
  bool Take(Atom& Type, int& Format, std::string& Bytes) {
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Format = 0;
    if (XGetWindowProperty(FDisplay, FWindow, FProperty, 0, LONG_MAX / 4, True, AnyPropertyType, &Type, &Format,
                           &count, &after, &data) != Success)
      return false;
    const std::size_t unit = Format == 32 ? sizeof(long) : Format == 16 ? sizeof(short) : 1;
    Bytes.assign(reinterpret_cast<const char*>(data), data != nullptr ? count * unit : 0);
    if (data != nullptr) XFree(data);
    XFlush(FDisplay);
    return true;
  }

  Display* FDisplay;
  Window FWindow;
  Atom FProperty, FClipboard, FTargets, FIncr;
  Atom FText[std::size(kTextTargets)];
};

}  // namespace

TX11ClipboardOffer ReadX11ClipboardOffer(unsigned long Ours, std::string& Why) {
  Why.clear();
  TX11ClipboardOffer offer;
  const std::unique_ptr<Display, TCloseDisplay> display(XOpenDisplay(nullptr));
  if (!display) return offer;
  TPaste paste(display.get());
  const Window owner = paste.Owner();
  if (owner == None) return offer;
  if (owner == Ours) {
    offer.Owner = TX11ClipboardOffer::TOwner::Ours;
    return offer;
  }
  offer.Owner = TX11ClipboardOffer::TOwner::Other;
  std::vector<Atom> atoms;
  const TX11PasteResult said = paste.Targets(atoms, Why);
  offer.Failed = said == TX11PasteResult::Failed;
  // One that does not say is asked for its text on a paste.
  offer.Text = said == TX11PasteResult::NoText || (said == TX11PasteResult::Text && paste.TextTarget(atoms) != None);
  return offer;
}

TX11PasteResult ReadX11ClipboardText(std::string& Utf8, std::string& Why) {
  Utf8.clear();
  Why.clear();
  const std::unique_ptr<Display, TCloseDisplay> display(XOpenDisplay(nullptr));
  if (!display) return TX11PasteResult::NoText;
  TPaste paste(display.get());
  if (paste.Owner() == None) return TX11PasteResult::NoText;
  return paste.Text(Utf8, Why);
}
