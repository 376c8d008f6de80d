#pragma once
// The boundary between the window layer and whatever shows its windows. The layer calls the host
// about top-level windows and asks it for events; the host feeds input back through HostInput.h.
// Nothing of a host's own library appears here.
#include <vector>

#include "platform/ui/WinTypes.h"

// The largest top-level window, each way, that every host shows: the window layer makes none
// larger. SDL makes no window and no window surface larger than 16384 pixels (the X server itself
// takes 32767).
inline constexpr int kLargestTopLevel = 16384;

class TUiHost {
 public:
  virtual ~TUiHost() = default;

  // The screen the host offers, in pixels: its first monitor's.
  virtual SIZE ScreenSize() const { return SIZE{1280, 1024}; }
  // The monitors of the desktop, the primary first: each one's place in screen coordinates and the
  // part of it left to windows (without panels and docks).
  struct TMonitorArea {
    RECT Bounds{};
    RECT Work{};
  };
  virtual std::vector<TMonitorArea> Monitors() const {
    const SIZE s = ScreenSize();
    const RECT all{0, 0, s.cx, s.cy};
    return {TMonitorArea{all, all}};
  }

  // A top-level window appeared, changed place or size, was hidden or went away. Rectangles are
  // screen coordinates of the whole window. Shown answers false when the host cannot show it: the
  // window layer then takes it as hidden.
  virtual bool TopLevelShown(HWND wnd, const RECT& rect) { return true; }
  virtual void TopLevelHidden(HWND wnd) {}
  virtual void TopLevelMoved(HWND wnd, const RECT& rect) {}
  virtual void TopLevelDestroyed(HWND wnd) {}
  virtual void TopLevelTextChanged(HWND wnd, const AnsiString& text) {}
  virtual void TopLevelActivated(HWND wnd) {}
  // Pixels of a top-level surface changed inside `dirty` (window coordinates); the host shows them
  // at the next Flush.
  virtual void SurfaceChanged(HWND wnd, const RECT& dirty) {}
  // What was painted is to be seen now (the queue is about to wait or found nothing waiting, or a
  // window was updated at once): the host shows what changed since the last call.
  virtual void Flush() {}

  // Takes whatever events the host has and feeds them in. When `timeoutMs` is not 0 and nothing is
  // pending, waits up to that long (negative: without limit) for an event or a Wake. Returns false
  // when the host has no event source of its own (the layer then waits on its own).
  virtual bool PumpEvents(int timeoutMs) { return false; }
  // Any thread: a message was posted; a waiting PumpEvents returns.
  virtual void Wake() {}

  // The cursor to show changed (null hides it).
  virtual void CursorChanged(HCURSOR cursor) {}
  virtual void CursorMoved(POINT screen) {}
  // The program moved the cursor (SetCursorPos): the host moves the real pointer.
  virtual void WarpCursor(POINT screen) {}
  // True when the host sends typed characters itself (HostInjectChar), those typed with Alt too, so
  // TranslateMessage makes characters only for keys that carry no text (Enter, Backspace, Tab,
  // Escape, Ctrl+letter).
  virtual bool SuppliesText() const { return false; }
  virtual void Beep(UINT type) {}

  // The desktop clipboard. Text is CP1251; images are packed DIBs (header, colours, bits).
  virtual bool HasDesktopClipboard() const { return false; }
  virtual void SetDesktopText(const AnsiString& text) {}
  // Who holds the desktop's clipboard and what it offers, asked without reading its data: what the
  // program gave it last; nobody, the program having given it nothing; or another program, which
  // offers text or an image, or did not say what it offers in time (Unreadable), or which took it
  // from the program and has gone.
  struct TDesktopOffer {
    enum class TOwner { Program, Nobody, Other };
    TOwner Owner = TOwner::Nobody;
    bool Text = false;
    bool Image = false;
    bool Unreadable = false;
  };
  virtual TDesktopOffer GetDesktopOffer() { return {}; }
  // Unreadable: the desktop holds text that did not arrive (its owner did not answer, stopped
  // sending it, or offered more than the program takes).
  enum class TDesktopText { Empty, Text, Unreadable };
  virtual TDesktopText GetDesktopText(AnsiString& text) { return TDesktopText::Empty; }
  virtual void SetDesktopImage(const std::vector<Byte>& packedDib) {}
  // Everything one clipboard session leaves for the desktop, at once (empty parts are absent); by
  // default the text and the image are passed on one by one and a metafile stays in the program.
  struct TDesktopContents {
    bool HasText = false;
    AnsiString Text;
    std::vector<Byte> PackedDib;
    std::vector<Byte> EnhMetafile;
  };
  virtual void SetDesktopContents(const TDesktopContents& contents) {
    if (contents.HasText) SetDesktopText(contents.Text);
    if (!contents.PackedDib.empty()) SetDesktopImage(contents.PackedDib);
  }
  virtual bool GetDesktopImage(std::vector<Byte>& packedDib) { return false; }
};

// Installs the host (borrowed; null removes it). Top-level windows that exist are announced.
void SetUiHost(TUiHost* host);
TUiHost* GetUiHost();
