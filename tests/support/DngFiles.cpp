/*
 * Builds a little-endian TIFF in memory, pixel data first and directories last, so that the data's
 * offsets are known when the tags naming them are set. MakeDng collects tags in TIfd maps, writes
 * the first directory's offset into the header, and lets WriteAt append each directory. With a
 * preview there are two directories, and the first must know where the second will land before
 * either is written.
 */
#include "support/DngFiles.h"

#include <map>

namespace {

using TBytes = std::vector<std::uint8_t>;

void Put16(TBytes& B, std::uint32_t V) {
  B.push_back(std::uint8_t(V)), B.push_back(std::uint8_t(V >> 8));
}
void Put32(TBytes& B, std::uint32_t V) {
  for (int i = 0; i < 4; ++i) B.push_back(std::uint8_t(V >> (8 * i)));
}

// One directory: entries by tag, values longer than four bytes after the entries.
struct TIfd {
  struct TEntry {
    std::uint16_t Type;
    // Number of values, not bytes: one rational takes 8 bytes and has a count of 1.
    std::uint32_t Count;
    TBytes Value;
  };
  // Sorted by tag, as TIFF wants a directory's entries in ascending order; setting a tag again
  // replaces its entry.
  std::map<std::uint16_t, TEntry> Entries;
  void Shorts(std::uint16_t Tag, std::vector<std::uint32_t> V) {
    TBytes b;
    for (auto v : V) Put16(b, v);
    Entries[Tag] = {3, std::uint32_t(V.size()), b};
  }
  void Long(std::uint16_t Tag, std::uint32_t V) { Longs(Tag, {V}); }
  void Longs(std::uint16_t Tag, const std::vector<std::uint32_t>& V) {
    TBytes b;
    for (auto v : V) Put32(b, v);
    Entries[Tag] = {4, std::uint32_t(V.size()), b};
  }
  void Bytes(std::uint16_t Tag, TBytes V) { Entries[Tag] = {1, std::uint32_t(V.size()), V}; }
  void Ascii(std::uint16_t Tag, const std::string& S) {
    TBytes b(S.begin(), S.end());
    b.push_back(0);
    Entries[Tag] = {2, std::uint32_t(b.size()), b};
  }
  void Rational(std::uint16_t Tag, std::uint32_t N, std::uint32_t D, std::uint16_t Type = 5) {
    TBytes b;
    Put32(b, N), Put32(b, D);
    Entries[Tag] = {Type, 1, b};
  }
  void SRationals(std::uint16_t Tag, const std::vector<int>& Numerators, int Denominator) {
    TBytes b;
    // Negative numerators keep their two's complement bits: -4986 becomes 0xFFFFEC86.
    for (int n : Numerators) Put32(b, std::uint32_t(n)), Put32(b, std::uint32_t(Denominator));
    Entries[Tag] = {10, std::uint32_t(Numerators.size()), b};
  }
  // Must match what WriteAt appends, since MakeDng places the sub-directory by it. Two entries,
  // one of them with an 11-byte value, give 2 + 24 + 4 + 12 = 42.
  std::size_t Size() const {
    std::size_t n = 2 + 12 * Entries.size() + 4;
    for (const auto& [tag, e] : Entries)
      if (e.Value.size() > 4) n += (e.Value.size() + 1) & ~std::size_t(1);
    return n;
  }
  void WriteAt(TBytes& Out) const {
    // Offsets count from the start of the file, so Out must hold the whole file so far. A
    // directory of two entries at 100 has its long values from 100 + 2 + 24 + 4 = 130.
    const std::uint32_t at = std::uint32_t(Out.size());
    std::uint32_t extra = at + 2 + 12 * std::uint32_t(Entries.size()) + 4;
    TBytes values;
    Put16(Out, std::uint32_t(Entries.size()));
    for (const auto& [tag, e] : Entries) {
      Put16(Out, tag), Put16(Out, e.Type), Put32(Out, e.Count);
      if (e.Value.size() <= 4) {
        TBytes field = e.Value;
        field.resize(4, 0);
        Out.insert(Out.end(), field.begin(), field.end());
      } else {
        Put32(Out, extra + std::uint32_t(values.size()));
        values.insert(values.end(), e.Value.begin(), e.Value.end());
        // Keeps the next value on an even offset; Size rounds the same way.
        if (values.size() % 2) values.push_back(0);
      }
    }
    // Ends the chain of directories; a raw directory behind a preview is reached through tag 330
    // instead.
    Put32(Out, 0);
    Out.insert(Out.end(), values.begin(), values.end());
  }
};

void CameraTags(TIfd& D, const TDngContent& S) {
  D.Bytes(50706, {1, 4, 0, 0});
  D.Ascii(271, S.Make);
  D.Ascii(272, S.Model);
  D.Ascii(50708, S.Make + " " + S.Model);
  // XYZ to camera as XYZ to linear sRGB: the camera's colours are sRGB's, so the conversion to RGB
  // leaves the balanced sensor values as they are.
  D.SRationals(50721, {32406, -15372, -4986, -9689, 18758, 415, 557, -2040, 10570}, 10000);
  D.Shorts(50778, {21});
  if (S.XResolution) {
    D.Rational(282, S.XResolution, 1);
    D.Rational(283, S.YResolution, 1);
    D.Shorts(296, {S.ResolutionUnit});
  }
}

}  // namespace

