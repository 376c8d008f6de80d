#include "image/codecs/jpeg/JpegShim.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <jerror.h>
// The marker reader's entry, which CreateDecompress wraps.
#include <jpegint.h>

#include "image/codecs/jpeg/JpegDataLoss.h"
#include "image/codecs/jpeg/JpegLimits.h"
#include "image/model/core/IEAbortFlag.h"
#include "platform/rtl/Stream.h"

namespace {

constexpr int CodeTooFewScanlines = 67;

TIEJpegErrorMgr* ErrOf(j_common_ptr cinfo) { return reinterpret_cast<TIEJpegErrorMgr*>(cinfo->err); }

void JpegErrorExit(j_common_ptr cinfo) {
  TIEJpegErrorMgr* err = ErrOf(cinfo);
  IESetAbortFlag(err->Aborting);
  // Too few rows handed over: the library may carry on.
  if (err->Pub.msg_code == CodeTooFewScanlines) return;
  if (err->Armed) {
    err->Armed = 0;
    std::longjmp(err->Jump, 1);
  }
  // Every library call goes through a guard; reaching this is a programming error.
  std::abort();
}

void JpegEmitMessage(j_common_ptr cinfo, int Level) {
  if (Level != -1) return;
  ++cinfo->err->num_warnings;
  TIEJpegErrorMgr* err = ErrOf(cinfo);
  // Stray bytes while a scan's data are read (before a restart marker, or where they end) are not
  // the coder's: its data stop at a marker or at the last block. Among the segments after a scan
  // they are the rest of its data, past a marker that stopped its decoder (a byte 0xFF over them:
  // an arithmetic decoder takes zero bits from there without a word). Between the segments before
  // the first scan they lose nothing.
  const bool strayInScan = cinfo->err->msg_code == JWRN_EXTRANEOUS_DATA && (err->ScanDataNext || err->AfterScan);
  if (strayInScan || JpegWarningLosesPixels(cinfo)) ++err->LostPixels;
}

void JpegOutputMessage(j_common_ptr) {}

// Leaves the library through its exit, as an error of its own would.
void StopLibrary(j_common_ptr cinfo, TIEJpegStop Why) {
  ErrOf(cinfo)->Stop = Why;
  cinfo->err->msg_code = 0;
  (*cinfo->err->error_exit)(cinfo);
}

// Rows of scans between two calls of the read's progress event.
constexpr long JpegRowsPerHeartbeat = 64;

// A cancel stops a stream of many scans between two rows of one, as it stops the rows read. The
// progress event hears of the scans now and then, at the percent the read stands at; nothing it
// raises may cross the library's frames.
void JpegProgressMonitor(j_common_ptr cinfo) {
  TIEJpegErrorMgr* err = ErrOf(cinfo);
  if (err->Progress != nullptr && cinfo->progress->pass_counter % JpegRowsPerHeartbeat == 0) {
    try {
      err->Progress->ReportRows();
    } catch (...) {
    }
  }
  if (IEAbortFlagIsSet(err->Aborting)) StopLibrary(cinfo, TIEJpegStop::Cancelled);
}

void JpegFormatMessage(j_common_ptr cinfo, char* Buffer) {
  std::strncpy(Buffer, JpegMessageText(cinfo->err->msg_code), JMSG_LENGTH_MAX - 1);
  Buffer[JMSG_LENGTH_MAX - 1] = 0;
}

void JpegResetErrorMgr(j_common_ptr cinfo) {
  ErrOf(cinfo)->LostPixels = 0;
  cinfo->err->num_warnings = 0;
  cinfo->err->msg_code = 0;
}

// ---- source

TIEJpegSource* SrcOf(j_decompress_ptr cinfo) { return reinterpret_cast<TIEJpegSource*>(cinfo->src); }

void JpegInitSource(j_decompress_ptr cinfo) { SrcOf(cinfo)->StartOfFile = true; }

// Fewer bytes than the fast path needs for an MCU of one block.
constexpr size_t CarefulWindow = 511;

// The next window of the bytes held, none when none are.
bool HandOnHeld(TIEJpegSource* src) {
  if (src->HeldCount == 0) return false;
  const size_t count = src->HeldCount < CarefulWindow ? src->HeldCount : CarefulWindow;
  src->Pub.next_input_byte = src->Held;
  src->Pub.bytes_in_buffer = count;
  src->Held += count;
  src->HeldCount -= count;
  return true;
}

boolean JpegFillInputBuffer(j_decompress_ptr cinfo) {
  TIEJpegSource* src = SrcOf(cinfo);
  if (HandOnHeld(src)) return TRUE;
  Integer count = 0;
  try {
    count = src->Stream->Read(src->Buffer, sizeof(src->Buffer));
  } catch (...) {
    count = 0;  // a failing stream ends the data; nothing may leave through the library
  }
  if (count <= 0) {
    if (src->StartOfFile) IESetAbortFlag(src->Aborting);
    // Before the first scan the rows still to come are 0 of 0; after a scan all of them are read.
    if (!src->RanDry) src->DryInScan = cinfo->input_iMCU_row < cinfo->total_iMCU_rows;
    src->RanDry = true;
    src->Buffer[0] = 0xFF;
    src->Buffer[1] = JPEG_EOI;
    count = 2;
  }
  src->Held = src->Buffer;
  src->HeldCount = static_cast<size_t>(count);
  src->StartOfFile = false;
  HandOnHeld(src);
  return TRUE;
}

void JpegSkipInputData(j_decompress_ptr cinfo, long Count) {
  TIEJpegSource* src = SrcOf(cinfo);
  if (Count <= 0) return;
  while (Count > static_cast<long>(src->Pub.bytes_in_buffer)) {
    Count -= static_cast<long>(src->Pub.bytes_in_buffer);
    JpegFillInputBuffer(cinfo);
    // Past the end: leave the end-of-image marker for the library to find.
    if (src->RanDry) return JpegSegmentPastTheData(cinfo);
  }
  src->Pub.next_input_byte += Count;
  src->Pub.bytes_in_buffer -= static_cast<size_t>(Count);
}

void JpegTermSource(j_decompress_ptr) {}

int SourceByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  if (src->bytes_in_buffer == 0) (*src->fill_input_buffer)(cinfo);
  --src->bytes_in_buffer;
  return *src->next_input_byte++;
}

