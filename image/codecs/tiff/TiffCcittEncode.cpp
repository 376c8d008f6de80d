/*
 * Turns bilevel rows into fax codes and sends them to a stream, one row a call. Each entry point
 * builds a bit writer on a coder state, codes the row by its own runs or against the reference
 * line, and flushes once, which leaves the odd bits in the state. The two-dimensional coders also
 * keep a copy of the row as the next reference, so rows must come in order, with one Width per
 * state.
 */
#include "image/codecs/tiff/TiffCcittEncode.h"

#include <cstdlib>

#include "image/codecs/tiff/TiffCcittTables.h"
#include "image/model/core/IEUtils.h"

namespace {

// Code is right-aligned and Length counts its leading zeros too: {4, 0x1} is sent as 0001.
struct TModeCode {
  Integer Length;
  Cardinal Code;
};
constexpr TModeCode kPass{4, 0x1};
constexpr TModeCode kHorizontal{3, 0x1};
constexpr TModeCode kEol{12, 0x1};
// Vertical modes for a1 - b1 = -3 .. 3.
constexpr TModeCode kVertical[7] = {{7, 0x2}, {6, 0x2}, {3, 0x2}, {1, 0x1}, {3, 0x3}, {6, 0x3}, {7, 0x3}};

Byte Reversed(Byte B) {
  B = Byte((B & 0xF0) >> 4 | (B & 0x0F) << 4);
  B = Byte((B & 0xCC) >> 2 | (B & 0x33) << 2);
  return Byte((B & 0xAA) >> 1 | (B & 0x55) << 1);
}

// Collects the bits of one call, starting with the pending ones, and hands the whole bytes to the
// stream at the end; the rest stays pending for the next call.
class TBitWriter {
 public:
  TBitWriter(TCcittEncoderState& AState, TStream& AStream, TIEAbortFlag& AAborting, Integer AFillOrder)
      : State(AState), Stream(AStream), Aborting(AAborting), FillOrder(AFillOrder),
        Current(AState.PendingByte), Count(AState.PendingCount) {}

  void Put(Cardinal Code, Integer Length) {
    for (Integer i = Length - 1; i >= 0; --i) {
      Current = Byte(Current << 1 | ((Code >> i) & 1));
      if (++Count == 8) {
        // Reversal waits until the byte is full, so the pending bits stay most significant first
        // whatever the fill order.
        Bytes.push_back(FillOrder == 2 ? Reversed(Current) : Current);
        Current = 0;
        Count = 0;
      }
    }
  }
  void Put(const TModeCode& Mode) { Put(Mode.Code, Mode.Length); }
  void PadToByte() {
    if (Count > 0) Put(0, 8 - Count);
  }
  // A run of N pixels of one colour (0 white, 1 black): make-up codes, then a terminating code.
  void PutRun(Integer N, Integer Colour) {
    const TCcittCode* table = Colour ? CcittBlackCodes : CcittWhiteCodes;
    // The code for 2560 repeats while more is left, and a terminating code follows even for 0. A
    // run of 5000 gives table[103], then 2440 / 64 = 38 gives table[101], and the last 8 pixels
    // table[8].
    while (N > 2560) {
      Put(table[103].Code, table[103].Length);
      N -= 2560;
    }
    if (N >= 64) {
      const Integer m = N / 64;
      const TCcittCode& makeUp = table[m <= 27 ? 63 + m : 91 + (m - 28)];
      Put(makeUp.Code, makeUp.Length);
      N %= 64;
    }
    Put(table[N].Code, table[N].Length);
  }
  // Call this once, at the end: unflushed bits are lost with the writer, and a second call would
  // write Bytes again.
  void Flush() {
    if (!Bytes.empty()) SafeStreamWrite(&Stream, Aborting, Bytes.data(), Integer(Bytes.size()));
    State.PendingByte = Count ? Current : 0;
    State.PendingCount = Count;
  }

