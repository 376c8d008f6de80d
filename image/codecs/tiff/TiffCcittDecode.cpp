#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "image/codecs/tiff/TiffCcitt.h"
#include "image/codecs/tiff/TiffCcittTables.h"
#include "image/model/core/IEBitUtils.h"

namespace {

constexpr Integer InnerNode = 128;
constexpr Integer EndOfData = 127;
constexpr Integer EolIndex = 104;
constexpr Integer FirstIgnored = 105;  // 105..107: 0 bits then 1, 9 to 11 bits long
constexpr Integer FirstFilledEol = 108;  // 108..127: the end of line after 1 to 20 fill zeros

struct TNode {
  Integer Value = InnerNode;
  Integer Child[2] = {0, 0};
};

struct TTree {
  std::vector<TNode> Nodes = std::vector<TNode>(1);
  Integer Length[128] = {};
  Integer Run[128] = {};
  void Insert(Integer Length, Cardinal Code, Integer Index) {
    Integer at = 0;
    for (Integer bit = Length - 1; bit >= 0; --bit) {
      const Integer b = (Code >> bit) & 1;
      if (Nodes[std::size_t(at)].Child[b] == 0) {
        Nodes[std::size_t(at)].Child[b] = Integer(Nodes.size());
        Nodes.emplace_back();
      }
      at = Nodes[std::size_t(at)].Child[b];
    }
    Nodes[std::size_t(at)].Value = Index;
    this->Length[Index] = Length;
  }
};

TTree Trees[2];
std::once_flag TreesBuilt;

void Build(TTree& Tree, const TCcittCode (&Codes)[104]) {
  for (Integer i = 0; i < 104; ++i) {
    Tree.Insert(Codes[i].Length, Codes[i].Code, i);
    Tree.Run[i] = Codes[i].Run;
  }
  Tree.Insert(12, 1, EolIndex);
  for (Integer i = 0; i < 3; ++i) Tree.Insert(9 + i, 1, FirstIgnored + i);
  for (Integer fill = 1; fill <= 20; ++fill) Tree.Insert(12 + fill, 1, FirstFilledEol + fill - 1);
}

bool IsEol(Integer Index) { return Index == EolIndex || Index >= FirstFilledEol; }

// The bits of the data, zeros beyond its end; fill order 2 holds each byte's bits reversed.
class TBits {
 public:
  TBits(const Byte* Data, Integer Length, Integer FillOrder) : FData(Data), FLength(Length), FReverse(FillOrder == 2) {}
  Cardinal Total() const { return Cardinal(FLength) * 8; }
  // 32 bits from Position, the first in the top bit.
  Cardinal Peek(Cardinal Position) const {
    const Int64 at = Position >> 3;
    UInt64 w = 0;
    for (Integer i = 0; i < 5; ++i) w = (w << 8) | ByteAt(at + i);
    return Cardinal(w >> (8 - (Position & 7)));
  }
  Integer Bit(Cardinal Position) const { return (ByteAt(Position >> 3) >> (7 - (Position & 7))) & 1; }

