#include <algorithm>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/gif/GifLzw.h"
#include "platform/rtl/Stream.h"

namespace {
constexpr Integer MaxCodes = 4096;

// Places decoded indexes row by row; rows of an interlaced image go 0, 8, 16 ..., 4, 12 ...,
// 2, 6 ..., 1, 3 ... Pixels past the last row are dropped.
class TIndexSink {
 public:
  TIndexSink(Byte* Buffer, Integer Width, Integer Height, bool Interlaced)
      : FBuffer(Buffer), FWidth(Width), FHeight(Height), FInterlaced(Interlaced) {
    SetRow(0);
  }
  bool Done() const { return FPos == nullptr; }
  // Bytes that fit before the current span ends (the whole rest of a plain image, the current
  // row of an interlaced one).
  Int64 Room() const { return FRowEnd - FPos; }
  Byte* Ptr() const { return FPos; }
  void Advance(Integer Count) {
    FPos += Count;
    if (FPos == FRowEnd) NextRow();
  }
  // Copies Count bytes; answers False once the image is complete.
  bool Put(const Byte* Src, Integer Count) {
    while (Count > 0 && FPos) {
      const Integer n = static_cast<Integer>(std::min<Int64>(Count, FRowEnd - FPos));
      std::copy(Src, Src + n, FPos);
      FPos += n;
      Src += n;
      Count -= n;
      if (FPos == FRowEnd) NextRow();
    }
    return FPos != nullptr;
  }

 private:
  void SetRow(Integer Row) {
    FRow = Row;
    if (Row >= FHeight || FWidth <= 0) {
      FPos = FRowEnd = nullptr;
      return;
    }
    FPos = FBuffer + static_cast<Int64>(Row) * FWidth;
    // Rows of a plain image follow each other in the buffer: one span for all of them.
    FRowEnd = FInterlaced ? FPos + FWidth : FBuffer + static_cast<Int64>(FHeight) * FWidth;
  }
  void NextRow() {
    if (!FInterlaced) return SetRow(FHeight);
    Integer row = FRow + FStep;
    while (row >= FHeight && FPass < 4) {
      ++FPass;
      static const Integer start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
      if (FPass == 4) break;
      FStep = step[FPass];
      row = start[FPass];
    }
    SetRow(FPass == 4 ? FHeight : row);
  }
  Byte* FBuffer;
  Integer FWidth, FHeight;
  bool FInterlaced;
  Integer FRow = 0, FPass = 0, FStep = 8;
  Byte* FPos = nullptr;
  Byte* FRowEnd = nullptr;
};

// Codes of Width bits, least significant bit first, read straight from the sub-blocks (no copy of
// the data is collected first).
class TCodeReader {
 public:
  explicit TCodeReader(TIEByteReader& In) : FIn(In) {}
  // False when fewer than Width bits remain.
  bool Next(Integer Width, Integer& Code) {
    while (FBits < Width) {
      const Integer b = NextByte();
      if (b < 0) return false;
      FAcc |= static_cast<Cardinal>(b) << FBits;
      FBits += 8;
    }
    Code = static_cast<Integer>(FAcc & ((1u << Width) - 1));
    FAcc >>= Width;
    FBits -= Width;
    return true;
  }
  // Whole bytes not yet taken.
  bool BytesLeft() { return FLeft > 0 || NextBlock(); }
  // Reads what remains up to the terminator (or the end of the stream).
  void SkipRest() {
    while (NextByte() >= 0) {
    }
  }

