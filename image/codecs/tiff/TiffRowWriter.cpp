// Decoded TIFF rows into the image's pixel format: the photometric interpretation, byte order and
// alpha sample of each layout.
#include <algorithm>
#include <cstring>

#include "image/codecs/tiff/TiffBlock.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"

namespace {
// A 16-bit sample in the file's byte order.
inline Word Sample16(const Byte* P, bool LittleEndian) {
  return LittleEndian ? Word(P[0] | (P[1] << 8)) : Word((P[0] << 8) | P[1]);
}
}  // namespace

TTiffRowWriter::TTiffRowWriter(const TTIFFVars& AV, const TTiffLayout& Layout, TIEBitmap& Bitmap)
    : V(AV), FLayout(Layout), FBitmap(Bitmap) {
  // Grey samples below 8 bits are scaled to the full range; WhiteIsZero is inverted.
  const Integer bits = V.BitsPerSample < 8 ? V.BitsPerSample : 8;
  const Integer top = (1 << bits) - 1;
  for (Integer v = 0; v < 256; ++v) {
    const Integer g = v > top ? 255 : v * 255 / top;
    FGrey[v] = Byte(V.Photometric == 0 ? 255 - g : g);
  }
  const bool ccitt = V.Compression >= 2 && V.Compression <= 4;
  // ie1g holds 1 for white: CCITT rows decode so, other data holds 1 for white only as BlackIsZero.
  FInvertBits = ccitt ? V.Photometric == 1 : V.Photometric == 0;
  FGreyShift = V.Software.compare(0, 15, "Look@Molli v1.1") == 0 ? 4 : 8;
  FWork.resize(std::size_t(V.TileWidth > V.ImageWidth ? V.TileWidth : V.ImageWidth) * 4 + 16);
}

const Byte* TTiffRowWriter::Unsigned(const Byte* Row, Integer Count) {
  // Two's complement moved up by half its range is the value with its top bit turned: the high
  // byte's for 16 bits, in the file's byte order.
  const std::size_t spp = V.SignedSamples.size(), bytes = V.BitsPerSample == 16 ? 2 : 1;
  const std::size_t high = bytes == 2 && V.LittleEndian ? 1 : 0;
  FUnsigned.assign(Row, Row + std::size_t(Count) * spp * bytes);
  for (std::size_t i = 0, n = std::size_t(Count) * spp; i < n; ++i)
    if (V.SignedSamples[i % spp]) FUnsigned[i * bytes + high] ^= 0x80;
  return FUnsigned.data();
}

