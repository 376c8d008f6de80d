/*
 * Bounds a sensor's samples by finding the TIFF directory whose dimensions equal the given ones
 * and weighing only the bytes it names. Each directory of the main chain is tried before its own
 * sub-directories, and the first to yield a range ends the search. Input without a TIFF header or
 * a match is weighed by its whole length.
 */
#include "image/codecs/camraw/RawDataBound.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "image/codecs/IEDataBounds.h"
#include "image/codecs/IEProbeRead.h"
#include "image/codecs/tiff/TiffDirectory.h"

namespace {

// Directories looked at: the chain's first few and the sub-directories each names.
constexpr Integer RawDirectoriesWalked = 8;
constexpr Word TagSubIFDs = 330;

Int64 SamplesOfBytes(Int64 Bytes) { return IELargestDecoded(TIECoding::JpegHuffman, Bytes) * 64; }

// The byte ranges of the sensor's strips or tiles in Dir, cut at the end of the stream; none when
// the directory is of another size or names no data.
std::vector<std::pair<Int64, Int64>> SensorRanges(const TTIFFDirectory& Dir, Int64 Width, Int64 Height) {
  if (TIFFGetValue(Dir, 256, 0) != Width || TIFFGetValue(Dir, 257, 0) != Height) return {};
  // A tile offsets tag wins: strip tags in the same directory are then ignored.
  const bool tiled = TIFFFindTag(Dir, 324) >= 0;
  const std::vector<Integer> offsets = TIFFGetArray(Dir, tiled ? 324 : 273);
  const std::vector<Integer> counts = TIFFGetArray(Dir, tiled ? 325 : 279);
  const Int64 size = Dir.Stream->Size();
  std::vector<std::pair<Int64, Int64>> ranges;
  for (std::size_t i = 0; i < offsets.size() && i < counts.size(); ++i) {
    // Going through Cardinal keeps offsets from 2 GB up positive when widened.
    const Int64 at = Dir.Base + Int64(Cardinal(offsets[i])), count = Int64(Cardinal(counts[i]));
    // With a size of 1000, 300 bytes at 900 count as 100; a range at 1000 is dropped.
    if (at < size) ranges.emplace_back(at, std::min(count, size - at));
  }
  return ranges;
}

}  // namespace

Int64 RawDataDescribable(TStream& Stream, Int64 Width, Int64 Height) {
  TIEStreamPositionKeeper keep(Stream);
  const Int64 whole = SamplesOfBytes(Stream.Size());
  Byte head[8];
  Stream.SetPosition(0);
  if (!IEProbeReadExact(Stream, head, 8)) return whole;
  const bool ii = head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0;
  const bool mm = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42;
  if (!ii && !mm) return whole;
  const Int64 first = ii ? Int64(IEProbeLE32(head + 4)) : Int64(IEProbeBE32(head + 4));
  std::vector<std::pair<Int64, Int64>> ranges;
  for (Integer index = 0; index < RawDirectoriesWalked && ranges.empty(); ++index) {
    TTIFFDirectory dir;
    dir.LittleEndian = ii;
    dir.Stream = &Stream;
    if (!TIFFLoadDirectory(dir, index, first)) break;
    ranges = SensorRanges(dir, Width, Height);
    const std::vector<Integer> subs = TIFFGetArray(dir, TagSubIFDs);
    for (std::size_t s = 0; s < subs.size() && s < std::size_t(RawDirectoriesWalked) && ranges.empty(); ++s) {
      const Integer sub = subs[s];
      TTIFFDirectory subDir;
      subDir.LittleEndian = ii;
      subDir.Stream = &Stream;
      // Each sub-directory offset is loaded as the start of its own chain, hence index 0.
      if (TIFFLoadDirectory(subDir, 0, Int64(Cardinal(sub)))) ranges = SensorRanges(subDir, Width, Height);
    }
  }
  // A matching directory whose ranges all start past the end also lands on the whole length.
  return ranges.empty() ? whole : IEDescribableOnce(ranges, SamplesOfBytes);
}
