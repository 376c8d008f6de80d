#pragma once
// PaintBrush images (1, 4, 8 and 24 bits, run-length encoded or plain) and multipage DCX files,
// a page table followed by complete PCX images. All numbers little-endian.
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/model/core/IETypes.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIOParamsVals;

constexpr Cardinal DcxMagic = 987654321;  // 0x3ADE68B1
constexpr Integer DcxMaxPages = 1024;
constexpr Integer PcxHeaderSize = 128;

// A run that did not fit its line: the rest goes on at the start of the next line, also when that
// line belongs to the next plane or row.
struct TPcxRunState {
  Integer Count = 0;
  Byte Value = 0;
};

// Fills exactly Count bytes of Dest from Data[Pos..Size), advancing Pos: plain bytes when not Rle,
// else data bytes and runs (0xC0 + count, value). Never reads at or past Size; when the data ends
// first the rest of the line is zero and the answer is False.
bool DecodePcxLine(Byte* Dest, Integer Count, const Byte* Data, Integer Size, Integer& Pos, bool Rle,
                   TPcxRunState& State);
// Count bytes taken from Source at Offset + Stride x i, run-length encoded into Dest; a zero byte
// is appended when Count is odd (the padding byte that makes the line even). Dest must hold
// PcxEncodedCapacity(Count) bytes; answers the bytes written.
Integer EncodePcxLine(Byte* Dest, const Byte* Source, Integer Count, Integer Stride, Integer Offset);
inline Integer PcxEncodedCapacity(Integer Count) { return 2 * Count + 1; }

// Reads the PCX that starts at the stream's position and is DataLength bytes long (below 0: the
// rest of the stream): 1 bit as ie1g
// (the line bytes), 2 and 4 bits through the header palette, 8 bits through the closing palette,
// 3 planes of 8 bits and 4 planes of 1 bit as ie24RGB. A bad header, a size of 0 or below, bytes
// per line fewer than the layout needs, another plane and bit layout, or data that ends before the
// image sets the aborting flag (the rows decoded stay).
void ReadPcxStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});
// Writes a PCX at the position at 1, 4, 8 or 24 bits (BitsPerSample x SamplesPerPixel); any other
// depth, or a failed write, sets the aborting flag.
void WritePcxStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});

// The page offsets that follow the magic, up to a zero entry or 1024 entries. False when the stream
// ends before the table does.
bool ReadDcxPageTable(TStream& Stream, std::vector<Cardinal>& Offsets);
// The DCX magic, a complete page table and every page offset inside the stream.
bool IsDcxStream(TStream& Stream);
// Each page's length: the distance to the nearest larger offset of another page, or to the end of
// the stream when none is larger.
std::vector<Int64> DcxPageLengths(TStream& Stream, const std::vector<Cardinal>& Offsets);
// Reads page DCX_ImageIndex (clamped to the pages, stored back as every format's image index). Not
// a DCX, or a table without pages, sets the aborting flag. ImageCount, when given, receives the
// number of pages.
void ReadDcxStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});
// Rewrites the whole stream with a new page placed before page DCX_ImageIndex (after the last one
// when it equals the page count; a larger index adds none). A non-empty stream that is not a DCX
// sets the aborting flag and is left as it was.
void WriteDcxStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});

// The registry's shapes.
void PcxWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
void DcxWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
