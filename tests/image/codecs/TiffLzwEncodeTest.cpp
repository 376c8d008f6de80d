// The TIFF LZW coder decoded again by our decoder: data of every length around the widths' steps
// and across table clears, in one call and row by row.
#include <gtest/gtest.h>

#include <vector>

#include "image/codecs/tiff/TiffLzw.h"
#include "image/codecs/tiff/TiffLzwEncode.h"
#include "platform/rtl/MemoryStream.h"

namespace {

using TTiffLzwEncodeBytes = std::vector<Byte>;

TTiffLzwEncodeBytes Noise(std::size_t N, Cardinal Seed, Cardinal Alphabet) {
  TTiffLzwEncodeBytes d(N);
  for (std::size_t i = 0; i < N; ++i) {
    Seed = Seed * 1103515245 + 12345;
    d[i] = Byte((Seed >> 16) % Alphabet);
  }
  return d;
}

TTiffLzwEncodeBytes TiffLzwEncodeEncode(const TTiffLzwEncodeBytes& Data, std::size_t RowLength) {
  TMemoryStream s;
  TTiffLzwEncoder* state = nullptr;
  for (std::size_t at = 0; at < Data.size(); at += RowLength)
    TiffLzwEncode(Data.data() + at, Integer(std::min(RowLength, Data.size() - at)), s, state);
  TiffLzwEncode(nullptr, 0, s, state);
  EXPECT_EQ(state, nullptr);
  const Byte* p = static_cast<const Byte*>(s.Memory());
  return TTiffLzwEncodeBytes(p, p + s.Size());
}

TTiffLzwEncodeBytes TiffLzwEncodeDecode(const TTiffLzwEncodeBytes& Coded, Integer Length) {
  TTiffLzwDecoder* state = nullptr;
  const Byte* out = TiffLzwDecode(Coded.data(), Integer(Coded.size()), Length, state);
  TTiffLzwEncodeBytes result = out ? TTiffLzwEncodeBytes(out, out + Length) : TTiffLzwEncodeBytes();
  TiffLzwDecode(nullptr, 0, 0, state);
  return result;
}

TEST(TiffLzwEncode, DecodesToTheSameBytes) {
  // Lengths that end the data right at and around the steps to 10, 11 and 12 bits.
  for (std::size_t n = 1; n < 1200; n += (n < 600 ? 1 : 7)) {
    const TTiffLzwEncodeBytes data = Noise(n, Cardinal(n), 256);
    ASSERT_EQ(TiffLzwEncodeDecode(TiffLzwEncodeEncode(data, n), Integer(n)), data) << n;
  }
  // Long data clears the table several times; small alphabets make long strings.
  for (const Cardinal alphabet : {2u, 5u, 256u}) {
    const TTiffLzwEncodeBytes data = Noise(60000, alphabet, alphabet);
    const TTiffLzwEncodeBytes coded = TiffLzwEncodeEncode(data, 301);
    EXPECT_EQ(TiffLzwEncodeDecode(coded, Integer(data.size())), data) << alphabet;
    if (alphabet == 2) {
      EXPECT_LT(coded.size(), data.size() / 4);
    }
  }
  // The code stream starts with a clear code and ends with the end code.
  const TTiffLzwEncodeBytes coded = TiffLzwEncodeEncode({7}, 1);
  EXPECT_EQ(coded, (TTiffLzwEncodeBytes{0x80, 0x01, 0xE0, 0x20}));  // 256, 7, 257 in 9 bits each
}

}  // namespace
