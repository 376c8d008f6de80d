#include "image/codecs/tiff/TiffLzwEncode.h"

#include <vector>

#include "platform/rtl/Stream.h"

namespace {
// The last code a 12-bit table takes before the coder clears it (the reader adds one more).
constexpr Integer TableFull = 4094;
constexpr Integer TiffLzwEncodeHashSize = 8192;  // a power of two above the table size
}  // namespace

struct TTiffLzwEncoder {
  // Open addressing from (prefix, byte) to code; Keys[i] -1 is free.
  std::vector<Integer> Keys = std::vector<Integer>(TiffLzwEncodeHashSize, -1);
  std::vector<Word> Codes = std::vector<Word>(TiffLzwEncodeHashSize, 0);
  Integer Prefix = -1;  // the string matched so far, -1 before the first byte
  Integer NextCode = TiffLzwFirstFree;
  Integer Width = 9;
  Cardinal BitBuffer = 0;
  Integer BitCount = 0;
  std::vector<Byte> Out;

  void Put(Integer Code) {
    BitBuffer = BitBuffer << Width | Cardinal(Code);
    BitCount += Width;
    while (BitCount >= 8) {
      BitCount -= 8;
      Out.push_back(Byte(BitBuffer >> BitCount));
    }
  }
  // A new code makes the table one longer: the width grows when the next code would not fit.
  void Grow() {
    ++NextCode;
    if (NextCode > (1 << Width) - 1 && Width < 12) ++Width;
  }
  void Clear() {
    Put(TiffLzwClearCode);
    std::fill(Keys.begin(), Keys.end(), -1);
    NextCode = TiffLzwFirstFree;
    Width = 9;
  }
  static Integer Slot(Integer Key) { return Integer((Cardinal(Key) * 2654435761u) >> 19) & (TiffLzwEncodeHashSize - 1); }

  void Code(const Byte* Data, Integer Count) {
    for (Integer i = 0; i < Count; ++i) {
      const Integer c = Data[i];
      if (Prefix < 0) {
        Prefix = c;
        continue;
      }
      const Integer key = Prefix << 8 | c;
      Integer slot = Slot(key);
      while (Keys[std::size_t(slot)] != -1 && Keys[std::size_t(slot)] != key) slot = (slot + 1) & (TiffLzwEncodeHashSize - 1);
      if (Keys[std::size_t(slot)] == key) {
        Prefix = Codes[std::size_t(slot)];
        continue;
      }
      Put(Prefix);
      Keys[std::size_t(slot)] = key;
      Codes[std::size_t(slot)] = Word(NextCode);
      Grow();
      if (NextCode >= TableFull) Clear();
      Prefix = c;
    }
  }
  void Finish() {
    if (Prefix >= 0) {
      Put(Prefix);
      // The reader adds a code for this string before it reads the end code.
      Grow();
    }
    Put(TiffLzwEndCode);
    if (BitCount > 0) Out.push_back(Byte(BitBuffer << (8 - BitCount)));
    BitCount = 0;
  }
};

void TiffLzwEncode(const Byte* Data, Integer Count, TStream& Stream, TTiffLzwEncoder*& State) {
  if (!State) {
    State = new TTiffLzwEncoder;
    State->Put(TiffLzwClearCode);
  }
  if (Data) {
    State->Code(Data, Count);
  } else {
    State->Finish();
  }
  if (!State->Out.empty()) Stream.WriteBuffer(State->Out.data(), Integer(State->Out.size()));
  State->Out.clear();
  if (!Data) {
    delete State;
    State = nullptr;
  }
}
