#pragma once
// CCITT fax encoding after T.4 (one- and two-dimensional Group 3) and T.6 (Group 4), row by row.
// Rows are Width pixels, most significant bit first; clear bits are coded as white runs and set
// bits as black runs. Output goes through SafeStreamWrite: a short write sets Aborting.
#include <vector>

#include "image/model/core/IEAbortFlag.h"
#include "platform/rtl/Types.h"

class TStream;

// What a coder carries from one row of a strip or document to the next: the bits that do not make
// a whole byte yet (most significant first) and, for two-dimensional coding, the previous row.
struct TCcittEncoderState {
  Byte PendingByte = 0;
  Integer PendingCount = 0;
  std::vector<Byte> ReferenceLine;
};

// One modified Huffman row (TIFF compression 2): one-dimensional, padded to a whole byte.
void CcittEncodeMHRow(const Byte* Row, Integer Width, TStream& Stream, TIEAbortFlag& Aborting, Integer FillOrder);
// One Group 3 one-dimensional row after its end of line, not byte-aligned. Row nil finishes: the
// last bits padded with zeros to a whole byte.
void CcittEncodeG3Row(const Byte* Row, Integer Width, TStream& Stream, TCcittEncoderState& State, TIEAbortFlag& Aborting,
                      Integer FillOrder);
// The first row: EOL, tag bit 1 and the row one-dimensionally; every later row: EOL, tag bit 0 and
// the row two-dimensionally against the one before. Row nil finishes: an EOL, the last bits padded
// with zeros to a whole byte, and the reference line dropped.
void CcittEncodeG3Row2D(const Byte* Row, Integer Width, TStream& Stream, TCcittEncoderState& State,
                        TIEAbortFlag& Aborting, Integer FillOrder);
// Every row two-dimensionally against the one before (an all-white line before the first). Row nil
// finishes: the end of block (two EOLs), zeros up to a byte boundary, and the reference line dropped.
void CcittEncodeG4Row(const Byte* Row, Integer Width, TStream& Stream, TCcittEncoderState& State, TIEAbortFlag& Aborting,
                      Integer FillOrder);
