// Metafile DCs and metafile handles: creation, closing (header and EOF written), bits, copies.
#include "platform/gdi/EnhMetaFile.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <set>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/CodePage.h"

namespace gdi {

namespace {

// Turns drawing made on a metafile DC into a finished block of bytes behind a handle. Creation
// attaches a recorder to a memory DC; closing puts a header before the gathered records and an EOF
// record after them, then releases the recorder and the DC. A finished metafile never changes: it
// is listed in Files() under fileLock, and a handle counts as live only while it is listed there.
// Readers work on copies, so a metafile may be deleted while its bytes are still in use elsewhere.
struct EnhMetaFile : HENHMETAFILE__ {
  std::vector<Byte> bits;
};

std::mutex fileLock;
// Callers hold fileLock for as long as they touch the set.
std::set<EnhMetaFile*>& Files() {
  static std::set<EnhMetaFile*> files;
  return files;
}

HENHMETAFILE NewFile(std::vector<Byte> bits) {
  auto* f = new EnhMetaFile;
  f->bits = std::move(bits);
  std::lock_guard<std::mutex> g(fileLock);
  Files().insert(f);
  return f;
}

}  // namespace

// The bits of a live metafile (copied under the lock), or false for a stale handle.
bool EnhMetaFileBits(HENHMETAFILE h, std::vector<Byte>& out) {
  std::lock_guard<std::mutex> g(fileLock);
  // The handle is only compared as a pointer until the set confirms it, so a stale one is not
  // dereferenced.
  auto* f = static_cast<EnhMetaFile*>(h);
  if (!Files().count(f)) return false;
  out = f->bits;
  return true;
}

bool ValidEmf(const Byte* data, size_t size) {
  size_t pos = 0;
  bool first = true;
  while (pos + 8 <= size) {
    EmfReader rec{data + pos, size - pos};
    DWORD type = rec.U32(), len = rec.U32();
    // A length under 8 could stall the walk, and the subtraction cannot wrap because pos + 8 <=
    // size.
    if (len < 8 || len % 4 || len > size - pos) return false;
    if (first && (type != EMR_HEADER || len < 88)) return false;
    if (first) {
      EmfReader h{data + pos, len};
      // The signature follows type and size (8 bytes) and two rectangles (32 bytes).
      h.pos = 40;
      if (h.U32() != kEmfSignature) return false;
    }
    first = false;
    pos += len;
    if (type == EMR_EOF) return true;
  }
  // The data ran out before an EOF record, as it does for empty input.
  return false;
}

}  // namespace gdi

using namespace gdi;

HDC CreateEnhMetaFileA(HDC, const char* file, const RECT* frame, const char* description) {
  HDC h = CreateCompatibleDC(nullptr);
  DC* dc = DCOf(h);
  if (!dc) return nullptr;
  dc->recorder = NewRecorder();
  dc->recorder->surface = CreateBitmap(GetDeviceCaps(h, HORZRES), GetDeviceCaps(h, VERTRES), 1, 32, nullptr);
  if (dc->recorder->surface) dc->recorder->oldBitmap = SelectObject(h, dc->recorder->surface);
  if (frame) dc->recorder->hasFrame = true, dc->recorder->frame = *frame;
  if (file) dc->recorder->file = file;
  if (description) {
    // The program's name and the picture's title, each ending with a zero, then one more zero.
    const char* end = description;
    while (end[0] || end[1]) ++end;
    // For "App\0Pic\0\0" this keeps eight characters, the title's zero included; closing appends
    // the final one.
    dc->recorder->description.assign(description, end + 1);
  }
  return h;
}

namespace gdi {
// Drops a recording without building a metafile. The DC must have a recorder, which is used
// unchecked.
void MetaDiscard(DC& dc) {
  // The surface stays selected until the DC goes; it is deleted once deselected.
  if (dc.recorder->surface) DeleteObject(dc.recorder->surface);
  FreeRecorder(dc.recorder);
  dc.recorder = nullptr;
}
}  // namespace gdi

