// The probe and the marker walks that run over the raw stream, without the library.
#include <cstring>
#include <map>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/metadata/TIEICC.h"
#include "platform/rtl/Stream.h"

Int64 IsJpegStream(TStream& Stream) {
  const Int64 start = Stream.Position();
  Byte head[102];  // candidates 0..99 and the two bytes after each
  const Integer got = Stream.Read(head, sizeof(head));
  Stream.SetPosition(start);
  for (Integer q = 0; q + 2 < got && q < 100; ++q)
    if (head[q] == 0xFF && head[q + 1] == 0xD8 && head[q + 2] == 0xFF) return start + q;
  return -1;
}

namespace {

// Reads a segment's big-endian length; -1 at the end of the data.
Integer ReadSegmentLength(TIEByteReader& In) {
  const Integer hi = In.Get();
  const Integer lo = In.Get();
  if (hi < 0 || lo < 0) return -1;
  return (hi << 8) | lo;
}

// Moves past a segment whose length field comes next. False when the length is impossible (below 2)
// or runs past the end of the data; the reader then stands at the end.
bool SkipSegment(TIEByteReader& In) {
  const Integer length = ReadSegmentLength(In);
  if (length < 2 || length - 2 > In.Remaining()) return false;
  Byte scratch[4096];
  Int64 rest = length - 2;
  while (rest > 0) {
    const Int64 n = In.Read(scratch, rest < Int64(sizeof(scratch)) ? rest : Int64(sizeof(scratch)));
    if (n <= 0) return false;
    rest -= n;
  }
  return true;
}

}  // namespace

Int64 JpegStreamLength(TStream& Stream) {
  const Int64 start = Stream.Position();
  Int64 length = 0;
  {
    TIEByteReader in(Stream, 8192);
    for (;;) {
      Integer b = in.Get();
      if (b < 0) break;
      if (b != 0xFF) continue;
      const Integer m = in.Get();
      if (m < 0) break;
      if (m == 0xD9) break;
      if ((m >= 0xC0 && m <= 0xCF) || (m >= 0xDA && m <= 0xFE)) {
        // A length beyond the data ends the walk at the end of the data.
        if (!SkipSegment(in)) {
          while (in.Get() >= 0) {
          }
          break;
        }
      }
    }
    length = in.Position() - start;
  }
  Stream.SetPosition(start);
  return length;
}

void ReadJpegIccProfile(TStream& Stream, TIOParamsVals& IOParams) {
  static const char IccTag[] = "ICC_PROFILE";  // with its zero: 12 bytes
  const Int64 start = Stream.Position();
  std::map<Integer, std::vector<Byte>> chunks;  // by sequence number, from 1
  Integer chunkCount = 0;
  try {
    TIEByteReader in(Stream, 8192);
    bool walking = true;
    while (walking) {
      const Integer b = in.Get();
      if (b < 0) break;
      if (b != 0xFF) continue;
      const Integer m = in.Get();
      if (m < 0) break;
      if (m == 0xE2) {
        const Integer length = ReadSegmentLength(in);
        if (length < 2 || length - 2 > in.Remaining()) break;  // cut block: no profile from it
        std::vector<Byte> data(length - 2);
        if (in.Read(data.data(), Int64(data.size())) != Int64(data.size())) break;
        if (data.size() < 14 || std::memcmp(data.data(), IccTag, sizeof(IccTag)) != 0) continue;
        const Integer sequence = data[12];
        const Integer count = data[13];
        // A chunk numbered 0, beyond its count, disagreeing with the first chunk's count or repeated
        // cannot be placed: it is left out.
        if (count == 0 || sequence == 0 || sequence > count) continue;
        if (chunkCount == 0) chunkCount = count;
        if (count != chunkCount || chunks.count(sequence)) continue;
        chunks[sequence].assign(data.begin() + 14, data.end());
        if (Integer(chunks.size()) == chunkCount) walking = false;
      } else if (m == 0xC4 || m == 0xC8 || m == 0xCC || (m >= 0xDA && m <= 0xE1) || (m >= 0xE3 && m <= 0xFE)) {
        if (!SkipSegment(in)) break;
      } else if (m <= 0xBF || (m >= 0xD0 && m <= 0xD8) || m == 0xFF) {
        continue;
      } else {
        break;  // a frame header or the end of the image
      }
    }
    // Only a full set makes a profile: a missing chunk has no data to join.
    if (chunkCount > 0 && Integer(chunks.size()) == chunkCount) {
      std::vector<Byte> profile;
      for (auto& [sequence, data] : chunks) profile.insert(profile.end(), data.begin(), data.end());
      if (!profile.empty()) IOParams.GetInputICCProfile()->LoadFromBuffer(profile.data(), Integer(profile.size()));
    }
  } catch (...) {
    Stream.SetPosition(start);
    throw;
  }
  Stream.SetPosition(start);
}
