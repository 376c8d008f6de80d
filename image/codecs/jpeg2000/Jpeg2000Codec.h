#pragma once
// JPEG 2000: JP2 files and raw code streams, decoded and encoded by OpenJPEG through J2kLayer.h;
// this codec moves samples between its images and a TIEBitmap and converts colour spaces and depths.
#include "image/model/core/TIEIOProgressRec.h"
#include "image/model/core/IETypes.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Startup.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIEMask;
class TIOParamsVals;

// A JP2 file: the signature box (length 12, "jP  ", 0x0D0A870A) at the position.
bool IsJp2Stream(TStream& Stream);
// A raw code stream: the start-of-code-stream marker followed by the image and tile size marker.
bool IsJ2kStream(TStream& Stream);
// The tiles the code stream's image and tile size marker declares, the stream at a raw code stream
// or (Jp2) a JP2 file; -1 when no such marker is found where it belongs. The position stays.
Int64 J2kDeclaredTiles(TStream& Stream, bool Jp2);
// Where the code stream starts (its start marker), the stream at a raw code stream or (Jp2) a JP2
// file; -1 when a JP2 holds none. The position stays.
Int64 J2kCodeStreamStart(TStream& Stream, bool Jp2);

// What the tile-parts of the code stream hold of the tiles it declares, by their headers alone:
// every tile's parts (as many as a part says the tile has) up to the end marker; tiles missing
// where the code stream ends by that marker, or by a part that runs past the data's end; or no
// account, where the headers are not where they belong (the decoder then judges the stream).
enum class TJ2kTileParts : Byte { Whole, Missing, Cut, Unknown };
TJ2kTileParts J2kWalkTileParts(TStream& Stream, bool Jp2);

// Grey, RGB and YCbCr images of any precision reduced to their top 8 bits (signed components offset
// by half their range first): 1-bit grey as ie1g, the rest as ie24RGB. An opacity component goes
// to the options' alpha mask, scaled to the full byte (premultiplied colours made straight). Neither
// signature, a failed decode, another colour space or a missing component sets the aborting flag
// with its reason.
void ReadJpeg2000Stream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                        const TIEReadOptions& Options = {});
// Writes a JP2 file, or with the options' CodeStream a code stream, from an ie24RGB or ie1g image:
// grey (JP2_ColorSpace 0, and always for ie1g) or RGB (1 and 2) at BitsPerSample bits, JP2_Rate and
// JP2_ProgressionOrder as the encoder's options. The options' 8-bit alpha mask, when it hides any
// pixel, is written as a component of the same precision after the colours, marked as opacity. Another colour space or a failed encode
// sets the aborting flag.
void WriteJpeg2000Stream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                         const TIEWriteOptions& Options = {});
// The encoder's option text: "rate=" with JP2_Rate written with a dot, " prg=lrcp" or " prg=rlcp".
AnsiString Jpeg2000Options(const TIOParamsVals& IOParams);

// The YCbCr tables indexed by the chroma byte (built at start-up, or at their first use).
struct TIEYCbCrTables {
  Integer CrToRed[256], CbToBlue[256], CrToGreen[256], CbToGreen[256];
};
const TIEYCbCrTables& IEYCbCrTables();
void BuildYCbCrTables();

// Start-up step: the YCbCr tables.
extern const TUnitStep Jpeg2000CodecUnit;

// The registry's shapes.
void Jp2WriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
void J2kWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
