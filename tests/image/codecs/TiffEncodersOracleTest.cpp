// The TIFF encoders against independent readers: LZW and fax strips put into TIFF files that
// libtiff (tiffcp) and ImageMagick decode to the source pixels, the modified Huffman and Group 3
// one-dimensional rows through our decoders in both fill orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "TiffTestKit.h"
#include "image/codecs/tiff/TiffCcitt.h"
#include "image/codecs/tiff/TiffCcittEncode.h"
#include "image/codecs/tiff/TiffLzw.h"
#include "image/codecs/tiff/TiffLzwEncode.h"
#include "image/model/core/IEBitUtils.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// Copies from the stream's start by Memory and Size, so the current position does not matter and
// the result outlives the stream.
TBytes Bytes(const TMemoryStream& S) {
  const Byte* p = static_cast<const Byte*>(S.Memory());
  return TBytes(p, p + S.Size());
}

// All rows go through one encoder held in state, so they form a single strip. The call with
// nullptr finishes the code stream and must leave state null again. S has to come in empty, since
// everything in it is returned.
TBytes Lzw(const std::vector<TBytes>& Rows, TMemoryStream& S) {
  TTiffLzwEncoder* state = nullptr;
  for (const TBytes& r : Rows) TiffLzwEncode(r.data(), Integer(r.size()), S, state);
  TiffLzwEncode(nullptr, 0, S, state);
  EXPECT_EQ(state, nullptr);
  return Bytes(S);
}

// The fixed seed gives the same pixels on each run. Levels of 256 covers every byte value.
std::vector<TBytes> RandomBytes(Integer Width, Integer Height, Integer Levels, unsigned Seed) {
  std::mt19937 rng(Seed);
  std::vector<TBytes> rows(std::size_t(Height), TBytes(std::size_t(Width), 0));
  for (TBytes& r : rows)
    for (Byte& b : r) b = Byte(rng() % unsigned(Levels));
  return rows;
}

TEST(TiffEncodersOracle, LibtiffAndImageMagickDecodeOurLzwStrip) {
  RequireTools({"tiffcp", "convert"});
  TScratchDir dir;
  const Integer w = 77, h = 61;
  auto rows = RandomBytes(w, h, 256, 5);
  // Every third row becomes one repeated value, which gives the coder long strings between rows of
  // noise that hardly compress.
  for (Integer y = 0; y < h; y += 3) std::fill(rows[std::size_t(y)].begin(), rows[std::size_t(y)].end(), Byte(y));
  TBytes grey;
  for (const TBytes& r : rows)
    for (Byte v : r) grey.insert(grey.end(), {v, v, v});
  TMemoryStream s;
  // One sample of 8 bits, black is zero (1), compression 5 (LZW): the grey values are expected
  // back without inversion.
  WriteFile(dir / "lzw.tif", StripImage(w, h, 1, 8, 1, 5, Lzw(rows, s)).Bytes());
  // tiffcp rewrites the strip uncompressed, so libtiff does the LZW decoding and ReadTiff below
  // meets only plain data.
  ASSERT_TRUE(Sh("tiffcp -c none '" + dir / "lzw.tif" + "' '" + dir / "none.tif" + "'"));
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(ReadFile(dir / "none.tif"), bmp, params).Result.Aborted);
  EXPECT_TRUE(SameRGB(grey, ImageRGB(bmp), w));
  EXPECT_TRUE(SameRGB(grey, MagickRGB(dir / "lzw.tif"), w));
}

enum class TFax { MH, G3, G3TwoD, G4 };

// Rows (set bits black) coded one call each, then the finishing call.
TBytes Fax(TFax Kind, const std::vector<TBytes>& Rows, Integer Width, Integer FillOrder) {
  TMemoryStream s;
  TIEAbortFlag aborting;
  // Fresh for each strip and carried from row to row. Modified Huffman takes no state, because its
  // rows stand alone.
  TCcittEncoderState state;
  for (const TBytes& r : Rows) switch (Kind) {
      case TFax::MH: CcittEncodeMHRow(r.data(), Width, s, aborting, FillOrder); break;
      case TFax::G3: CcittEncodeG3Row(r.data(), Width, s, state, aborting, FillOrder); break;
      case TFax::G3TwoD: CcittEncodeG3Row2D(r.data(), Width, s, state, aborting, FillOrder); break;
      case TFax::G4: CcittEncodeG4Row(r.data(), Width, s, state, aborting, FillOrder); break;
    }
  // A null row finishes the strip. Modified Huffman has no such call.
  if (Kind == TFax::G3) CcittEncodeG3Row(nullptr, Width, s, state, aborting, FillOrder);
  if (Kind == TFax::G3TwoD) CcittEncodeG3Row2D(nullptr, Width, s, state, aborting, FillOrder);
  if (Kind == TFax::G4) CcittEncodeG4Row(nullptr, Width, s, state, aborting, FillOrder);
  EXPECT_FALSE(aborting);
  // No bits may be left unwritten once the strip is finished.
  EXPECT_EQ(state.PendingCount, 0);
  return Bytes(s);
}

