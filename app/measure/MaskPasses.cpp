#include "app/measure/MaskPasses.h"

#include <algorithm>
#include <cstring>

#include "app/measure/Percent.h"

namespace {

// One row of a 1- or 8-bit mask, clipped to the mask's width; rows below the mask are empty.
struct TMaskRow {
  const Byte* Bits = nullptr;
  int Width = 0;
  bool OneBit = true;

  TMaskRow(const TIEMask& Mask, int Y) {
    if (Mask.Bits() == nullptr || Y < 0 || Y >= Mask.Height()) return;
    Bits = Mask.GetScanline(Y);
    Width = Mask.Width();
    OneBit = Mask.BitsPerPixel() == 1;
  }
  bool IsSet(int X) const {
    if (X >= Width) return false;
    return OneBit ? (Bits[X >> 3] & (0x80 >> (X & 7))) != 0 : Bits[X] != 0;
  }
};

void Progress(TMeasureHost& Host, int Percent) {
  Host.Progress(Percent);
  Host.ProcessMessages();
}

// The rows and columns of the mask's box that lie in the image.
struct TBoxSpan {
  int X1, Y1, X2, Y2;
  TBoxSpan(const TIEMask& Mask, int Width, int Height)
      : X1(std::max(0, Mask.X1)), Y1(std::max(0, Mask.Y1)),
        X2(std::min({Mask.X2, Width - 1, Mask.Width() - 1})),
        Y2(std::min({Mask.Y2, Height - 1, Mask.Height() - 1})) {}
};

template <class Paint>
void OverBox(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask, TMeasureHost& Host,
             Paint paint) {
  if (Mask.IsEmpty()) return;
  const TBoxSpan box(Mask, Width, Height);
  for (int y = box.Y1; y <= box.Y2; ++y) {
    Byte* p = Row(y);
    const TMaskRow m(Mask, y);
    for (int x = box.X1; x <= box.X2; ++x)
      if (m.IsSet(x)) paint(p + 3 * x);
    Progress(Host, PercentTrunc(y - box.Y1, box.Y2 - box.Y1, 100));
  }
}

}  // namespace

void MaskPassRows(const TRgbRowSource& Row, int Width, int Height, TIEMask& Mask, int T, TMeasureHost& Host) {
  // (B + G + R) div 3 > T exactly when B + G + R > 3T + 2.
  const int limit = 3 * T + 2;
  const int w = std::min(Width, Mask.Width());
  const bool oneBit = Mask.BitsPerPixel() == 1;
  for (int y = Height - 1; y >= 0; --y) {
    const Byte* p = Row(y);
    if (y < Mask.Height() && Mask.Bits() != nullptr && w > 0) {
      Byte* bits = Mask.GetScanline(y);
      int first = -1, last = -1;
      for (int x = 0; x < w; ++x, p += 3) {
        if (p[0] + p[1] + p[2] <= limit) continue;
        if (oneBit)
          bits[x >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
        else
          bits[x] = 1;
        if (first < 0) first = x;
        last = x;
      }
      if (first >= 0) {
        if (!oneBit) Mask.Full = false;  // an 8-bit mask holding 1 is not full
        Mask.X1 = std::min(Mask.X1, first);
        Mask.X2 = std::max(Mask.X2, last);
        Mask.Y1 = std::min(Mask.Y1, y);
        Mask.Y2 = std::max(Mask.Y2, y);
      }
    }
    Progress(Host, 100 - PercentRound(y, Height - 1, 0));
  }
}

void BlueGreyPassRows(const TRgbRowSource& Row, int Width, int Height, TMeasureHost& Host) {
  for (int y = 0; y < Height; ++y) {
    Byte* p = Row(y);
    for (int x = 0; x < Width; ++x, p += 3) p[1] = p[2] = p[0];
    Progress(Host, PercentRound(y, Height - 1, 100));
  }
}

void ClearOutsideMaskRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask,
                          TMeasureHost& Host) {
  for (int y = Height - 1; y >= 0; --y) {
    Byte* p = Row(y);
    const TMaskRow m(Mask, y);
    int x = 0;
    if (m.OneBit && m.Bits != nullptr) {
      // Whole bytes of the mask first: eight pixels kept or cleared at once.
      const int whole = std::min(Width, m.Width) / 8;
      for (int i = 0; i < whole; ++i, x += 8) {
        const Byte b = m.Bits[i];
        if (b == 0xFF) continue;
        if (b == 0) {
          std::memset(p + 3 * x, 0, 24);
          continue;
        }
        for (int k = 0; k < 8; ++k)
          if (!(b & (0x80 >> k))) std::memset(p + 3 * (x + k), 0, 3);
      }
    }
    for (; x < Width; ++x)
      if (!m.IsSet(x)) std::memset(p + 3 * x, 0, 3);
    Progress(Host, 100 - PercentTrunc(y, Height, 0));
  }
}

void SplitKernelsRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask, int T,
                      TMeasureHost& Host) {
  OverBox(Row, Width, Height, Mask, Host, [T](Byte* p) {
    p[1] = p[1] < T ? 0 : 255;
    p[0] = 0;
    p[2] = 255;
  });
}

void PaintRemovedAreasRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask,
                           TMeasureHost& Host) {
  OverBox(Row, Width, Height, Mask, Host, [](Byte* p) {
    if (p[2] != 0) return;
    p[0] = 255;
    p[1] = 0;
  });
}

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
