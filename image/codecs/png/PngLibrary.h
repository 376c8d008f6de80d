#pragma once
// What the PNG reader and writer share: the owner of libpng's structures (which knows when libpng
// failed for want of memory) and the guard that turns libpng's long jump into a plain False. The body given to PngProtected must hold no object with a
// destructor across a libpng call, since the jump skips its frame.
#include <png.h>

#include <csetjmp>

class TPngStructs {
 public:
  TPngStructs(bool Write, png_voidp ErrorPtr, png_error_ptr Error, png_error_ptr Warning);
  ~TPngStructs();
  TPngStructs(const TPngStructs&) = delete;
  TPngStructs& operator=(const TPngStructs&) = delete;
  bool Ok() const { return Png && Info; }
  // An allocation of libpng or of its zlib streams was refused: what failed, failed for memory.
  bool RanOutOfMemory() const { return FRanOutOfMemory; }
  png_structp Png = nullptr;
  png_infop Info = nullptr;

 private:
  static png_voidp Allocate(png_structp Png, png_alloc_size_t Size);
  bool FWrite;
  bool FRanOutOfMemory = false;
};

template <class TBody>
bool PngProtected(png_structp Png, TBody&& Body) {
  if (setjmp(png_jmpbuf(Png))) return false;
  Body();
  return true;
}