 private:
  bool NextBlock() {
    if (FEnd) return false;
    const Integer len = FIn.Get();
    if (len <= 0) {
      FEnd = true;
      return false;
    }
    FLeft = len;
    return true;
  }
  Integer NextByte() {
    if (FLeft == 0 && !NextBlock()) return -1;
    const Integer b = FIn.Get();
    if (b < 0) {
      FEnd = true;
      FLeft = 0;
      return -1;
    }
    --FLeft;
    return b;
  }
  TIEByteReader& FIn;
  Integer FLeft = 0;  // bytes left in the current sub-block
  bool FEnd = false;
  Cardinal FAcc = 0;
  Integer FBits = 0;
};

enum class TDecodeResult { Ok, Bad };

TDecodeResult DecodeCodes(TCodeReader& Codes, Integer MinCodeSize, TIndexSink& Out) {
  const Integer clear = 1 << MinCodeSize, eoi = clear + 1;
  std::vector<Word> prefix(MaxCodes);
  std::vector<Byte> suffix(MaxCodes), first(MaxCodes);
  std::vector<Word> length(MaxCodes, 1);
  std::vector<Byte> stack(MaxCodes + 1);
  for (Integer i = 0; i < clear; ++i) {
    suffix[i] = first[i] = static_cast<Byte>(i);
    prefix[i] = 0;
  }
  Integer width = MinCodeSize + 1, limit = 1 << width, nextFree = eoi + 1;
  Integer prev = -1;  // none right after a clear
  bool tableFull = false;

  // Adds prev's string + C and widens the codes when the table reaches the limit.
  auto addEntry = [&](Byte C) {
    prefix[nextFree] = static_cast<Word>(prev);
    suffix[nextFree] = C;
    first[nextFree] = first[prev];
    length[nextFree] = static_cast<Word>(length[prev] + 1);
    ++nextFree;
    if (nextFree >= limit) {
      if (width == 12)
        tableFull = true;
      else {
        ++width;
        limit <<= 1;
      }
    }
  };
  // Writes the string of Code (below nextFree): straight into the image, last byte first, when it
  // fits in the current span, else through the stack.
  auto emit = [&](Integer Code) {
    const Integer len = length[Code];
    if (Out.Room() >= len) {
      Byte* p = Out.Ptr() + len;
      for (Integer i = len; i > 1; --i) {
        *--p = suffix[Code];
        Code = prefix[Code];
      }
      *--p = static_cast<Byte>(Code);
      Out.Advance(len);
      return !Out.Done();
    }
    Byte* top = stack.data() + stack.size();
    Byte* p = top;
    while (Code >= clear) {
      *--p = suffix[Code];
      Code = prefix[Code];
    }
    *--p = static_cast<Byte>(Code);
    return Out.Put(p, static_cast<Integer>(top - p));
  };

  Integer code;
  if (!Codes.Next(width, code)) return TDecodeResult::Ok;  // no data at all
  for (;;) {
    if (code == eoi) break;
    if (code == clear) {
      width = MinCodeSize + 1;
      limit = 1 << width;
      nextFree = eoi + 1;
      tableFull = false;
      do {
        if (!Codes.Next(width, code)) return TDecodeResult::Ok;
      } while (code == clear);
      if (code == eoi) return Codes.BytesLeft() ? TDecodeResult::Bad : TDecodeResult::Ok;
      if (code >= nextFree) code = 0;
      const Byte b = static_cast<Byte>(code);
      if (!Out.Put(&b, 1)) break;
      prev = code;
    } else if (code < nextFree) {
      // With a full table (no clear code yet: the deferred clear) codes keep their meaning and
      // nothing is added.
      if (!emit(code)) break;
      if (prev >= 0 && !tableFull) addEntry(first[code]);
      prev = code;
    } else if (code == nextFree && prev >= 0 && !tableFull) {
      addEntry(first[prev]);
      if (!emit(code)) break;
      prev = code;
    } else {
      return TDecodeResult::Bad;  // beyond the table
    }
    if (!Codes.Next(width, code)) break;
  }
  return TDecodeResult::Ok;
}
}  // namespace

bool GifLzwDecode(TStream& Stream, Integer Height, Integer Width, bool Interlaced, Byte* Buffer) {
  const Int64 start = Stream.Position();
  Byte minCodeSize = 0;
  // Index bytes hold at most 8 bits, so a larger code size cannot come from a sound file.
  if (Stream.Read(&minCodeSize, 1) != 1 || minCodeSize < 2 || minCodeSize > 8) {
    Stream.Seek(start, soBeginning);
    return false;
  }
  TIEByteReader in(Stream);
  TCodeReader codes(in);
  TIndexSink out(Buffer, Width, Height, Interlaced);
  if (DecodeCodes(codes, minCodeSize, out) == TDecodeResult::Bad) {
    Stream.Seek(start, soBeginning);
    return false;
  }
  codes.SkipRest();
  in.Sync();
  return out.Done();
}
