#pragma once
// The bridge to libjpeg (version 62 API). The library reports errors through an exit routine that
// must not return; here it jumps back (longjmp) into the small guard routine that made the call, so
// that no C++ frame is ever crossed. Each guard answers False when the library failed; the caller
// then raises or sets the aborting flag outside the library's frames.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "image/model/core/IEAbortFlag.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"
#include "platform/rtl/Types.h"

class TStream;

// Why the library was stopped from outside its own errors: a cancel (the aborting flag set while
// it reads scans or rows), or more scans than IEJpegMaxScans or than its bytes pay for
// (JpegWorkAllowed).
enum class TIEJpegStop : Byte { None, Cancelled, TooManyScans };

// The error manager of one read or write: the library's record, then the aborting flag of the
// current progress record (nil when none) and the way back into the guard.
struct TIEJpegErrorMgr {
  jpeg_error_mgr Pub;
  TIEAbortFlag* Aborting;
  std::jmp_buf Jump;
  int Armed;
  // Warnings after which some pixels are not the data's (JpegWarningLosesPixels).
  int LostPixels;
  // The library's marker reader, which JpegGuardCreateDecompress wraps to see what follows a
  // scan's coded data, and whether the last call of it ended at a scan (its data come next).
  int (*ReadMarkers)(j_decompress_ptr cinfo);
  bool ScanDataNext;
  // Set while the segments that follow a scan's coded data are read, up to the next scan or the end.
  bool AfterScan;
  // The library's restart marker reader, wrapped to report the bytes its decoder read past.
  boolean (*ReadRestartMarker)(j_decompress_ptr cinfo);
  TIEJpegStop Stop;
  // Called by the library for each row of each scan it reads, and for each call for rows.
  jpeg_progress_mgr Monitor;
  // The read's progress record (nil when none): its event is called now and then while the library
  // reads scans, so that a caller that handles its messages there sees a cancel.
  const TIEIOProgressRec* Progress;
  // Blocks of the scans read so far, and the work past the free passes they draw on (nil: none
  // counted, as when writing).
  Int64 ScanBlocks;
  TIEReadOptions::TJpegWork* Work;
};

// Installs the five handlers with zero counts and attaches Aborting.
void JpegInitErrorMgr(TIEJpegErrorMgr& Err, TIEAbortFlag* Aborting);
// The text of a library message code ("Corrupted" for codes without one).
const char* JpegMessageText(int Code);
// The text of the last error reported to Err.
const char* JpegLastErrorText(const TIEJpegErrorMgr& Err);

// A segment after a scan claims more bytes than the data hold: it is the scan's data under a marker
// byte that stopped its decoder (a segment cut by the end of a file before the first scan fails
// the header's read). Counted as pixels lost.
void JpegSegmentPastTheData(j_decompress_ptr cinfo);

// Source manager over a stream, with a 64 KiB buffer handed to the library a few hundred bytes at
// a time: libjpeg-turbo decodes a Huffman scan on a fast path while its buffer holds 512 bytes for
// each block of an MCU, and that path takes a code it cannot decode as zero without a warning. Given
// less, it always decodes on the path that warns (JpegDataLoss).
struct TIEJpegSource {
  jpeg_source_mgr Pub;
  TStream* Stream;
  // The buffer's bytes read from the stream and not yet handed to the library, from Held.
  const JOCTET* Held;
  size_t HeldCount;
  bool StartOfFile;
  // Set when the data ended before the library was done and an end-of-image marker stood in.
  bool RanDry;
  // Set when that happened while a scan's coded data were being read (not between segments).
  bool DryInScan;
  TIEAbortFlag* Aborting;
  JOCTET Buffer[65536];
};
// Creates the source manager when cinfo has none yet, then points it at Stream.
void JpegAttachStreamSource(j_decompress_ptr cinfo, TStream* Stream, TIEAbortFlag* Aborting);
void JpegFreeStreamSource(j_decompress_ptr cinfo);
// Real bytes still available to the library: the buffer plus the rest of the stream.
Int64 JpegSourceRemaining(j_decompress_ptr cinfo);

// Destination manager over a stream, with a 64 KiB buffer.
struct TIEJpegDest {
  jpeg_destination_mgr Pub;
  TStream* Stream;
  TIEAbortFlag* Aborting;
  JOCTET* Buffer;
};
void JpegSetStreamDest(j_compress_ptr cinfo, TStream* Stream, TIEAbortFlag* Aborting);
void JpegFreeStreamDest(j_compress_ptr cinfo);

// Guards: one library step each. A decompress structure is created with a memory limit for the
// library's whole-image buffers.
bool JpegGuardCreateDecompress(j_decompress_ptr cinfo);
bool JpegGuardReadHeader(j_decompress_ptr cinfo, bool RequireImage, int* Result);
bool JpegGuardSetMarkerProcessor(j_decompress_ptr cinfo, int Marker, jpeg_marker_parser_method Routine);
// The output size for the scale and colour space set, without starting (jpeg_calc_output_dimensions).
bool JpegGuardCalcOutputDimensions(j_decompress_ptr cinfo);
bool JpegGuardStartDecompress(j_decompress_ptr cinfo, bool* Result);
bool JpegGuardReadScanlines(j_decompress_ptr cinfo, JSAMPARRAY Rows, JDIMENSION MaxLines, JDIMENSION* Read);
bool JpegGuardFinishDecompress(j_decompress_ptr cinfo, bool* Result);
bool JpegGuardAllocSampleArray(j_decompress_ptr cinfo, int PoolId, JDIMENSION SamplesPerRow, JDIMENSION Rows,
                               JSAMPARRAY* Result);

// Compression settings applied in one guarded step.
struct TIEJpegCompressSetup {
  JDIMENSION Width, Height;
  int Components;
  J_COLOR_SPACE InColorSpace, JpegColorSpace;
  UINT16 DpiX, DpiY;
  int DctMethod;  // -1 keeps the library's
  bool OptimizeCoding;
  int Smoothing;
  int Quality;
  bool WriteJFIF;
  bool Progressive;
};
bool JpegGuardCreateCompress(j_compress_ptr cinfo);
bool JpegGuardSetupCompress(j_compress_ptr cinfo, const TIEJpegCompressSetup* Setup);
bool JpegGuardStartCompress(j_compress_ptr cinfo);
bool JpegGuardWriteMarker(j_compress_ptr cinfo, int Marker, const JOCTET* Data, unsigned int Length);
bool JpegGuardWriteScanlines(j_compress_ptr cinfo, JSAMPARRAY Rows, JDIMENSION Count);
bool JpegGuardFinishCompress(j_compress_ptr cinfo);
