#include <cstring>
#include <vector>

#include "image/codecs/tiff/TiffCcitt.h"
#include "image/codecs/tiff/TiffLzw.h"
#include "image/codecs/tiff/TiffLzwEncode.h"
#include "image/params/IOSettings.h"

namespace {
constexpr Integer TableSize = 4096;
constexpr Integer LongestString = 4096;
}  // namespace

// Strings are kept as a prefix code and a last byte; a string is written backwards from its end.
struct TTiffLzwDecoder {
  const Byte* Data = nullptr;
  Int64 Bits = 0;  // bits in the data
  Int64 BitPos = 0;
  Integer RowLength = 0;
  std::vector<Byte> Out;  // room for a row and the longest string
  Integer Valid = 0;      // decoded bytes not yet returned (from the start of Out)
  Integer Given = 0;      // bytes at the start of Out returned by the last call
  Integer Width = 9;
  Integer Previous = -1;
  Integer NextFree = TiffLzwFirstFree;
  bool Ended = false;
  Word Prefix[TableSize];
  Byte Suffix[TableSize];
  Byte First[TableSize];
  Word Length[TableSize];

  TTiffLzwDecoder(const Byte* AData, Integer Size, Integer Row)
      : Data(AData), Bits(Int64(Size) * 8), RowLength(Row), Out(std::size_t(Row) + LongestString) {
    for (Integer i = 0; i < 256; ++i) {
      Prefix[i] = 0;
      Suffix[i] = Byte(i);
      First[i] = Byte(i);
      Length[i] = 1;
    }
  }

  // -1 when the data has no whole code left.
  Integer ReadCode() {
    if (BitPos + Width > Bits) return -1;
    const Int64 byte = BitPos >> 3;
    const Int64 bytes = Bits >> 3;
    Cardinal v;
    if (byte + 4 <= bytes) {
      v = (Cardinal(Data[byte]) << 24) | (Cardinal(Data[byte + 1]) << 16) | (Cardinal(Data[byte + 2]) << 8) | Data[byte + 3];
    } else {
      v = 0;
      for (Integer i = 0; i < 4; ++i) v = (v << 8) | (byte + i < bytes ? Data[byte + i] : 0);
    }
    const Cardinal code = (v << (BitPos & 7)) >> (32 - Width);
    BitPos += Width;
    return Integer(code);
  }

  void Append(Integer Code) {
    const Integer n = Length[Code];
    Byte* p = Out.data() + Valid + n - 1;
    for (Integer c = Code; c >= 256; c = Prefix[c]) *p-- = Suffix[c];
    *p = First[Code];
    Valid += n;
  }

  // The previous string followed by Byte; false when the table is full.
  bool AddEntry(Byte Last) {
    if (NextFree >= TableSize) return false;
    Prefix[NextFree] = Word(Previous);
    Suffix[NextFree] = Last;
    First[NextFree] = First[Previous];
    Length[NextFree] = Word(Length[Previous] + 1);
    ++NextFree;
    if (NextFree == 511) Width = 10;
    else if (NextFree == 1023) Width = 11;
    else if (NextFree == 2047) Width = 12;
    return true;
  }

  void Reset() {
    NextFree = TiffLzwFirstFree;
    Width = 9;
    Previous = -1;
  }

  // False on bad data or when the row cannot be completed.
  bool Fill() {
    while (Valid < RowLength) {
      if (Ended) return false;
      const Integer c = ReadCode();
      if (c < 0 || c == TiffLzwEndCode) {
        Ended = true;
        return false;
      }
      if (c == TiffLzwClearCode) {
        Reset();
        continue;
      }
      if (Previous < 0) {
        // The first code after a clear (or of a stream without one) adds nothing.
        if (c >= 256) return false;
        Append(c);
      } else if (c < NextFree) {
        Append(c);
        if (!AddEntry(First[c])) return false;
      } else if (c == NextFree) {
        if (!AddEntry(First[Previous])) return false;
        Append(c);
      } else {
        return false;
      }
      Previous = c;
    }
    return true;
  }
};

Byte* TiffLzwDecode(const Byte* Data, Integer DataSize, Integer RowLength, TTiffLzwDecoder*& State) {
  if (!Data) {
    delete State;
    State = nullptr;
    return nullptr;
  }
  if (RowLength <= 0 || DataSize < 0) return nullptr;
  if (!State) State = new TTiffLzwDecoder(Data, DataSize, RowLength);
  TTiffLzwDecoder& s = *State;
  if (s.Given > 0) {
    s.Valid -= s.Given;
    if (s.Valid > 0) std::memmove(s.Out.data(), s.Out.data() + s.Given, std::size_t(s.Valid));
    s.Given = 0;
  }
  if (!s.Fill()) return nullptr;
  s.Given = s.RowLength;
  return s.Out.data();
}

void TiffInstallLzwCoders() {
  IEDefTIFFLZWDecompress = &TiffLzwDecode;
  IEDefTIFFLZWCompress = &TiffLzwEncode;
  CcittBuildTrees();
}
