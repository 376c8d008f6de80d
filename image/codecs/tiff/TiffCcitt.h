#pragma once
// CCITT fax decoding after T.4 and T.6: modified Huffman rows, Group 3 one- and two-dimensional
// rows and Group 4 rows. Decoded rows hold 1 for white, most significant bit first. Bits are read
// from Data only: past its end they count as zeros, so no decoder reads beyond DataLength.
#include "platform/rtl/Types.h"

// The TIFF compressions that are CCITT codings: 2 (modified Huffman), 3 (Group 3) and 4 (Group 4).
inline bool TiffIsCcitt(Word Compression) { return Compression >= 2 && Compression <= 4; }

// Builds the white and black decoding trees from the code tables (once; the codec's start-up step
// calls it, the decoders make sure of it).
void CcittBuildTrees();

// The code table index at BitPosition for Colour (0 white, 1 black): 127 at or past the end of the
// data, 128 when no code matches within 32 bits.
Integer CcittDecodeCode(const Byte* Data, Integer DataLength, Cardinal BitPosition, Integer FillOrder, Integer Colour);
// One one-dimensional row from BitPosition (fill and one end of line before the row are skipped);
// the new bit position. Runs never reach past Width. Damaged (when given) tells whether the row
// could not be made: bits that start no code, runs past Width, an end of line before the row is
// whole, or data that end inside it.
Cardinal CcittDecodeRow1D(Byte* Row, const Byte* Data, Integer DataLength, Integer Width, Cardinal BitPosition,
                          Integer FillOrder, bool* Damaged = nullptr);
// One modified Huffman row from bit 0; the bytes it used. Damaged as for CcittDecodeRow1D, and any
// end of line: these rows hold none.
Integer CcittDecodeMHRow(Byte* Row, const Byte* Data, Integer DataLength, Integer Width, Integer FillOrder,
                         bool* Damaged = nullptr);
// One two-dimensional row against ReferenceLine, which receives the row; the new bit position. An
// end of line at the row's start is followed by its tag bit when EolAware (Group 3): 1 codes the
// row one-dimensionally. Damaged (when given) tells whether the row could not be made: bits that
// start no code, changes past Width, or in Group 4 data an end of line where a row is due.
Cardinal CcittDecodeRow2D(Byte* Row, const Byte* Data, Integer DataLength, Integer Width, Byte* ReferenceLine,
                          Cardinal BitPosition, Integer FillOrder, bool EolAware, bool* Damaged = nullptr);
