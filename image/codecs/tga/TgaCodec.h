#pragma once
// Truevision Targa images: colour-mapped, true-colour and grey, raw or run-length coded, with the
// version 2 extension area and footer. All numbers little-endian.
#include <memory>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/model/core/IETypes.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIEMask;
class TIOParamsVals;

constexpr Integer TgaHeaderSize = 18;
constexpr Integer TgaFooterSize = 26;
constexpr Integer TgaExtensionSize = 495;
inline constexpr char TgaSignature[] = "TRUEVISION-XFILE.";  // with its zero, the footer's last 18 bytes

// True when the 18-byte header at the position has image type 1, 2, 3, 9, 10 or 11, pixel depth 1,
// 4, 8, 16, 24 or 32, colour map type 0 or 1 and a non-zero width and height.
bool IsTgaStream(TStream& Stream);

// Reads the image at the stream's position: 1-bit raw images as ie1g, 8-, 16-, 24- and 32-bit
// images as ie24RGB (8 bits through the colour map or the grey ramp). The transparency of 32-bit
// pixels or 32-bit map entries goes to *AlphaMask when asked for (nil when no pixel has any).
// A bad header, a depth it does not decode (4 bits, run-length 1 bit), a size no image can have or
// data that end early set the aborting flag (the rows read stay).
void ReadTgaStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});
// Writes an ie24RGB or ie1g image (any other format sets the aborting flag) at 1 or 8 bits
// (SamplesPerPixel 1 and BitsPerSample 1, anything else 8; BitsPerSample 4 gives 16 colours, as
// 8-bit indexes into a 16-entry map), at 32 bits when the options' AlphaMask is given and not full,
// else at 24, with the extension area and footer.
void WriteTgaStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});

// One row of Count pixels of PixelBytes bytes (1 or 3) as run-length packets into Dest, which must
// hold TgaRleCapacity(Count, PixelBytes) bytes; answers the bytes written.
// Every packet holds at least one pixel, so a header per pixel is the worst (single pixels between
// runs of two).
inline Integer TgaRleCapacity(Integer Count, Integer PixelBytes) { return Count * (PixelBytes + 1); }
Integer EncodeTgaRow(const Byte* Pixels, Integer Count, Integer PixelBytes, Byte* Dest);

// The registry's shape.
void TgaWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
