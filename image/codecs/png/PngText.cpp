/*
 * Collects the text chunks of one PNG as pairs of key and text. Each chunk starts with a
 * zero-terminated key, and its type decides whether the rest is copied as it stands or inflated.
 * Inflating draws on one running total that carries over from chunk to chunk, and a chunk that
 * fails at any step adds no pair.
 */
#include "image/codecs/png/PngText.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {
// The bytes from At up to the next zero (not included), At then past the zero; False without one.
bool PngTextField(const Byte* Data, size_t Size, size_t& At, std::string& Field) {
  const Byte* end = std::find(Data + At, Data + Size, Byte(0));
  if (end == Data + Size) return false;
  Field.assign(reinterpret_cast<const char*>(Data + At), static_cast<size_t>(end - (Data + At)));
  At = static_cast<size_t>(end - Data) + 1;
  return true;
}
}  // namespace

bool TPngText::Inflate(const Byte* Data, size_t Size, std::string& Out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Byte*>(Data);
  z.avail_in = static_cast<uInt>(Size);
  Byte chunk[16384];
  int result = Z_OK;
  // The room is capped by what the budget still allows: with 20000 bytes left, the first turn
  // offers 16384 and the second 3616. Bytes stay charged even when the text is then dropped.
  while (result == Z_OK && FInflated < FBudget) {
    const uInt room = static_cast<uInt>(std::min<Int64>(FBudget - FInflated, sizeof chunk));
    z.next_out = chunk;
    z.avail_out = room;
    result = inflate(&z, Z_NO_FLUSH);
    const size_t got = room - z.avail_out;
    FInflated += Int64(got);
    Out.append(reinterpret_cast<const char*>(chunk), got);
  }
  inflateEnd(&z);
  return result == Z_STREAM_END;
}

void TPngText::Add(const char* Type, const Byte* Data, size_t Size) {
  std::string key, text;
  size_t at = 0;
  if (!PngTextField(Data, Size, at, key) || key.empty()) return;
  const auto rest = [&] { return std::string(reinterpret_cast<const char*>(Data + at), Size - at); };
  if (std::strcmp(Type, "tEXt") == 0) {
    text = rest();
  } else if (std::strcmp(Type, "zTXt") == 0) {
    // The method byte (0: deflate), then the stream.
    if (at >= Size || Data[at] != 0 || !Inflate(Data + at + 1, Size - at - 1, text)) return;
  } else if (std::strcmp(Type, "iTXt") == 0) {
    // The compression flag and the method byte must both be there; the method is checked only when
    // the flag is set.
    if (at + 2 > Size) return;
    const bool compressed = Data[at] != 0;
    if (compressed && Data[at + 1] != 0) return;
    at += 2;
    std::string language, translated;
    if (!PngTextField(Data, Size, at, language) || !PngTextField(Data, Size, at, translated)) return;
    if (!compressed) text = rest();
    else if (!Inflate(Data + at, Size - at, text)) return;
  } else {
    return;
  }
  FTexts.emplace_back(std::move(key), std::move(text));
}
