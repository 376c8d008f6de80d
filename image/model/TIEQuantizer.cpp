/*
 * Reduces a bitmap to a palette of N entries and then maps colours to indexes in it. The
 * constructor settles on one route: the image's own colours if they fit, a box quantizer or a
 * neural network for other 24-bit colour images, the existing palette for ie8p, or an even grey
 * ramp. The lookups recognise the route by which members are set, tested in a fixed order. For
 * large images the network's answers go into a table that fills on demand, one run of neighbouring
 * colours at a time. The source bitmap is held by pointer, so it must outlive lookups that read
 * its palette.
 */
#include "image/model/TIEQuantizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image/model/IEBitmap.h"
#include "image/model/IEBoxQuantizer.h"
#include "image/model/IENeuQuant.h"

DEFINE_METACLASS(TIEQuantizer)

namespace {
Cardinal Pack(const TIERGBTriple& c) {
  // Red 1, green 2, blue 3 pack to 0x010203; this number is both the key of the exact index and
  // the position in the lookup table.
  return static_cast<Cardinal>(c.rgbtRed) << 16 | static_cast<Cardinal>(c.rgbtGreen) << 8 | c.rgbtBlue;
}
// Images from this size on cache the network's lookups by colour.
constexpr Int64 NetCachePixels = 1 << 20;
}  // namespace

TIEQuantizer::TIEQuantizer(TIEBitmap& Source, Integer NColors, Integer Quality, TIERGBTriple* Palette)
    : FColorCount(NColors), FSource(&Source) {
  FGrey = Source.IsGrayScale();
  if (Source.GetPixelFormat() == ie24RGB && !FGrey) {
    // The image's own colours in the order met, given up at the first colour beyond N.
    std::vector<TIERGBTriple> colours;
    bool fits = true;
    {
      TIEAccessScope read(Source, iebaRead);
      for (Integer y = 0; fits && y < Source.GetHeight(); ++y) {
        const TIERGBTriple* row = reinterpret_cast<const TIERGBTriple*>(Source.GetScanline(y));
        for (Integer x = 0; x < Source.GetWidth(); ++x) {
          const Cardinal key = Pack(row[x]);
          if (FExactIndex.count(key)) continue;
          // With N = 16 the 17th distinct colour ends the scan. The break leaves only the row; the
          // outer loop stops because fits is false.
          if (static_cast<Integer>(colours.size()) >= NColors) {
            fits = false;
            break;
          }
          FExactIndex.emplace(key, static_cast<Integer>(colours.size()));
          colours.push_back(row[x]);
        }
      }
      Source.UnmapAllRows();
    }
    if (fits) {
      FExact = true;
      for (std::size_t i = 0; i < colours.size(); ++i) Palette[i] = colours[i];
      return;
    }
    // The partial index holds colours that are not in the palette made next.
    FExactIndex.clear();
    if (NColors < 128) {
      FMethod = 1;
      FBox = std::make_unique<TIEBoxQuantizer>(Source, NColors, Palette);
    } else {
      FMethod = 0;
      FNet = std::make_unique<TIENeuQuant>(Source, NColors, Quality, Palette);
      // The table pays off from 1048576 pixels on, such as 1024 x 1024. An index must also fit a
      // signed 16-bit entry, hence the limit on N.
      if (static_cast<Int64>(Source.GetWidth()) * Source.GetHeight() >= NetCachePixels && NColors <= 0x7FFF) {
        // One bit per run, 64 runs to a word. The tables below are not initialised, so an entry
        // means something only once its run's bit is set.
        FRunDone.assign((std::size_t(1) << 24) / TIENeuQuant::RunLength / 64, 0);
        if (NColors <= 256) FIndex8.reset(new std::uint8_t[std::size_t(1) << 24]);
        else FIndex16.reset(new std::int16_t[std::size_t(1) << 24]);
      }
    }
  } else if (Source.GetPixelFormat() == ie8p) {
    // Where N exceeds the palette's length, the entries beyond it stay as the caller had them.
    for (Integer i = 0; i < NColors; ++i) Source.GetPaletteColor(i, Palette[i]);
  } else {
    for (Integer i = 0; i < NColors; ++i) {
      // N = 4 gives the greys 0, 64, 128 and 192; the ramp starts at black and stops short of
      // white.
      const Byte g = static_cast<Byte>(static_cast<Integer>(256.0 / NColors * i));
      Palette[i] = TIERGBTriple{g, g, g};
    }
  }
}

TIEQuantizer::~TIEQuantizer() = default;

