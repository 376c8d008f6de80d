#pragma once
// A palette of at most N colours for an image, and the palette index of any colour: the image's own
// colours when there are few enough, the source palette of an ie8p image, an even grey ramp for grey
// images, and for colour images the box quantizer (below 128 colours) or the neural network.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "image/model/core/IETypes.h"
#include "platform/rtl/Object.h"

class TIEBitmap;
class TIEBoxQuantizer;
class TIENeuQuant;
struct TIEEntryPlanes;

// Frees pages obtained straight from the system.
struct TIEUnmapPages {
  std::size_t Length = 0;
  void operator()(void* Pages) const;
};

class TIEQuantizer : public TObject {
  DECLARE_METACLASS(TIEQuantizer, TObject)
 public:
  // Writes the palette into Palette (at least NColors entries; entries it does not fill keep their
  // values). Quality -1 is automatic.
  TIEQuantizer(TIEBitmap& Source, Integer NColors, Integer Quality, TIERGBTriple* Palette);
  ~TIEQuantizer() override;

  // The palette index of Color. A colour the image does not hold gives -1 (exact colours) or the
  // palette length (ie8p source): callers that need an index look for the nearest entry then.
  Integer GetColorIndex(const TIERGBTriple& Color);
  // GetColorIndex of Count colours (a row); the network's cached answers are fetched ahead.
  void GetColorIndexes(const TIERGBTriple* Colors, Integer Count, Integer* Indexes);
  // Count colours (a row) replaced by their entries of Palette (the N entries this quantizer wrote):
  // Palette[GetColorIndex(c)], or the nearest entry (IEFindNearestPaletteIndex) for an answer outside
  // the palette.
  void MapColors(TIERGBTriple* Colors, Integer Count, const TIERGBTriple* Palette);

  // 0 neural network, 1 box splitting (only meaningful when one of them was built).
  Integer Method() const { return FMethod; }
  // The source counted as grey: its palette is the grey ramp (or its own, for an ie8p source).
  bool IsGrey() const { return FGrey; }

 private:
  Integer FMethod = 0;
  std::unique_ptr<TIEBoxQuantizer> FBox;
  std::unique_ptr<TIENeuQuant> FNet;
  bool FGrey = false;
  // The exact colours in the order met, and their indexes.
  bool FExact = false;
  std::unordered_map<Cardinal, Integer> FExactIndex;
  Integer FColorCount = 0;
  TIEBitmap* FSource;
  // Network lookups of large images, by the full 24-bit colour, searched by runs of 32 blues when a
  // pixel first needs its run. Each entry holds its answer plus 1 (wrapping: 0 for the last byte index
  // or for -1), so a 0 read from the table, zero until searched, sends the pixel to the bit per run
  // that tells which runs hold answers. Only the pages of the runs images touch are ever written; the
  // table passes to the next quantizer with its searched runs cleared.
  std::vector<std::uint64_t> FRunDone;
  std::unique_ptr<std::uint8_t[], TIEUnmapPages> FIndex8;  // up to 256 colours (no colour is 1000 from every neuron: no -1)
  std::unique_ptr<std::int16_t[], TIEUnmapPages> FIndex16;  // more
  // A row's colours as 32-bit words, and (mapping up to 256 colours) a stretch's table entries with a
  // flag word for every 64 of them.
  std::vector<Cardinal> FColours;
  std::vector<Byte> FEntries;
  std::vector<std::uint64_t> FOutside;
  // The palette as words, and by table entry (up to 256 colours), with the palette they were made from.
  std::vector<Cardinal> FPalette4;
  std::unique_ptr<TIEEntryPlanes> FByEntry;
  std::vector<TIERGBTriple> FPalette4Of;
  template <typename F>
  Cardinal* WalkRow(const TIERGBTriple* Colors, Integer Count, F Each);
  const Cardinal* Palette4(const TIERGBTriple* Palette);
  template <typename T>
  Integer Answer(T* Table, Cardinal Colour);
  template <typename T>
  [[gnu::noinline]] T EntryOfUnsearched(T* Table, Cardinal Colour);
  template <typename T>
  Integer EntryOf(T* Table, Cardinal Colour, const TIERGBTriple* Palette);
  template <typename T>
  void LookUpRuns(T* Table, const TIERGBTriple* Colors, Integer Count, Integer* Indexes);
  void MapRuns(std::uint8_t* Table, TIERGBTriple* Colors, Integer Count, const TIERGBTriple* Palette);
  void MapRuns(std::int16_t* Table, TIERGBTriple* Colors, Integer Count, const TIERGBTriple* Palette);
  template <typename T>
  void SearchRunInto(T* Table, Cardinal Run);
};

// The entry of Palette[0 .. Count - 1] with the smallest sum of absolute byte differences from Color
// (packed with the entry's first byte, blue, lowest: B + G shl 8 + R shl 16); the lowest index wins
// ties; 0 when Count is 0.
Integer IEFindNearestPaletteIndex(const TIERGBTriple* Palette, Integer Count, Integer Color);
inline Integer IEPackBGR(const TIERGBTriple& C) { return C.rgbtBlue | C.rgbtGreen << 8 | C.rgbtRed << 16; }
