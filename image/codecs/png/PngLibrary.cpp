#include "image/codecs/png/PngLibrary.h"

TPngStructs::TPngStructs(bool Write, png_voidp ErrorPtr, png_error_ptr Error, png_error_ptr Warning) : FWrite(Write) {
  Png = Write ? png_create_write_struct(PNG_LIBPNG_VER_STRING, ErrorPtr, Error, Warning)
              : png_create_read_struct(PNG_LIBPNG_VER_STRING, ErrorPtr, Error, Warning);
  if (Png) Info = png_create_info_struct(Png);
}

TPngStructs::~TPngStructs() {
  if (!Png) return;
  if (FWrite)
    png_destroy_write_struct(&Png, Info ? &Info : nullptr);
  else
    png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
}
