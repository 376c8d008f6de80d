// The clipboard: one set of formats held as global memory, an owner that may render formats on
// demand, and text and bitmaps shared with the desktop through the host. The desktop is asked only
// by what reads the clipboard: whose it is and what it offers, once an opening; another program's
// data when they are asked for. A copy, which replaces the clipboard, asks it nothing.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/Clipboard.h"
#include "platform/rtl/UserLanguage.h"
#include "platform/ui/UiState.h"
#include "platform/ui/WinUser.h"

using namespace ui_detail;

namespace {

struct TClipboard {
  bool Open = false;
  HWND OpenWnd = nullptr;
  HWND Owner = nullptr;
  bool Changed = false;
  std::vector<std::pair<UINT, HGLOBAL>> Formats;  // in the order they were set; null = delayed
  HBITMAP DibBitmap = nullptr;                    // CF_BITMAP made from CF_DIB on request
  // The formats are another program's, their data read from the desktop as they are asked for.
  bool FromDesktop = false;
  bool Looked = false;          // this opening has asked the desktop, or replaced what it held
  bool TextUnreadable = false;  // the desktop's text did not arrive at the last look
};

TClipboard& Clip() {
  static TClipboard c;
  return c;
}

HGLOBAL* Slot(UINT format) {
  for (auto& [f, h] : Clip().Formats)
    if (f == format) return &h;
  return nullptr;
}

void FreeAll() {
  auto& c = Clip();
  for (auto& [f, h] : c.Formats)
    if (h) GlobalFree(h);
  c.Formats.clear();
  if (c.DibBitmap) DeleteObject(c.DibBitmap);
  c.DibBitmap = nullptr;
}

HGLOBAL FromBytes(const void* data, std::size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h) return nullptr;
  if (void* p = size ? GlobalLock(h) : nullptr) std::memcpy(p, data, size), GlobalUnlock(h);
  return h;
}

std::vector<Byte> ToBytes(HGLOBAL h) {
  std::vector<Byte> v(GlobalSize(h));
  if (const void* p = v.empty() ? nullptr : GlobalLock(h)) std::memcpy(v.data(), p, v.size()), GlobalUnlock(h);
  return v;
}

AnsiString TextOf(HGLOBAL h) {
  std::vector<Byte> v = ToBytes(h);
  auto end = std::find(v.begin(), v.end(), 0);  // never trust the block to be terminated
  return AnsiString(v.begin(), end);
}

