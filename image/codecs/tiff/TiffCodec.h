#pragma once
// TIFF codec: the reader and the two content probes that format detection runs.
#include "platform/rtl/Stream.h"

// A classic TIFF header at the position whose first directory (offsets from the stream's start)
// loads and holds ImageWidth and ImageLength. A big-endian header is refused when the byte at
// offset 8 is 0xBA.
bool IsTiffStream(TStream& Stream);
// A TIFF-structured camera RAW file: DNGVersion (BYTE x 4), a CFA or linear-raw
// PhotometricInterpretation, or SubIFDs with TIFF/EP identification over a thumbnail-sized image.
bool IsTiffCameraRawStream(TStream& Stream);
// A TIFF cut short before the end of its first directory (writers that put the directory last
// leave none in a cut file): a full header ("II*\0" or "MM\0*") whose first directory, past the
// header, starts or ends beyond the stream; big-endian, refused like the probe's by 0xBA at
// offset 8. Its reader then tells where the file ends.
bool IsCutTiffStream(TStream& Stream);

#include <memory>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"

class TIEBitmap;
class TIEMask;
class TIOParamsVals;

// Reads page TIFF_ImageIndex (sub-image TIFF_SubIndex) of the TIFF at the stream's position into
// Bitmap and IOParams; the options' ImageCount receives the number of pages, their AlphaMask an
// 8-bit mask for files with an alpha sample. Failures set the aborting flag: not a TIFF header,
// differing BitsPerSample items, no size, no LZW decoder, an unsupported layout, and data that does
// not cover the image (those rows black).
// A first-directory offset of 0 or a page beyond the chain is no failure: nothing is read.
void ReadTiffStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEReadOptions& Options = {});

// Writes Bitmap as a little-endian TIFF at the stream's position (offsets count from there), or,
// with the options' Append, links it into the "II" TIFF there as the page before TIFF_ImageIndex
// (after the last page when the file has fewer), its data at the stream's end. The photometric,
// samples and compression follow Params and the image's pixel format; TIFF_Photometric,
// SamplesPerPixel, BitsPerSample and TIFF_Compression are left as written. The options' PageCount
// receives the number of pages afterwards (0 when the stream holds no "II" TIFF to append to).
// Failures, short writes among them, set the aborting flag; no directory is written then.
void WriteTiffStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& Params, TIEIOProgressRec& Progress,
                     const TIEWriteOptions& Options = {});

// The registry's shape: a new file.
void TiffWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
