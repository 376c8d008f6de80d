#pragma once
// The PostScript Level 2 writer: one page per image, the image fitted to the page with its
// proportions kept and its data inline as ASCII85 text after run-length, fax or JPEG coding. A
// document is begun, extended page by page (the "%%Pages:" line rewritten in place each time) and
// closed with its trailer.
#include <memory>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Types.h"

class TStream;
class TIEBitmap;
class TIOParamsVals;

// Where the "%%Pages:" line starts and where the next page (or the trailer) goes.
struct TPsDocument {
  Int64 PagesLine = 0;
  Int64 PagePosition = 0;
};
using TPsDocumentPtr = std::unique_ptr<TPsDocument>;

// The header comments and the prolog at the stream's position, with a page count of 0.
TPsDocumentPtr BeginPostScriptDocument(TStream& Stream, const TIOParamsVals& IOParams);
// One more page. Bitmap is ie1g or ie24RGB; the coding comes from IOParams.PS_Compression, and
// IOParams receives BitsPerSample and SamplesPerPixel. The stream must read back the page count.
// Raises EInvalidGraphic for any other pixel format.
void AddPostScriptPage(TPsDocument& Document, TStream& Stream, TIEBitmap& Bitmap, TIEIOProgressRec& Progress,
                       TIOParamsVals& IOParams);
// The trailer after the last page; the document is freed. Nothing happens for a nil document.
void ClosePostScriptDocument(TPsDocumentPtr Document, TStream& Stream);
// A document of one page.
void WritePostScriptStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                           const TIEWriteOptions& Options = {});
// The registry's shape.
void PostScriptWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
