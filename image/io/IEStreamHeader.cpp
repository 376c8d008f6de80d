/*
 * Reads, finds and writes the small header in front of an image in a stream. Both finders go
 * through IEReadStreamHeader, which consumes bytes, so they note the position first and put it
 * back before judging what was read. They then turn the stored length into a span limited by the
 * stream's real size. Saving works the other way round: the wrapped writer reserves the space,
 * lets the data be written and goes back to fill it in, so the stream must allow seeking.
 */
#include "image/io/IEStreamHeader.h"

#include <algorithm>
#include <cstring>

namespace {

Cardinal GetLE32(const Byte* P) {
  return static_cast<Cardinal>(P[0]) | (static_cast<Cardinal>(P[1]) << 8) | (static_cast<Cardinal>(P[2]) << 16) |
         (static_cast<Cardinal>(P[3]) << 24);
}

void PutLE32(Byte* P, Cardinal V) {
  for (int i = 0; i < 4; ++i) P[i] = static_cast<Byte>(V >> (8 * i));
}

}  // namespace

bool TIEStreamHeader::MagicIs(const char* Text) const { return std::memcmp(Magic, Text, 4) == 0; }

TIEStreamHeader IEReadStreamHeader(TStream& Stream) {
  TIEStreamHeader h;
  Byte raw[IEStreamHeaderSize] = {};
  Integer got = 0;
  // Read may deliver fewer bytes than asked for, so it is repeated until the header is full or
  // nothing more comes. Bytes that never arrive stay zero.
  while (got < IEStreamHeaderSize) {
    const Integer n = Stream.Read(raw + got, IEStreamHeaderSize - got);
    if (n <= 0) break;
    got += n;
  }
  std::memcpy(h.Magic, raw, 4);
  h.Length = GetLE32(raw + 8);
  // The magic is filled even after a short read: the older PCX header needs only 4 bytes, so its
  // finder looks at Magic without Present.
  h.Present = got == IEStreamHeaderSize;
  return h;
}

TIEStreamHeaderSpan IEFindStreamHeader(TStream& Stream, const char* Magic) {
  TIEStreamHeaderSpan span;
  const Int64 start = Stream.Position();
  const TIEStreamHeader h = IEReadStreamHeader(Stream);
  Stream.SetPosition(start);
  if (!h.Present || !h.MagicIs(Magic)) return span;
  // With start 100 and size 150, 38 bytes remain after the header; a stored length of 50 then
  // gives DataLength 38 and End 150.
  const Int64 remaining = std::max<Int64>(0, Stream.Size() - start - IEStreamHeaderSize);
  span.Valid = true;
  span.DataStart = start + IEStreamHeaderSize;
  span.DataLength = std::min<Int64>(h.Length, remaining);
  span.End = span.DataStart + span.DataLength;
  return span;
}

TIEStreamHeaderSpan IEFindPcxStreamHeader(TStream& Stream) {
  TIEStreamHeaderSpan span;
  const Int64 start = Stream.Position();
  const TIEStreamHeader h = IEReadStreamHeader(Stream);
  Stream.SetPosition(start);
  const Int64 size = Stream.Size();
  if (h.MagicIs("PCX2")) {
    if (!h.Present) return span;
    span.Valid = true;
    span.DataStart = start + IEStreamHeaderSize;
    span.DataLength = std::min<Int64>(h.Length, std::max<Int64>(0, size - span.DataStart));
    span.End = span.DataStart + span.DataLength;
  } else if (std::memcmp(h.Magic, "PCX", 3) == 0 && size - start >= 4) {
    // The older header has no length: the image is what follows it.
    span.Valid = true;
    span.DataStart = start + 4;
    span.DataLength = size - span.DataStart;
    span.End = -1;
  }
  return span;
}

TIEStreamHeaderSpan IEFindStreamHeader(TStream& Stream, const TIEStreamHeaderRule& Rule) {
  return Rule.OlderPcxHeader ? IEFindPcxStreamHeader(Stream) : IEFindStreamHeader(Stream, Rule.Magic);
}

TIEWriterProc IEWithStreamHeader(const char* Magic, TIEWriterProc Writer, bool EvenWhenAborted) {
  if (!Writer) return Writer;
  // The closure keeps its own copy of the 4 bytes, so Magic need not outlive this call.
  char magic[4];
  std::memcpy(magic, Magic, 4);
  return [magic, Writer = std::move(Writer), EvenWhenAborted](TStream& Stream, TIEBitmap& Bitmap,
                                                              TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                                                              const TIEWriteOptions& Options) {
    const Int64 start = Stream.Position();
    Byte header[IEStreamHeaderSize] = {};
    Stream.WriteBuffer(header, IEStreamHeaderSize);
    Writer(Stream, Bitmap, IOParams, Progress, Options);
    if (Progress.IsAborting() && !EvenWhenAborted) return;
    const Int64 end = Stream.Position();
    std::memcpy(header, magic, 4);
    // The length leaves the header out: start 20 and end 132 store 100, as bytes 100, 0, 0, 0.
    PutLE32(header + 8, static_cast<Cardinal>(end - start - IEStreamHeaderSize));
    Stream.SetPosition(start);
    Stream.WriteBuffer(header, IEStreamHeaderSize);
    Stream.SetPosition(end);
  };
}