// Rows of random runs averaging Mean pixels, set bits black.
std::vector<TBytes> RandomRuns(Integer Width, Integer Height, Integer Mean, unsigned Seed) {
  std::mt19937 rng(Seed);
  std::vector<TBytes> rows;
  for (Integer y = 0; y < Height; ++y) {
    // Rounds up to whole bytes: width 13 takes 2 bytes, and the 3 padding bits stay 0.
    TBytes r(std::size_t((Width + 7) / 8), 0);
    // Fax rows begin with a white run, so a row that starts black makes the coder write a white
    // run of 0 first.
    bool black = rng() % 2;
    for (Integer x = 0; x < Width;) {
      // Runs are 1 to 2 * Mean pixels long, 1 to 18 for a Mean of 9; the last one is clipped at
      // Width.
      const Integer run = 1 + Integer(rng() % unsigned(2 * Mean));
      for (Integer i = 0; i < run && x < Width; ++i, ++x)
        if (black) IESetBit(r.data(), Cardinal(x), 1);
      black = !black;
    }
    rows.push_back(r);
  }
  return rows;
}

TEST(TiffEncodersOracle, OneDimensionalRowsRoundTripInBothFillOrders) {
  CcittBuildTrees();
  for (TFax kind : {TFax::MH, TFax::G3})
    for (Integer fill : {1, 2})
      for (Integer w : {1, 7, 13, 333, 3001}) {
        SCOPED_TRACE(testing::Message() << (kind == TFax::MH ? "MH" : "G3") << " fill " << fill << " width " << w);
        auto rows = RandomRuns(w, 9, w > 100 ? 40 : 3, unsigned(w * 7 + fill));
        // At width 3001 a single run exceeds 2560, the longest make-up code, and needs several
        // codes: 2560 + 384 + 57. The padding bits are set here too, so the comparison below stops
        // at w.
        rows.push_back(TBytes(rows[0].size(), 0xFF));  // all black
        rows.push_back(TBytes(rows[0].size(), 0));     // all white
        const TBytes data = Fax(kind, rows, w, fill);
        // pos counts bits, used counts bytes: each modified Huffman row starts on a new byte,
        // while a Group 3 row may start at any bit.
        Cardinal pos = 0;
        Integer used = 0;
        for (std::size_t y = 0; y < rows.size(); ++y) {
          // Starts as zeros, which the decoder's output reads as black, so white pixels must
          // really be written to pass.
          TBytes row(rows[0].size() + 4, 0);
          if (kind == TFax::MH)
            used += CcittDecodeMHRow(row.data(), data.data() + used, Integer(data.size()) - used, w, fill);
          else
            pos = CcittDecodeRow1D(row.data(), data.data(), Integer(data.size()), w, pos, fill);
          // Our decoder gives 1 for white: every pixel comes back inverted.
          for (Integer x = 0; x < w; ++x)
            ASSERT_NE(IEGetBit(row.data(), Cardinal(x)), IEGetBit(rows[y].data(), Cardinal(x))) << "row " << y << " pixel " << x;
        }
      }
}

TEST(TiffEncodersOracle, LibtiffDecodesOurFaxStrips) {
  RequireTools({"tiffcp", "convert"});
  TScratchDir dir;
  // A width of 203 is not a multiple of 8: rows take 26 bytes, the last with 5 padding bits.
  const Integer w = 203, h = 37;
  const auto rows = RandomRuns(w, h, 9, 17);
  TBytes expected;  // WhiteIsZero: set bits show black
  for (const TBytes& r : rows)
    for (Integer x = 0; x < w; ++x) {
      const Byte v = IEGetBit(r.data(), Cardinal(x)) ? 0 : 255;
      expected.insert(expected.end(), {v, v, v});
    }
  const struct {
    const char* Name;
    TFax Kind;
    Integer Compression, T4Options;
  } cases[] = {{"mh", TFax::MH, 2, -1}, {"g3", TFax::G3, 3, 0}, {"g3_2d", TFax::G3TwoD, 3, 1}, {"g4", TFax::G4, 4, -1}};
  for (const auto& c : cases)
    for (Integer fill : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.Name << " fill order " << fill);
      TTiffMaker t = StripImage(w, h, 1, 1, 0, c.Compression, Fax(c.Kind, rows, w, fill));
      // Tag 266 is the fill order. It must match the one the strip was coded with, as readers
      // assume 1 without it.
      t.Short(266, Cardinal(fill));
      if (c.T4Options >= 0) t.Long(292, Cardinal(c.T4Options));
      const std::string in = dir / (std::string(c.Name) + std::to_string(fill) + ".tif");
      WriteFile(in, t.Bytes());
      // As with LZW, the fax decoding is left to libtiff; ImageMagick then reads only the
      // uncompressed copy.
      ASSERT_TRUE(Sh("tiffcp -c none '" + in + "' '" + in + ".none.tif'"));
      EXPECT_TRUE(SameRGB(expected, MagickRGB(in + ".none.tif"), w));
    }
}

}  // namespace