 private:
  Byte ByteAt(Int64 Index) const {
    if (Index < 0 || Index >= FLength) return 0;
    Byte b = FData[Index];
    if (FReverse) IEReverseBitsByte(b);
    return b;
  }
  const Byte* FData;
  Integer FLength;
  bool FReverse;
};

Integer DecodeCode(const TBits& Bits, Cardinal Position, Integer Colour) {
  if (Position >= Bits.Total()) return EndOfData;
  const TTree& tree = Trees[Colour];
  const Cardinal v = Bits.Peek(Position);
  Integer at = 0;
  for (Integer bit = 31; bit >= 0; --bit) {
    at = tree.Nodes[std::size_t(at)].Child[(v >> bit) & 1];
    if (at == 0) return InnerNode;
    if (tree.Nodes[std::size_t(at)].Value != InnerNode) return tree.Nodes[std::size_t(at)].Value;
  }
  return InnerNode;
}

// Clears (black) pixels From .. To - 1 of Row.
void Black(Byte* Row, Integer From, Integer To) {
  for (Integer x = From; x < To;) {
    if ((x & 7) == 0 && To - x >= 8) {
      const Integer bytes = (To - x) / 8;
      std::memset(Row + x / 8, 0, std::size_t(bytes));
      x += bytes * 8;
    } else {
      Row[x >> 3] = Byte(Row[x >> 3] & ~(0x80 >> (x & 7)));
      ++x;
    }
  }
}

inline Integer Pixel(const Byte* Row, Integer X) { return (Row[X >> 3] >> (7 - (X & 7))) & 1; }

// The first changing element after Start (from 0 when Start is -1) whose colour is not Colour
// (1 white, 0 black); Width when none. Before the row the colour is white.
Integer NextChange(const Byte* Line, Integer Width, Integer Start, Integer Colour) {
  for (Integer i = Start < 0 ? 0 : Start + 1; i < Width; ++i) {
    const Integer before = i == 0 ? 1 : Pixel(Line, i - 1);
    const Integer here = Pixel(Line, i);
    if (here != before && here != Colour) return i;
  }
  return Width;
}
Integer AnyChange(const Byte* Line, Integer Width, Integer Start) {
  for (Integer i = Start + 1; i < Width; ++i)
    if (Pixel(Line, i) != (i == 0 ? 1 : Pixel(Line, i - 1))) return i;
  return Width;
}

// A run of Colour: make-up codes add up until a terminating code; -1 when no run follows.
Integer ReadRun(const TBits& Bits, Cardinal& Position, Integer Colour) {
  Integer run = 0;
  for (;;) {
    const Integer index = DecodeCode(Bits, Position, Colour);
    if (index >= EolIndex) return -1;
    Position += Cardinal(Trees[Colour].Length[index]);
    run += Trees[Colour].Run[index];
    if (index < 64) return run;
  }
}

// Zero bits up to a 1 when at least 11 of them stand at Position: an end of line, consumed.
bool TakeEol(const TBits& Bits, Cardinal& Position) {
  Cardinal p = Position;
  Integer zeros = 0;
  while (p < Bits.Total() && Bits.Bit(p) == 0) ++p, ++zeros;
  if (zeros < 11 || p >= Bits.Total()) return false;
  Position = p + 1;
  return true;
}

// How a one-dimensional row begins: after fill and one end of line (Group 3), after the end of line
// and tag bit already read (the 1-D rows of Group 3 2-D data), or at its first code (modified
// Huffman, whose rows hold no end of line).
enum class TRowStart { AfterEol, AfterTag, AtCode };

// One row of runs. Damaged: bits that start no code, runs past Width, an end of line before the
// row is whole (or a second one before it, or any in modified Huffman rows), or data that end
// inside the row.
Cardinal Row1D(Byte* Row, const TBits& Bits, Integer Width, Cardinal Position, TRowStart Start, bool& Damaged) {
  std::memset(Row, 0xFF, std::size_t((Width + 7) / 8));
  Integer colour = 0, x = 0;
  bool pending = false, eolSeen = Start != TRowStart::AfterEol;
  Cardinal rowStart = Position;
  while (x < Width || pending) {
    const Integer index = DecodeCode(Bits, Position, colour);
    const bool begun = Position != rowStart;
    if (index == EndOfData) {
      Damaged = Damaged || begun;
      break;
    }
    const bool eol = index != InnerNode && IsEol(index);
    const bool noCode = !eol && index >= FirstIgnored;
    if (noCode || eol) {
      // Before a Group 3 row: fill bits, then its end of line.
      if (!begun && !eolSeen) {
        eolSeen = eol;
        Position += noCode ? 1 : Cardinal(Trees[colour].Length[index]);
        rowStart = Position;
        continue;
      }
      Damaged = true;
      if (eol && colour == 1) Black(Row, x, Width);
      break;  // an end of line is left for the next row
    }
    Position += Cardinal(Trees[colour].Length[index]);
    const Integer run = Trees[colour].Run[index];
    if (run > Width - x) {
      Damaged = true;  // the runs overrun the row
      if (colour == 1) Black(Row, x, Width);
      break;
    }
    if (colour == 1) Black(Row, x, x + run);
    x += run;
    pending = index >= 64;
    if (!pending) colour ^= 1;
  }
  return Position;
}

enum TMode { mPass, mHorizontal, mVertical, mExtension, mEol, mNone };

// The mode code at Position; Offset receives the vertical offset.
TMode ReadMode(const TBits& Bits, Cardinal& Position, Integer& Offset) {
  const Cardinal v = Bits.Peek(Position);
  auto take = [&](Integer Length, TMode Mode) {
    Position += Cardinal(Length);
    return Mode;
  };
  if (v >> 31) return Offset = 0, take(1, mVertical);
  if ((v >> 29) == 3) return Offset = 1, take(3, mVertical);
  if ((v >> 29) == 2) return Offset = -1, take(3, mVertical);
  if ((v >> 29) == 1) return take(3, mHorizontal);
  if ((v >> 28) == 1) return take(4, mPass);
  if ((v >> 26) == 3) return Offset = 2, take(6, mVertical);
  if ((v >> 26) == 2) return Offset = -2, take(6, mVertical);
  if ((v >> 25) == 3) return Offset = 3, take(7, mVertical);
  if ((v >> 25) == 2) return Offset = -3, take(7, mVertical);
  if ((v >> 22) == 0xF) return take(10, mExtension);
  if ((v >> 20) == 1) return take(12, mEol);
  return mNone;
}

}  // namespace

void CcittBuildTrees() {
  std::call_once(TreesBuilt, [] {
    Build(Trees[0], CcittWhiteCodes);
    Build(Trees[1], CcittBlackCodes);
  });
}