// Reports Count stray bytes before Marker as the library's warning, while the scan is the current one.
void WarnStray(j_decompress_ptr cinfo, long Count, int Marker) {
  jpeg_error_mgr* err = cinfo->err;
  err->msg_code = JWRN_EXTRANEOUS_DATA;
  err->msg_parm.i[0] = static_cast<int>(Count);
  err->msg_parm.i[1] = Marker;
  (*err->emit_message)(reinterpret_cast<j_common_ptr>(cinfo), -1);
}

// Whole bytes the decoder read past a restart interval's last block. The library keeps their count
// and reports it only when it next skips bytes before a marker, which a marker its decoder already
// met, or the marker search here, never does: taken here, they are reported where they stand.
long TakeDiscarded(j_decompress_ptr cinfo) {
  const long count = static_cast<long>(cinfo->marker->discarded_bytes);
  cinfo->marker->discarded_bytes = 0;
  return count;
}

// The library's restart marker reader, first told of the bytes the decoder read past before a
// marker it met; where it meets none, the library's own search counts them with the rest.
boolean ReadRestartMarker(j_decompress_ptr cinfo) {
  TIEJpegErrorMgr* err = ErrOf(reinterpret_cast<j_common_ptr>(cinfo));
  if (cinfo->unread_marker != 0 && cinfo->marker->discarded_bytes != 0)
    WarnStray(cinfo, TakeDiscarded(cinfo), cinfo->unread_marker);
  return (*err->ReadRestartMarker)(cinfo);
}

// Counts the scan whose header was just read against the stream's work: past the free passes over
// its blocks each block draws on what the bytes pay for. False when they are spent.
bool SpendScan(j_decompress_ptr cinfo, TIEJpegErrorMgr* err) {
  if (err->Work == nullptr) return true;
  const Int64 blocks = JpegScanBlocks(*cinfo);
  err->ScanBlocks += blocks;
  const Int64 beyond = err->ScanBlocks - IEJpegFreePasses * JpegImageBlocks(*cinfo);
  if (beyond <= 0) return true;
  err->Work->Spent += beyond < blocks ? beyond : blocks;
  return err->Work->Spent <= err->Work->Allowed;
}

