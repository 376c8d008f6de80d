#include "image/model/quantize/TIEQuantizer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <sys/mman.h>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/quantize/IEBoxQuantizer.h"
#include "image/simd/IEEntries24.h"
#include "image/model/quantize/IENeuQuant.h"
#include "image/simd/IEPack24.h"

DEFINE_METACLASS(TIEQuantizer)

namespace {
// Images from this size on cache the network's lookups by colour.
constexpr Int64 NetCachePixels = 1 << 20;
}  // namespace

void TIEUnmapPages::operator()(void* Pages) const { ::munmap(Pages, Length); }

namespace {
// A table entry for every 24-bit colour in fresh pages: they read as zero, and cost memory only once
// written.
template <typename T>
std::unique_ptr<T[], TIEUnmapPages> ZeroPages() {
  const std::size_t length = (std::size_t(1) << 24) * sizeof(T);
  void* pages = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  return std::unique_ptr<T[], TIEUnmapPages>(static_cast<T*>(pages), TIEUnmapPages{length});
}

// The table of the last quantizer gone, zero again, for the next one: each fresh page costs a fault
// the first time it is read and again when written, and faults are slow under virtualisation.
template <typename T>
struct TSpareTable {
  std::mutex Lock;
  std::unique_ptr<T[], TIEUnmapPages> Table;
};

template <typename T>
TSpareTable<T>& Spare() {
  static TSpareTable<T> spare;
  return spare;
}

template <typename T>
std::unique_ptr<T[], TIEUnmapPages> TakeTable() {
  {
    const std::lock_guard<std::mutex> hold(Spare<T>().Lock);
    if (Spare<T>().Table) return std::move(Spare<T>().Table);
  }
  return ZeroPages<T>();
}

// Only the runs searched were written.
template <typename T>
void GiveBackTable(std::unique_ptr<T[], TIEUnmapPages> Table, const std::vector<std::uint64_t>& Done) {
  for (std::size_t word = 0; word < Done.size(); ++word)
    for (std::uint64_t bits = Done[word]; bits != 0; bits &= bits - 1) {
      const std::size_t run = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      std::fill_n(Table.get() + run * TIENeuQuant::RunLength, TIENeuQuant::RunLength, T(0));
    }
  const std::lock_guard<std::mutex> hold(Spare<T>().Lock);
  if (!Spare<T>().Table) Spare<T>().Table = std::move(Table);
}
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
          const Cardinal key = static_cast<Cardinal>(IEPackBGR(row[x]));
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
      if (static_cast<Int64>(Source.GetWidth()) * Source.GetHeight() >= NetCachePixels && NColors <= 0x7FFF) {
        FRunDone.assign((std::size_t(1) << 24) / TIENeuQuant::RunLength / 64, 0);
        if (NColors <= 256) FIndex8 = TakeTable<std::uint8_t>();
        else FIndex16 = TakeTable<std::int16_t>();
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

TIEQuantizer::~TIEQuantizer() {
  if (FIndex8) GiveBackTable(std::move(FIndex8), FRunDone);
  if (FIndex16) GiveBackTable(std::move(FIndex16), FRunDone);
}

template <typename T>
void TIEQuantizer::SearchRunInto(T* Table, Cardinal Run) {
  std::int16_t indexes[TIENeuQuant::RunLength];
  const Cardinal colour = Run * TIENeuQuant::RunLength;
  FNet->SearchRun(Integer(colour & 0xFF), Integer(colour >> 8 & 0xFF), Integer(colour >> 16), indexes);
  for (Integer i = 0; i < TIENeuQuant::RunLength; ++i) Table[colour + i] = static_cast<T>(indexes[i] + 1);
  FRunDone[Run / 64] |= std::uint64_t(1) << (Run % 64);
}

template <typename T>
T TIEQuantizer::EntryOfUnsearched(T* Table, Cardinal Colour) {
  const Cardinal run = Colour / TIENeuQuant::RunLength;
  if (!(FRunDone[run / 64] >> (run % 64) & 1)) SearchRunInto(Table, run);
  return Table[Colour];
}

template <typename T>
inline Integer TIEQuantizer::Answer(T* Table, Cardinal Colour) {
  T entry = Table[Colour];
  if (entry == 0) [[unlikely]]
    entry = EntryOfUnsearched(Table, Colour);
  return static_cast<T>(entry - 1);
}

namespace {
// The row kernels' lanes follow the network's lane limit, so that tests narrowing it run the plain loops.

constexpr Integer Ahead = 32, Stretch = 256;

// Index when it names one of the Count entries of Palette, else the entry nearest to Colour.
inline Integer EntryFor(Integer Index, Integer Colour, const TIERGBTriple* Palette, Integer Count) {
  if (static_cast<Cardinal>(Index) < static_cast<Cardinal>(Count)) [[likely]]
    return Index;
  return IEFindNearestPaletteIndex(Palette, Count, Colour);
}
}  // namespace

// The palette entry of Colour: its answer when that names one of the N entries, else the nearest entry.
template <typename T>
Integer TIEQuantizer::EntryOf(T* Table, Cardinal Colour, const TIERGBTriple* Palette) {
  return EntryFor(Answer(Table, Colour), static_cast<Integer>(Colour), Palette, FColorCount);
}

const Cardinal* TIEQuantizer::Palette4(const TIERGBTriple* Palette) {
  const std::size_t n = static_cast<std::size_t>(FColorCount);
  // Asked once a row: the bytes compare at once.
  if (FPalette4Of.size() != n || std::memcmp(Palette, FPalette4Of.data(), n * sizeof(TIERGBTriple)) != 0) {
    FPalette4Of.assign(Palette, Palette + n);
    FPalette4.resize(n);
    for (std::size_t i = 0; i < n; ++i) FPalette4[i] = static_cast<Cardinal>(IEPackBGR(Palette[i]));
    // Entry e of the 8-bit table (the answer plus 1) names palette entry e - 1; the mapping mends 0,
    // which may be unsearched, and entries beyond the palette, so they stay black here.
    if (FIndex8) {
      std::vector<TIERGBTriple> byEntry(256, TIERGBTriple{0, 0, 0});
      for (std::size_t e = 1; e < byEntry.size() && e <= n; ++e) byEntry[e] = Palette[e - 1];
      FByEntry = std::make_unique<TIEEntryPlanes>(IEEntryPlanes(reinterpret_cast<const Byte*>(byEntry.data())));
    }
  }
  return FPalette4.data();
}

// The row's colours as words, a stretch at a time, followed by Ahead zeros; Each(First, End, Colours)
// looks a stretch up. The table's lines for the colours Ahead pixels on are asked for before their turn
// (a row's colours land all over the table, beyond the nearer caches), and the row's bytes a stretch on
// while a stretch is looked up: between the table's reads the processor would not keep streaming them in.
template <typename F>
Cardinal* TIEQuantizer::WalkRow(const TIERGBTriple* Colors, Integer Count, F Each) {
  FColours.resize(static_cast<std::size_t>(Count + Ahead));
  Cardinal* colours = FColours.data();
  std::fill(colours + Count, colours + Count + Ahead, 0);
  const Byte* bytes = reinterpret_cast<const Byte*>(Colors);
  Integer unpacked = 0;
  for (Integer x0 = 0; x0 < Count; x0 += Stretch) {
    const Integer end = std::min(Count, x0 + Stretch), wanted = std::min(Count, end + Ahead);
    IEUnpack24(bytes + 3 * std::size_t(unpacked), wanted - unpacked, colours + unpacked);
    unpacked = wanted;
    for (Integer b = 3 * (end + Stretch), last = 3 * std::min(Count, end + 2 * Stretch); b < last; b += 64)
      __builtin_prefetch(bytes + b);
    Each(x0, end, colours);
  }
  return colours;
}

template <typename T>
void TIEQuantizer::LookUpRuns(T* Table, const TIERGBTriple* Colors, Integer Count, Integer* Indexes) {
  WalkRow(Colors, Count, [&](Integer First, Integer End, const Cardinal* Colours) {
    for (Integer x = First; x < End; ++x) {
      __builtin_prefetch(Table + Colours[x + Ahead]);
      Indexes[x] = Answer(Table, Colours[x]);
    }
  });
}

// Each word turns into its palette colour in place; the row is written once, at the end.
void TIEQuantizer::MapRuns(std::int16_t* Table, TIERGBTriple* Colors, Integer Count, const TIERGBTriple* Palette) {
  const Cardinal* palette = Palette4(Palette);
  Cardinal* colours = WalkRow(Colors, Count, [&](Integer First, Integer End, Cardinal* Colours) {
    for (Integer x = First; x < End; ++x) {
      __builtin_prefetch(Table + Colours[x + Ahead]);
      Colours[x] = palette[EntryOf(Table, Colours[x], Palette)];
    }
  });
  IEPack24(colours, Count, reinterpret_cast<Byte*>(Colors));
}

// Up to 256 colours: the loop over the table's scattered lines only keeps each pixel's entry; the
// entries then turn into the stretch's pixels in vector lanes, and the few that need more (0, which
// may be unsearched and with 256 colours also names the last entry, or an entry beyond the palette)
// come out flagged and are mended one by one.
void TIEQuantizer::MapRuns(std::uint8_t* Table, TIERGBTriple* Colors, Integer Count, const TIERGBTriple* Palette) {
  const Cardinal* palette = Palette4(Palette);
  FEntries.resize(static_cast<std::size_t>(Stretch));
  FOutside.resize(static_cast<std::size_t>(Stretch / 64));
  Byte* const entries = FEntries.data();
  Byte* const row = reinterpret_cast<Byte*>(Colors);
  const Byte last = static_cast<Byte>(std::min(FColorCount, Integer(255)));
  WalkRow(Colors, Count, [&](Integer First, Integer End, const Cardinal* Colours) {
    for (Integer x = First; x < End; ++x) {
      __builtin_prefetch(Table + Colours[x + Ahead]);
      entries[x - First] = Table[Colours[x]];
    }
    IEEntriesTo24(entries, End - First, *FByEntry, 1, last, row + 3 * std::size_t(First), FOutside.data());
    for (Integer k = 0; 64 * k < End - First; ++k)
      for (std::uint64_t bits = FOutside[static_cast<std::size_t>(k)]; bits != 0; bits &= bits - 1) {
        const Integer x = First + 64 * k + std::countr_zero(bits);
        const Cardinal colour = palette[EntryOf(Table, Colours[x], Palette)];
        Byte* pixel = row + 3 * std::size_t(x);
        pixel[0] = static_cast<Byte>(colour);
        pixel[1] = static_cast<Byte>(colour >> 8);
        pixel[2] = static_cast<Byte>(colour >> 16);
      }
  });
}

Integer TIEQuantizer::GetColorIndex(const TIERGBTriple& Color) {
  if (FExact) {
    const auto it = FExactIndex.find(static_cast<Cardinal>(IEPackBGR(Color)));
    return it == FExactIndex.end() ? -1 : it->second;
  }
  if (FGrey) return static_cast<Integer>(static_cast<Int64>(Color.rgbtRed) * FColorCount / 256);
  if (FNet) {
    // A small image searches every lookup.
    if (FRunDone.empty()) return FNet->Search(Color.rgbtBlue, Color.rgbtGreen, Color.rgbtRed);
    Integer index;
    GetColorIndexes(&Color, 1, &index);
    return index;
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
  if (FExact || FGrey || FRunDone.empty()) {
    for (Integer x = 0; x < Count; ++x) Indexes[x] = GetColorIndex(Colors[x]);
    return;
  }
  if (FIndex8) LookUpRuns(FIndex8.get(), Colors, Count, Indexes);
  else LookUpRuns(FIndex16.get(), Colors, Count, Indexes);
}

void TIEQuantizer::MapColors(TIERGBTriple* Colors, Integer Count, const TIERGBTriple* Palette) {
  if (FExact || FGrey || FRunDone.empty()) {
    for (Integer x = 0; x < Count; ++x)
      Colors[x] = Palette[EntryFor(GetColorIndex(Colors[x]), IEPackBGR(Colors[x]), Palette, FColorCount)];
    return;
  }
  if (FIndex8) MapRuns(FIndex8.get(), Colors, Count, Palette);
  else MapRuns(FIndex16.get(), Colors, Count, Palette);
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