void TTiffRowWriter::Write(const Byte* Row, Integer Y, Integer X, Integer Count) {
  if (!V.SignedSamples.empty()) Row = Unsigned(Row, Count);
  Byte* line = FBitmap.GetScanline(Y);
  Byte* alpha = nullptr;
  if (V.AlphaMask && !V.IgnoreAlpha && Y < V.AlphaMask->Height()) alpha = V.AlphaMask->GetScanline(Y) + X;
  const Integer spp = V.SamplesPerPixel;
  const bool le = V.LittleEndian;
  const TIEPixelFormat format = FLayout.Format;
  TIOParamsVals* params = V.Params;
  switch (FLayout.Conv) {
    case TTiffConv::Bilevel: {
      Byte* d = line + X / 8;
      const Integer bytes = (Count + 7) / 8;
      if (FInvertBits)
        for (Integer i = 0; i < bytes; ++i) d[i] = Byte(~Row[i]);
      else
        std::memcpy(d, Row, std::size_t(bytes));
      break;
    }
    case TTiffConv::Grey: {
      if (format == ie8g) {
        Byte* d = line + X;
        for (Integer x = 0; x < Count; ++x) d[x] = FGrey[Row[x * spp]];
      } else {
        Byte* d = line + 3 * X;
        for (Integer x = 0; x < Count; ++x, d += 3) d[0] = d[1] = d[2] = FGrey[Row[x * spp]];
      }
      if (alpha && spp == 2)
        for (Integer x = 0; x < Count; ++x) alpha[x] = Row[2 * x + 1];
      break;
    }
    case TTiffConv::Grey16: {
      const bool invert = V.Photometric == 0;
      if (format == ie16g) {
        Byte* d = line + 2 * X;
        for (Integer x = 0; x < Count; ++x, d += 2) {
          Word v = Sample16(Row + 2 * x * spp, le);
          if (invert) v = Word(65535 - v);
          d[0] = Byte(v), d[1] = Byte(v >> 8);
        }
      } else {
        Byte* d = line + 3 * X;
        for (Integer x = 0; x < Count; ++x, d += 3) {
          Word v = Sample16(Row + 2 * x * spp, le);
          if (invert) v = Word(65535 - v);
          d[0] = d[1] = d[2] = Byte(v >> FGreyShift);
        }
      }
      if (alpha && spp == 2)
        for (Integer x = 0; x < Count; ++x) alpha[x] = Byte(Sample16(Row + 4 * x + 2, le) >> 8);
      break;
    }
    case TTiffConv::RGB8: {
      Byte* d = line + 3 * X;
      const Byte* s = Row;
      if (spp == 3) {
        // Through the row conversion: an embedded profile applies when colour management is on.
        IEConvertColorFunction(Row, iecsRGB, d, iecsBGR, Count, params);
      } else {
        for (Integer x = 0; x < Count; ++x, s += spp, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
        if (alpha)
          for (Integer x = 0; x < Count; ++x) alpha[x] = Row[x * spp + 3];
      }
      break;
    }
    case TTiffConv::RGB16: {
      const Byte* s = Row;
      if (format == ieRGB48) {
        Byte* d = line + 6 * X;
        for (Integer x = 0; x < Count; ++x, s += 2 * spp, d += 6)
          for (Integer c = 0; c < 3; ++c) {
            const Word v = Sample16(s + 2 * c, le);
            d[2 * c] = Byte(v), d[2 * c + 1] = Byte(v >> 8);
          }
      } else {
        // Associated alpha is divided out here, at 16 bits: cut to 8 bits first, a colour under a
        // small alpha would lose most of its steps.
        const bool associated = alpha && spp >= 4 && V.ExtraSamples == 1;
        Byte* d = line + 3 * X;
        for (Integer x = 0; x < Count; ++x, s += 2 * spp, d += 3) {
          const Cardinal a = associated ? Sample16(s + 6, le) : 65535;
          for (Integer c = 0; c < 3; ++c) {
            const Cardinal v = Sample16(s + 2 * c, le);
            const Cardinal straight = a == 0 || a == 65535 ? v : std::min<Cardinal>(65535, (v * 65535 + a / 2) / a);
            d[2 - c] = Byte(straight >> 8);
          }
        }
      }
      if (alpha && spp >= 4)
        for (Integer x = 0; x < Count; ++x) alpha[x] = Byte(Sample16(Row + 2 * (x * spp + 3), le) >> 8);
      break;
    }
    case TTiffConv::RGB555: {
      Byte* d = line + 3 * X;
      for (Integer x = 0; x < Count; ++x, d += 3) {
        const Word v = Sample16(Row + 2 * x, le);
        d[2] = Byte(((v >> 10) & 31) * 8);
        d[1] = Byte(((v >> 5) & 31) * 8);
        d[0] = Byte((v & 31) * 8);
      }
      break;
    }
    case TTiffConv::Palette: {
      if (format == ie8p) {
        Byte* d = line + X;
        for (Integer x = 0; x < Count; ++x) d[x] = Row[x * spp];
      } else {
        // Indexes the colour map does not hold show black.
        const std::size_t colours = V.ColorMap.size();
        TIERGBTriple* d = reinterpret_cast<TIERGBTriple*>(line) + X;
        for (Integer x = 0; x < Count; ++x) {
          const Byte i = Row[x * spp];
          d[x] = i < colours ? V.ColorMap[i] : TIERGBTriple{0, 0, 0};
        }
      }
      if (alpha && spp == 2)
        for (Integer x = 0; x < Count; ++x) alpha[x] = Row[2 * x + 1];
      break;
    }
    case TTiffConv::CMYK: {
      // The stored CMYK form is the inverted ink; 16-bit samples give their high byte.
      Byte* d = format == ieCMYK ? line + 4 * X : FWork.data();
      const Integer bytes = V.BitsPerSample / 8;
      const Integer hi = bytes == 2 && le ? 1 : 0;
      const Byte* s = Row;
      for (Integer x = 0; x < Count; ++x, s += spp * bytes, d += 4)
        for (Integer c = 0; c < 4; ++c) d[c] = Byte(255 - s[c * bytes + hi]);
      if (format != ieCMYK) IEConvertColorFunction(FWork.data(), iecsCMYK, line + 3 * X, iecsBGR, Count, params);
      break;
    }
    case TTiffConv::Lab:
      IEConvertColorFunction(Row, iecsCIELab, line + 3 * X, iecsBGR, Count, params);
      break;
    case TTiffConv::YCbCr11:
      IEConvertColorFunction(Row, iecsYCbCr, line + 3 * X, iecsBGR, Count, params);
      break;
    case TTiffConv::YCbCr21: {
      Byte* w = FWork.data();
      for (Integer x = 0; x < Count; ++x) {
        const Byte* s = Row + (x / 2) * 4;
        w[3 * x] = s[x & 1];
        w[3 * x + 1] = s[2];
        w[3 * x + 2] = s[3];
      }
      IEConvertColorFunction(w, iecsYCbCr, line + 3 * X, iecsBGR, Count, params);
      break;
    }
    default:
      break;
  }
}
