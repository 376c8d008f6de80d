/*
 * Expands a row of any listed pixel format into colour triples, so that callers can work on one
 * layout. Each format has its own loop, which follows the same rules as the conversion kernels to
 * ie24RGB.
 */
#include "image/model/pixels/IEPixelChannels.h"

#include <cstring>

#include "image/model/core/IEBitUtils.h"
#include "image/model/pixels/IEColorSpaces.h"

void IEReadRowRGB(TIEPixelFormat Format, const Byte* Row, Integer Width, const TIERGBTriple* Palette,
                  TIERGBTriple* Out) {
  auto grey = [](Byte g) { return TIERGBTriple{g, g, g}; };
  switch (Format) {
    case ie1g:
      for (Integer x = 0; x < Width; ++x) Out[x] = grey(IEGetBit(Row, x) ? 255 : 0);
      break;
    case ie8p:
      // Palette is indexed unchecked and must cover every value in the row; the other formats do
      // not touch it.
      for (Integer x = 0; x < Width; ++x) Out[x] = Palette[Row[x]];
      break;
    case ie8g:
      for (Integer x = 0; x < Width; ++x) Out[x] = grey(Row[x]);
      break;
    case ie16g:
      // Little-endian words: the high byte is the second.
      for (Integer x = 0; x < Width; ++x) Out[x] = grey(Row[2 * x + 1]);
      break;
    case ie24RGB:
      // The layouts are the same, so the row is copied whole; Out must not overlap Row.
      std::memcpy(Out, Row, static_cast<std::size_t>(Width) * 3);
      break;
    case ie32f:
      for (Integer x = 0; x < Width; ++x) {
        Single f;
        std::memcpy(&f, Row + 4 * static_cast<std::size_t>(x), 4);
        Out[x] = grey(static_cast<Byte>(IETruncScaled(f, 255)));
      }
      break;
    case ieCMYK:
      for (Integer x = 0; x < Width; ++x) {
        Cardinal c;
        std::memcpy(&c, Row + 4 * static_cast<std::size_t>(x), 4);
        CMYKToRGB(c, Out[x]);
      }
      break;
    case ieRGB48:
      for (Integer x = 0; x < Width; ++x) {
        const Byte* w = Row + 6 * static_cast<std::size_t>(x);
        // The words are red, green, blue, so their high bytes sit at 1, 3 and 5 and are taken
        // backwards for the blue-first triple.
        Out[x] = TIERGBTriple{w[5], w[3], w[1]};
      }
      break;
    case ieCIELab:
      for (Integer x = 0; x < Width; ++x) {
        TIERGBTriple lab;
        std::memcpy(&lab, Row + 3 * static_cast<std::size_t>(x), 3);
        Out[x] = IECIELab2RGB(lab);
      }
      break;
    default:
      // An unlisted format gives black, so Out is filled in every case.
      for (Integer x = 0; x < Width; ++x) Out[x] = TIERGBTriple{};
      break;
  }
}
