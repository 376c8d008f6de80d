/*
 * Moves text, bitmaps and metafiles between the program and the system clipboard. Writes go
 * through SetBytes, which copies the data into global memory, and on to SetAsHandle; reads go
 * through Bytes, which copies the data out again. Both take the clipboard with the counted Open
 * and Close, so a caller can wrap several writes in one outer pair and offer several formats at
 * once. FOpenRefCount and FEmptied carry that state from call to call.
 */
#include "platform/forms/Clipbrd.h"

#include <cstring>

#include "platform/forms/ExtCtrls.h"
#include "platform/rtl/MemoryStream.h"

DEFINE_METACLASS(TClipboard)

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

TClipboard::~TClipboard() {
  if (FOpenRefCount == 0) return;
  // Left open at the program's end: the desktop not getting the copy is not let out.
  try {
    // One direct call undoes any nesting depth. An exception that left a destructor would end the
    // program.
    CloseClipboard();
  } catch (...) {
  }
}

void TClipboard::Open() {
  // The count rises only after a successful open, so a throw here leaves it at 0 and calls for no
  // Close.
  if (FOpenRefCount == 0) {
    if (!OpenClipboard(nullptr)) throw Exception("Cannot open clipboard");
    FEmptied = false;
  }
  ++FOpenRefCount;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
  Open();
  EmptyClipboard();
  Close();
}

void TClipboard::SetAsHandle(UINT Format, HANDLE Value) {
  Open();
  try {
    // One set of formats per opening: the first write empties what was there.
    if (!FEmptied) {
      EmptyClipboard();
      FEmptied = true;
    }
    if (SetClipboardData(Format, Value) == nullptr) throw Exception("Cannot set clipboard data");
  } catch (...) {
    // Gives back the level taken above, so a failed write does not keep the clipboard from other
    // programs.
    Close();
    throw;
  }
  Close();
}

void TClipboard::SetBytes(UINT Format, const void* Data, std::size_t Size) {
  // The clipboard wants movable global memory and owns the block once it has accepted it, so it is
  // not freed here afterwards.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, Size);
  if (mem == nullptr) throw EOutOfMemory("Out of memory");
  if (void* p = GlobalLock(mem)) {
    std::memcpy(p, Data, Size);
    GlobalUnlock(mem);
  }
  SetAsHandle(Format, mem);
}

std::vector<Byte> TClipboard::Bytes(UINT Format) {
  std::vector<Byte> out;
  Open();
  // The handle stays the clipboard's, so its bytes are copied before Close. A missing format gives
  // an empty vector.
  HANDLE h = GetClipboardData(Format);
  if (h != nullptr) {
    auto mem = static_cast<HGLOBAL>(h);
    const std::size_t size = GlobalSize(mem);
    if (const void* p = GlobalLock(mem)) {
      out.assign(static_cast<const Byte*>(p), static_cast<const Byte*>(p) + size);
      GlobalUnlock(mem);
    }
  }
  Close();
  return out;
}

AnsiString TClipboard::AsText() {
  const std::vector<Byte> bytes = Bytes(CF_TEXT);
  AnsiString s(bytes.begin(), bytes.end());
  // The block can be larger than the text, so the first NUL ends it: "ab", a NUL and padding give
  // "ab".
  const auto nul = s.find('\0');
  if (nul != AnsiString::npos) s.resize(nul);
  return s;
}

void TClipboard::SetAsText(const AnsiString& Value) { SetBytes(CF_TEXT, Value.c_str(), Value.size() + 1); }

void TClipboard::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPicture*>(Source)) Source = p->Graphic();
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    // A packed DIB: the file's bytes without the file header.
    TMemoryStream s;
    b->SaveToStream(&s);
    if (s.Size() <= 14) throw EInvalidGraphic("Cannot copy an empty bitmap");
    const auto* data = static_cast<const Byte*>(s.Memory());
    SetBytes(CF_DIB, data + 14, static_cast<std::size_t>(s.Size() - 14));
    return;
  }
  if (auto* m = dynamic_cast<TMetafile*>(Source)) {
    const std::vector<Byte> bits = m->Bits();
    if (bits.empty()) throw EInvalidGraphic("Cannot copy an empty metafile");
    SetBytes(CF_ENHMETAFILE, bits.data(), bits.size());
    return;
  }
  TPersistent::Assign(Source);
}

void TClipboard::AssignTo(TPersistent* Dest) {
  if (auto* p = dynamic_cast<TPicture*>(Dest)) {
    if (HasFormat(CF_DIB)) AssignTo(p->Bitmap());
    else if (HasFormat(CF_ENHMETAFILE)) AssignTo(p->Metafile());
    else throw EInvalidGraphic("Unsupported clipboard format");
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
    const std::vector<Byte> dib = Bytes(CF_DIB);
    // An absent format arrives as 0 bytes and fails here too. The header fields read below lie in
    // the first 36 bytes.
    if (dib.size() < 40) throw EInvalidGraphic("Unsupported clipboard format");
    // Rebuild the file header in front of the packed DIB for the reader.
    const unsigned headerSize = dib[0] | dib[1] << 8 | dib[2] << 16 | unsigned(dib[3]) << 24;
    const unsigned bits = dib[14] | dib[15] << 8;
    const unsigned compression = dib[16] | dib[17] << 8 | dib[18] << 16 | unsigned(dib[19]) << 24;
    unsigned colors = dib[32] | dib[33] << 8 | dib[34] << 16 | unsigned(dib[35]) << 24;
    // A zero count means a full colour table: 8 bits give 256 entries, so with a 40-byte header
    // the pixels start at 14 + 40 + 1024 = 1078.
    if (bits <= 8 && colors == 0) colors = 1u << bits;
    if (bits > 8) colors = 0;
    // After a 40-byte header the three channel masks follow as 12 separate bytes.
    const unsigned masks = compression == BI_BITFIELDS && headerSize == 40 ? 12 : 0;
    const unsigned offBits = 14 + headerSize + colors * 4 + masks;
    Byte head[14] = {'B', 'M'};
    const unsigned fileSize = static_cast<unsigned>(14 + dib.size());
    // Both numbers are stored low byte first: 1078 (0x436) becomes 36 04 00 00.
    for (int i = 0; i < 4; ++i) {
      head[2 + i] = Byte(fileSize >> (8 * i));
      head[10 + i] = Byte(offBits >> (8 * i));
    }
    TMemoryStream s;
    s.WriteBuffer(head, 14);
    s.WriteBuffer(dib.data(), static_cast<Integer>(dib.size()));
    s.SetPosition(0);
    b->LoadFromStream(&s);
    return;
  }
  if (auto* m = dynamic_cast<TMetafile*>(Dest)) {
    const std::vector<Byte> bits = Bytes(CF_ENHMETAFILE);
    HENHMETAFILE h = bits.empty() ? nullptr : SetEnhMetaFileBits(static_cast<UINT>(bits.size()), bits.data());
    if (h == nullptr) throw EInvalidGraphic("Unsupported clipboard format");
    m->SetHandle(h);
    return;
  }
  TPersistent::AssignTo(Dest);
}