Integer CcittDecodeCode(const Byte* Data, Integer DataLength, Cardinal BitPosition, Integer FillOrder, Integer Colour) {
  CcittBuildTrees();
  return DecodeCode(TBits(Data, DataLength, FillOrder), BitPosition, Colour & 1);
}

Cardinal CcittDecodeRow1D(Byte* Row, const Byte* Data, Integer DataLength, Integer Width, Cardinal BitPosition,
                          Integer FillOrder, bool* Damaged) {
  CcittBuildTrees();
  bool damaged = false;
  const Cardinal end = Row1D(Row, TBits(Data, DataLength, FillOrder), Width, BitPosition, TRowStart::AfterEol, damaged);
  if (Damaged) *Damaged = damaged;
  return end;
}

Integer CcittDecodeMHRow(Byte* Row, const Byte* Data, Integer DataLength, Integer Width, Integer FillOrder,
                         bool* Damaged) {
  CcittBuildTrees();
  bool damaged = false;
  const Cardinal end = Row1D(Row, TBits(Data, DataLength, FillOrder), Width, 0, TRowStart::AtCode, damaged);
  if (Damaged) *Damaged = damaged;
  return Integer((end + 7) / 8);
}

Cardinal CcittDecodeRow2D(Byte* Row, const Byte* Data, Integer DataLength, Integer Width, Byte* ReferenceLine,
                          Cardinal BitPosition, Integer FillOrder, bool EolAware, bool* Damaged) {
  CcittBuildTrees();
  const TBits bits(Data, DataLength, FillOrder);
  const std::size_t bytes = std::size_t((Width + 7) / 8);
  std::memset(Row, 0xFF, bytes);
  Cardinal pos = BitPosition;
  bool damaged = false;
  // An end of line before the row: in Group 3 its tag bit says how the row is coded; Group 4 data
  // end with their ends of line, so no row follows one.
  if (TakeEol(bits, pos)) {
    if (!EolAware) {
      damaged = true;
    } else {
      const Integer tag = bits.Bit(pos);
      ++pos;
      if (tag == 1) {
        pos = Row1D(Row, bits, Width, pos, TRowStart::AfterTag, damaged);
        if (Damaged) *Damaged = damaged;
        std::memcpy(ReferenceLine, Row, bytes);
        return pos;
      }
    }
  }
  Integer a0 = -1, colour = 1;  // 1 white, 0 black
  while (!damaged && a0 < Width && pos < bits.Total()) {
    Integer offset = 0;
    const Cardinal modeAt = pos;
    const TMode mode = ReadMode(bits, pos, offset);
    const Integer start = a0 < 0 ? 0 : a0;
    if (mode == mNone || mode == mEol) {
      // No code, or an end of line before the row is whole (left for the next row).
      pos = modeAt;
      damaged = true;
      if (colour == 0) Black(Row, start, Width);
      break;
    }
    const Integer b1 = NextChange(ReferenceLine, Width, a0, colour);
    const Integer b2 = AnyChange(ReferenceLine, Width, b1);
    if (mode == mPass) {
      // A pass ends before the change it passes, which is inside the row.
      if (b2 >= Width) {
        damaged = true;
        break;
      }
      if (colour == 0) Black(Row, start, b2);
      a0 = b2;
    } else if (mode == mVertical) {
      // A change past the row's end, or before the last one.
      if (b1 + offset > Width || b1 + offset < start) {
        damaged = true;
        break;
      }
      const Integer a1 = b1 + offset;
      if (colour == 0) Black(Row, start, a1);
      a0 = a1;
      colour ^= 1;
    } else if (mode == mHorizontal) {
      const Integer first = ReadRun(bits, pos, colour == 1 ? 0 : 1);
      const Integer second = first < 0 ? -1 : ReadRun(bits, pos, colour == 1 ? 1 : 0);
      // Two runs must follow, and they end inside the row.
      if (first < 0 || second < 0 || Int64(start) + first + second > Width) {
        damaged = true;
        break;
      }
      const Integer a1 = start + first, a2 = a1 + second;
      if (colour == 0) Black(Row, start, a1);
      else Black(Row, a1, a2);
      a0 = a2;
    } else {
      // Uncompressed mode: the pixels stay white; only its codes are passed over.
      for (;;) {
        Integer zeros = 0;
        while (zeros < 11 && pos < bits.Total() && bits.Bit(pos) == 0) ++pos, ++zeros;
        if (pos >= bits.Total()) break;
        ++pos;
        const Integer count = zeros + 1;
        if (count <= 5) a0 = start + count;
        else if (count == 6) a0 = start + 5;
        else {
          colour = bits.Bit(pos) ? 0 : 1;
          ++pos;
          a0 = start + count - 7;
          break;
        }
      }
    }
  }
  // The data ended inside the row.
  if (a0 < Width) damaged = true;
  if (Damaged) *Damaged = damaged;
  std::memcpy(ReferenceLine, Row, bytes);
  return pos;
}
