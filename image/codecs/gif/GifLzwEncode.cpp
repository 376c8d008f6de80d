/*
 * Turns palette indexes into GIF image data: the minimum code size byte, length-prefixed
 * sub-blocks of LZW codes and a zero terminator. GifLzwEncode passes the first pixel to Start, the
 * later ones to Add and then calls Finish. Output packs the codes low bit first, and PutByte
 * gathers the bytes into sub-blocks. Add advances FFree, from which Output decides the code width.
 */
#include <algorithm>
#include <vector>

#include "image/codecs/gif/GifLzw.h"
#include "image/params/IOSettings.h"
#include "platform/rtl/Stream.h"

namespace {
constexpr Integer HashSize = 5003;  // prime, about 80% occupancy at 4096 codes
constexpr Integer HashShift = 4;
constexpr Integer MaxCode = 4095;

// The hashed LZW of compress with GIF's codes: the width grows once the next free code passes the
// current maximum (no early change), and the table is cleared when it is full.
class TGifLzwEncoder {
 public:
  TGifLzwEncoder(TStream& Stream, Integer MinCodeSize)
      : FStream(Stream), FInitBits(MinCodeSize + 1), FClear(1 << MinCodeSize), FEnd(FClear + 1) {
    FBits = FInitBits;
    FMaxCode = (1 << FBits) - 1;
    FFree = FClear + 2;
    FHashKeys.assign(HashSize, -1);
    FHashCodes.assign(HashSize, 0);
  }

  void Start(Byte First) {
    FPrefix = First & (FClear - 1);
    Output(FClear);
  }
  void Add(Byte Pixel) {
    const Integer d = Pixel & (FClear - 1);
    const Integer key = (d << 12) + FPrefix;
    // Pixel 3 after prefix 5 gives key 12293 and slot 48 ^ 5 = 53; no slot here exceeds 4095.
    Integer i = (d << HashShift) ^ FPrefix;
    if (FHashKeys[i] == key) {
      FPrefix = FHashCodes[i];
      return;
    }
    if (FHashKeys[i] >= 0) {
      // The table size is prime, so this step can reach every slot, and fewer than 4096 are taken:
      // the search ends on a match or on a free slot, which the insertion below uses. From slot 53
      // the step is 4950, which wraps to 106.
      const Integer disp = i == 0 ? 1 : HashSize - i;
      do {
        i -= disp;
        if (i < 0) i += HashSize;
        if (FHashKeys[i] == key) {
          FPrefix = FHashCodes[i];
          return;
        }
      } while (FHashKeys[i] >= 0);
    }
    Output(FPrefix);
    FPrefix = d;
    if (FFree <= MaxCode) {
      FHashCodes[i] = static_cast<Word>(FFree++);
      FHashKeys[i] = key;
    } else {
      std::fill(FHashKeys.begin(), FHashKeys.end(), -1);
      FFree = FClear + 2;
      // Makes Output send the clear code at the old width and only then return to the initial one.
      FClearFlag = true;
      Output(FClear);
    }
  }
  void Finish() {
    Output(FPrefix);
    Output(FEnd);
  }

 private:
  void Output(Integer Code) {
    FAcc |= static_cast<Cardinal>(Code) << FAccBits;
    FAccBits += FBits;
    while (FAccBits >= 8) {
      PutByte(static_cast<Byte>(FAcc));
      FAcc >>= 8;
      FAccBits -= 8;
    }
    // Tested after the code is packed, so a new width starts with the next code: at 3 bits, growth
    // follows the code sent while FFree is 8.
    if (FFree > FMaxCode || FClearFlag) {
      if (FClearFlag) {
        FBits = FInitBits;
        FMaxCode = (1 << FBits) - 1;
        FClearFlag = false;
      } else {
        ++FBits;
        // FFree stops at 4096, so this limit keeps the width from reaching 13 bits.
        FMaxCode = FBits == 12 ? 4096 : (1 << FBits) - 1;
      }
    }
    if (Code == FEnd) {
      if (FAccBits > 0) PutByte(static_cast<Byte>(FAcc));
      FAcc = 0;
      FAccBits = 0;
      FlushBlock();
    }
  }
  void PutByte(Byte B) {
    FBlock[++FBlockLen] = B;
    if (FBlockLen >= 254) FlushBlock();
  }
  void FlushBlock() {
    // A zero length byte would end the image data early.
    if (FBlockLen == 0) return;
    FBlock[0] = static_cast<Byte>(FBlockLen);
    FStream.Write(FBlock, FBlockLen + 1);
    FBlockLen = 0;
  }

  TStream& FStream;
  const Integer FInitBits, FClear, FEnd;
  Integer FBits, FMaxCode, FFree;
  bool FClearFlag = false;
  Integer FPrefix = 0;
  std::vector<Integer> FHashKeys;
  std::vector<Word> FHashCodes;
  Cardinal FAcc = 0;
  Integer FAccBits = 0;
  Byte FBlock[256];
  Integer FBlockLen = 0;
};

// Row numbers in the order the file stores them.
std::vector<Integer> RowOrder(Integer Height, bool Interlaced) {
  std::vector<Integer> rows;
  rows.reserve(static_cast<size_t>(std::max(Height, 0)));
  if (!Interlaced) {
    for (Integer y = 0; y < Height; ++y) rows.push_back(y);
    return rows;
  }
  // Ten interlaced rows come out as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  static const Integer start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int p = 0; p < 4; ++p)
    for (Integer y = start[p]; y < Height; y += step[p]) rows.push_back(y);
  return rows;
}
}  // namespace

void GifLzwEncode(TStream& Stream, Integer Height, Integer Width, bool Interlaced, const Byte* Buffer,
                  Integer BitsPerPixel) {
  const Byte minCodeSize = static_cast<Byte>(std::clamp<Integer>(BitsPerPixel, 2, 8));
  Stream.Write(&minCodeSize, 1);
  TGifLzwEncoder enc(Stream, minCodeSize);
  bool started = false;
  if (Width > 0)
    for (const Integer y : RowOrder(Height, Interlaced)) {
      const Byte* row = Buffer + static_cast<Int64>(y) * Width;
      Integer x = 0;
      if (!started) {
        enc.Start(row[0]);
        started = true;
        x = 1;
      }
      for (; x < Width; ++x) enc.Add(row[x]);
    }
  // Without pixels the data still holds a clear code, one index 0 and the end code.
  if (!started) enc.Start(0);
  enc.Finish();
  const Byte terminator = 0;
  Stream.Write(&terminator, 1);
}

void GifInstallLzwCoders() {
  IEDefGIFLZWDecompress = &GifLzwDecode;
  IEDefGIFLZWCompress = &GifLzwEncode;
}
