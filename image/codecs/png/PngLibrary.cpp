/*
 * Creates libpng's structures for reading or writing, routes their allocations through a function
 * that records refusals, and destroys them with the call that matches the direction.
 */
#include "image/codecs/png/PngLibrary.h"

#include <cstdlib>

TPngStructs::TPngStructs(bool Write, png_voidp ErrorPtr, png_error_ptr Error, png_error_ptr Warning) : FWrite(Write) {
  // libpng's messages do not tell memory that ran out from a damaged stream; its allocations do.
  const auto release = [](png_structp, png_voidp Block) { std::free(Block); };
  // Passing this as the memory pointer lets the static Allocate find its object again through
  // png_get_mem_ptr.
  Png = Write ? png_create_write_struct_2(PNG_LIBPNG_VER_STRING, ErrorPtr, Error, Warning, this, &Allocate, release)
              : png_create_read_struct_2(PNG_LIBPNG_VER_STRING, ErrorPtr, Error, Warning, this, &Allocate, release);
  if (Png) Info = png_create_info_struct(Png);
}

png_voidp TPngStructs::Allocate(png_structp Png, png_alloc_size_t Size) {
  png_voidp block = std::malloc(Size);
  if (block == nullptr) static_cast<TPngStructs*>(png_get_mem_ptr(Png))->FRanOutOfMemory = true;
  return block;
}

TPngStructs::~TPngStructs() {
  // Null when creation failed, which leaves nothing to destroy.
  if (!Png) return;
  if (FWrite)
    png_destroy_write_struct(&Png, Info ? &Info : nullptr);
  else
    png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
}
