#pragma once
// The codec behind each built-in format, in the shapes the load and save frames call. A format
// whose codec is not in the program yet answers with IECodecMissing: an empty proc, on which the
// frames fail at once (Aborting set, nothing read, no file created, no byte written). A codec that
// lands takes its format's place in these tables.
#include "image/io/params/IECodecTypes.h"

// No codec for the format yet.
inline TIEReaderProc IECodecMissingReader() { return {}; }
inline TIEWriterProc IECodecMissingWriter() { return {}; }

// The reader of a built-in format for the I/O component's loads and parameter reads.
// DataLength: bytes of image data from the stream's position (formats that need it).
// ImageCount, when given, receives the number of images a multi-image reader counted.
TIEReaderProc IEFormatReader(TIEFileFormatCode Format, Int64 DataLength = 0, Integer* ImageCount = nullptr);
// The writer of a built-in format for the I/O component's saves.
TIEWriterProc IEFormatWriter(TIEFileFormatCode Format);

// A registered format's handlers in the frames' shapes. An exception of the read handler is a
// failed read (the aborting flag); the write handler's exceptions reach the caller.
TIEReaderProc IEHandlerReader(const TIEReadHandler& Handler);
TIEWriterProc IEHandlerWriter(const TIEWriteHandler& Handler);
