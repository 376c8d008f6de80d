#include "image/model/bitmap/IEBitmapRaw.h"
#include "image/model/dib/IEDIBExchange.h"
#include "image/proc/ImageProcUnit.h"
#include "image/proc/TIEImageProc.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ClipboardOpen.h"

bool IEPlaceClipboardBlock(UINT Format, HGLOBAL Mem) {
  if (Mem == nullptr) return false;
  if (SetClipboardData(Format, Mem) != nullptr) return true;
  GlobalFree(Mem);
  return false;
}

namespace {
HGLOBAL RawBlock(TIEBitmap& Bitmap) {
  const Int64 size = CalcRAWSize(Bitmap);
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::size_t(size));
  void* block = mem != nullptr ? GlobalLock(mem) : nullptr;
  if (block == nullptr) {
    if (mem != nullptr) GlobalFree(mem);
    return nullptr;
  }
  try {
    SaveRAWToBuffer(Bitmap, block, size);
  } catch (...) {
    GlobalUnlock(mem);
    GlobalFree(mem);
    throw;
  }
  GlobalUnlock(mem);
  return mem;
}
}  // namespace

bool TIEImageProc::CopyImageToClipboard(bool WithRawFormat) {
  if (!CanProcess({})) return false;
  // Closed on every way out: a copy that ran out of memory leaves the clipboard to the next one.
  TClipboardOpen open(nullptr);
  if (!open.Opened()) return false;
  EmptyClipboard();
  // A block that cannot be made is memory that ran out: told as such, not as a copy refused.
  const auto made = [](HGLOBAL Mem) {
    if (Mem == nullptr) throw EOutOfMemory("Out of memory while copying the image to the clipboard");
    return Mem;
  };
  bool placed = IEPlaceClipboardBlock(CF_DIB, made(_CopyBitmaptoDIBEx(*FBitmap, 0, 0, 0, 0, GetDpiX(), GetDpiY())));
  if (WithRawFormat) placed = IEPlaceClipboardBlock(IERAWCLIPFORMAT(), made(RawBlock(*FBitmap))) && placed;
  // The desktop's copy is made as it closes: memory that runs out there is told like the rest.
  open.Close();
  return placed;
}
