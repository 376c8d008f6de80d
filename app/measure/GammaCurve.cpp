/*
 * Brightens or darkens image rows in place through a 256-entry gamma table. The table is built
 * once per image, then each row is mapped byte by byte in effect, eight bytes at a time in
 * practice, with the host asked about an abort between rows.
 */
#include "app/measure/GammaCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/rtl/Numbers.h"


// With X = 2, level 64 becomes 255 × sqrt(64 / 255) = 127.75, rounded to 128. The ends 0 and 255
// stay as they are for a positive X.
void BuildGammaLut(TGammaLut& Table, double X) {
  for (int i = 0; i < 256; ++i) {
    const Int64 v = Round(255.0 * std::pow(i / 255.0, 1.0 / X));
    Table[i] = static_cast<Byte>(std::clamp<Int64>(v, 0, 255));
  }
}

void MapBytes(Byte* Data, std::size_t Count, const TGammaLut& Table) {
  // Two bytes per lookup through a table of byte pairs (128 KB, it stays in the cache).
  static thread_local std::vector<std::uint16_t> pairs(65536);
  static thread_local Byte built[256] = {};
  static thread_local bool ready = false;
  // The pair table is rebuilt only when the curve differs from this thread's last one.
  if (!ready || std::memcmp(built, Table, 256) != 0) {
    // Each half of the index maps to the same half of the entry, so bytes keep their places.
    for (int i = 0; i < 65536; ++i) pairs[i] = static_cast<std::uint16_t>(Table[i & 0xFF] | (Table[i >> 8] << 8));
    std::memcpy(built, Table, 256);
    ready = true;
  }
  const std::uint16_t* t = pairs.data();
  std::size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, Data + i, 8);
    const std::uint64_t r = std::uint64_t(t[v & 0xFFFF]) | std::uint64_t(t[(v >> 16) & 0xFFFF]) << 16 |
                            std::uint64_t(t[(v >> 32) & 0xFFFF]) << 32 | std::uint64_t(t[v >> 48]) << 48;
    std::memcpy(Data + i, &r, 8);
  }
  // The last Count % 8 bytes go singly.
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
