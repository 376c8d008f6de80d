#pragma once
// The PDF writer: one page per image, each an image XObject drawn at the page's top left and fitted
// to the page with its proportions kept. A document is begun, extended page by page and finished;
// it is built in memory on the PDF values and written whole at the finish.
#include <memory>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEWriteOptions.h"

class TStream;
class TIEBitmap;
class TIOParamsVals;
struct TPdfDocument;

// The owner frees a document through this (the type stays opaque to it).
struct TPdfDocumentDeleter {
  void operator()(TPdfDocument* Document) const;
};
using TPdfDocumentPtr = std::unique_ptr<TPdfDocument, TPdfDocumentDeleter>;

// The catalog (object 1) and the resources shared by all pages (object 2).
TPdfDocumentPtr BeginPdfDocument();
// The image, its content stream and its page. Bitmap is ie1g or ie24RGB; the compression comes
// from IOParams.PDF_Compression (a 1-bit image changes 4 to 3 there), which also receives
// BitsPerSample and SamplesPerPixel. Raises EInvalidGraphic for any other pixel format.
void AddPdfPage(TPdfDocument& Document, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
// The page tree and the Info dictionary, then the whole file at the stream's position; the document
// is freed. Nothing happens for a nil document.
void FinishPdfDocument(TPdfDocumentPtr Document, TStream& Stream, const TIOParamsVals& IOParams);
// A document of one page.
void WritePdfStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});
// The registry's shape.
void PdfWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