// The library's marker reader, first told what follows the coded data of the scan just read. The
// library itself counts bytes before that marker only past the few its decoder read ahead, and
// not at all when the decoder met the marker; they are skipped here by its rule (fill bytes 0xFF
// before a marker, a stuffed 0xFF 0x00 counted) and reported as its warning, with those the
// decoder read past at a restart, while the scan is still the current one.
int ReadMarkersAfterScans(j_decompress_ptr cinfo) {
  TIEJpegErrorMgr* err = ErrOf(reinterpret_cast<j_common_ptr>(cinfo));
  if (err->ScanDataNext) {
    long stray = TakeDiscarded(cinfo);
    if (cinfo->unread_marker == 0) {
      int c = 0;
      for (;;) {
        c = SourceByte(cinfo);
        for (; c != 0xFF; c = SourceByte(cinfo)) ++stray;
        do c = SourceByte(cinfo);
        while (c == 0xFF);
        if (c != 0) break;
        stray += 2;
      }
      cinfo->unread_marker = c;
    }
    if (stray > 0) WarnStray(cinfo, stray, cinfo->unread_marker);
  }
  err->AfterScan = err->ScanDataNext;
  err->ScanDataNext = false;
  const int result = (*err->ReadMarkers)(cinfo);
  err->AfterScan = false;
  err->ScanDataNext = result == JPEG_REACHED_SOS;
  if (err->ScanDataNext && (cinfo->input_scan_number > IEJpegMaxScans || !SpendScan(cinfo, err)))
    StopLibrary(reinterpret_cast<j_common_ptr>(cinfo), TIEJpegStop::TooManyScans);
  return result;
}

// ---- destination

TIEJpegDest* DestOf(j_compress_ptr cinfo) { return reinterpret_cast<TIEJpegDest*>(cinfo->dest); }
constexpr size_t DestBufferSize = 65536;

void WriteBlock(TIEJpegDest* dest, size_t Count) {
  Integer written = 0;
  try {
    written = dest->Stream->Write(dest->Buffer, static_cast<Integer>(Count));
  } catch (...) {
    written = 0;
  }
  if (static_cast<size_t>(written) < Count) IESetAbortFlag(dest->Aborting);
}

void JpegInitDestination(j_compress_ptr cinfo) {
  TIEJpegDest* dest = DestOf(cinfo);
  if (!dest->Buffer) dest->Buffer = static_cast<JOCTET*>(std::malloc(DestBufferSize));
  if (!dest->Buffer) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  dest->Pub.next_output_byte = dest->Buffer;
  dest->Pub.free_in_buffer = DestBufferSize;
}

boolean JpegEmptyOutputBuffer(j_compress_ptr cinfo) {
  TIEJpegDest* dest = DestOf(cinfo);
  WriteBlock(dest, DestBufferSize);
  dest->Pub.next_output_byte = dest->Buffer;
  dest->Pub.free_in_buffer = DestBufferSize;
  return TRUE;
}

void JpegTermDestination(j_compress_ptr cinfo) {
  TIEJpegDest* dest = DestOf(cinfo);
  const size_t filled = DestBufferSize - dest->Pub.free_in_buffer;
  if (filled > 0) WriteBlock(dest, filled);
}

}  // namespace

void JpegSegmentPastTheData(j_decompress_ptr cinfo) {
  TIEJpegErrorMgr* err = ErrOf(reinterpret_cast<j_common_ptr>(cinfo));
  if (err->AfterScan) ++err->LostPixels;
}

void JpegInitErrorMgr(TIEJpegErrorMgr& Err, TIEAbortFlag* Aborting) {
  std::memset(&Err, 0, sizeof(Err));
  jpeg_std_error(&Err.Pub);
  Err.Pub.error_exit = JpegErrorExit;
  Err.Pub.emit_message = JpegEmitMessage;
  Err.Pub.output_message = JpegOutputMessage;
  Err.Pub.format_message = JpegFormatMessage;
  Err.Pub.reset_error_mgr = JpegResetErrorMgr;
  Err.Pub.num_warnings = 0;
  Err.Pub.msg_code = 0;
  Err.Aborting = Aborting;
  Err.Armed = 0;
}

