// Cursors: the standard shapes by number, cursors made from masks, named resource cursors, and the
// current cursor with its show count.
#include <cstring>
#include <map>
#include <memory>

#include "platform/rtl/Resources.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

// An HCURSOR is the address of one of these. A non-zero StandardId marks a standard shape, which
// has no masks.
struct TCursor {
  int StandardId = 0;
  int Width = 0, Height = 0;
  POINT Hot;
  std::vector<Byte> And, Xor;
  bool Shared = true;  // standard and resource cursors are never destroyed
};

// All owns the cursors and the two maps only point into it. Their pointers stay good because
// DestroyCursor, the one place that removes from All, refuses shared cursors.
struct TCursors {
  std::vector<std::unique_ptr<TCursor>> All;
  std::map<int, TCursor*> Standard;
  std::map<AnsiString, TCursor*> Resources;  // upper-cased names
};

TCursors& Cursors() {
  static TCursors c;
  return c;
}

// Compares addresses without following the handle, so a null or already destroyed one gives
// nullptr.
TCursor* Find(HCURSOR h) {
  for (auto& c : Cursors().All)
    if (reinterpret_cast<HCURSOR>(c.get()) == h) return c.get();
  return nullptr;
}

// The object stays at its heap address when All grows, so the handle holds until the cursor is
// destroyed.
HCURSOR Make(std::unique_ptr<TCursor> c) {
  auto h = reinterpret_cast<HCURSOR>(c.get());
  Cursors().All.push_back(std::move(c));
  return h;
}

// Copies both masks, so the caller may free its own afterwards. Gives nullptr for a null mask or a
// side outside 1 to 256.
std::unique_ptr<TCursor> FromMasks(int hotX, int hotY, int width, int height, const void* andMask, const void* xorMask) {
  if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andMask || !xorMask) return nullptr;
  auto c = std::make_unique<TCursor>();
  c->Width = width;
  c->Height = height;
  c->Hot = POINT{hotX, hotY};
  // Mask rows are padded to 16 bits: a width of 17 takes 4 bytes a row, so 32 rows take 128 bytes.
  // Each mask passed in must hold that many.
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

// A CURSOR resource holds a cursor file: a directory whose first entry points at a monochrome
// image (info header, two colours, the colour rows and the AND rows, both bottom-up and padded to
// 32 bits). Sizes and offsets are checked against the resource's length.
std::unique_ptr<TCursor> FromCursorFile(std::span<const Byte> f) {
  auto u16 = [&](std::size_t at) { return unsigned(f[at] | f[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at) | std::uint32_t(u16(at + 2)) << 16); };
  // At least the 6-byte header and one 16-byte entry must be there before u16 and u32 read them,
  // since neither checks its index.
  if (f.size() < 6 + 16 || u16(0) != 0 || u16(2) != 2 || u16(4) < 1) return nullptr;
  const int hotX = static_cast<int>(u16(10)), hotY = static_cast<int>(u16(12));
  const std::uint32_t size = u32(14), offset = u32(18);
  // The size is compared with what is left after the offset; adding the two 32-bit numbers could
  // wrap around and pass.
  if (offset > f.size() || size > f.size() - offset || size < 40) return nullptr;
  auto img = f.subspan(offset, size);
  auto i32 = [&](std::size_t at) { return static_cast<std::int32_t>(img[at] | img[at + 1] << 8 | img[at + 2] << 16 | std::uint32_t(img[at + 3]) << 24); };
  const std::uint32_t headerSize = static_cast<std::uint32_t>(i32(0));
  // The header's height counts the colour rows and the AND rows together, so 64 there means a
  // cursor 32 high.
  const int width = i32(4), height = i32(8) / 2, bits = img[14] | img[15] << 8;
  if (headerSize < 40 || headerSize > size || bits != 1 || width <= 0 || height <= 0 || width > 256 || height > 256)
    return nullptr;
  const std::size_t srcRow = static_cast<std::size_t>((width + 31) / 32 * 4);
  // The 8 bytes skipped are the two colours, 4 bytes each. For a 32 by 32 cursor with a 40-byte
  // header the colour rows start at 48, the AND rows at 176, and the image needs 304 bytes.
  const std::size_t xorAt = headerSize + 8, andAt = xorAt + srcRow * height;
  if (andAt + srcRow * height > size) return nullptr;
  const std::size_t dstRow = static_cast<std::size_t>((width + 15) / 16 * 2);
  std::vector<Byte> andMask(dstRow * height), xorMask(dstRow * height);
  for (int y = 0; y < height; ++y) {
    // Turns the rows top-down: y = 0 reads the last stored row. Only dstRow bytes are taken,
    // dropping the wider padding; a width of 16 has 4 bytes in the file and 2 here.
    const std::size_t src = static_cast<std::size_t>(height - 1 - y) * srcRow, dst = static_cast<std::size_t>(y) * dstRow;
    for (std::size_t b = 0; b < dstRow; ++b) {
      xorMask[dst + b] = img[xorAt + src + b];
      andMask[dst + b] = img[andAt + src + b];
    }
  }
  return FromMasks(hotX, hotY, width, height, andMask.data(), xorMask.data());
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE, const char* name) {
  auto& cs = Cursors();
  auto v = reinterpret_cast<std::uintptr_t>(name);
  // A pointer value below 0x10000 is a number made by MAKEINTRESOURCE, not a string, and must not
  // be read as one.
  if (v < 0x10000) {
    int id = static_cast<int>(v);
    if (!IsStandard(id)) return nullptr;
    auto it = cs.Standard.find(id);
    if (it != cs.Standard.end()) return reinterpret_cast<HCURSOR>(it->second);
    auto c = std::make_unique<TCursor>();
    c->StandardId = id;
    TCursor* raw = c.get();
    // Kept under its number, so that loading the same shape again returns the same handle.
    cs.Standard[id] = raw;
    return Make(std::move(c));
  }
  const AnsiString key = UpperCase(name);
  auto it = cs.Resources.find(key);
  if (it != cs.Resources.end()) return reinterpret_cast<HCURSOR>(it->second);
  // A cursor file among the program's resources is read once and kept under its name.
  auto file = FindResource(RT_CURSOR, name);
  if (!file) return nullptr;
  auto c = FromCursorFile(*file);
  if (!c) return nullptr;
  // The address is taken before the move into Make, which leaves c empty.
  cs.Resources[key] = c.get();
  return Make(std::move(c));
}

