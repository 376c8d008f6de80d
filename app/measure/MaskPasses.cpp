/*
 * Walks 24-bit images row by row, either building the mask from pixel brightness or recolouring
 * pixels by what the mask holds. EachRow finishes the work on a row before its progress is shown
 * and messages run. TMaskRow hides the mask's depth and its limits, and OverBox restricts a pass
 * to the mask's box. The two colouring passes depend on order: SplitKernels marks kernel pixels
 * with a full red channel, and PaintRemovedAreas later recognises them by it.
 */
#include "app/measure/MaskPasses.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/measure/Percent.h"

namespace {

// One row of a 1- or 8-bit mask, clipped to the mask's width; rows below the mask are empty.
struct TMaskRow {
  const Byte* Bits = nullptr;
  int Width = 0;
  bool OneBit = true;

  // For a row outside the mask, or a mask without bits, the defaults stay: Width 0 makes IsSet
  // answer false before the null Bits is read.
  TMaskRow(const TIEMask& Mask, int Y) {
    if (Mask.Bits() == nullptr || Y < 0 || Y >= Mask.Height()) return;
    Bits = Mask.GetScanline(Y);
    Width = Mask.Width();
    OneBit = Mask.BitsPerPixel() == 1;
  }
  // The leftmost pixel is the highest bit: X = 10 tests bit 0x20 of byte 1. X must not be
  // negative.
  bool IsSet(int X) const {
    if (X >= Width) return false;
    return OneBit ? (Bits[X >> 3] & (0x80 >> (X & 7))) != 0 : Bits[X] != 0;
  }
};

// Work(i), then Report(i) (progress and messages), for every row index in turn.
template <class Work, class Report>
void EachRow(int Count, Work&& work, Report&& report) {
  for (int i = 0; i < Count; ++i) {
    work(i);
    report(i);
  }
}

void Progress(TMeasureHost& Host, int Percent) {
  Host.Progress(Percent);
  Host.ProcessMessages();
}

// Over the rows and columns of the mask's box that lie in the image: Paint on every set pixel.
template <class Paint>
void OverBox(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask, TMeasureHost& Host,
             Paint paint) {
  if (Mask.IsEmpty()) return;
  // The box's borders are inclusive, hence the - 1 on the sizes. A box wholly outside the image
  // leaves a count of 0 or less, and EachRow then does nothing.
  const int x1 = std::max(0, Mask.X1), y1 = std::max(0, Mask.Y1);
  const int x2 = std::min({Mask.X2, Width - 1, Mask.Width() - 1});
  const int y2 = std::min({Mask.Y2, Height - 1, Mask.Height() - 1});
  EachRow(
      y2 - y1 + 1,
      [&](int i) {
        const int y = y1 + i;
        Byte* p = Row(y);
        const TMaskRow m(Mask, y);
        for (int x = x1; x <= x2; ++x) {
          // The shortcut takes a whole mask byte only when x is a multiple of 8 and all eight
          // pixels lie inside both the box and the mask. Otherwise pixels are tested singly.
          if ((x & 7) == 0 && x + 7 <= x2 && m.OneBit && x + 8 <= m.Width) {
            const Byte b = m.Bits[x >> 3];
            if (b == 0x00) {
              // Seven here and one from the loop step past the eight pixels.
              x += 7;
              continue;
            }
            if (b == 0xFF) {
              for (Byte* q = p + 3 * x, *e = q + 24; q < e; q += 3) paint(q);
              x += 7;
              continue;
            }
          }
          if (m.IsSet(x)) paint(p + 3 * x);
        }
      },
      [&](int i) { Progress(Host, PercentTrunc(i, y2 - y1, 100)); });
}

}  // namespace

