#pragma once
// The codec behind each built-in format, from its descriptor, in the shapes the load and save
// frames call. A format whose codec is not in the program yet answers with an empty proc, on which
// the frames fail at once (Aborting set, nothing read, no file created, no byte written).
#include "image/io/IEFormatDescriptor.h"
#include "image/params/IECodecTypes.h"

// DataLength: bytes of image data from the stream's position, for the formats that need it; -1
// for what remains when the read starts. ImageCount, when given, receives the number of images a
// multi-image reader counted. The alpha mask asked for is dropped while the format's alpha setting
// is off.
TIEReaderProc IEFormatReader(const TIEFormatDescriptor& Format, Int64 DataLength = -1, Integer* ImageCount = nullptr,
                             bool WholeFile = false);
// The registry's read handler of a built-in format: its reader, with the transparency as the
// image's alpha channel when the format's handler keeps it.
TIEReadHandler IEFormatReadHandler(const TIEFormatDescriptor& Format);
// A built-in format's writer, with the row's write options, the save's alpha mask, and SaveAlpha as
// the format's alpha setting says.
TIEWriterProc IEFormatWriter(const TIEFormatDescriptor& Format);

// A registered format's handlers in the frames' shapes. An exception of the read handler is a
// failed read (the aborting flag); the write handler's exceptions reach the caller.
TIEReaderProc IEHandlerReader(const TIEReadHandler& Handler);
TIEWriterProc IEHandlerWriter(const TIEWriteHandler& Handler);
