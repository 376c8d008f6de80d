#pragma once
// Colour kernels shared by the image model and the processing component: HSL conversions of single
// colours and inversion of buffers and whole images.
#include "image/model/core/IETypes.h"

class TIEBitmap;

// H, S, L each 0..1; a grey colour gives H = S = 0.
void IERGBToHSL(const TIERGBTriple& RGB, double& H, double& S, double& L);
// The inverse: H wrapped into 0..1, S and L clamped, channels rounded and clamped into 0..255.
void IEHSLToRGB(TIERGBTriple& RGB, double L, double S, double H);
double IEHueToRGBComponent(double H, double M2, double M1);

// Every byte complemented.
void IEInvertBuffer(void* Buffer, Integer Length);
// Every row complemented over its stored length (row length div 2 words): for ie1g the two colours
// exchange.
void IEInvertBitmap(TIEBitmap& Bitmap);
