#pragma once
// A thin decompress service for decoders that drive libjpeg row by row with their own refill
// routine (camera RAW). Each call is one library step; a library error raises EIEJpegException.
#include "image/codecs/jpeg/JpegShim.h"

struct TIEJpegErrorMgr;

j_decompress_ptr JpegAllocDecompress();
void JpegFreeDecompress(j_decompress_ptr cinfo);
// A new error manager with this codec's handlers and no aborting flag, installed in cinfo.
TIEJpegErrorMgr* JpegAllocErrorManager(j_decompress_ptr cinfo);
void JpegFreeErrorManager(TIEJpegErrorMgr* Err);
void JpegCreateDecompress(j_decompress_ptr cinfo);
// Also frees the stream source when one is attached.
void JpegDestroyDecompress(j_decompress_ptr cinfo);
void JpegSetStreamSource(j_decompress_ptr cinfo, TStream& Stream);
void JpegSetFillInputBuffer(j_decompress_ptr cinfo, boolean (*Callback)(j_decompress_ptr));
void JpegSetSourceBuffer(j_decompress_ptr cinfo, const JOCTET* Data, size_t Length);
int JpegReadHeader(j_decompress_ptr cinfo, bool RequireImage);
bool JpegStartDecompress(j_decompress_ptr cinfo);
Integer JpegOutputWidth(j_decompress_ptr cinfo);
Integer JpegOutputHeight(j_decompress_ptr cinfo);
Integer JpegOutputComponents(j_decompress_ptr cinfo);
Integer JpegOutputScanline(j_decompress_ptr cinfo);
JSAMPARRAY JpegAllocSampleArray(j_decompress_ptr cinfo, int PoolId, Integer SamplesPerRow, Integer Rows);
Integer JpegReadScanlines(j_decompress_ptr cinfo, JSAMPARRAY Rows, Integer MaxLines);
bool JpegFinishDecompress(j_decompress_ptr cinfo);
