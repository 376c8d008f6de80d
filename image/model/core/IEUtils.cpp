/*
 * Rounds real numbers to integers, turns colour values into triples and grey levels, orders
 * rectangle corners, and writes to a stream with a short write turned into an abort flag. The
 * routines keep no state of their own: results come back by value or through the reference
 * arguments.
 */
#include "image/model/core/IEUtils.h"

#include <cmath>

#include "image/model/core/IEAbortFlag.h"
#include "image/model/core/IESettings.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

Integer IECeil(Extended X) {
  // Truncation goes toward zero, so only a positive remainder needs the extra 1: 2.1 gives 2 + 1 =
  // 3, while -2.5 gives -2 as it is.
  const Extended t = std::trunc(X);
  return static_cast<Integer>(t) + (X - t > 0 ? 1 : 0);
}

Integer IEFloor(Extended X) {
  const Extended t = std::trunc(X);
  return static_cast<Integer>(t) - (X - t < 0 ? 1 : 0);
}

Integer IERGBToGray(const TIERGBTriple& RGB) {
  return (RGB.rgbtRed * IEGrayWeightRed + RGB.rgbtGreen * IEGrayWeightGreen + RGB.rgbtBlue * IEGrayWeightBlue) / 100;
}

void IEColorToRGB(TColor Color, TIERGBTriple& RGB) {
  // A negative value names a system colour: its low byte indexes the platform's colour table.
  const Cardinal c = Color < 0 ? GetSysColor(Color & 0xFF) : static_cast<Cardinal>(Color);
  RGB.rgbtRed = static_cast<Byte>(c);
  RGB.rgbtGreen = static_cast<Byte>(c >> 8);
  RGB.rgbtBlue = static_cast<Byte>(c >> 16);
}

TIERGBTriple IEColorToRGB(TColor Color) {
  TIERGBTriple t;
  IEColorToRGB(Color, t);
  return t;
}

void IEOrderRect(Integer& X1, Integer& Y1, Integer& X2, Integer& Y2) {
  // The two axes are ordered independently, so any two opposite corners will do.
  if (X2 < X1) IESwapInt(X1, X2);
  if (Y2 < Y1) IESwapInt(Y1, Y2);
}

void SafeStreamWrite(TStream* Stream, TIEAbortFlag& Aborting, const void* Data, Integer Count) {
  if (Stream->Write(Data, Count) < Count) IESetAbortFlag(&Aborting);
}