// Puts a cursor where LoadCursor looks before it searches the resources. Registering a name again
// redirects later loads; the earlier cursor stays in All, so handles already given out still work.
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
  // Lets DestroyCursor accept it; other cursors keep Shared set.
  c->Shared = false;
  return Make(std::move(c));
}

BOOL DestroyCursor(HCURSOR cursor) {
  TCursor* c = Find(cursor);
  if (!c || c->Shared) return FALSE;
  auto& st = State();
  // Deselected while the object still exists, so that neither the state nor the host keeps a
  // handle to freed memory.
  if (st.Cursor == cursor) SetCursor(nullptr);
  std::erase_if(Cursors().All, [&](auto& p) { return p.get() == c; });
  return TRUE;
}

// Null selects no cursor. An unknown handle changes nothing and returns the current cursor.
HCURSOR SetCursor(HCURSOR cursor) {
  auto& st = State();
  HCURSOR old = st.Cursor;
  if (cursor && !Find(cursor)) return old;
  if (old != cursor) {
    st.Cursor = cursor;
    // While the count is negative the choice is only recorded; ShowCursor passes it to the host
    // once the count is back at 0.
    if (st.Host && st.CursorShowCount >= 0) st.Host->CursorChanged(cursor);
  }
  return old;
}

HCURSOR GetCursor() { return State().Cursor; }

int ShowCursor(BOOL show) {
  auto& st = State();
  int before = st.CursorShowCount;
  st.CursorShowCount += show ? 1 : -1;
  // Only a step between 0 and -1 reaches the host: going down sends null, coming up sends the
  // current cursor. A step from 0 to 1 changes nothing on screen.
  if (st.Host && (before >= 0) != (st.CursorShowCount >= 0))
    st.Host->CursorChanged(st.CursorShowCount >= 0 ? st.Cursor : nullptr);
  return st.CursorShowCount;
}

// Gives 0 for a cursor made from masks as well as for an unknown handle.
int HostCursorStandardId(HCURSOR cursor) {
  TCursor* c = Find(cursor);
  return c ? c->StandardId : 0;
}

// The mask pointers lead into the cursor's own storage and hold only until it is destroyed.
// Standard shapes have no image and give false.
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
