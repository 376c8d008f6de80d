#pragma once
// Basic types of the image library: pixel formats and their table, storage locations, the RGB
// triple and the platform colour value.
#include <functional>

#include "platform/rtl/Types.h"

class TObject;

// Platform colour value: $00BBGGRR, red in the low byte; a set high byte names a system colour.
using TColor = Integer;

enum TIEPixelFormat : Byte {
  ieNull = 0,
  ie1g = 1,      // 1 bit, leftmost pixel in the most significant bit; 1 is white
  ie8p = 2,      // 8-bit palette index
  ie8g = 3,      // 8-bit grey (also every alpha channel)
  ie16g = 4,     // 16-bit grey, little-endian
  ie24RGB = 5,   // bytes blue, green, red
  ie32f = 6,     // float grey, 0.0 black .. 1.0 white
  ieCMYK = 7,    // four bytes as RGBToCMYK makes them
  ieRGB48 = 8,   // little-endian words red, green, blue (opposite order to ie24RGB)
  ieCIELab = 9,  // bytes L * 2.5, a, b (signed)
};
constexpr int IEPixelFormatCount = 10;

// Bits per pixel and channels, indexed by the format code.
inline constexpr Integer IEPixelFormatBitCount[IEPixelFormatCount] = {0, 1, 8, 8, 16, 24, 32, 32, 48, 24};
inline constexpr Integer IEPixelFormatChannelCount[IEPixelFormatCount] = {0, 1, 1, 1, 1, 3, 1, 4, 3, 3};

inline constexpr Integer IEBitCountOf(TIEPixelFormat f) {
  return static_cast<int>(f) < IEPixelFormatCount ? IEPixelFormatBitCount[f] : 0;
}
inline constexpr Integer IEChannelCountOf(TIEPixelFormat f) {
  return static_cast<int>(f) < IEPixelFormatCount ? IEPixelFormatChannelCount[f] : 0;
}
// The format's name as the library writes it ("ie24RGB" ...).
const char* IEPixelFormatName(TIEPixelFormat f);

enum TIELocation : Byte {
  ieMemory = 0,   // one memory block, rows bottom-up
  ieFile = 1,     // a temporary file, rows top-down, mapped one at a time
  ieTBitmap = 2,  // a platform bitmap
};

// A colour of three bytes stored blue, green, red: palette entry and ie24RGB pixel.
struct TIERGBTriple {
  Byte rgbtBlue = 0;
  Byte rgbtGreen = 0;
  Byte rgbtRed = 0;
  friend bool operator==(const TIERGBTriple&, const TIERGBTriple&) = default;
};
static_assert(sizeof(TIERGBTriple) == 3);

// The three words of an ieRGB48 pixel.
struct TRGB48 {
  Word r = 0;
  Word g = 0;
  Word b = 0;
  friend bool operator==(const TRGB48&, const TRGB48&) = default;
};
static_assert(sizeof(TRGB48) == 6);

// Access bits of an image and of a file mapping.
constexpr Byte iebaRead = 1;
constexpr Byte iebaWrite = 2;

// Progress of a long operation in percent, with the object that reports it.
using TIEProgressEvent = std::function<void(TObject* Sender, Integer per)>;
