// ASCII85 and Base64 against Python's base64 module, run-length encoding through a decoder written
// here from the filter's rules, and the text routines.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "PythonOracle.h"
#include "support/PlainCoders.h"
#include "image/model/encode/IEEncoders.h"
#include "image/model/core/IETextRoutines.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ScratchDir.h"

namespace {

// Linear congruential noise, the same for the same seed. With Runs at 0 each byte is fresh;
// otherwise a byte repeats its predecessor whenever the remainder by Runs is not 0, so 2 repeats
// about half the time and 40 about 39 times in 40. A repeat at index 0 has no predecessor and
// gives 0.
std::vector<Byte> Noise(std::size_t N, Cardinal Seed, Integer Runs) {
  std::vector<Byte> d(N);
  for (std::size_t i = 0; i < N; ++i) {
    Seed = Seed * 1103515245 + 12345;
    d[i] = (Runs && (Seed >> 20) % Runs) ? (i ? d[i - 1] : 0) : Byte(Seed >> 24);
  }
  return d;
}

// Encodes into a buffer of exactly the promised room and checks what holds for any input: the
// measured length equals the written one, and both pointers, which the encoder advances, end just
// past their data. The returned text still carries its line breaks and the closing "~>\r\n".
std::string Ascii85(const std::vector<Byte>& In, Integer& Counter, Integer& Result) {
  std::vector<Byte> out(std::size_t(IEASCII85Room(Integer(In.size()))));
  const Byte* s = In.data();
  Byte* d = out.data();
  Counter = 0;
  Result = IEASCII85Encode(s, Integer(In.size()), d, Counter);
  // Measured from In.data() because s already stands at the end of the input.
  EXPECT_EQ(IEASCII85Length(In.data(), Integer(In.size())), Result);
  EXPECT_EQ(s, In.data() + In.size());
  EXPECT_EQ(d - out.data(), Result);
  return std::string(out.begin(), out.begin() + Result);
}

TEST(IEEncoders, Ascii85AsPythonEncodes) {
  Integer counter, result;
  // A whole group of four zeros shrinks to "z", so the result is 1 + 4 = 5. The single zero byte
  // below is a partial group and keeps its two digits: 2 + 4 = 6.
  EXPECT_EQ(Ascii85({0, 0, 0, 0}, counter, result), "z~>\r\n");
  EXPECT_EQ(result, 5);
  EXPECT_EQ(Ascii85({0}, counter, result), "!!~>\r\n");
  EXPECT_EQ(result, 6);
  // 80 bytes: a line of 15 groups (75 characters), then the rest.
  const std::string eighty = Ascii85(Noise(80, 3, 0), counter, result);
  EXPECT_EQ(eighty.find("\r\n"), 75u);
  // 80 bytes are 20 groups of 5 characters. The counter takes in neither line breaks nor the end
  // mark.
  EXPECT_EQ(counter, 100);
  for (std::size_t n : {1u, 3u, 5u, 64u, 1001u}) {
    std::vector<Byte> data = Noise(n, Cardinal(n), 0);
    // Bytes 4 to 7 are exactly the second group, so it becomes "z". The first line then runs 5 + 1
    // + 14 x 5 = 76 characters, which is why the check below asks for more than 74 and not for 75.
    if (n > 8) std::fill(data.begin() + 4, data.begin() + 8, 0);  // one zero group
    std::string ours = Ascii85(data, counter, result);
    ASSERT_EQ(ours.substr(ours.size() - 4), "~>\r\n");
    ours.resize(ours.size() - 4);
    // Lines end once they pass 74 characters; joined they are Python's encoding.
    std::string joined;
    for (std::size_t at = 0; at < ours.size();) {
      // Without a further break, find gives npos and the minimum is the text's end. That last line
      // may be short, so it escapes the length check, and end + 2 then ends the loop.
      const std::size_t end = std::min(ours.find("\r\n", at), ours.size());
      if (end < ours.size()) { EXPECT_GT(end - at, 74u) << n; }
      joined += ours.substr(at, end - at);
      at = end + 2;
    }
    const std::vector<Byte> python = RunPython("import base64\nopen(sys.argv[2], 'wb').write(base64.a85encode(data))", data);
    EXPECT_EQ(joined, std::string(python.begin(), python.end())) << n;
    EXPECT_EQ(counter, Integer(joined.size())) << n;
  }
}

// PostScript's run-length decoding.
std::vector<Byte> UnpackBits(const std::vector<Byte>& In) {
  std::vector<Byte> out;
  for (std::size_t i = 0; i < In.size();) {
    const Byte n = In[i++];
    if (n == 128) break;
    if (n < 128) {
      out.insert(out.end(), In.begin() + std::ptrdiff_t(i), In.begin() + std::ptrdiff_t(i + n + 1));
      i += n + 1;
    } else {
      out.insert(out.end(), 257 - n, In[i++]);
    }
  }
  return out;
}

TEST(IEEncoders, PackBitsRoomAndRoundTrip) {
  struct Case {
    std::vector<Byte> In, Out;
  };
  const Byte A = 'A', B = 'B', C = 'C';
  // In the second case the literal takes the first C along, leaving a run of two (255) and not
  // three. In the last, the B left over becomes a literal of its own, code 0.
  for (const Case& c : {Case{{A, A, A, B, C}, {254, A, 1, B, C, 128}}, Case{{A, B, C, C, C}, {2, A, B, C, 255, C, 128}},
                        Case{{}, {128}}, Case{{A, B, B}, {1, A, B, 0, B, 128}}}) {
    std::vector<Byte> out(std::size_t(IEPackBitsRoom(Integer(c.In.size()))));
    out.resize(std::size_t(IEPackBitsEncode(c.In.data(), Integer(c.In.size()), out.data())));
    EXPECT_EQ(out, c.Out);
  }
  // A literal runs up to and including the first byte that equals the next one, at most 128.
  for (Integer pair = 2; pair < 140; ++pair) {
    std::vector<Byte> in(300);
    // Neighbours in this pattern differ, so the line after it makes the only equal pair, at pair -
    // 1 and pair. With pair = 5 the first literal holds bytes 0 to 4 and its code is 4; from 128
    // on the code stays at 127.
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = Byte(i % 7 + 1);
    in[std::size_t(pair)] = in[std::size_t(pair - 1)];
    std::vector<Byte> out(std::size_t(IEPackBitsRoom(300)));
    out.resize(std::size_t(IEPackBitsEncode(in.data(), 300, out.data())));
    EXPECT_EQ(out[0], Byte(std::min(pair, 128) - 1)) << pair;
    EXPECT_EQ(UnpackBits(out), in) << pair;
  }
  // "A B B" repeated is the worst case: the room holds it exactly under AddressSanitizer's eye.
  for (Integer n : {1, 3, 127, 128, 129, 384, 999}) {
    std::vector<Byte> abb(static_cast<std::size_t>(n));
    for (Integer i = 0; i < n; ++i) abb[std::size_t(i)] = i % 3 == 0 ? 'A' : 'B';
    for (const std::vector<Byte>& in : std::vector<std::vector<Byte>>{abb, Noise(std::size_t(n), Cardinal(n), 3), Noise(std::size_t(n), 9, 0)}) {
      std::vector<Byte> out(std::size_t(IEPackBitsRoom(n)));
      const Integer written = IEPackBitsEncode(in.data(), n, out.data());
      ASSERT_LE(written, IEPackBitsRoom(n));
      out.resize(std::size_t(written));
      EXPECT_EQ(UnpackBits(out), in) << n;
    }
  }
}

// The fast coders against the plain ones, byte for byte: every length across the block sizes the
// coders work in, runs and literals at and around 128, zero bytes in every alignment.
TEST(IEEncoders, PackBitsAndASCII85AsThePlainCoders) {
  std::vector<std::vector<Byte>> inputs;
  for (std::size_t n = 0; n <= 300; ++n)
    for (const Integer runs : {0, 2, 4, 40}) inputs.push_back(Noise(n, Cardinal(n * 7 + Cardinal(runs)), runs));
  for (const std::size_t n : {127u, 128u, 129u, 130u, 255u, 256u, 257u, 1000u}) {
    inputs.push_back(std::vector<Byte>(n, 0));
    inputs.push_back(std::vector<Byte>(n, 7));
    std::vector<Byte> literal(n), pairs(n), mixed(n);
    for (std::size_t i = 0; i < n; ++i) {
      // Neighbours always differ, 250 being followed by 0, so literals reach their full 128 bytes.
      literal[i] = Byte(i % 251);
      pairs[i] = Byte(i / 2 % 3);  // A A B B C C ...
      mixed[i] = i % 300 < n / 3 ? 0 : Byte(i % 5 == 0 ? 9 : i);
    }
    inputs.insert(inputs.end(), {literal, pairs, mixed});
    // Only offsets divisible by 4 give a "z"; at offset 1 the zeros straddle two groups and must
    // be encoded as digits.
    for (std::size_t at = 0; at + 4 <= n && at < 24; ++at) {  // a zero group at every offset
      std::vector<Byte> zeros = Noise(n, Cardinal(at), 0);
      std::fill_n(zeros.begin() + std::ptrdiff_t(at), 4, Byte(0));
      inputs.push_back(zeros);
    }
  }
  for (const std::vector<Byte>& in : inputs) {
    const Integer n = Integer(in.size());
    std::vector<Byte> packed(std::size_t(IEPackBitsRoom(n)));
    packed.resize(std::size_t(IEPackBitsEncode(in.data(), n, packed.data())));
    ASSERT_EQ(packed, PlainPackBits(in)) << n;
    ASSERT_EQ(IEPackBitsLength(in.data(), n), Integer(packed.size())) << n;
    // Empty input still had its packed form compared above; only the ASCII85 half is skipped.
    if (in.empty()) continue;
    Integer counter = 0, result = 0;
    const std::string text = Ascii85(in, counter, result);
    const std::vector<Byte> plain = PlainASCII85(in);
    ASSERT_EQ(text, std::string(plain.begin(), plain.end())) << n;
    // Run-length codes never hold a zero group, so their text's length follows from their count.
    const std::vector<Byte> plainPacked = PlainASCII85(packed);
    // The first function reads the bytes, the second knows only their number. They agree because
    // "z" cannot occur: A 0 0, for instance, packs as 1 A 0 0 0 128, with three zeros in a row and
    // no fourth.
    ASSERT_EQ(IEASCII85Length(packed.data(), Integer(packed.size())), Integer(plainPacked.size())) << n;
    ASSERT_EQ(IEASCII85PlainLength(Integer(packed.size())), Integer(plainPacked.size())) << n;
  }
}

TEST(IEEncoders, Base64AsPythonEncodes) {
  // 57 bytes make 57 / 3 x 4 = 76 characters, exactly one full line, and 58 spill into a second.
  // 1, 2 and 3 cover both paddings and none.
  for (std::size_t n : {0u, 1u, 2u, 3u, 57u, 58u, 200u}) {
    const std::vector<Byte> data = Noise(n, Cardinal(n + 1), 0);
    TMemoryStream in, text;
    if (n) in.WriteBuffer(data.data(), Integer(n));
    // Writing left the position at the end, so the stream is rewound before it is encoded.
    in.SetPosition(0);
    IEBase64EncodeStream(in, text, 76);
    const std::string ours(static_cast<const char*>(text.Memory()), std::size_t(text.Size()));
    const std::vector<Byte> python =
        RunPython("import base64\nopen(sys.argv[2], 'wb').write(base64.encodebytes(data))", data);
    EXPECT_EQ(ours, std::string(python.begin(), python.end())) << n;
  }
}

TEST(IETextRoutines, FitSizeAndNumbers) {
  struct Fit {
    Integer W, H, MaxW, MaxH, OutW, OutH;
  };
  // The tighter side sets the scale: 400 x 200 shrinks by 4. A side that would fall below 1 stays
  // 1, and small pictures are enlarged, 10 x 10 growing to the height of 20.
  for (const Fit& f : {Fit{400, 200, 100, 100, 100, 50}, Fit{1, 1000, 10, 10, 1, 10}, Fit{10, 10, 1000, 20, 20, 20}}) {
    Integer w = -1, h = -1;
    IEFitSize(f.W, f.H, f.MaxW, f.MaxH, w, h);
    EXPECT_EQ(w, f.OutW);
    EXPECT_EQ(h, f.OutH);
  }
  Integer w = -1, h = -1;
  // With a zero side there is no ratio, and the width keeps the value it had before the call.
  IEFitSize(0, 10, 5, 5, w, h);
  EXPECT_EQ(w, -1);

  EXPECT_DOUBLE_EQ(double(IEStrToFloatDef("1,5", 0)), 1.5);
  EXPECT_DOUBLE_EQ(double(IEStrToFloatDef("1.5", 0)), 1.5);
  EXPECT_DOUBLE_EQ(double(IEStrToFloatDef("x", 7)), 7);
  AnsiString text;
  IEFloatToStrDot(text, 0.25);
  EXPECT_EQ(text, "0.25");

  TMemoryStream lines;
  IEWriteLine(lines, "a");
  IEWriteLineLF(lines, "b");
  IEWriteText(lines, "c");
  EXPECT_EQ(std::string(static_cast<const char*>(lines.Memory()), std::size_t(lines.Size())), "a\r\nb\nc");
}

TEST(IETextRoutines, ForceDirectories) {
  TScratchDir dir;
  // One call creates all three levels, and the trailing slash does no harm.
  const std::string deep = dir / "a/b/c/";
  IEForceDirectories(deep);
  EXPECT_TRUE(IEDirectoryExists(dir / "a/b/c"));
  IEForceDirectories(dir / "a/b");  // exists: nothing happens
  EXPECT_TRUE(IEDirectoryExists(dir / "a"));
  EXPECT_FALSE(IEDirectoryExists(dir / "a/x"));
  EXPECT_THROW(IEForceDirectories(""), Exception);
}

}  // namespace