const char* JpegLastErrorText(const TIEJpegErrorMgr& Err) {
  if (Err.Stop == TIEJpegStop::Cancelled) return "Cancelled";
  if (Err.Stop == TIEJpegStop::TooManyScans) return "Too many scans";
  return JpegMessageText(Err.Pub.msg_code);
}

void JpegAttachStreamSource(j_decompress_ptr cinfo, TStream* Stream, TIEAbortFlag* Aborting) {
  if (!cinfo->src) {
    auto* src = static_cast<TIEJpegSource*>(std::calloc(1, sizeof(TIEJpegSource)));
    if (!src) throw std::bad_alloc();
    cinfo->src = &src->Pub;
  }
  TIEJpegSource* src = SrcOf(cinfo);
  src->Pub.init_source = JpegInitSource;
  src->Pub.fill_input_buffer = JpegFillInputBuffer;
  src->Pub.skip_input_data = JpegSkipInputData;
  src->Pub.resync_to_restart = jpeg_resync_to_restart;
  src->Pub.term_source = JpegTermSource;
  src->Stream = Stream;
  src->Pub.next_input_byte = nullptr;
  src->Pub.bytes_in_buffer = 0;
  src->Held = nullptr;
  src->HeldCount = 0;
  src->RanDry = false;
  src->DryInScan = false;
  src->Aborting = Aborting;
}

void JpegFreeStreamSource(j_decompress_ptr cinfo) {
  std::free(cinfo->src);
  cinfo->src = nullptr;
}

Int64 JpegSourceRemaining(j_decompress_ptr cinfo) {
  TIEJpegSource* src = SrcOf(cinfo);
  if (src->RanDry) return 0;
  Int64 rest = 0;
  try {
    rest = src->Stream->Size() - src->Stream->Position();
  } catch (...) {
    rest = 0;
  }
  return static_cast<Int64>(src->Pub.bytes_in_buffer + src->HeldCount) + (rest > 0 ? rest : 0);
}

void JpegSetStreamDest(j_compress_ptr cinfo, TStream* Stream, TIEAbortFlag* Aborting) {
  if (!cinfo->dest) {
    auto* dest = static_cast<TIEJpegDest*>(std::calloc(1, sizeof(TIEJpegDest)));
    if (!dest) throw std::bad_alloc();
    cinfo->dest = &dest->Pub;
  }
  TIEJpegDest* dest = DestOf(cinfo);
  dest->Pub.init_destination = JpegInitDestination;
  dest->Pub.empty_output_buffer = JpegEmptyOutputBuffer;
  dest->Pub.term_destination = JpegTermDestination;
  dest->Stream = Stream;
  dest->Aborting = Aborting;
}

void JpegFreeStreamDest(j_compress_ptr cinfo) {
  if (!cinfo->dest) return;
  std::free(DestOf(cinfo)->Buffer);
  std::free(cinfo->dest);
  cinfo->dest = nullptr;
}

// Each guard keeps nothing with a destructor between setjmp and the library call, so the jump back
// skips no C++ clean-up.
#define IE_JPEG_GUARD(cinfo, Call)                                           \
  TIEJpegErrorMgr* err = reinterpret_cast<TIEJpegErrorMgr*>((cinfo)->err);  \
  if (setjmp(err->Jump)) return false;                                       \
  err->Armed = 1;                                                            \
  Call;                                                                      \
  err->Armed = 0;                                                            \
  return true;

