// Cursors: the standard shapes by number, cursors made from masks, named resource cursors, and the
// current cursor with its show count.
#include <cstring>
#include <map>
#include <memory>

#include "platform/rtl/StrUtils.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

struct TCursor {
  int StandardId = 0;
  int Width = 0, Height = 0;
  POINT Hot;
  std::vector<Byte> And, Xor;
  bool Shared = true;  // standard and resource cursors are never destroyed
};

struct TCursors {
  std::vector<std::unique_ptr<TCursor>> All;
  std::map<int, TCursor*> Standard;
  std::map<AnsiString, TCursor*> Resources;  // upper-cased names
};

TCursors& Cursors() {
  static TCursors c;
  return c;
}

TCursor* Find(HCURSOR h) {
  for (auto& c : Cursors().All)
    if (reinterpret_cast<HCURSOR>(c.get()) == h) return c.get();
  return nullptr;
}

HCURSOR Make(std::unique_ptr<TCursor> c) {
  auto h = reinterpret_cast<HCURSOR>(c.get());
  Cursors().All.push_back(std::move(c));
  return h;
}

std::unique_ptr<TCursor> FromMasks(int hotX, int hotY, int width, int height, const void* andMask, const void* xorMask) {
  if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andMask || !xorMask) return nullptr;
  auto c = std::make_unique<TCursor>();
  c->Width = width;
  c->Height = height;
  c->Hot = POINT{hotX, hotY};
  std::size_t bytes = static_cast<std::size_t>((width + 15) / 16 * 2) * height;
  c->And.assign(static_cast<const Byte*>(andMask), static_cast<const Byte*>(andMask) + bytes);
  c->Xor.assign(static_cast<const Byte*>(xorMask), static_cast<const Byte*>(xorMask) + bytes);
  return c;
}

bool IsStandard(int id) {
  static const int kIds[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT,  IDC_CROSS,        IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW,
                             IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING, IDC_HELP};
  for (int k : kIds)
    if (k == id) return true;
  return false;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE, const char* name) {
  auto& cs = Cursors();
  auto v = reinterpret_cast<std::uintptr_t>(name);
  if (v < 0x10000) {
    int id = static_cast<int>(v);
    if (!IsStandard(id)) return nullptr;
    auto it = cs.Standard.find(id);
    if (it != cs.Standard.end()) return reinterpret_cast<HCURSOR>(it->second);
    auto c = std::make_unique<TCursor>();
    c->StandardId = id;
    TCursor* raw = c.get();
    cs.Standard[id] = raw;
    return Make(std::move(c));
  }
  auto it = cs.Resources.find(UpperCase(name));
  return it == cs.Resources.end() ? nullptr : reinterpret_cast<HCURSOR>(it->second);
}

void RegisterCursorResource(const char* name, int hotX, int hotY, int width, int height, const void* andMask,
                            const void* xorMask) {
  if (!name) return;
  auto c = FromMasks(hotX, hotY, width, height, andMask, xorMask);
  if (!c) return;
  Cursors().Resources[UpperCase(name)] = c.get();
  Make(std::move(c));
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andMask, const void* xorMask) {
  auto c = FromMasks(hotX, hotY, width, height, andMask, xorMask);
  if (!c) return nullptr;
  c->Shared = false;
  return Make(std::move(c));
}

BOOL DestroyCursor(HCURSOR cursor) {
  TCursor* c = Find(cursor);
  if (!c || c->Shared) return FALSE;
  auto& st = State();
  if (st.Cursor == cursor) SetCursor(nullptr);
  std::erase_if(Cursors().All, [&](auto& p) { return p.get() == c; });
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  auto& st = State();
  HCURSOR old = st.Cursor;
  if (cursor && !Find(cursor)) return old;
  if (old != cursor) {
    st.Cursor = cursor;
    if (st.Host && st.CursorShowCount >= 0) st.Host->CursorChanged(cursor);
  }
  return old;
}

HCURSOR GetCursor() { return State().Cursor; }

int ShowCursor(BOOL show) {
  auto& st = State();
  int before = st.CursorShowCount;
  st.CursorShowCount += show ? 1 : -1;
  if (st.Host && (before >= 0) != (st.CursorShowCount >= 0))
    st.Host->CursorChanged(st.CursorShowCount >= 0 ? st.Cursor : nullptr);
  return st.CursorShowCount;
}

int HostCursorStandardId(HCURSOR cursor) {
  TCursor* c = Find(cursor);
  return c ? c->StandardId : 0;
}

bool HostCursorImage(HCURSOR cursor, int& width, int& height, POINT& hotSpot, const Byte*& andMask,
                     const Byte*& xorMask) {
  TCursor* c = Find(cursor);
  if (!c || c->StandardId) return false;
  width = c->Width;
  height = c->Height;
  hotSpot = c->Hot;
  andMask = c->And.data();
  xorMask = c->Xor.data();
  return true;
}
