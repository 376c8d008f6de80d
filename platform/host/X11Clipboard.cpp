#include "platform/host/X11Clipboard.h"

#include "platform/host/X11ErrorFilter.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

class TServer : public TX11Clipboard {
 public:
  TServer(Display* D) : FDisplay(D) {
    FWindow = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 1, 1, 0, 0, 0);
    FClipboard = XInternAtom(D, "CLIPBOARD", False);
    FTargets = XInternAtom(D, "TARGETS", False);
    // With big requests the server takes far more than the core limit; leave room for the request.
    const long units = XExtendedMaxRequestSize(D) ? XExtendedMaxRequestSize(D) : XMaxRequestSize(D);
    FMaxBytes = size_t(units) * 4 - 1024;
    if (pipe(FWake) != 0) FWake[0] = FWake[1] = -1;
    FThread = std::thread([this] { Serve(); });
  }
  ~TServer() override {
    Post('q');
    FThread.join();
    XDestroyWindow(FDisplay, FWindow);
    XCloseDisplay(FDisplay);
    close(FWake[0]);
    close(FWake[1]);
  }
  void Offer(std::vector<TClipTarget> Targets) override {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FOffer = std::move(Targets);
    }
    FOwns = true;
    Post('o');
  }
  bool Owns() const override { return FOwns; }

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
        if (e.type == SelectionRequest) Answer(e.xselectionrequest);
        if (e.type == SelectionClear) FOwns = false;
      }
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents & POLLIN) {
        char c = 0;
        if (read(FWake[0], &c, 1) == 1) {
          if (c == 'q') return;
          XSetSelectionOwner(FDisplay, FClipboard, FWindow, CurrentTime);
          FOwns = XGetSelectionOwner(FDisplay, FClipboard) == FWindow;
          XFlush(FDisplay);
        }
      }
    }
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
    std::lock_guard<std::mutex> lock(FMutex);
    if (FOwns && R.selection == FClipboard) {
      if (R.target == FTargets) {
        std::vector<Atom> atoms{FTargets};
        for (auto& t : FOffer) atoms.push_back(XInternAtom(FDisplay, t.Type.c_str(), False));
        XChangeProperty(FDisplay, R.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
        reply.property = property;
      } else {
        for (auto& t : FOffer)
          if (XInternAtom(FDisplay, t.Type.c_str(), False) == R.target && t.Bytes.size() <= FMaxBytes) {
            XChangeProperty(FDisplay, R.requestor, property, R.target, 8, PropModeReplace, t.Bytes.data(),
                            int(t.Bytes.size()));
            reply.property = property;
            break;
          }
      }
    }
    XSendEvent(FDisplay, R.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(FDisplay);
  }

  Display* FDisplay;
  Window FWindow;
  Atom FClipboard, FTargets;
  size_t FMaxBytes;
  int FWake[2];
  std::mutex FMutex;
  std::vector<TClipTarget> FOffer;
  std::atomic<bool> FOwns{false};
  std::thread FThread;
};

// ---- DIB forms ----

uint32_t U32(const std::vector<Byte>& B, size_t At) {
  return uint32_t(B[At]) | uint32_t(B[At + 1]) << 8 | uint32_t(B[At + 2]) << 16 | uint32_t(B[At + 3]) << 24;
}
int32_t I32(const std::vector<Byte>& B, size_t At) { return int32_t(U32(B, At)); }
uint16_t U16(const std::vector<Byte>& B, size_t At) { return uint16_t(B[At] | B[At + 1] << 8); }

struct TDibLayout {
  uint32_t HeaderSize = 0;
  int32_t Width = 0, Height = 0;
  int Bits = 0;
  uint32_t Compression = 0;
  size_t Colours = 0;     // palette entries
  size_t BitsOffset = 0;  // from the start of the packed DIB
  size_t Stride = 0;
  uint32_t Masks[3] = {};
};

