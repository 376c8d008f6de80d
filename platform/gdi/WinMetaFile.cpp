// The structure of Windows metafiles: the optional placeable header, the metafile header and the
// records, each checked to lie inside the data before anything is played.
#include "platform/gdi/WinMetaFile.h"

namespace gdi {

namespace {

constexpr DWORD PlaceableKey = 0x9AC6CDD7;
constexpr std::size_t PlaceableSize = 22;
constexpr std::size_t HeaderSize = 18;
constexpr WORD MetaEof = 0x0000;
constexpr WORD MetaSetWindowOrg = 0x020B;
constexpr WORD MetaSetWindowExt = 0x020C;

WORD WmfLe16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }
DWORD WmfLe32(const BYTE* p) { return DWORD(WmfLe16(p)) | DWORD(WmfLe16(p + 2)) << 16; }

}  // namespace

// The records keep pointers into data, so data must outlive file. On false, file may hold a
// partial result: it is cleared at the start and filled as the checks pass.
bool ParseWinMetaFile(const BYTE* data, std::size_t size, WmfFile& file) {
  file = WmfFile{};
  if (data == nullptr) return false;
  std::size_t pos = 0;
  bool placeable = false;
  if (size >= PlaceableSize && WmfLe32(data) == PlaceableKey) {
    placeable = true;
    auto s16 = [&](std::size_t at) { return LONG(std::int16_t(WmfLe16(data + at))); };
    file.picture.frame = RECT{s16(6), s16(8), s16(10), s16(12)};
    file.picture.inch = WmfLe16(data + 14);
    if (file.picture.inch == 0) return false;
    pos = PlaceableSize;
  }
  // pos is 0 or 22 here, and 22 only after size was found large enough, so the subtraction cannot
  // wrap.
  if (size - pos < HeaderSize) return false;
  const BYTE* h = data + pos;
  const WORD type = WmfLe16(h), headerWords = WmfLe16(h + 2), version = WmfLe16(h + 4);
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x100 && version != 0x300)) return false;
  file.objects = WmfLe16(h + 10);
  pos += HeaderSize;

  bool hasOrg = false, hasExt = false;
  POINT org{0, 0}, ext{0, 0};
  for (;;) {
    // Every record, the end record too, lies wholly inside the data.
    if (size - pos < 6) return false;
    const DWORD words = WmfLe32(data + pos);
    const WORD function = WmfLe16(data + pos + 4);
    // words counts the whole record, its two length words and the function word included, hence
    // the minimum of 3, which also keeps the loop moving. Halving the rest instead of doubling
    // words avoids overflow.
    if (words < 3 || words > (size - pos) / 2) return false;
    if (function == MetaEof) break;
    WmfRecord r{function, data + pos + 6, std::size_t(words) - 3};
    // Parameters are stored y first, so word 1 is x. Later settings do not change the picture's
    // frame.
    if (function == MetaSetWindowOrg && !hasOrg) hasOrg = true, org = POINT{r.S(1), r.S(0)};
    if (function == MetaSetWindowExt && !hasExt) hasExt = true, ext = POINT{r.S(1), r.S(0)};
    file.records.push_back(r);
    pos += std::size_t(words) * 2;
  }
  if (!placeable) {
    if (!hasExt || ext.x == 0 || ext.y == 0) return false;
    file.picture.frame = RECT{org.x, org.y, org.x + ext.x, org.y + ext.y};
  }
  const RECT& f = file.picture.frame;
  // A frame may run backwards, with right less than left, but not be empty: the player divides by
  // its width and height.
  return f.right != f.left && f.bottom != f.top;
}

}  // namespace gdi

bool GetWinMetaFilePicture(const BYTE* data, std::size_t size, WMFPICTURE* picture) {
  gdi::WmfFile file;
  if (!gdi::ParseWinMetaFile(data, size, file)) return false;
  if (picture != nullptr) *picture = file.picture;
  return true;
}