namespace {
// The packed colour of pixel X: one 4-byte read (the byte after the pixel dropped) but for the last.
inline Cardinal PackedAt(const TIERGBTriple* Colors, Integer X, Integer Count) {
  // A 4-byte read at the last pixel would run past the end of the row.
  if (X + 1 == Count) return Pack(Colors[X]);
  Cardinal four;
  std::memcpy(&four, Colors + X, sizeof four);
  // Must equal Pack for the same pixel, which needs blue stored first and a little-endian
  // processor.
  return four & 0xFFFFFF;
}
}  // namespace

template <typename T>
void TIEQuantizer::SearchRunInto(T* Table, Cardinal Run) {
  std::int16_t indexes[TIENeuQuant::RunLength];
  // The run's first colour number; the following ones differ from it in the low bits, which hold
  // blue.
  const Cardinal colour = Run * TIENeuQuant::RunLength;
  FNet->SearchRun(Integer(colour & 0xFF), Integer(colour >> 8 & 0xFF), Integer(colour >> 16), indexes);
  std::copy(indexes, indexes + TIENeuQuant::RunLength, Table + colour);
  // Marked only after the entries are written. Neither step takes a lock, so lookups on one
  // quantizer must not run in parallel.
  FRunDone[Run / 64] |= std::uint64_t(1) << (Run % 64);
}

template <typename T>
void TIEQuantizer::LookUpRuns(T* Table, const TIERGBTriple* Colors, Integer Count, Integer* Indexes) {
  const std::uint64_t* done = FRunDone.data();
  // A row's colours land all over the table, beyond the processor's nearer caches: their lines are
  // asked for some pixels before.
  constexpr Integer Ahead = 32;
  for (Integer x = 0; x < Count; ++x) {
    if (x + Ahead < Count) __builtin_prefetch(Table + PackedAt(Colors, x + Ahead, Count));
    const Cardinal colour = PackedAt(Colors, x, Count);
    const Cardinal run = colour / TIENeuQuant::RunLength;
    // Run 130, for example, is bit 2 of word 2.
    if (!(done[run / 64] >> (run % 64) & 1)) [[unlikely]]
      SearchRunInto(Table, run);
    Indexes[x] = Table[colour];
  }
}

Integer TIEQuantizer::GetColorIndex(const TIERGBTriple& Color) {
  if (FExact) {
    const auto it = FExactIndex.find(Pack(Color));
    // A colour that was not in the image gives -1, which callers must not use as an index.
    return it == FExactIndex.end() ? -1 : it->second;
  }
  // Only red is read, as the three channels of a grey are equal: red 200 with N = 16 gives 3200 /
  // 256 = 12.
  if (FGrey) return static_cast<Integer>(static_cast<Int64>(Color.rgbtRed) * FColorCount / 256);
  if (FNet) {
    // A small image searches every lookup.
    if (FRunDone.empty()) return FNet->Search(Color.rgbtBlue, Color.rgbtGreen, Color.rgbtRed);
    Integer index;
    // This cannot loop back here: the table exists and the exact and grey routes are ruled out, so
    // the call goes on to LookUpRuns.
    GetColorIndexes(&Color, 1, &index);
    return index;
  }
  if (FBox) return FBox->Index(Color);
  // The first exact match wins; without one the result is the palette's length, one past the last
  // index, not -1.
  if (FSource->GetPixelFormat() == ie8p) {
    const Integer length = FSource->GetPaletteLen();
    for (Integer i = 0; i < length; ++i) {
      TIERGBTriple c;
      FSource->GetPaletteColor(i, c);
      if (c == Color) return i;
    }
    return length;
  }
  return 0;
}

void TIEQuantizer::GetColorIndexes(const TIERGBTriple* Colors, Integer Count, Integer* Indexes) {
  if (FExact || FGrey || FRunDone.empty()) {
    for (Integer x = 0; x < Count; ++x) Indexes[x] = GetColorIndex(Colors[x]);
    return;
  }
  if (FIndex8) LookUpRuns(FIndex8.get(), Colors, Count, Indexes);
  else LookUpRuns(FIndex16.get(), Colors, Count, Indexes);
}

Integer IEFindNearestPaletteIndex(const TIERGBTriple* Palette, Integer Count, Integer Color) {
  const Integer b = Color & 0xFF, g = (Color >> 8) & 0xFF, r = (Color >> 16) & 0xFF;
  // Above the largest possible distance, 3 x 255 = 765, so the first entry is always taken. On a
  // tie the lower index stays, and an empty palette gives 0.
  Integer best = 1000, result = 0;
  for (Integer i = 0; i < Count; ++i) {
    const Integer d = std::abs(Palette[i].rgbtBlue - b) + std::abs(Palette[i].rgbtGreen - g) +
                      std::abs(Palette[i].rgbtRed - r);
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}
