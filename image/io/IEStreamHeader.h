#pragma once
// The 12-byte header the I/O component puts before TIFF, JPEG and PCX images saved into a stream,
// so that several images can follow one another: a 4-byte ASCII magic ("TIFF", "JFIF", "PCX2"),
// 4 zero bytes and the little-endian length of the image data that follows. An older PCX header is
// "PCX" and a zero byte, without a length.
#include "image/params/IECodecTypes.h"
#include "platform/rtl/Stream.h"

constexpr Integer IEStreamHeaderSize = 12;

struct TIEStreamHeader {
  bool Present = false;  // 12 bytes were there to read
  char Magic[4] = {0, 0, 0, 0};
  Cardinal Length = 0;
  bool MagicIs(const char* Text) const;  // the 4 magic bytes equal Text's first four
};

// Reads 12 bytes at the position; the position moves past what was read.
TIEStreamHeader IEReadStreamHeader(TStream& Stream);

// Where the image of a header starts and how long it may be, checked against the stream: a length
// beyond what remains is cut to what remains.
struct TIEStreamHeaderSpan {
  bool Valid = false;
  Int64 DataStart = 0;
  Int64 DataLength = 0;
  // Where a load leaves the stream: the end of the image data.
  Int64 End = 0;
};

// A "TIFF" or "JFIF" header at the position (the position is left where it was).
TIEStreamHeaderSpan IEFindStreamHeader(TStream& Stream, const char* Magic);
// A "PCX2" header, or the older "PCX" one (then the data is what remains after its 4 bytes and
// End is -1: the reader decides where the image ends). Invalid when the first three bytes are not
// "PCX". The position is left where it was.
TIEStreamHeaderSpan IEFindPcxStreamHeader(TStream& Stream);

// How a format uses the header.
struct TIEStreamHeaderRule {
  const char* Magic;
  // Load: an optional header is looked for by every stream load, and a stream without one is read
  // where it stands; otherwise the header is looked for only with StreamHeaders on, and a stream
  // without it is refused.
  bool Optional;
  // Save: the header is completed even when the writer aborted.
  bool EvenWhenAborted;
  // Load: the older PCX header is accepted too.
  bool OlderPcxHeader;
};
inline constexpr TIEStreamHeaderRule IETiffStreamHeader{"TIFF", false, true, false};
inline constexpr TIEStreamHeaderRule IEJfifStreamHeader{"JFIF", true, true, false};
inline constexpr TIEStreamHeaderRule IEPcxStreamHeader{"PCX2", false, false, true};
// The header of the rule at the position (the position is left where it was).
TIEStreamHeaderSpan IEFindStreamHeader(TStream& Stream, const TIEStreamHeaderRule& Rule);

// Wraps Writer so that a header with Magic comes before its data: a placeholder first, the header
// written over it once the data's length is known, the stream left at the data's end. With
// EvenWhenAborted False a failed write leaves the placeholder's zeros. An empty Writer stays empty.
TIEWriterProc IEWithStreamHeader(const char* Magic, TIEWriterProc Writer, bool EvenWhenAborted);
