#pragma once
// Why a load stopped, kept beside the aborting flag so that a program can tell its user why a file
// was refused. The first reason given stands: what fails after it follows from it.
#include "platform/rtl/Types.h"

enum class TIEAbortKind : Byte {
  None,
  CutShort,       // the data end before the image does; At: the byte where they end
  TooLarge,       // the image is larger than memory allows (a refused size or a failed allocation)
  SizeBeyondData,  // the header declares a size the file's data cannot fill at their coding's largest ratio
  BadHeader,      // the header is not one of the format's
  BadData,        // the image data are damaged (a value, an offset or a code out of place)
  Unsupported,    // a layout, depth or coding the reader does not decode
  NoImage,        // the file holds no image where one was asked for (an index past the images)
  DecoderFailed,  // the decoding library refused the data
  NoCodec,        // the program has no reader for the format
  Empty,          // the file or stream holds no bytes
  CannotOpen,     // the file cannot be opened for reading; SystemError: the system's error number
  CannotConnect,  // a web address's server cannot be reached, or its answer cannot be followed
  TimedOut,       // a web address's server did not connect, or went quiet, for longer than the limit
  LargeArithmetic,  // arithmetic-coded JPEG of the data floor's size or more: no data length bounds it
  Untrusted,      // a web address's server shows a certificate that is not trusted
};

struct TIEAbortReason {
  TIEAbortKind Kind = TIEAbortKind::None;
  // A byte offset of the data (CutShort; of a web answer's body, the bytes that came); -1 when none applies.
  Int64 At = -1;
  // The system's error number (errno) of CannotOpen; 0 when none applies.
  Integer SystemError = 0;
};