void MaskPassRows(const TRgbRowSource& Row, int Width, int Height, TIEMask& Mask, int T, TMeasureHost& Host) {
  // (B + G + R) div 3 > T exactly when B + G + R > 3T + 2.
  const int limit = 3 * T + 2;
  const int w = std::min(Width, Mask.Width());
  const bool oneBit = Mask.BitsPerPixel() == 1;
  const bool hasBits = Mask.Bits() != nullptr && w > 0;
  // The columns of the outermost set pixels in each row, -1 where the row has none. The work step
  // fills them and the report step merges them into the box.
  std::vector<int> first(std::max(Height, 0), -1), last(std::max(Height, 0), -1);
  EachRow(
      Height,
      [&](int i) {
        const int y = Height - 1 - i;
        // Rows the mask does not have keep their -1, so they leave the box alone but still advance
        // the progress.
        if (!hasBits || y >= Mask.Height()) return;
        const Byte* p = Row(y);
        Byte* bits = Mask.GetScanline(y);
        int f = -1, l = -1;
        if (oneBit) {
          for (int x0 = 0; x0 < w; x0 += 8, p += 24) {
            // The last byte may cover fewer than eight pixels: with w = 21 it takes 5, and its
            // remaining bits stay 0.
            const int n = std::min(8, w - x0);
            unsigned byte = 0;
            for (int k = 0; k < n; ++k)
              byte |= unsigned(p[3 * k] + p[3 * k + 1] + p[3 * k + 2] > limit) << (7 - k);
            // Also needed because the bit counts below are undefined for 0.
            if (byte == 0) continue;
            bits[x0 >> 3] |= static_cast<Byte>(byte);
            // The shift puts the byte at the top of the 32-bit word, so leading zeros count pixels
            // from the left. With x0 = 16 and byte 0x18, f becomes 16 + 3 = 19 and l becomes 16 +
            // 7 - 3 = 20.
            if (f < 0) f = x0 + __builtin_clz(byte << 24);
            l = x0 + 7 - __builtin_ctz(byte);
          }
        } else {
          for (int x = 0; x < w; ++x, p += 3)
            if (p[0] + p[1] + p[2] > limit) {
              bits[x] = 1;
              if (f < 0) f = x;
              l = x;
            }
        }
        first[y] = f;
        last[y] = l;
      },
      [&](int i) {
        const int y = Height - 1 - i;
        // Without this test the -1 of an empty row would pull X1 out of the image.
        if (first[y] >= 0) {
          if (!oneBit) Mask.Full = false;  // an 8-bit mask holding 1 is not full
          Mask.X1 = std::min(Mask.X1, first[y]);
          Mask.X2 = std::max(Mask.X2, last[y]);
          Mask.Y1 = std::min(Mask.Y1, y);
          Mask.Y2 = std::max(Mask.Y2, y);
        }
        // The rows run upwards, so the share still to do is subtracted to make the bar rise.
        Progress(Host, 100 - PercentRound(y, Height - 1, 0));
      });
}

void BlueGreyPassRows(const TRgbRowSource& Row, int Width, int Height, TMeasureHost& Host) {
  EachRow(
      Height,
      [&](int y) {
        Byte* p = Row(y);
        // With three equal channels, a later (B + G + R) div 3 gives exactly the old blue value.
        for (int x = 0; x < Width; ++x, p += 3) p[1] = p[2] = p[0];
      },
      [&](int y) { Progress(Host, PercentRound(y, Height - 1, 100)); });
}

void ClearOutsideMaskRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask,
                          TMeasureHost& Host) {
  EachRow(
      Height,
      [&](int i) {
        const int y = Height - 1 - i;
        Byte* p = Row(y);
        const TMaskRow m(Mask, y);
        int x = 0;
        if (m.OneBit && m.Bits != nullptr) {
          // Whole bytes of the mask first: eight pixels kept or cleared at once.
          const int whole = std::min(Width, m.Width) / 8;
          for (int i8 = 0; i8 < whole; ++i8, x += 8) {
            const Byte b = m.Bits[i8];
            if (b == 0xFF) continue;
            if (b == 0) {
              std::memset(p + 3 * x, 0, 24);
              continue;
            }
            for (int k = 0; k < 8; ++k)
              if (!(b & (0x80 >> k))) std::memset(p + 3 * (x + k), 0, 3);
          }
        }
        // Takes the pixels after the last whole byte, every pixel under an 8-bit mask, and those
        // beyond the mask's width. The latter read as not set and become black, as does the whole
        // row when the mask lacks it.
        for (; x < Width; ++x)
          if (!m.IsSet(x)) std::memset(p + 3 * x, 0, 3);
      },
      [&](int i) { Progress(Host, 100 - PercentTrunc(Height - 1 - i, Height, 0)); });
}

void SplitKernelsRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask, int T,
                      TMeasureHost& Host) {
  OverBox(Row, Width, Height, Mask, Host, [T](Byte* p) {
    // Green is tested before it is overwritten. With T = 120, a green of 119 becomes 0 (red) and
    // 120 becomes 255 (yellow).
    p[1] = p[1] < T ? 0 : 255;
    p[0] = 0;
    p[2] = 255;
  });
}

void PaintRemovedAreasRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask,
                           TMeasureHost& Host) {
  OverBox(Row, Width, Height, Mask, Host, [](Byte* p) {
    // Pixels from SplitKernels have red 255 and are left alone. Red is already 0 past this point,
    // so setting blue and green is enough for pure blue.
    if (p[2] != 0) return;
    p[0] = 255;
    p[1] = 0;
  });
}

// Like the wrappers below, it takes the size from the bitmap and works on its rows in place; this
// one changes only the mask.
void MaskPass(TIEBitmap& Bitmap, TIEMask& Mask, int T, TMeasureHost& Host) {
  MaskPassRows(RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), Mask, T, Host);
}

void BlueGreyPass(TIEBitmap& Bitmap, TMeasureHost& Host) {
  BlueGreyPassRows(RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), Host);
}

void ClearOutsideMask(TIEBitmap& Bitmap, const TIEMask& Mask, TMeasureHost& Host) {
  ClearOutsideMaskRows(RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), Mask, Host);
}

void SplitKernels(TIEBitmap& Bitmap, const TIEMask& Mask, int T, TMeasureHost& Host) {
  SplitKernelsRows(RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), Mask, T, Host);
}

void PaintRemovedAreas(TIEBitmap& Bitmap, const TIEMask& Mask, TMeasureHost& Host) {
  PaintRemovedAreasRows(RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), Mask, Host);
}
