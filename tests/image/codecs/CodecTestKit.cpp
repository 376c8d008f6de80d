#include <gtest/gtest.h>

#include "CodecTestKit.h"

#include "platform/rtl/MemoryStream.h"

TReadResult RunReader(const TBytes& Data, const TReaderCall& Call) {
  TBytes copy = Data;
  TCustomMemoryStream s(copy.data(), static_cast<Int64>(copy.size()));
  bool aborting = false;
  TReadResult r;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  p.ProgressMethod = [&](TObject*, Integer per) { r.Reports.push_back(per); };
  Call(s, p);
  r.Aborted = aborting;
  return r;
}

TWriteResult RunWriter(const TWriterCall& Call) {
  TMemoryStream s;
  bool aborting = false;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  Call(s, p);
  TWriteResult r;
  r.Aborted = aborting;
  const Byte* m = static_cast<const Byte*>(s.Memory());
  r.Data.assign(m, m + s.Size());
  return r;
}

std::unique_ptr<TIEBitmap> PagePicture(Integer Width, Integer Height, TIEPixelFormat Format) {
  auto bitmap = std::make_unique<TIEBitmap>(Width, Height, Format);
  for (Integer y = 0; y < Height; ++y) {
    Byte* row = bitmap->GetScanline(y);
    for (Integer x = 0; x < Width; ++x) {
      const bool dark = (x / 5 + y / 3) % 2 == 0 || x == y;
      if (Format == ie1g) {
        if (!dark) row[x / 8] = Byte(row[x / 8] | (0x80 >> (x % 8)));
        else row[x / 8] = Byte(row[x / 8] & ~(0x80 >> (x % 8)));
      } else {
        row[x * 3 + 0] = Byte(x * 255 / Width);
        row[x * 3 + 1] = Byte(dark ? 40 : 220);
        row[x * 3 + 2] = Byte(y * 255 / Height);
      }
    }
  }
  return bitmap;
}
