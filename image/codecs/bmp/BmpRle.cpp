// RLE8 and RLE4 of BMP files: decoding of a whole block and encoding of one row.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {

// Decoding with the column, row and pixel rules of both variants. Never reads past Data and
// never writes outside the bitmap.
class TRleDecoder {
 public:
  TRleDecoder(TIEBitmap& Bitmap, const TIERGBTriple* Palette, Integer PaletteCount, Integer TopRow, bool Four)
      : FBitmap(Bitmap), FPalette(Palette), FCount(PaletteCount), FTopRow(TopRow), FFour(Four),
        FNative(Bitmap.GetPixelFormat() == ie8p), FWidth(Bitmap.GetWidth()), FHeight(Bitmap.GetHeight()) {}

  // Each turn of the loop takes a two-byte code: a count above zero repeats the second byte, and a
  // zero count makes the second byte an escape. A false result undoes nothing, so pixels stored
  // before the failure stay in the bitmap.
  bool Run(const Byte* D, Integer Size, TIEIOProgressRec& Progress) {
    const double step = FHeight > 0 ? 100.0 / FHeight : 0;
    Integer y = FHeight - 1;
    SelectRow(y);
    Integer pos = 0;
    while (Size - pos >= 2) {
      const Byte n = D[pos], v = D[pos + 1];
      pos += 2;
      if (n > 0) {
        if (FFour) {
          // A 4-bit run alternates the two halves of v, high half first: n = 5 with v = 0x1C gives
          // 1, 12, 1, 12, 1.
          for (Integer i = 0; i < n; ++i) Put4((i & 1) ? (v & 15) : (v >> 4));
        } else {
          for (Integer i = 0; i < n; ++i) Put8(v);
        }
        continue;
      }
      if (v == 0) {  // end of line
        // An end of line on row 0 finishes the picture, so an end-of-bitmap code behind it is not
        // needed and stays unread.
        if (--y < 0) return !FBad;
        SelectRow(y);
        Progress.Report(static_cast<Integer>((FHeight - y) * step));
        if (Progress.IsAborting()) return !FBad;
      } else if (v == 1) {  // end of bitmap
        return !FBad;
      } else if (v == 2) {  // delta
        if (Size - pos < 2) return false;
        const Integer dx = D[pos], dy = D[pos + 1];
        pos += 2;
        if (dy > y) return false;  // beyond the last row: damaged
        // The column is saved first because SelectRow sets FX to 0. From column 5 of row 10, a
        // delta of 3, 2 continues at column 8 of row 8.
        const Integer x = FX + dx;
        y -= dy;
        SelectRow(y);
        FX = x;
      } else {  // absolute run of v pixels
        const Integer bytes = FFour ? (v + 1) / 2 : v;
        if (Size - pos < bytes) return false;
        for (Integer i = 0; i < v; ++i) {
          if (FFour) {
            const Byte b = D[pos + i / 2];
            Put4((i & 1) ? (b & 15) : (b >> 4));
          } else {
            Put8(D[pos + i]);
          }
        }
        // Absolute data is padded to an even length: five 4-bit pixels take 3 bytes and advance
        // pos by 4. The pad byte is not part of the size check above, so pos may end one past
        // Size; the signed Size - pos in the loop condition then ends the loop.
        pos += bytes + (bytes & 1);
      }
    }
    // The data ended: damaged when rows were still to come.
    return y <= 0 && !FBad;
  }

 private:
  void SelectRow(Integer y) {
    // TopRow sets the vertical direction, as y falls from FHeight - 1 to 0. With height 4, TopRow
    // 0 fills scanlines 3, 2, 1, 0 and TopRow 3 fills 0, 1, 2, 3.
    FRow = FBitmap.GetScanline(std::abs(FTopRow - y));
    FX = 0;
  }
  void Store(Integer x, Byte Index) {
    // An index outside the palette does not stop the decoding; the flag stays set and turns the
    // final result of Run to false.
    if (Index >= FCount) FBad = true;
    if (FNative) {
      FRow[x] = Index;
    } else {
      std::memcpy(FRow + x * 3, &FPalette[Index], 3);
    }
  }
  // Pixels beyond the last column are dropped (encoders pad odd rows with one more pixel).
  void Put8(Byte Index) {
    if (FX < FWidth) Store(FX, Index);
    ++FX;
  }
  void Put4(Byte Index) { Put8(Index); }

