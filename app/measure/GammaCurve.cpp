#include "app/measure/GammaCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/rtl/Numbers.h"


void BuildGammaLut(TGammaLut& Table, double X) {
  for (int i = 0; i < 256; ++i) {
    const Int64 v = Round(255.0 * std::pow(i / 255.0, 1.0 / X));
    Table[i] = static_cast<Byte>(std::clamp<Int64>(v, 0, 255));
  }
}

void MapBytes(Byte* Data, std::size_t Count, const TGammaLut& Table) {
  // Eight bytes per load and store: the table lookups are then the only per-byte work.
  std::size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, Data + i, 8);
    std::uint64_t r = 0;
    for (int k = 0; k < 8; ++k) r |= std::uint64_t(Table[(v >> (8 * k)) & 0xFF]) << (8 * k);
    std::memcpy(Data + i, &r, 8);
  }
  for (; i < Count; ++i) Data[i] = Table[Data[i]];
}

bool ApplyGammaLutRows(const TRgbRowSource& Row, int Width, int Height, double X, TMeasureHost& Host) {
  const double step = 100.0 / Height;
  TGammaLut table;
  BuildGammaLut(table, X);
  for (int y = 0; y < Height; ++y) {
    MapBytes(Row(y), static_cast<std::size_t>(Width) * 3, table);
    if (Host.AbortFlag()) return false;
    Host.Progress(static_cast<int>(y * step));
    Host.ProcessMessages();
  }
  return true;
}

bool ApplyGammaLut(TIEBitmap& Bitmap, double X, TMeasureHost& Host) {
  return ApplyGammaLutRows(RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), X, Host);
}
