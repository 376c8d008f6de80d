#pragma once
// Geometry kernels shared by the image model and the processing component: mirror, flip and
// rotation of whole images.
#include "image/model/core/IETypes.h"

class TIEBitmap;

// Direction 0 mirrors every row left to right, 1 reverses the row order; any other value does
// nothing. The alpha channel is turned the same way; an ie8p image keeps its palette.
void IEFlipBitmap(TIEBitmap& Bitmap, Integer Direction);

// Quarter turns into Dest (allocated here as Source's height by width, Source's pixel format).
// Clockwise: Dest(x, y) = Source(y, H - 1 - x); counter-clockwise: Dest(x, y) = Source(W - 1 - y, x).
void IERotate24CW90(TIEBitmap& Source, TIEBitmap& Dest);
void IERotate24CCW90(TIEBitmap& Source, TIEBitmap& Dest);

// Rotation of a 1-bit image by Angle degrees (counter-clockwise positive): exact bit moves for 90,
// -90/270 and 180/-180, a nearest-pixel lookup otherwise, with Fill (white) where no source pixel
// lies. The result replaces the image (its alpha channel is dropped).
void IERotate1Bit(TIEBitmap& Bitmap, bool Fill, TObject* Sender, const TIEProgressEvent& OnProgress, double Angle);

// Rotation by Angle degrees, counter-clockwise positive, in thousandths of a degree. ie24RGB images
// turn by quarter turns and the remainder through three shears (optionally anti-aliased), the alpha
// channel with them; ie1g images through IERotate1Bit. Uncovered pixels get Background (packed
// blue + green * 256 + red * 65536), alpha 0. Other formats turn by quarter turns only; an angle
// that leaves a remainder raises EIEBitmapError for them.
void IERotateBitmap(TIEBitmap& Bitmap, bool AntiAlias, TObject* Sender, double Angle, Integer Background,
                    const TIEProgressEvent& OnProgress);
