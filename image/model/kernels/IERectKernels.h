#pragma once
// Kernels of the processing component that work on a rectangle X1..X2-1 by Y1..Y2-1 of an image, cut
// to the image. Progress after each row is Trunc(rows done * 100 / (rows - 1 + 0.5)), held at 100.
#include "image/model/core/IETypes.h"

class TIEBitmap;
class TObject;

// ie24RGB only: every pixel gets its grey level (library grey weights) in all three bytes.
void IEConvertToGrayRect(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2,
                         const TIEProgressEvent& OnProgress, TObject* Sender);

// Color packed blue + green * 256 + red * 65536. ie24RGB: every pixel gets the colour. ie1g: every
// bit is set when the colour's red byte is not 0, cleared otherwise; no progress. Others: nothing.
void IEFillRect(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Color,
                const TIEProgressEvent& OnProgress, TObject* Sender);