std::vector<std::uint8_t> MakeDng(const TDngContent& S) {
  TBytes raw = S.Coded;
  // At the default size the ramp peaks at 400 + 40 * 31 + 10 * 23 = 1870, inside 12 bits. Samples,
  // when given, must hold Width x Height values, row by row.
  for (int y = 0; S.Compression == 1 && y < S.Height; ++y)
    for (int x = 0; x < S.Width; ++x)
      Put16(raw, S.Samples.empty() ? std::uint32_t(400 + 40 * x + 10 * y) : S.Samples[std::size_t(y) * S.Width + x]);
  const bool thumb = S.ThumbWidth > 0 && S.ThumbHeight > 0;

  // The last four bytes are overwritten with the first directory's offset once that is known.
  TBytes out = {'I', 'I', 42, 0, 0, 0, 0, 0};
  const std::uint32_t rawAt = std::uint32_t(out.size());
  out.insert(out.end(), raw.begin(), raw.end());
  const std::uint32_t thumbAt = std::uint32_t(out.size());
  if (thumb) out.insert(out.end(), S.Thumb.begin(), S.Thumb.end());
  if (out.size() % 2) out.push_back(0);

  TIfd rawIfd;
  rawIfd.Long(254, 0);
  rawIfd.Long(256, std::uint32_t(S.Width));
  rawIfd.Long(257, std::uint32_t(S.Height));
  rawIfd.Shorts(258, {16});
  rawIfd.Shorts(259, {S.Compression});
  rawIfd.Shorts(262, {32803});
  rawIfd.Shorts(277, {1});
  if (S.TileWidth > 0 && S.TileLength > 0) {
    // Partial tiles at the right and bottom count as whole ones: 32 x 24 in tiles of 20 x 16 gives
    // 51 / 20 = 2 across and 39 / 16 = 2 down, so 4.
    const std::size_t tiles = std::size_t((S.Width + S.TileWidth - 1) / S.TileWidth) *
                              std::size_t((S.Height + S.TileLength - 1) / S.TileLength);
    rawIfd.Long(322, std::uint32_t(S.TileWidth));
    rawIfd.Long(323, std::uint32_t(S.TileLength));
    rawIfd.Longs(324, std::vector<std::uint32_t>(tiles, rawAt));
    rawIfd.Longs(325, std::vector<std::uint32_t>(tiles, std::uint32_t(raw.size())));
  } else {
    rawIfd.Long(273, rawAt);
    rawIfd.Long(278, std::uint32_t(S.Height));
    rawIfd.Long(279, std::uint32_t(raw.size()));
  }
  rawIfd.Shorts(284, {1});
  rawIfd.Shorts(33421, {2, 2});
  rawIfd.Bytes(33422, {0, 1, 1, 2});
  rawIfd.Shorts(50717, {4095});
  if (S.DefaultScale[0]) {
    TBytes b;
    for (std::uint32_t v : S.DefaultScale) Put32(b, v);
    rawIfd.Entries[50718] = {5, 2, b};
  }

  if (!thumb) {
    CameraTags(rawIfd, S);
    const std::uint32_t at = std::uint32_t(out.size());
    for (int i = 0; i < 4; ++i) out[std::size_t(4 + i)] = std::uint8_t(at >> (8 * i));
    rawIfd.WriteAt(out);
    return out;
  }
  TIfd first;
  first.Long(254, 1);
  first.Long(256, std::uint32_t(S.ThumbWidth));
  first.Long(257, std::uint32_t(S.ThumbHeight));
  first.Shorts(258, {8, 8, 8});
  first.Shorts(259, {1});
  first.Shorts(262, {2});
  first.Long(273, thumbAt);
  first.Shorts(277, {3});
  first.Long(278, std::uint32_t(S.ThumbHeight));
  first.Long(279, std::uint32_t(S.Thumb.size()));
  first.Shorts(284, {1});
  CameraTags(first, S);
  // The sub-directory goes right behind the first one.
  const std::uint32_t firstAt = std::uint32_t(out.size());
  // The placeholder makes Size count this entry; the real offset then replaces it in the same four
  // bytes, so the size still holds.
  first.Long(330, 0);
  first.Long(330, firstAt + std::uint32_t(first.Size()));
  for (int i = 0; i < 4; ++i) out[std::size_t(4 + i)] = std::uint8_t(firstAt >> (8 * i));
  first.WriteAt(out);
  rawIfd.WriteAt(out);
  return out;
}
