#pragma once
// Library-wide settings of the image I/O, set by its start-up step (IOParamsUnit) and read by the
// parameter sets and the codecs.
#include "image/params/IEColorSpaceRow.h"
#include "image/model/core/IETempFile.h"  // IETempFolder: the folder for temporary files (empty: the system's)
#include "platform/rtl/Types.h"

class TStream;
struct TTiffLzwDecoder;
struct TTiffLzwEncoder;

// TIFF LZW decoder: decodes the next RowLength bytes of the compressed block Data (DataSize bytes,
// never read beyond). State nil starts a new block; Data nil frees the state and answers nil. The
// answer stays valid until the next call; nil otherwise means the data is corrupt.
using TTIFFLZWDecompressFunc = Byte* (*)(const Byte* Data, Integer DataSize, Integer RowLength, TTiffLzwDecoder*& State);
// TIFF LZW encoder: encodes Count bytes of Data into Stream, continuing State's code stream (State
// nil starts one); Data nil ends the code stream, writes what is pending and frees the state.
using TTIFFLZWCompressFunc = void (*)(const Byte* Data, Integer Count, TStream& Stream, TTiffLzwEncoder*& State);
// GIF LZW decoder: the image data at the stream's position into Width x Height indexes of Buffer.
// False when the data is bad; the stream's position is then where it was.
using TGIFLZWDecompressFunc = bool (*)(TStream& Stream, Integer Height, Integer Width, bool Interlaced, Byte* Buffer);
// GIF LZW encoder: Width x Height indexes of Buffer as image data (code size, sub-blocks, end).
using TGIFLZWCompressFunc = void (*)(TStream& Stream, Integer Height, Integer Width, bool Interlaced, const Byte* Buffer,
                                     Integer BitsPerPixel);

// The default LZW coders that every parameter set copies when its defaults are set. Empty until
// the TIFF and GIF codecs install theirs.
extern TTIFFLZWDecompressFunc IEDefTIFFLZWDecompress;
extern TTIFFLZWCompressFunc IEDefTIFFLZWCompress;
extern TGIFLZWDecompressFunc IEDefGIFLZWDecompress;
extern TGIFLZWCompressFunc IEDefGIFLZWCompress;

// The row conversion the codecs call (ConvertColorSpaceRow).
extern TIEConvertColorFunction IEConvertColorFunction;
// Colour management through the parameter set's ICC profiles; False, and nothing turns it on.
extern bool IEEnableColorManagement;

// The default resolution in dots per inch, used when a file gives none (300 by 300).
extern Integer IEDefaultDpiX;
extern Integer IEDefaultDpiY;

// Start-up values of all of the above (IETempFolder belongs to the image model's start-up).
void IOInitializeSettings();