// The device bitmap of a packed DIB; null when the block is shorter than its header says.
HBITMAP BitmapOfDib(HGLOBAL Dib) {
  const std::vector<Byte> b = ToBytes(Dib);
  BITMAPINFOHEADER h{};
  if (b.size() < sizeof h) return nullptr;
  std::memcpy(&h, b.data(), sizeof h);
  const unsigned bpp = h.biBitCount;
  if (h.biSize < sizeof h || h.biSize > b.size() || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN)
    return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  std::size_t table = 0;
  if (bpp <= 8) table = 4 * std::min<std::size_t>(h.biClrUsed ? h.biClrUsed : 1u << bpp, 1u << bpp);
  else if (h.biCompression == BI_BITFIELDS) table = 12;
  const std::size_t rows = h.biHeight < 0 ? std::size_t(-std::int64_t(h.biHeight)) : std::size_t(h.biHeight);
  const std::size_t stride = (std::size_t(h.biWidth) * bpp + 31) / 32 * 4;
  const std::size_t offset = h.biSize + table;
  if (offset > b.size() || (b.size() - offset) / stride < rows) return nullptr;
  HBITMAP bitmap = CreateBitmap(h.biWidth, int(rows), 1, 32, nullptr);
  if (!bitmap) return nullptr;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(b.data());
  if (SetDIBits(nullptr, bitmap, 0, UINT(rows), b.data() + offset, info, DIB_RGB_COLORS) != int(rows)) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

// Whose the desktop's clipboard is: another program's formats replace ours, by name; what the
// program holds alone stays while nobody holds the desktop's.
void LookAtDesktop() {
  TUiHost* host = State().Host;
  auto& c = Clip();
  if (!host || !host->HasDesktopClipboard() || (c.Open && c.Looked)) return;
  c.Looked = c.Open;
  const TUiHost::TDesktopOffer offer = host->GetDesktopOffer();
  using TOwner = TUiHost::TDesktopOffer::TOwner;
  c.TextUnreadable = offer.Unreadable;
  if (offer.Owner == TOwner::Program || (offer.Owner == TOwner::Nobody && !c.FromDesktop)) return;
  // Text that did not arrive is another program's all the same: what we hold is no longer the
  // clipboard's, and a paste must not take it.
  FreeAll();
  c.Owner = nullptr;
  c.FromDesktop = true;
  if (offer.Text) c.Formats.emplace_back(CF_TEXT, nullptr);
  if (offer.Image) c.Formats.emplace_back(CF_DIB, nullptr);
}

// Another program's text or image, read as it is asked for; a format whose data do not come is
// taken off.
void ReadFromDesktop(UINT format) {
  auto& c = Clip();
  TUiHost* host = State().Host;
  HGLOBAL h = nullptr;
  if (host && format == CF_TEXT) {
    AnsiString text;
    const TUiHost::TDesktopText read = host->GetDesktopText(text);
    c.TextUnreadable = read == TUiHost::TDesktopText::Unreadable;
    if (read == TUiHost::TDesktopText::Text) h = FromBytes(text.c_str(), text.size() + 1);
  }
  std::vector<Byte> image;
  if (host && format == CF_DIB && host->GetDesktopImage(image)) h = FromBytes(image.data(), image.size());
  if (HGLOBAL* s = Slot(format); s && h) *s = h;
  else std::erase_if(c.Formats, [&](auto& p) { return p.first == format && p.second == nullptr; });
}

void ExportToDesktop() {
  TUiHost* host = State().Host;
  if (!host || !host->HasDesktopClipboard()) return;
  TUiHost::TDesktopContents contents;
  if (HGLOBAL* t = Slot(CF_TEXT); t && *t) {
    contents.HasText = true;
    contents.Text = TextOf(*t);
  }
  if (HGLOBAL* d = Slot(CF_DIB); d && *d) contents.PackedDib = ToBytes(*d);
  if (HGLOBAL* m = Slot(CF_ENHMETAFILE); m && *m) contents.EnhMetafile = ToBytes(*m);
  if (contents.HasText || !contents.PackedDib.empty() || !contents.EnhMetafile.empty())
    host->SetDesktopContents(contents);
}

}  // namespace

namespace ui_detail {
void ClipboardWindowGoingAway(HWND wnd) {
  auto& c = Clip();
  if (c.Owner == wnd) {
    bool delayed = std::any_of(c.Formats.begin(), c.Formats.end(), [](auto& p) { return p.second == nullptr; });
    if (delayed && !c.Open)
      if (TWnd* w = FromHandle(wnd)) CallProc(w, WM_RENDERALLFORMATS, 0, 0);
    // Formats still not rendered cannot be had any more.
    std::erase_if(c.Formats, [](auto& p) { return p.second == nullptr; });
    c.Owner = nullptr;
  }
  // A window goes in a destructor: the desktop not getting the copy for memory is not let out.
  if (c.Open && c.OpenWnd == wnd) {
    try {
      CloseClipboard();
    } catch (...) {
    }
  }
}
}  // namespace ui_detail

BOOL OpenClipboard(HWND newOwner) {
  auto& c = Clip();
  if (c.Open) return FALSE;
  if (newOwner && !FromHandle(newOwner)) return FALSE;
  c.Open = true;
  c.OpenWnd = newOwner;
  c.Changed = false;
  c.Looked = false;
  return TRUE;
}

BOOL CloseClipboard() {
  auto& c = Clip();
  if (!c.Open) return FALSE;
  c.Open = false;
  c.OpenWnd = nullptr;
  const bool changed = c.Changed;
  c.Changed = false;
  if (changed) ExportToDesktop();
  return TRUE;
}

BOOL EmptyClipboard() {
  auto& c = Clip();
  if (!c.Open) return FALSE;
  HWND old = c.Owner;
  if (old && old != c.OpenWnd)
    if (TWnd* w = FromHandle(old)) CallProc(w, WM_DESTROYCLIPBOARD, 0, 0);
  FreeAll();
  c.Owner = c.OpenWnd;
  c.Changed = true;
  c.FromDesktop = false;
  c.Looked = true;
  c.TextUnreadable = false;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
  auto& c = Clip();
  if (format == 0) return nullptr;
  auto h = static_cast<HGLOBAL>(mem);
  // Rendering on request (WM_RENDERFORMAT) may set data while the clipboard is closed.
  if (!c.Open && (c.FromDesktop || !(Slot(format) && *Slot(format) == nullptr))) return nullptr;
  if (!h && !c.Owner) return nullptr;  // a delayed format needs an owner to render it
  if (format == CF_DIB && c.DibBitmap) {
    DeleteObject(c.DibBitmap);  // made from the bitmap that is replaced
    c.DibBitmap = nullptr;
  }
  if (HGLOBAL* s = Slot(format)) {
    if (*s && *s != h) GlobalFree(*s);
    *s = h;
  } else {
    c.Formats.emplace_back(format, h);
  }
  c.Changed = true;
  return mem;
}

