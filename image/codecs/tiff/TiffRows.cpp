// The rows of one TIFF strip or tile: uncompressed, LZW (through the hook), deflate and PackBits,
// then the horizontal predictor and the spreading of samples below 8 bits.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/tiff/TiffBlock.h"
#include "image/codecs/tiff/TiffCcitt.h"

namespace {

bool UsesPredictor(Word Compression) { return Compression == 5 || Compression == 8 || Compression == 32946; }

}  // namespace

Byte* TTiffInflateBuffer::Reserve(Int64 Size) {
  if (Size > FCapacity) {
    FData.reset();  // the old room goes before the new one is taken
    FData.reset(new Byte[std::size_t(Size)]);
    FCapacity = Size;
  }
  return FData.get();
}

TTiffRowDecoder::TTiffRowDecoder(const TTIFFVars& AV, const TTiffLayout& Layout, const Byte* Data, Integer Length,
                                 Integer Width, Integer Rows, Integer Samples, TTiffInflateBuffer* Inflated)
    : V(AV),
      FLayout(Layout),
      FData(Data),
      FLength(Length),
      FWidth(Width),
      FRows(Rows),
      FSamples(Samples),
      FInflatedBuffer(Inflated ? Inflated : &FOwnInflated) {
  FL = RowBytes(V, Layout, Width, Samples);
  if (V.Compression != 5 && V.Compression != 8 && V.Compression != 32946) FBuffer.resize(std::size_t(FL));
  if (Layout.Unpack) FUnpacked.resize(std::size_t(Width) * std::size_t(Samples) + 8);
  // Two-dimensional fax rows start against a white row.
  if (V.Compression == 3 || V.Compression == 4) FReference.assign(std::size_t(FL), 0xFF);
}

TTiffRowDecoder::~TTiffRowDecoder() {
  if (FLzw) V.LzwDecompress(nullptr, 0, 0, FLzw);
}

Int64 TTiffRowDecoder::RowBytes(const TTIFFVars& V, const TTiffLayout& Layout, Integer Width, Integer Samples) {
  if (Layout.Conv == TTiffConv::YCbCr21) return (Int64(Width) + 1) / 2 * 4;
  return (Int64(Samples) * Width * V.BitsPerSample + 7) / 8;
}

Int64 TTiffRowDecoder::RowsDescribable(const TTIFFVars& V, const TTiffLayout& Layout, Int64 Bytes, Integer Width,
                                       Integer Samples) {
  const Int64 L = std::max<Int64>(RowBytes(V, Layout, Width, Samples), 1);
  switch (V.Compression) {
    case 1: return IELargestDecoded(TIECoding::Plain, Bytes, L);
    case 32773: return IELargestDecoded(TIECoding::PackBits, Bytes) / L;
    case 5: return IELargestDecoded(TIECoding::Lzw, Bytes) / L;
    case 8:
    case 32946: return IELargestDecoded(TIECoding::Deflate, Bytes) / L;
    case 2: return IELargestDecoded(TIECoding::FaxMH, Bytes);
    case 3:
    case 4: return IELargestDecoded(TIECoding::Fax, Bytes);
    case 7: return IELargestDecoded(TIECoding::JpegHuffman, Bytes) * 64 / std::max(Width, 1);
    default: return 0;
  }
}

bool TTiffRowDecoder::Inflate() {
  FInflateDone = true;
  const Int64 wanted = std::min({Int64(FRows) * FL, IEInflatedBound(FLength), Int64(1) << 31});
  FInflated = FInflatedBuffer->Reserve(wanted);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Byte*>(FData);
  z.avail_in = uInt(FLength);
  z.next_out = FInflated;
  z.avail_out = uInt(wanted);
  // The rows come first; the rest of the stream is inflated into scratch room only to reach its
  // end, where zlib checks its sum: bit flips inflate into rows of the right length otherwise.
  Byte scratch[4096];
  bool full = false;
  int result = Z_OK;
  while (result == Z_OK) {
    if (z.avail_out == 0) {
      full = true;
      z.next_out = scratch;
      z.avail_out = sizeof(scratch);
    }
    result = inflate(&z, Z_NO_FLUSH);
  }
  inflateEnd(&z);
  // A stream that does not end with its sum (damaged, or cut inside the block) gives no row.
  if (result != Z_STREAM_END) return false;
  FInflatedSize = full ? wanted : wanted - z.avail_out;
  return true;
}

bool TTiffRowDecoder::PackBits(Byte* Out) {
  Int64 n = 0;
  while (n < FL) {
    if (FRunLeft == 0) {
      if (FPos >= FLength) return false;
      const Integer h = FData[FPos++];
      if (h == 128) continue;
      FRunLiteral = h < 128;
      FRunLeft = FRunLiteral ? h + 1 : 257 - h;
      if (!FRunLiteral) {
        if (FPos >= FLength) return false;
        FRunValue = FData[FPos++];
      }
    }
    // A run longer than the row goes on in the next one, as the strip is one sequence of runs.
    const Int64 take = std::min<Int64>(FRunLeft, FL - n);
    if (FRunLiteral) {
      if (FPos + take > FLength) return false;
      std::memcpy(Out + n, FData + FPos, std::size_t(take));
      FPos += Integer(take);
    } else {
      std::memset(Out + n, FRunValue, std::size_t(take));
    }
    n += take;
    FRunLeft -= take;
  }
  // A run that goes on past the block's last row overruns the block: its runs are damaged.
  return FRow + 1 < FRows || FRunLeft == 0;
}

