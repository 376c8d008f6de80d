#pragma once
// TIFF files for the reader's tests: ours read from bytes, and little-endian files put together
// entry by entry for the cases no tool writes.
#include <map>
#include <string>

#include "CodecTestKit.h"
#include "image/model/mask/TIEMask.h"

struct TTiffRead {
  TReadResult Result;
  Integer Count = 0;
  std::unique_ptr<TIEMask> Mask;
};
TTiffRead ReadTiff(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool ParamsOnly = false);

// One tag of tiffdump's listing, e.g. "Compression (259) SHORT (3) 1<5>"; empty when absent.
inline std::string DumpLine(const std::string& Dump, const std::string& Start) {
  const std::size_t at = Dump.find(Start);
  if (at == std::string::npos) return "";
  return Dump.substr(at, Dump.find('\n', at) - at);
}

// A classic little-endian TIFF: the header, the blocks added with Block, then one directory whose
// values longer than four bytes follow it.
class TTiffMaker {
 public:
  // The block's offset in the file.
  Cardinal Block(const TBytes& Bytes);
  void Shorts(Word Tag, const std::vector<Cardinal>& Values) { Add(Tag, 3, Values); }
  void Longs(Word Tag, const std::vector<Cardinal>& Values) { Add(Tag, 4, Values); }
  void Short(Word Tag, Cardinal Value) { Add(Tag, 3, {Value}); }
  void Long(Word Tag, Cardinal Value) { Add(Tag, 4, {Value}); }
  void Rational(Word Tag, Cardinal Numerator, Cardinal Denominator) { Add(Tag, 5, {Numerator, Denominator}); }
  void Ascii(Word Tag, const std::string& Text);
  // Any entry as it stands: type, count and the 4-byte field.
  void Raw(Word Tag, Word Type, Cardinal Count, Cardinal Field);
  TBytes Bytes() const;

 private:
  struct TEntry {
    Word Type = 0;
    Cardinal Count = 0;
    TBytes Value;       // the value's bytes
    bool Raw = false;   // Field holds the 4-byte field itself
    Cardinal Field = 0;
  };
  void Add(Word Tag, Word Type, const std::vector<Cardinal>& Values);
  TBytes FData;
  std::map<Word, TEntry> FEntries;
};

// A one-strip image: width, height, samples, bits, photometric, compression and its data.
TTiffMaker StripImage(Integer Width, Integer Height, Integer Samples, Integer Bits, Integer Photometric,
                      Integer Compression, const TBytes& Strip);

// 2 x 2 RGB in separate planes, red 10, green 20, blue 30: one strip of each plane, or one 16 x 16
// tile (offsets and counts in the tile tags).
TTiffMaker PlanarRgb(bool Tiles);