HANDLE GetClipboardData(UINT format) {
  auto& c = Clip();
  if (!c.Open) return nullptr;
  LookAtDesktop();
  HGLOBAL* s = Slot(format);
  if (s && !*s) {
    if (c.FromDesktop) ReadFromDesktop(format);
    else if (TWnd* w = FromHandle(c.Owner)) CallProc(w, WM_RENDERFORMAT, format, 0);
    s = Slot(format);
  }
  if (s) return *s;
  if (format == CF_BITMAP && Slot(CF_DIB)) {
    if (!c.DibBitmap)
      if (auto dib = static_cast<HGLOBAL>(GetClipboardData(CF_DIB))) c.DibBitmap = BitmapOfDib(dib);
    return c.DibBitmap;
  }
  // Text in the other forms is made from what is there.
  if (format == CF_UNICODETEXT || format == CF_OEMTEXT) {
    if (auto t = Slot(CF_TEXT) ? static_cast<HGLOBAL>(GetClipboardData(CF_TEXT)) : nullptr) {
      AnsiString text = TextOf(t);
      HGLOBAL h;
      if (format == CF_UNICODETEXT) {
        WideString wide = AnsiToWide(text);
        h = FromBytes(wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
      } else {
        h = FromBytes(text.c_str(), text.size() + 1);
      }
      c.Formats.emplace_back(format, h);
      return h;
    }
  }
  if (format == CF_TEXT) {
    if (HGLOBAL* u = Slot(CF_UNICODETEXT); u && *u) {
      std::vector<Byte> bytes = ToBytes(*u);
      std::u16string wide(bytes.size() / 2, u'\0');
      std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
      wide.resize(std::find(wide.begin(), wide.end(), u'\0') - wide.begin());
      AnsiString text = WideToAnsi(wide);
      HGLOBAL h = FromBytes(text.c_str(), text.size() + 1);
      c.Formats.emplace_back(CF_TEXT, h);
      return h;
    }
  }
  return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  LookAtDesktop();
  if (Slot(format)) return TRUE;
  bool text = Slot(CF_TEXT) || Slot(CF_UNICODETEXT);
  if ((format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT) && text) return TRUE;
  // The desktop offers every device-independent bitmap as a device bitmap too.
  if (format == CF_BITMAP && Slot(CF_DIB)) return TRUE;
  return FALSE;
}

UINT EnumClipboardFormats(UINT format) {
  auto& c = Clip();
  if (!c.Open) return 0;
  LookAtDesktop();
  auto& f = c.Formats;
  if (format == 0) return f.empty() ? 0 : f.front().first;
  for (std::size_t i = 0; i + 1 < f.size(); ++i)
    if (f[i].first == format) return f[i + 1].first;
  return 0;
}

int CountClipboardFormats() {
  LookAtDesktop();
  return static_cast<int>(Clip().Formats.size());
}

UINT RegisterClipboardFormat(const char* name) { return RegisterName(name); }

int GetClipboardFormatName(UINT format, char* buffer, int size) {
  AnsiString name = RegisteredName(format);
  if (name.empty() || !buffer || size <= 0) return 0;
  int n = std::min<int>(size - 1, static_cast<int>(name.size()));
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return n;
}

HWND GetClipboardOwner() { return FromHandle(Clip().Owner) ? Clip().Owner : nullptr; }
HWND GetOpenClipboardWindow() { return Clip().Open ? Clip().OpenWnd : nullptr; }

BOOL ReportUnreadableClipboardText(HWND owner) {
  if (!Clip().TextUnreadable) return FALSE;
  const AnsiString text = UserLanguageIsRussian() ? "Не удалось прочитать текст из буфера обмена."_cp1251
                                                  : AnsiString("The clipboard's text could not be read.");
  MessageBox(owner, text.c_str(), nullptr, MB_OK | MB_ICONERROR);
  return TRUE;
}