static void CreateDecompress(j_decompress_ptr cinfo) {
  jpeg_CreateDecompress(cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
  TIEJpegErrorMgr* err = reinterpret_cast<TIEJpegErrorMgr*>(cinfo->err);
  err->ReadMarkers = cinfo->marker->read_markers;
  err->ScanDataNext = false;
  cinfo->marker->read_markers = ReadMarkersAfterScans;
  err->ReadRestartMarker = cinfo->marker->read_restart_marker;
  cinfo->marker->read_restart_marker = ReadRestartMarker;
  err->Stop = TIEJpegStop::None;
  err->Monitor.progress_monitor = JpegProgressMonitor;
  cinfo->progress = &err->Monitor;
  // Whole-image buffers beyond this fail in the library instead of taking the machine's memory.
  cinfo->mem->max_memory_to_use = static_cast<long>(IEJpegMaxLibraryMemory);
}

bool JpegGuardCreateDecompress(j_decompress_ptr cinfo) { IE_JPEG_GUARD(cinfo, CreateDecompress(cinfo)) }

bool JpegGuardReadHeader(j_decompress_ptr cinfo, bool RequireImage, int* Result) {
  IE_JPEG_GUARD(cinfo, *Result = jpeg_read_header(cinfo, RequireImage ? TRUE : FALSE))
}

bool JpegGuardSetMarkerProcessor(j_decompress_ptr cinfo, int Marker, jpeg_marker_parser_method Routine) {
  IE_JPEG_GUARD(cinfo, jpeg_set_marker_processor(cinfo, Marker, Routine))
}

bool JpegGuardCalcOutputDimensions(j_decompress_ptr cinfo) { IE_JPEG_GUARD(cinfo, jpeg_calc_output_dimensions(cinfo)) }

bool JpegGuardStartDecompress(j_decompress_ptr cinfo, bool* Result) {
  IE_JPEG_GUARD(cinfo, *Result = jpeg_start_decompress(cinfo) != FALSE)
}

bool JpegGuardReadScanlines(j_decompress_ptr cinfo, JSAMPARRAY Rows, JDIMENSION MaxLines, JDIMENSION* Read) {
  IE_JPEG_GUARD(cinfo, *Read = jpeg_read_scanlines(cinfo, Rows, MaxLines))
}

bool JpegGuardFinishDecompress(j_decompress_ptr cinfo, bool* Result) {
  IE_JPEG_GUARD(cinfo, *Result = jpeg_finish_decompress(cinfo) != FALSE)
}

bool JpegGuardAllocSampleArray(j_decompress_ptr cinfo, int PoolId, JDIMENSION SamplesPerRow, JDIMENSION Rows,
                               JSAMPARRAY* Result) {
  IE_JPEG_GUARD(cinfo, *Result = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), PoolId,
                                                            SamplesPerRow, Rows))
}

bool JpegGuardCreateCompress(j_compress_ptr cinfo) {
  IE_JPEG_GUARD(cinfo, jpeg_CreateCompress(cinfo, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct)))
}

static void SetupCompress(j_compress_ptr cinfo, const TIEJpegCompressSetup* s) {
  cinfo->image_width = s->Width;
  cinfo->image_height = s->Height;
  cinfo->input_components = s->Components;
  cinfo->in_color_space = s->InColorSpace;
  jpeg_set_defaults(cinfo);
  jpeg_set_colorspace(cinfo, s->JpegColorSpace);
  cinfo->density_unit = 1;
  cinfo->X_density = s->DpiX;
  cinfo->Y_density = s->DpiY;
  if (s->DctMethod >= 0) cinfo->dct_method = static_cast<J_DCT_METHOD>(s->DctMethod);
  cinfo->optimize_coding = s->OptimizeCoding ? TRUE : FALSE;
  cinfo->smoothing_factor = s->Smoothing;
  jpeg_set_quality(cinfo, s->Quality, TRUE);
  if (s->WriteJFIF) cinfo->write_JFIF_header = TRUE;
  if (s->Progressive) jpeg_simple_progression(cinfo);
}

bool JpegGuardSetupCompress(j_compress_ptr cinfo, const TIEJpegCompressSetup* Setup) {
  IE_JPEG_GUARD(cinfo, SetupCompress(cinfo, Setup))
}

bool JpegGuardStartCompress(j_compress_ptr cinfo) { IE_JPEG_GUARD(cinfo, jpeg_start_compress(cinfo, TRUE)) }

bool JpegGuardWriteMarker(j_compress_ptr cinfo, int Marker, const JOCTET* Data, unsigned int Length) {
  IE_JPEG_GUARD(cinfo, jpeg_write_marker(cinfo, Marker, Data, Length))
}

bool JpegGuardWriteScanlines(j_compress_ptr cinfo, JSAMPARRAY Rows, JDIMENSION Count) {
  IE_JPEG_GUARD(cinfo, jpeg_write_scanlines(cinfo, Rows, Count))
}

bool JpegGuardFinishCompress(j_compress_ptr cinfo) { IE_JPEG_GUARD(cinfo, jpeg_finish_compress(cinfo)) }