// Checks every size against the bytes there are.
bool Layout(const std::vector<Byte>& B, TDibLayout& L) {
  if (B.size() < 40) return false;
  L.HeaderSize = U32(B, 0);
  if (L.HeaderSize < 40 || L.HeaderSize > B.size()) return false;
  L.Width = I32(B, 4);
  L.Height = I32(B, 8);
  L.Bits = U16(B, 14);
  L.Compression = U32(B, 16);
  const uint32_t used = U32(B, 32);
  if (L.Width <= 0 || L.Height == 0 || L.Width > 65535 || L.Height > 65535 || L.Height < -65535) return false;
  if (L.Compression != 0 && !(L.Compression == 3 && (L.Bits == 16 || L.Bits == 32))) return false;
  if (L.Bits != 1 && L.Bits != 4 && L.Bits != 8 && L.Bits != 16 && L.Bits != 24 && L.Bits != 32) return false;
  L.Colours = L.Bits <= 8 ? (used ? used : 1u << L.Bits) : 0;
  if (L.Colours > 256) return false;
  size_t masks = 0;
  if (L.Compression == 3) {
    if (L.HeaderSize == 40) masks = 12;
    if (L.HeaderSize + masks > B.size()) return false;
    for (int i = 0; i < 3; ++i) L.Masks[i] = U32(B, 40 + 4 * size_t(i));
  } else if (L.Bits == 16) {
    L.Masks[0] = 0x7C00, L.Masks[1] = 0x03E0, L.Masks[2] = 0x001F;
  } else if (L.Bits == 32) {
    L.Masks[0] = 0xFF0000, L.Masks[1] = 0xFF00, L.Masks[2] = 0xFF;
  }
  L.BitsOffset = L.HeaderSize + masks + 4 * L.Colours;
  L.Stride = (size_t(L.Width) * size_t(L.Bits) + 31) / 32 * 4;
  const size_t rows = size_t(L.Height < 0 ? -int64_t(L.Height) : L.Height);
  return L.BitsOffset <= B.size() && L.Stride * rows <= B.size() - L.BitsOffset;
}

Byte Channel(uint32_t V, uint32_t Mask) {
  if (!Mask) return 0;
  int shift = 0;
  while (!(Mask >> shift & 1)) ++shift;
  const uint32_t max = Mask >> shift;
  return Byte(((V & Mask) >> shift) * 255 / max);
}

void PutU32BE(std::vector<Byte>& Out, uint32_t V) {
  for (int s = 24; s >= 0; s -= 8) Out.push_back(Byte(V >> s));
}

void Chunk(std::vector<Byte>& Out, const char* Type, const std::vector<Byte>& Data) {
  PutU32BE(Out, uint32_t(Data.size()));
  const size_t start = Out.size();
  Out.insert(Out.end(), Type, Type + 4);
  Out.insert(Out.end(), Data.begin(), Data.end());
  PutU32BE(Out, uint32_t(crc32(0, Out.data() + start, uInt(Out.size() - start))));
}

}  // namespace

std::unique_ptr<TX11Clipboard> TX11Clipboard::Open() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  FilterVanishedWindowErrors();  // a requestor may close before our answer reaches it
  return std::make_unique<TServer>(d);
}

std::vector<Byte> BmpFileOfDib(const std::vector<Byte>& PackedDib) {
  TDibLayout l;
  if (!Layout(PackedDib, l)) return {};
  std::vector<Byte> out{'B', 'M'};
  auto put32 = [&](uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(Byte(v >> s));
  };
  put32(uint32_t(14 + PackedDib.size()));
  put32(0);
  put32(uint32_t(14 + l.BitsOffset));
  out.insert(out.end(), PackedDib.begin(), PackedDib.end());
  return out;
}

std::vector<Byte> PngOfDib(const std::vector<Byte>& B) {
  TDibLayout l;
  if (!Layout(B, l)) return {};
  const size_t rows = size_t(l.Height < 0 ? -int64_t(l.Height) : l.Height), w = size_t(l.Width);
  std::vector<Byte> raw;
  raw.reserve(rows * (1 + 3 * w));
  for (size_t y = 0; y < rows; ++y) {
    // Bottom-up unless the height is negative.
    const size_t src = l.Height > 0 ? rows - 1 - y : y;
    const Byte* row = B.data() + l.BitsOffset + src * l.Stride;
    raw.push_back(0);
    for (size_t x = 0; x < w; ++x) {
      Byte r, g, b;
      if (l.Bits <= 8) {
        const size_t bit = x * size_t(l.Bits);
        const unsigned index = (row[bit / 8] >> (8 - l.Bits - bit % 8)) & ((1u << l.Bits) - 1);
        const Byte* q = index < l.Colours ? B.data() + l.HeaderSize + 4 * index : nullptr;
        b = q ? q[0] : 0, g = q ? q[1] : 0, r = q ? q[2] : 0;
      } else if (l.Bits == 24) {
        b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
      } else {
        const uint32_t v = l.Bits == 16 ? uint32_t(row[2 * x] | row[2 * x + 1] << 8)
                                        : uint32_t(row[4 * x]) | uint32_t(row[4 * x + 1]) << 8 |
                                              uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 3]) << 24;
        r = Channel(v, l.Masks[0]), g = Channel(v, l.Masks[1]), b = Channel(v, l.Masks[2]);
      }
      raw.push_back(r), raw.push_back(g), raw.push_back(b);
    }
  }
  uLongf packed = compressBound(uLong(raw.size()));
  std::vector<Byte> idat(packed);
  if (compress2(idat.data(), &packed, raw.data(), uLong(raw.size()), 6) != Z_OK) return {};
  idat.resize(packed);
  std::vector<Byte> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<Byte> ihdr;
  PutU32BE(ihdr, uint32_t(w));
  PutU32BE(ihdr, uint32_t(rows));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", idat);
  Chunk(out, "IEND", {});
  return out;
}
