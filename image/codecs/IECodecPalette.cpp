/*
 * Settles on a palette of fixed size once, in the constructor, and then turns image rows into
 * indexes into it. The pixel format decides the mode, and for colour images so does a scan that
 * stops at the first colour too many; RowIndexes then follows that mode. Both share the colour
 * list, the lookup map and the row buffer, so the image must stay unchanged from construction to
 * the last row.
 */
#include "image/codecs/IECodecPalette.h"

#include "image/codecs/IECodecIO.h"
#include "image/model/IEBitmap.h"

namespace {
Cardinal Key(const TIERGBTriple& C) { return C.rgbtBlue | (C.rgbtGreen << 8) | (C.rgbtRed << 16); }

// A spread of colours for images with more colours than the palette holds.
std::vector<TIERGBTriple> SpreadPalette(Integer Max) {
  std::vector<TIERGBTriple> p;
  if (Max >= 256) {
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) p.push_back(TIERGBTriple{Byte(b * 51), Byte(g * 51), Byte(r * 51)});
    // The 6 x 6 x 6 cube takes 216 entries; the 40 left become greys from 8 to 242 in steps of 6.
    for (int i = 0; p.size() < 256; ++i) {
      const Byte v = Byte(8 + i * 6);
      p.push_back(TIERGBTriple{v, v, v});
    }
  } else if (Max >= 16) {
    static const Byte vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (auto& c : vga) p.push_back(TIERGBTriple{c[2], c[1], c[0]});
  } else {
    p.push_back(TIERGBTriple{0, 0, 0});
    p.push_back(TIERGBTriple{255, 255, 255});
  }
  p.resize(static_cast<size_t>(Max));
  return p;
}
}  // namespace

TIECodecPalette::TIECodecPalette(TIEBitmap& Image, Integer MaxColors)
    : FImage(Image), FMax(MaxColors), FColors(static_cast<size_t>(MaxColors)), FRow(static_cast<size_t>(Image.GetWidth())) {
  const TIEPixelFormat pf = Image.GetPixelFormat();
  if (pf == ie8p) {
    FMode = TMode::Own;
    for (Integer i = 0; i < MaxColors && i < Image.GetPaletteLen(); ++i) Image.GetPaletteColor(i, FColors[i]);
    return;
  }
  if (pf == ie8g || pf == ie16g || pf == ie32f) {
    FMode = TMode::Grey;
    for (Integer i = 0; i < MaxColors; ++i) {
      // Spreads the ramp evenly from 0 to 255: with 16 entries the step is 17, so entry 6 is 102.
      const Byte v = static_cast<Byte>(MaxColors > 1 ? i * 255 / (MaxColors - 1) : 0);
      FColors[i] = TIERGBTriple{v, v, v};
    }
    return;
  }
  FMode = TMode::Exact;
  for (Integer y = 0; y < Image.GetHeight() && FMode == TMode::Exact; ++y) {
    IEGetRowBGR(Image, y, FRow.data());
    for (const auto& c : FRow) {
      if (FExact.count(Key(c))) continue;
      // Only a new colour gets this far, so an image with exactly MaxColors colours stays in Exact
      // mode and one more switches to Nearest.
      if (static_cast<Integer>(FExact.size()) >= MaxColors) {
        FMode = TMode::Nearest;
        break;
      }
      const Byte idx = static_cast<Byte>(FExact.size());
      FExact.emplace(Key(c), idx);
      FColors[idx] = c;
    }
  }
  if (FMode == TMode::Nearest) {
    FExact.clear();
    FColors = SpreadPalette(MaxColors);
    FCache.assign(1 << 15, 0);
  }
}

Byte TIECodecPalette::Nearest(const TIERGBTriple& C) {
  // Five bits of each channel make the cache slot, so colours that differ only in the low three
  // bits share the answer found for the first of them.
  const Cardinal k = ((C.rgbtRed >> 3) << 10) | ((C.rgbtGreen >> 3) << 5) | (C.rgbtBlue >> 3);
  if (FCache[k]) return static_cast<Byte>(FCache[k] - 1);
  Integer best = 0, bestD = 1 << 30;
  for (Integer i = 0; i < FMax; ++i) {
    const Integer dr = FColors[i].rgbtRed - C.rgbtRed, dg = FColors[i].rgbtGreen - C.rgbtGreen,
                  db = FColors[i].rgbtBlue - C.rgbtBlue;
    const Integer d = dr * dr + dg * dg + db * db;
    if (d < bestD) bestD = d, best = i;
  }
  FCache[k] = best + 1;
  return static_cast<Byte>(best);
}

void TIECodecPalette::RowIndexes(Integer Y, Byte* Dest) {
  const Integer w = FImage.GetWidth();
  if (FMode == TMode::Own) {
    const Byte* row = FImage.GetScanline(Y);
    for (Integer x = 0; x < w; ++x) Dest[x] = row[x];
    return;
  }
  IEGetRowBGR(FImage, Y, FRow.data());
  for (Integer x = 0; x < w; ++x) {
    const TIERGBTriple& c = FRow[x];
    switch (FMode) {
      case TMode::Grey:
        // Inverse of the grey ramp, with 127 added to round: for 16 entries, 100 gives 1627 / 255
        // = 6, the entry holding 102.
        Dest[x] = static_cast<Byte>((c.rgbtGreen * (FMax - 1) + 127) / 255);
        break;
      case TMode::Exact:
        Dest[x] = FExact.at(Key(c));
        break;
      default:
        Dest[x] = Nearest(c);
    }
  }
}
