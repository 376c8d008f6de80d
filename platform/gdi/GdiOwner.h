#pragma once
// Owners of GDI handles for the length of a scope, so that every way out (an early return, an
// exception from a paint handler) gives the handle back: an object deleted with DeleteObject, a
// memory DC deleted with DeleteDC, an object selected into a DC for a while.
#include <memory>
#include <type_traits>

#include "platform/gdi/Gdi.h"

struct TGdiObjectDeleter {
  void operator()(HGDIOBJ Obj) const { DeleteObject(Obj); }
};
// An owned pen, brush, font, bitmap or region: TGdiObject<HRGN> cut(CreateRectRgn(...)).
template <class THandle>
using TGdiObject = std::unique_ptr<std::remove_pointer_t<THandle>, TGdiObjectDeleter>;

struct TMemoryDCDeleter {
  void operator()(HDC DC) const { DeleteDC(DC); }
};
// A DC of CreateCompatibleDC.
using TMemoryDC = std::unique_ptr<HDC__, TMemoryDCDeleter>;

// Selects an object into a DC and puts back the one it replaced when the scope ends.
class TSelectObject {
 public:
  TSelectObject(HDC DC, HGDIOBJ Obj) : FDC(DC), FOld(SelectObject(DC, Obj)) {}
  ~TSelectObject() { SelectObject(FDC, FOld); }
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;

 private:
  HDC FDC;
  HGDIOBJ FOld;
};
