#include "image/model/TIEQuantizer.h"

#include <cstdlib>

#include "image/model/IEBitmap.h"
#include "image/model/IEBoxQuantizer.h"
#include "image/model/IENeuQuant.h"
#include "image/model/IESettings.h"
#include "platform/rtl/Exceptions.h"

DEFINE_METACLASS(TIEQuantizer)

namespace {
Cardinal Pack(const TIERGBTriple& c) {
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
    FExactIndex.clear();
    if (NColors < 128) {
      FMethod = 1;
      FBox = std::make_unique<TIEBoxQuantizer>(Source, NColors, Palette);
    } else {
      FMethod = 0;
      FNet = std::make_unique<TIENeuQuant>(Source, NColors, Quality, Palette);
      if (static_cast<Int64>(Source.GetWidth()) * Source.GetHeight() >= NetCachePixels)
        try {
          FNetCache.reset(static_cast<short*>(IEGlobalAlloc(UInt64(1) << 25)));
        } catch (const EOutOfMemory&) {
          // Without the cache every lookup searches.
        }
    }
  } else if (Source.GetPixelFormat() == ie8p) {
    for (Integer i = 0; i < NColors; ++i) Source.GetPaletteColor(i, Palette[i]);
  } else {
    for (Integer i = 0; i < NColors; ++i) {
      const Byte g = static_cast<Byte>(static_cast<Integer>(256.0 / NColors * i));
      Palette[i] = TIERGBTriple{g, g, g};
    }
  }
}

TIEQuantizer::~TIEQuantizer() = default;

void TIEQuantizer::TGlobalDeleter::operator()(short* P) const {
  void* block = P;
  IEGlobalFree(block);
}

Integer TIEQuantizer::GetColorIndex(const TIERGBTriple& Color) {
  if (FExact) {
    const auto it = FExactIndex.find(Pack(Color));
    return it == FExactIndex.end() ? -1 : it->second;
  }
  if (FGrey) return static_cast<Integer>(static_cast<Int64>(Color.rgbtRed) * FColorCount / 256);
  if (FNet) {
    // Without the cache (a small image, or no memory for it) every lookup searches.
    if (!FNetCache) return FNet->Search(Color.rgbtBlue, Color.rgbtGreen, Color.rgbtRed);
    short& cached = FNetCache.get()[Pack(Color)];
    if (!cached) cached = static_cast<short>(FNet->Search(Color.rgbtBlue, Color.rgbtGreen, Color.rgbtRed) + 1);
    return cached - 1;
  }
  if (FBox) return FBox->Index(Color);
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
  if (FExact || FGrey || !FNetCache) {
    for (Integer x = 0; x < Count; ++x) Indexes[x] = GetColorIndex(Colors[x]);
    return;
  }
  // The cache is too large for the processor's caches and a row's colours land all over it: the
  // lookups wait on memory unless their lines are asked for some pixels before.
  constexpr Integer Ahead = 32;
  short* cache = FNetCache.get();
  for (Integer x = 0; x < Count; ++x) {
    if (x + Ahead < Count) __builtin_prefetch(cache + Pack(Colors[x + Ahead]));
    short& cached = cache[Pack(Colors[x])];
    if (!cached) cached = static_cast<short>(FNet->Search(Colors[x].rgbtBlue, Colors[x].rgbtGreen, Colors[x].rgbtRed) + 1);
    Indexes[x] = cached - 1;
  }
}

Integer IEFindNearestPaletteIndex(const TIERGBTriple* Palette, Integer Count, Integer Color) {
  const Integer b = Color & 0xFF, g = (Color >> 8) & 0xFF, r = (Color >> 16) & 0xFF;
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