Byte* TTiffRowDecoder::Raw() {
  switch (V.Compression) {
    case 1: {
      if (FPos + FL > FLength) return nullptr;
      const Byte* p = FData + FPos;
      FPos += Integer(FL);
      if (!FLayout.Unpack) return const_cast<Byte*>(p);  // read in place: nothing changes these rows
      std::memcpy(FBuffer.data(), p, std::size_t(FL));
      return FBuffer.data();
    }
    case 5:
      return V.LzwDecompress(FData, FLength, Integer(FL), FLzw);
    case 8:
    case 32946:
      if (!FInflateDone && !Inflate()) return nullptr;
      if (Int64(FRow + 1) * FL > FInflatedSize) return nullptr;
      return FInflated + Int64(FRow) * FL;
    case 32773:
      return PackBits(FBuffer.data()) ? FBuffer.data() : nullptr;
    case 2: {
      if (FPos >= FLength) return nullptr;
      bool damaged = false;
      FPos += CcittDecodeMHRow(FBuffer.data(), FData + FPos, FLength - FPos, FWidth, V.FillOrder, &damaged);
      return damaged ? nullptr : FBuffer.data();
    }
    case 3:
    case 4: {
      // The bit position carries from row to row; a row that would start past the data is missing.
      if (Int64(FCcittPos) >= Int64(FLength) * 8) return nullptr;
      bool damaged = false;
      if (V.Compression == 3 && !(V.T4Options & 1))
        FCcittPos = CcittDecodeRow1D(FBuffer.data(), FData, FLength, FWidth, FCcittPos, V.FillOrder, &damaged);
      else
        FCcittPos = CcittDecodeRow2D(FBuffer.data(), FData, FLength, FWidth, FReference.data(), FCcittPos, V.FillOrder,
                                     V.Compression == 3 || (V.T4Options & 4) != 0, &damaged);
      return damaged ? nullptr : FBuffer.data();
    }
    default:
      return nullptr;
  }
}

void TTiffRowDecoder::Undifference(Byte* Row) const {
  const Integer stride = FSamples;
  if (V.BitsPerSample == 8) {
    const Integer count = FWidth * FSamples;
    if (stride == 3 && count >= 3) {
      // RGB scans: three running sums in registers instead of a reload of the byte three back.
      Byte r = Row[0], g = Row[1], b = Row[2];
      Integer i = 3;
      for (; i + 2 < count; i += 3) {
        Row[i] = r = Byte(r + Row[i]);
        Row[i + 1] = g = Byte(g + Row[i + 1]);
        Row[i + 2] = b = Byte(b + Row[i + 2]);
      }
      for (; i < count; ++i) Row[i] = Byte(Row[i] + Row[i - 3]);
    } else {
      for (Integer i = stride; i < count; ++i) Row[i] = Byte(Row[i] + Row[i - stride]);
    }
  } else if (V.BitsPerSample == 16) {
    const Integer count = FWidth * FSamples;
    const Integer hi = V.LittleEndian ? 1 : 0, lo = 1 - hi;
    for (Integer i = stride; i < count; ++i) {
      Byte* p = Row + 2 * i;
      const Byte* q = Row + 2 * (i - stride);
      const Word v = Word(((p[hi] << 8) | p[lo]) + ((q[hi] << 8) | q[lo]));
      p[hi] = Byte(v >> 8);
      p[lo] = Byte(v);
    }
  }
}

const Byte* TTiffRowDecoder::Next() {
  if (FRow >= FRows) return nullptr;
  Byte* row = Raw();
  if (!row) return nullptr;
  ++FRow;
  if (V.Predictor == 2 && UsesPredictor(V.Compression)) Undifference(row);
  if (!FLayout.Unpack) return row;
  const Integer bits = V.BitsPerSample;
  const Integer count = FWidth * FSamples;
  Byte* out = FUnpacked.data();
  if (bits == 4) {
    for (Integer i = 0; i < count; ++i) out[i] = Byte((i & 1) ? row[i >> 1] & 15 : row[i >> 1] >> 4);
  } else {
    const Cardinal mask = (1u << bits) - 1;
    Cardinal bit = 0;
    for (Integer i = 0; i < count; ++i, bit += Cardinal(bits)) {
      const Cardinal at = bit >> 3;
      // Two bytes hold any sample of up to 8 bits; the second only when the row has it.
      const Cardinal pair = (Cardinal(row[at]) << 8) | (at + 1 < Cardinal(FL) ? row[at + 1] : 0);
      out[i] = Byte((pair >> (16 - bits - (bit & 7))) & mask);
    }
  }
  return out;
}
