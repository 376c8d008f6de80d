/*
 * Runs the TIFF reader over bytes in memory and puts together small files to feed it. Image data
 * goes in first through Block, whose returned offset is then stored in a strip or tile tag.
 * Entries collect in a map until Bytes lays out header, blocks, directory and long values in that
 * order. Blocks are only ever appended and the directory comes after them, so offsets already
 * handed out stay right.
 */
#include "TiffTestKit.h"

#include "image/codecs/tiff/TiffCodec.h"

TTiffRead ReadTiff(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool ParamsOnly) {
  TTiffRead r;
  r.Result = RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) {
    ReadTiffStream(s, Bmp, Params, p, {.ParamsOnly = ParamsOnly, .AlphaMask = &r.Mask, .ImageCount = &r.Count});
  });
  return r;
}

Cardinal TTiffMaker::Block(const TBytes& Bytes) {
  const Cardinal at = Cardinal(8 + FData.size());
  FData.insert(FData.end(), Bytes.begin(), Bytes.end());
  // The pad byte keeps the next block, and the directory after the last one, at an even offset, as
  // TIFF asks.
  if (FData.size() % 2) FData.push_back(0);
  return at;
}

void TTiffMaker::Add(Word Tag, Word Type, const std::vector<Cardinal>& Values) {
  TEntry e;
  e.Type = Type;
  const Integer size = Type == 3 ? 2 : 4;
  // A rational is two 4-byte numbers, so 300/1 gives eight value bytes but a count of 1.
  e.Count = Type == 5 ? Cardinal(Values.size() / 2) : Cardinal(Values.size());
  for (Cardinal v : Values)
    for (Integer i = 0; i < size; ++i) e.Value.push_back(Byte(v >> (8 * i)));
  // A tag set again replaces its earlier entry; the map's order gives the ascending tags a
  // directory needs.
  FEntries[Tag] = e;
}

void TTiffMaker::Ascii(Word Tag, const std::string& Text) {
  TEntry e;
  e.Type = 2;
  e.Value.assign(Text.begin(), Text.end());
  e.Value.push_back(0);
  e.Count = Cardinal(e.Value.size());
  FEntries[Tag] = e;
}

void TTiffMaker::Raw(Word Tag, Word Type, Cardinal Count, Cardinal Field) {
  TEntry e;
  e.Type = Type;
  e.Count = Count;
  e.Raw = true;
  e.Field = Field;
  FEntries[Tag] = e;
}

TBytes TTiffMaker::Bytes() const {
  TBytes out = {'I', 'I', 42, 0, 0, 0, 0, 0};
  out.insert(out.end(), FData.begin(), FData.end());
  const Cardinal ifd = Cardinal(out.size());
  out[4] = Byte(ifd), out[5] = Byte(ifd >> 8), out[6] = Byte(ifd >> 16), out[7] = Byte(ifd >> 24);
  // Where the long values start: a 4-byte strip puts the directory at 12, and StripImage's nine
  // entries make this 12 + 2 + 108 + 4 = 126.
  Cardinal extra = ifd + 2 + 12 * Cardinal(FEntries.size()) + 4;
  TBytes values;
  auto put32 = [](TBytes& B, Cardinal V) {
    for (Integer i = 0; i < 4; ++i) B.push_back(Byte(V >> (8 * i)));
  };
  // Only the count's low byte is written, so a directory holds at most 255 entries.
  out.push_back(Byte(FEntries.size()));
  out.push_back(0);
  for (const auto& [tag, e] : FEntries) {
    out.push_back(Byte(tag));
    out.push_back(Byte(tag >> 8));
    out.push_back(Byte(e.Type));
    out.push_back(Byte(e.Type >> 8));
    put32(out, e.Count);
    if (e.Raw) {
      put32(out, e.Field);
    } else if (e.Value.size() <= 4) {
      // Short values sit at the front of the field, zeros after them.
      TBytes field = e.Value;
      field.resize(4, 0);
      out.insert(out.end(), field.begin(), field.end());
    } else {
      put32(out, extra + Cardinal(values.size()));
      values.insert(values.end(), e.Value.begin(), e.Value.end());
      if (values.size() % 2) values.push_back(0);
    }
  }
  put32(out, 0);
  out.insert(out.end(), values.begin(), values.end());
  return out;
}

TTiffMaker StripImage(Integer Width, Integer Height, Integer Samples, Integer Bits, Integer Photometric,
                      Integer Compression, const TBytes& Strip) {
  TTiffMaker m;
  const Cardinal at = m.Block(Strip);
  m.Long(256, Cardinal(Width));
  m.Long(257, Cardinal(Height));
  m.Short(258, Cardinal(Bits));
  m.Short(259, Cardinal(Compression));
  m.Short(262, Cardinal(Photometric));
  m.Long(273, at);
  m.Short(277, Cardinal(Samples));
  m.Long(278, Cardinal(Height));
  m.Long(279, Cardinal(Strip.size()));
  return m;
}

TTiffMaker PlanarRgb(bool Tiles) {
  TTiffMaker m;
  // One byte a sample: a full 16 x 16 tile is 256 bytes even though the image covers 2 x 2 of it.
  const size_t size = Tiles ? 256 : 4;
  const Cardinal r = m.Block(TBytes(size, 10)), g = m.Block(TBytes(size, 20)), b = m.Block(TBytes(size, 30));
  m.Long(256, 2);
  m.Long(257, 2);
  m.Shorts(258, {8, 8, 8});
  m.Short(262, 2);
  m.Short(277, 3);
  m.Short(284, 2);
  if (Tiles) m.Long(322, 16), m.Long(323, 16);
  m.Longs(Tiles ? 324 : 273, {r, g, b});
  m.Longs(Tiles ? 325 : 279, {Cardinal(size), Cardinal(size), Cardinal(size)});
  return m;
}