  TIEBitmap& FBitmap;
  const TIERGBTriple* FPalette;
  Integer FCount, FTopRow;
  bool FFour, FNative;
  Integer FWidth, FHeight;
  Byte* FRow = nullptr;
  Integer FX = 0;
  bool FBad = false;
};

// Writes K pending literal pixels in pieces of at most 255 and returns the bytes written; K = 0
// writes nothing. Pieces of one or two pixels must be stored as runs, because 0, 1 and 0, 2 are
// the end-of-bitmap and delta codes.
Integer Flush(const Byte* P, Integer K, Byte* O, bool Four) {
  Integer o = 0;
  while (K > 0) {
    const Integer m = std::min(K, 255);
    if (m == 1) {
      O[o++] = 1;
      O[o++] = Four ? static_cast<Byte>(P[0] << 4) : P[0];
    } else if (m == 2) {
      if (Four) {
        O[o++] = 2;
        O[o++] = static_cast<Byte>((P[0] << 4) | (P[1] & 15));
      } else {
        O[o++] = 1;
        O[o++] = P[0];
        O[o++] = 1;
        O[o++] = P[1];
      }
    } else {
      O[o++] = 0;
      O[o++] = static_cast<Byte>(m);
      Integer bytes;
      if (Four) {
        bytes = (m + 1) / 2;
        for (Integer i = 0; i < bytes; ++i) {
          const Byte hi = P[2 * i] & 15;
          const Byte lo = 2 * i + 1 < m ? (P[2 * i + 1] & 15) : 0;
          O[o++] = static_cast<Byte>((hi << 4) | lo);
        }
      } else {
        bytes = m;
        std::memcpy(O + o, P, static_cast<size_t>(m));
        o += m;
      }
      if (bytes & 1) O[o++] = 0;
    }
    P += m;
    K -= m;
  }
  return o;
}

// The pixels from lit up to i are literals not yet written; they must be flushed before a run is
// stored, or the order would change. For RLE8 the row 5, 5, 5, 7 becomes 3, 5, 1, 7, 0, 0.
Integer EncodeRow(const Byte* P, Integer N, Byte* O, bool Four) {
  Integer o = 0, lit = 0, i = 0;
  while (i < N) {
    if (i - lit >= 255) {
      o += Flush(P + lit, 255, O + o, Four);
      lit += 255;
    }
    if (i + 1 < N && P[i] == P[i + 1]) {
      o += Flush(P + lit, i - lit, O + o, Four);
      Integer j = i;
      while (j < N && P[j] == P[i] && j - i < 255) ++j;
      // The count has to fit one byte, so 300 equal pixels become a run of 255 and one of 45.
      O[o++] = static_cast<Byte>(j - i);
      O[o++] = Four ? static_cast<Byte>(((P[i] & 15) << 4) | (P[i] & 15)) : P[i];
      i = j;
      lit = i;
    } else {
      ++i;
    }
  }
  o += Flush(P + lit, N - lit, O + o, Four);
  // Every row closes with the end-of-line code; the end-of-bitmap code is left to the caller.
  O[o++] = 0;
  O[o++] = 0;
  return o;
}

}  // namespace

bool DecodeBmpRle8(TIEBitmap& Bitmap, const Byte* Data, Integer DataSize, const TIERGBTriple* Palette,
                   Integer PaletteCount, TIEIOProgressRec& Progress, Integer TopRow) {
  return TRleDecoder(Bitmap, Palette, PaletteCount, TopRow, false).Run(Data, DataSize, Progress);
}

bool DecodeBmpRle4(TIEBitmap& Bitmap, const Byte* Data, Integer DataSize, const TIERGBTriple* Palette,
                   Integer PaletteCount, TIEIOProgressRec& Progress, Integer TopRow) {
  return TRleDecoder(Bitmap, Palette, PaletteCount, TopRow, true).Run(Data, DataSize, Progress);
}

Integer EncodeBmpRle8Row(const Byte* Indices, Integer Count, Byte* Output) {
  return EncodeRow(Indices, Count, Output, false);
}

Integer EncodeBmpRle4Row(const Byte* Indices, Integer Count, Byte* Output) {
  return EncodeRow(Indices, Count, Output, true);
}
