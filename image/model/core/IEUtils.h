#pragma once
// Small numeric and colour routines that the whole image library shares.
#include "image/model/core/IEAbortFlag.h"
#include "image/model/core/IETypes.h"

class TStream;

Integer IECeil(Extended X);
Integer IEFloor(Extended X);
inline TIERGBTriple IECreateRGB(Byte R, Byte G, Byte B) { return TIERGBTriple{B, G, R}; }
// (R * IEGrayWeightRed + G * IEGrayWeightGreen + B * IEGrayWeightBlue) div 100.
Integer IERGBToGray(const TIERGBTriple& RGB);
// The triple as a colour value: R or (G shl 8) or (B shl 16).
inline TColor IEColorSwapRB(const TIERGBTriple& RGB) {
  return static_cast<TColor>(RGB.rgbtRed | (RGB.rgbtGreen << 8) | (RGB.rgbtBlue << 16));
}
// The colour as a triple; a system colour (negative value) is first resolved through the platform's
// classic colour table.
void IEColorToRGB(TColor Color, TIERGBTriple& RGB);
TIERGBTriple IEColorToRGB(TColor Color);
inline Extended IEMinDouble(double A, double B) { return B >= A ? A : B; }
inline Extended IEMaxDouble(double A, double B) { return B > A ? B : A; }
inline Integer IEMaxInt(Integer A, Integer B) { return A < B ? B : A; }
inline Integer IEMinInt(Integer A, Integer B) { return B < A ? B : A; }
// Low when Value <= Low (so Low wins when Low >= High), Value below High, else High.
inline Integer IEClampInt(Integer Value, Integer Low, Integer High) {
  return Value <= Low ? Low : (Value < High ? Value : High);
}
inline Integer IEClamp255(Integer Value) { return Value < 0 ? 0 : (Value > 255 ? 255 : Value); }
inline void IESwapInt(Integer& A, Integer& B) {
  Integer t = A;
  A = B;
  B = t;
}
inline void IESwapByte(Byte& A, Byte& B) {
  Byte t = A;
  A = B;
  B = t;
}
inline bool IESameRGB(const TIERGBTriple& A, const TIERGBTriple& B) { return A == B; }
void IEOrderRect(Integer& X1, Integer& Y1, Integer& X2, Integer& Y2);

// Writes Count bytes of Data to Stream; a short write sets Aborting (never cleared here), so a
// writer whose stream is full can finish its loop and report the failure once.
void SafeStreamWrite(TStream* Stream, TIEAbortFlag& Aborting, const void* Data, Integer Count);
