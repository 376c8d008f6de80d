#include "image/model/dib/IEDrawDib.h"

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/gdi/Gdi.h"

namespace {
struct TDrawDibContext {};
std::mutex ContextsLock;
// Never destroyed: views destroyed at program exit close their contexts after static objects are gone.
std::set<TDrawDibContext*>& Contexts() {
  static auto* contexts = new std::set<TDrawDibContext*>;
  return *contexts;
}
bool Known(HDRAWDIB Handle) {
  std::lock_guard<std::mutex> lock(ContextsLock);
  return Contexts().count(static_cast<TDrawDibContext*>(Handle)) != 0;
}

// The pixel rows of a packed DIB: after the header, its bit masks and its colour table.
const void* PackedBits(const BITMAPINFOHEADER* Header) {
  const Byte* p = reinterpret_cast<const Byte*>(Header) + Header->biSize;
  if (Header->biCompression == BI_BITFIELDS && Header->biSize == sizeof(BITMAPINFOHEADER)) p += 12;
  DWORD colors = Header->biClrUsed;
  if (colors == 0 && Header->biBitCount <= 8) colors = 1u << Header->biBitCount;
  return p + colors * sizeof(RGBQUAD);
}
}  // namespace

HDRAWDIB DrawDibOpen() {
  auto* context = new TDrawDibContext;
  std::lock_guard<std::mutex> lock(ContextsLock);
  Contexts().insert(context);
  return context;
}

BOOL DrawDibDraw(HDRAWDIB Handle, HDC DC, int XDst, int YDst, int DxDst, int DyDst, const BITMAPINFOHEADER* Header,
                 const void* Bits, int XSrc, int YSrc, int DxSrc, int DySrc, UINT) {
  if (!Known(Handle) || !DC || !Header) return FALSE;
  const int width = Header->biWidth, height = std::abs(Header->biHeight);
  if (DxSrc == -1) DxSrc = width;
  if (DySrc == -1) DySrc = height;
  if (DxDst == -1) DxDst = DxSrc;
  if (DyDst == -1) DyDst = DySrc;
  if (!Bits) Bits = PackedBits(Header);
  // Source rows are counted from the top of the picture; a bottom-up DIB counts them from the bottom.
  const int ySrc = Header->biHeight > 0 ? height - YSrc - DySrc : YSrc;
  return StretchDIBits(DC, XDst, YDst, DxDst, DyDst, XSrc, ySrc, DxSrc, DySrc, Bits,
                       reinterpret_cast<const BITMAPINFO*>(Header), DIB_RGB_COLORS, SRCCOPY) != 0;
}

UINT DrawDibRealize(HDRAWDIB Handle, HDC, BOOL) {
  (void)Handle;
  return 0;
}

BOOL DrawDibClose(HDRAWDIB Handle) {
  auto* context = static_cast<TDrawDibContext*>(Handle);
  {
    std::lock_guard<std::mutex> lock(ContextsLock);
    if (!Contexts().erase(context)) return FALSE;
  }
  delete context;
  return TRUE;
}
