/*
 * Wraps single libjpeg calls for a caller that runs the decoder itself, turning a failed guarded
 * call into an exception. The structure and its error manager are allocated first, since creating
 * the decompressor already reports through the manager. A source is attached after that, then come
 * header, start, scanlines and finish. At the end the decompressor is destroyed before the manager
 * and the structure are freed, each by its own call.
 */
#include "image/codecs/jpeg/JpegDecompress.h"

#include <cstdlib>
#include <new>

#include "image/codecs/jpeg/JpegCodec.h"

namespace {

// The cast holds only when cinfo's error manager is a TIEJpegErrorMgr, as JpegAllocErrorManager
// installs it.
[[noreturn]] void Fail(j_decompress_ptr cinfo) {
  throw EIEJpegException(AnsiString(JpegLastErrorText(*reinterpret_cast<TIEJpegErrorMgr*>(cinfo->err))));
}

}  // namespace

j_decompress_ptr JpegAllocDecompress() {
  auto* cinfo = static_cast<j_decompress_ptr>(std::calloc(1, sizeof(jpeg_decompress_struct)));
  if (!cinfo) throw std::bad_alloc();
  return cinfo;
}

// Releases the structure alone; the library's own memory goes with JpegDestroyDecompress, which
// has to come first.
void JpegFreeDecompress(j_decompress_ptr cinfo) { std::free(cinfo); }

// The caller owns the result, and cinfo points into it, so it must outlive every library call on
// cinfo.
TIEJpegErrorMgr* JpegAllocErrorManager(j_decompress_ptr cinfo) {
  auto* err = new TIEJpegErrorMgr;
  JpegInitErrorMgr(*err, nullptr);
  cinfo->err = &err->Pub;
  return err;
}

void JpegFreeErrorManager(TIEJpegErrorMgr* Err) { delete Err; }

void JpegCreateDecompress(j_decompress_ptr cinfo) {
  if (!JpegGuardCreateDecompress(cinfo)) Fail(cinfo);
}

void JpegDestroyDecompress(j_decompress_ptr cinfo) {
  // The source pointer is put back after the library's teardown so that JpegFreeStreamSource still
  // finds it.
  jpeg_source_mgr* src = cinfo->src;
  jpeg_destroy_decompress(cinfo);
  cinfo->src = src;
  JpegFreeStreamSource(cinfo);
}

void JpegSetStreamSource(j_decompress_ptr cinfo, TStream& Stream) { JpegAttachStreamSource(cinfo, &Stream, nullptr); }

// Swaps only the refill routine of a source already attached; its other callbacks stay.
void JpegSetFillInputBuffer(j_decompress_ptr cinfo, boolean (*Callback)(j_decompress_ptr)) {
  cinfo->src->fill_input_buffer = Callback;
}

// The bytes are not copied, so Data must stay valid until the library has consumed them.
void JpegSetSourceBuffer(j_decompress_ptr cinfo, const JOCTET* Data, size_t Length) {
  cinfo->src->next_input_byte = Data;
  cinfo->src->bytes_in_buffer = Length;
}

int JpegReadHeader(j_decompress_ptr cinfo, bool RequireImage) {
  int result = 0;
  if (!JpegGuardReadHeader(cinfo, RequireImage, &result)) Fail(cinfo);
  return result;
}

// False is not an error, since errors are thrown; the same goes for JpegFinishDecompress.
bool JpegStartDecompress(j_decompress_ptr cinfo) {
  bool result = false;
  if (!JpegGuardStartDecompress(cinfo, &result)) Fail(cinfo);
  return result;
}

// The output sizes hold their final values once decompression has started.
Integer JpegOutputWidth(j_decompress_ptr cinfo) { return static_cast<Integer>(cinfo->output_width); }
Integer JpegOutputHeight(j_decompress_ptr cinfo) { return static_cast<Integer>(cinfo->output_height); }
Integer JpegOutputComponents(j_decompress_ptr cinfo) { return cinfo->output_components; }
Integer JpegOutputScanline(j_decompress_ptr cinfo) { return static_cast<Integer>(cinfo->output_scanline); }

// The rows belong to the library's pool PoolId and are released with it, not by the caller.
JSAMPARRAY JpegAllocSampleArray(j_decompress_ptr cinfo, int PoolId, Integer SamplesPerRow, Integer Rows) {
  JSAMPARRAY result = nullptr;
  if (!JpegGuardAllocSampleArray(cinfo, PoolId, static_cast<JDIMENSION>(SamplesPerRow), static_cast<JDIMENSION>(Rows),
                                 &result))
    Fail(cinfo);
  return result;
}

// May give fewer rows than MaxLines, so callers loop on the returned count.
Integer JpegReadScanlines(j_decompress_ptr cinfo, JSAMPARRAY Rows, Integer MaxLines) {
  JDIMENSION read = 0;
  if (!JpegGuardReadScanlines(cinfo, Rows, static_cast<JDIMENSION>(MaxLines), &read)) Fail(cinfo);
  return static_cast<Integer>(read);
}

bool JpegFinishDecompress(j_decompress_ptr cinfo) {
  bool result = false;
  if (!JpegGuardFinishDecompress(cinfo, &result)) Fail(cinfo);
  return result;
}