HENHMETAFILE CloseEnhMetaFile(HDC h) {
  DC* dc = DCOf(h);
  if (!dc || !dc->recorder) return nullptr;
  MetaRecorder& r = *dc->recorder;
  const int devW = GetDeviceCaps(h, HORZRES), devH = GetDeviceCaps(h, VERTRES);
  // Micrometres at 96 dots per inch: 1920 pixels give 508000.
  const int umW = int(std::lround(devW * 25400.0 / 96)), umH = int(std::lround(devH * 25400.0 / 96));
  RECT b = r.hasBounds ? r.bounds : RECT{0, 0, 0, 0};
  RECT frame = r.frame;
  if (!r.hasFrame) {
    auto hmm = [](LONG px) { return LONG(std::lround(px * 2540.0 / 96)); };
    frame = {hmm(b.left), hmm(b.top), hmm(b.right), hmm(b.bottom)};
  }
  WideString desc = AnsiToWide(r.description);
  if (!desc.empty()) desc.push_back(u'\0');

  EmfWriter w;
  const DWORD headSize = 108;
  w.U32(EMR_HEADER);
  w.U32(0);
  // The header's bounds include their last row and column, while the recorder's exclude them.
  w.Rect(r.hasBounds ? RECT{b.left, b.top, b.right - 1, b.bottom - 1} : RECT{0, 0, -1, -1});
  w.Rect(frame);
  w.U32(kEmfSignature), w.U32(0x10000);
  w.U32(0);  // total bytes, below
  // The recorder does not count the header and EOF, hence the two.
  w.U32(r.records + 2);
  w.U16(WORD(r.handles)), w.U16(0);
  w.U32(DWORD(desc.size())), w.U32(desc.empty() ? 0 : headSize);
  w.U32(0);  // palette entries
  w.I32(devW), w.I32(devH);
  w.I32(GetDeviceCaps(h, HORZSIZE)), w.I32(GetDeviceCaps(h, VERTSIZE));
  w.U32(0), w.U32(0), w.U32(0);  // no pixel format, no OpenGL
  w.I32(umW), w.I32(umH);
  for (char16_t c : desc) w.U16(c);
  // Records must be multiples of four bytes: nine description units end at 126 and are padded to
  // 128.
  w.Pad();
  // Patched after padding, so the header's length covers the description too.
  w.Put32(4, DWORD(w.b.size()));
  w.Bytes(r.w.b.data(), r.w.b.size());
  w.U32(EMR_EOF), w.U32(20), w.U32(0), w.U32(16), w.U32(20);
  w.Put32(48, DWORD(w.b.size()));

  // Copied now because r is gone once the recorder is freed.
  std::string file = r.file;
  if (r.surface) {
    SelectObject(h, r.oldBitmap);
    DeleteObject(r.surface);
  }
  FreeRecorder(dc->recorder);
  dc->recorder = nullptr;
  DeleteDC(h);
  if (!file.empty()) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(w.b.data()), std::streamsize(w.b.size()));
    // The DC and its recording are already gone here, so a failed write cannot be retried.
    if (!out) return nullptr;
  }
  return NewFile(std::move(w.b));
}

// Null data asks for the size; a buffer that is too small gets nothing and returns 0.
UINT GetEnhMetaFileBits(HENHMETAFILE h, UINT size, BYTE* data) {
  std::vector<Byte> bits;
  if (!EnhMetaFileBits(h, bits)) return 0;
  if (!data) return UINT(bits.size());
  if (size < bits.size()) return 0;
  std::copy(bits.begin(), bits.end(), data);
  return UINT(bits.size());
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  if (!data || !ValidEmf(data, size)) return nullptr;
  return NewFile(std::vector<Byte>(data, data + size));
}

HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE h, const char* file) {
  std::vector<Byte> bits;
  if (!EnhMetaFileBits(h, bits)) return nullptr;
  if (file) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
    if (!out) return nullptr;
  }
  return NewFile(std::move(bits));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE h) {
  auto* f = static_cast<EnhMetaFile*>(h);
  {
    std::lock_guard<std::mutex> g(fileLock);
    // Of two racing deletes only one erases the entry, so the object is freed once.
    if (!Files().erase(f)) return FALSE;
  }
  delete f;
  return TRUE;
}