 private:
  TCcittEncoderState& State;
  TStream& Stream;
  TIEAbortFlag& Aborting;
  Integer FillOrder;
  Byte Current;
  Integer Count;
  std::vector<Byte> Bytes;
};

Integer LinePixel(const Byte* Line, Integer X) { return (Line[X >> 3] >> (7 - (X & 7))) & 1; }

// The first pixel from From on whose colour is not Colour; Width when there is none.
Integer FindDiff(const Byte* Line, Integer From, Integer Width, Integer Colour) {
  Integer x = From;
  // Whole bytes of the run's colour are skipped at once.
  const Byte same = Colour ? 0xFF : 0x00;
  while (x < Width) {
    // The whole byte must lie within Width, which keeps a row's padding bits out of the
    // comparison.
    if ((x & 7) == 0 && x + 8 <= Width && Line[x >> 3] == same) {
      x += 8;
      continue;
    }
    if (LinePixel(Line, x) != Colour) return x;
    ++x;
  }
  return Width;
}

void EncodeRow1D(TBitWriter& Bits, const Byte* Row, Integer Width) {
  // Runs alternate from white, so a row that begins black opens with a white run of 0: 0xF0 at
  // Width 8 gives 0, 4, 4.
  Integer x = 0, colour = 0;
  while (x < Width) {
    const Integer end = FindDiff(Row, x, Width, colour);
    Bits.PutRun(end - x, colour);
    x = end;
    colour ^= 1;
  }
}

void EncodeRow2D(TBitWriter& Bits, const Byte* Row, const Byte* Ref, Integer Width) {
  // a0 starts on an imaginary white pixel before the row.
  Integer a0 = 0, colour = 0;
  Integer a1 = LinePixel(Row, 0) ? 0 : FindDiff(Row, 0, Width, 0);
  Integer b1 = LinePixel(Ref, 0) ? 0 : FindDiff(Ref, 0, Width, 0);
  for (;;) {
    const Integer b2 = b1 < Width ? FindDiff(Ref, b1, Width, LinePixel(Ref, b1)) : Width;
    // The reference run from b1 to b2 ends before a1, so it is passed over; colour stays, as Row
    // has not changed yet.
    if (b2 < a1) {
      Bits.Put(kPass);
      a0 = b2;
    } else if (std::abs(a1 - b1) <= 3) {
      // With Ref 00111000 and Row 00011000, a1 = 3 and b1 = 2 pick kVertical[4], sent as 011.
      Bits.Put(kVertical[a1 - b1 + 3]);
      a0 = a1;
      colour ^= 1;
    } else {
      const Integer a2 = a1 < Width ? FindDiff(Row, a1, Width, colour ^ 1) : Width;
      Bits.Put(kHorizontal);
      Bits.PutRun(a1 - a0, colour);
      Bits.PutRun(a2 - a1, colour ^ 1);
      a0 = a2;
    }
    if (a0 >= Width) break;
    a1 = FindDiff(Row, a0, Width, colour);
    // b1 must be a change to the opposite colour right of a0: the first search steps over a run of
    // that colour already covering a0, the second finds the next one's start.
    b1 = FindDiff(Ref, a0, Width, colour ^ 1);
    b1 = FindDiff(Ref, b1, Width, colour);
  }
}

Integer LineBytes(Integer Width) { return (Width + 31) / 32 * 4; }

void KeepReference(TCcittEncoderState& State, const Byte* Row, Integer Width) {
  State.ReferenceLine.assign(std::size_t(LineBytes(Width)), 0);
  const Integer bytes = (Width + 7) / 8;
  for (Integer i = 0; i < bytes; ++i) State.ReferenceLine[std::size_t(i)] = Row[i];
}

// Padding before the flush leaves no pending bits, and without a reference line the next row
// counts as a first one, so the state can be used again.
void Finish(TBitWriter& Bits, TCcittEncoderState& State, Integer Eols) {
  for (Integer i = 0; i < Eols; ++i) Bits.Put(kEol);
  Bits.PadToByte();
  Bits.Flush();
  State.ReferenceLine.clear();
  State.ReferenceLine.shrink_to_fit();
}

}  // namespace

void CcittEncodeMHRow(const Byte* Row, Integer Width, TStream& Stream, TIEAbortFlag& Aborting, Integer FillOrder) {
  if (!Row) return;
  TCcittEncoderState state;
  TBitWriter bits(state, Stream, Aborting, FillOrder);
  EncodeRow1D(bits, Row, Width);
  bits.PadToByte();
  bits.Flush();
}

void CcittEncodeG3Row(const Byte* Row, Integer Width, TStream& Stream, TCcittEncoderState& State, TIEAbortFlag& Aborting,
                      Integer FillOrder) {
  TBitWriter bits(State, Stream, Aborting, FillOrder);
  if (Row) {
    // Group 3 readers (libtiff among them) find each row by its end of line.
    bits.Put(kEol);
    EncodeRow1D(bits, Row, Width);
  } else {
    bits.PadToByte();
  }
  bits.Flush();
}

void CcittEncodeG3Row2D(const Byte* Row, Integer Width, TStream& Stream, TCcittEncoderState& State,
                        TIEAbortFlag& Aborting, Integer FillOrder) {
  TBitWriter bits(State, Stream, Aborting, FillOrder);
  if (!Row) return Finish(bits, State, 1);
  bits.Put(kEol);
  if (State.ReferenceLine.empty()) {
    bits.Put(1, 1);
    EncodeRow1D(bits, Row, Width);
  } else {
    bits.Put(0, 1);
    EncodeRow2D(bits, Row, State.ReferenceLine.data(), Width);
  }
  // This has to follow the coding of the row, because it overwrites the line the row is compared
  // with.
  KeepReference(State, Row, Width);
  bits.Flush();
}

void CcittEncodeG4Row(const Byte* Row, Integer Width, TStream& Stream, TCcittEncoderState& State, TIEAbortFlag& Aborting,
                      Integer FillOrder) {
  TBitWriter bits(State, Stream, Aborting, FillOrder);
  if (!Row) return Finish(bits, State, 2);
  if (State.ReferenceLine.empty()) State.ReferenceLine.assign(std::size_t(LineBytes(Width)), 0);
  EncodeRow2D(bits, Row, State.ReferenceLine.data(), Width);
  KeepReference(State, Row, Width);
  bits.Flush();
}
