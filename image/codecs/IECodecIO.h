#pragma once
// What every codec shares: little- and big-endian fields, exact and buffered stream reads, the row
// progress rule, checked allocation, safe writes and rows of any image as blue-green-red bytes.
// Readers never trust a size, count or offset from a file: they compare it with what remains and
// fail by setting the aborting flag.
#include <memory>
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/model/core/IETypes.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIEQuantizer;

// ---- fields in byte buffers
inline Word IEGetLE16(const Byte* P) { return static_cast<Word>(P[0] | (P[1] << 8)); }
inline Cardinal IEGetLE32(const Byte* P) {
  return static_cast<Cardinal>(P[0]) | (static_cast<Cardinal>(P[1]) << 8) | (static_cast<Cardinal>(P[2]) << 16) |
         (static_cast<Cardinal>(P[3]) << 24);
}
inline Word IEGetBE16(const Byte* P) { return static_cast<Word>((P[0] << 8) | P[1]); }
inline Cardinal IEGetBE32(const Byte* P) {
  return (static_cast<Cardinal>(P[0]) << 24) | (static_cast<Cardinal>(P[1]) << 16) | (static_cast<Cardinal>(P[2]) << 8) |
         static_cast<Cardinal>(P[3]);
}
inline void IEPutLE16(Byte* P, Cardinal V) {
  P[0] = static_cast<Byte>(V);
  P[1] = static_cast<Byte>(V >> 8);
}
inline void IEPutLE32(Byte* P, Cardinal V) {
  for (int i = 0; i < 4; ++i) P[i] = static_cast<Byte>(V >> (8 * i));
}
inline void IEPutBE16(Byte* P, Cardinal V) {
  P[0] = static_cast<Byte>(V >> 8);
  P[1] = static_cast<Byte>(V);
}

// ---- stream reads
// Bytes from the position to the end (0 when the position is beyond it).
Int64 IEStreamRemaining(TStream& Stream);
// True when all Count bytes came; a short read leaves the rest of Buffer as it was.
bool IEReadExact(TStream& Stream, void* Buffer, Int64 Count);
// The data ended before the image did: the aborting flag, with the stream's position (after the
// short read, where the data end) as the byte where the file is cut.
void IEAbortCutShort(TIEIOProgressRec& Progress, TStream& Stream);

// Reads a stream through a block buffer, for readers that take a few bytes at a time (text
// headers, token rasters). Sync puts the stream at the logical position.
class TIEByteReader {
 public:
  explicit TIEByteReader(TStream& Stream, Integer BufferSize = 65536);
  // -1 at the end of the data.
  Integer Get() {
    if (FPos == FLen && !Fill()) return -1;
    return FBuf[FPos++];
  }
  Integer Peek() {
    if (FPos == FLen && !Fill()) return -1;
    return FBuf[FPos];
  }
  // Bytes copied (fewer at the end of the data).
  Int64 Read(void* Buffer, Int64 Count);
  Int64 Position() const { return FBase + FPos; }
  Int64 Remaining() const { return FSize - Position(); }
  void Sync();

 private:
  bool Fill();
  TStream& FStream;
  std::vector<Byte> FBuf;
  Integer FPos = 0, FLen = 0;
  Int64 FBase = 0, FSize = 0;
};

// ---- progress
// Counter := 0 and RowStep := 100 / Rows.
void IEProgressStart(TIEIOProgressRec& Progress, Integer Rows);
// Counter := Done, reports Trunc(Counter x RowStep); False when the operation is to stop.
bool IEProgressAt(TIEIOProgressRec& Progress, Integer Done);
// One more row done: Counter + 1, report; False when the operation is to stop.
bool IEProgressRowDone(TIEIOProgressRec& Progress);

// ---- allocation
// Sizes a reader accepts at all: both sides above 0 and up to this, at most this many bytes of
// pixels, and at most as many pixels as a 24-bit image of that many bytes holds (every image can be
// made one, and a decoder's time goes with its pixels), so that a header cannot ask for more than
// the machine can give.
constexpr Integer IEMaxImageSide = 1 << 20;
constexpr Int64 IEMaxImageBytes = Int64(1) << 32;
constexpr Int64 IEMaxImagePixels = IEMaxImageBytes / 3;
bool IEImageSizeAcceptable(Int64 Width, Int64 Height, Integer BitsPerPixel);
// Allocates Bitmap; on a refused size or a failed allocation sets the aborting flag (too large) and
// answers False.
bool IEAllocateChecked(TIEBitmap& Bitmap, Integer Width, Integer Height, TIEPixelFormat Format,
                       TIEIOProgressRec& Progress);

// Clears the bits of a 1-bit row past its Width pixels, to the row's length: what a decoder leaves
// there would otherwise differ from one read of a file to the next.
void IEClearBitRowPadding(Byte* Row, Integer Width, Integer RowLength);

// ---- writing
// Writes Count bytes; a short write sets the aborting flag and answers False.
bool SafeStreamWrite(TStream& Stream, TIEIOProgressRec& Progress, const void* Data, Integer Count);

// ---- rows of any pixel format
// Row Y of Bitmap as Width blue-green-red triples in Dest (ie24RGB rows are copied, other formats go
// through the image's own colour of each pixel).
void IEGetRowBGR(TIEBitmap& Bitmap, Integer Y, TIERGBTriple* Dest);

// A copy of the image in another pixel format, for a writer that must not change the caller's image.
std::unique_ptr<TIEBitmap> IEConvertedCopy(TIEBitmap& Image, TIEPixelFormat Format);

// The palette index of every pixel of row Y for a palette writer: an ie8p image's own index, any
// other image the quantizer's index of the pixel's colour. An index the Count entries of Palette do
// not hold (a colour the quantizer never saw, an ie8p index past a smaller table) becomes the
// nearest entry, so no byte beyond the table is written.
void IEQuantizedRowIndexes(TIEBitmap& Image, Integer Y, TIEQuantizer& Quantizer, const TIERGBTriple* Palette,
                           Integer Count, Byte* Dest);
// The index of one colour by the same rule.
Integer IEQuantizedIndex(TIEQuantizer& Quantizer, const TIERGBTriple* Palette, Integer Count, const TIERGBTriple& Color);
