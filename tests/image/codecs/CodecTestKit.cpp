/*
 * Runs codec calls over memory streams and hands back what they left behind, and makes and
 * measures the pictures that tests feed them. Both runners wire a progress record to locals, make
 * the one call, then copy the flag out, so a callback must not keep the stream or the record for
 * later use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "CodecTestKit.h"

#include "platform/rtl/MemoryStream.h"

TReadResult RunReader(const TBytes& Data, const TReaderCall& Call) {
  TBytes copy = Data;
  TCustomMemoryStream s(copy.data(), static_cast<Int64>(copy.size()));
  TIEAbortFlag aborting;
  TReadResult r;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  p.Reason = &r.Reason;
  p.ProgressMethod = [&](TObject*, Integer per) { r.Reports.push_back(per); };
  Call(s, p);
  r.Aborted = aborting;
  return r;
}

TWriteResult RunWriter(const TWriterCall& Call) {
  TMemoryStream s;
  TIEAbortFlag aborting;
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

Integer WorstCentreDiff(const TBytes& Rendered, const TBytes& Reference, Integer Width, Integer Height) {
  // A size mismatch answers 1000, which no real byte difference (255 at most) can reach. The
  // factor 300 is 10 x 10 pixels of 3 bytes.
  if (Rendered.size() != std::size_t(Width) * Height * 300 || Reference.size() != std::size_t(Width) * Height * 3)
    return 1000;
  Integer worst = 0;
  for (Integer y = 0; y < Height; ++y)
    for (Integer x = 0; x < Width; ++x)
      for (Integer k = 0; k < 3; ++k) {
        // The centre of a block is column 10x + 5 of row 10y + 5: with Width 2, pixel (1, 0) is
        // read from byte (5 * 20 + 15) * 3 = 345.
        const Byte seen = Rendered[std::size_t(((y * 10 + 5) * Width * 10 + x * 10 + 5) * 3 + k)];
        worst = std::max(worst, std::abs(Integer(seen) - Integer(Reference[std::size_t((y * Width + x) * 3 + k)])));
      }
  return worst;
}
