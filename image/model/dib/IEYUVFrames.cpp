// The YUV video frames a DIB may hold, converted to ie24RGB through IEYUVToRGB.
#include "image/model/dib/IEYUVFrames.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "image/model/dib/IEDIBExchange.h"
#include "platform/gdi/GdiTypes.h"

// Video-range conversion: luma 16 is black, and chroma 128 means no colour. Y = 235 with U = V =
// 128 gives 1.164 * 219 = 254.9, rounded to 255 in the three channels.
void IEYUVToRGB(Integer Y, Integer U, Integer V, TIERGBTriple& Pixel) {
  const double c = 1.164 * (Y - 16);
  // The clamp must precede the cast, because converting an out-of-range double to Byte is
  // undefined.
  auto channel = [](double v) { return static_cast<Byte>(std::clamp(std::nearbyint(v), 0.0, 255.0)); };
  Pixel.rgbtBlue = channel(c + 2.018 * (U - 128));
  Pixel.rgbtGreen = channel(c - 0.813 * (V - 128) - 0.391 * (U - 128));
  Pixel.rgbtRed = channel(c + 1.596 * (V - 128));
}

namespace {

// The first character goes into the lowest byte. The array type admits only literals of four
// characters plus the terminator.
constexpr DWORD FourCC(const char (&S)[5]) {
  return DWORD(Byte(S[0])) | DWORD(Byte(S[1])) << 8 | DWORD(Byte(S[2])) << 16 | DWORD(Byte(S[3])) << 24;
}

struct TYUV {
  Integer Y, U, V;
};

// A packed layout: Pixels per group of Bytes; Decode gives pixel K of a group.
struct TPacked {
  DWORD Code;
  Integer Pixels, Bytes;
  bool TopWhenNegative;  // the first data row is the top row when the height is negative
  // K runs from 0 to Pixels - 1, and G points at the first byte of the group.
  TYUV (*Decode)(const Byte* G, Integer K);
};

// CLJR samples are 5 (luma) and 6 (chroma) bits: widened to 8 bits by repeating their top bits.
inline Integer Widen5(Cardinal V) { return Integer((V << 3) | (V >> 2)); }
// Repeating the top bits makes the scale reach both ends: 63 becomes 252 | 3 = 255, and 0 stays 0.
inline Integer Widen6(Cardinal V) { return Integer((V << 2) | (V >> 4)); }

// The reader takes the first entry whose code matches. Pixels and Bytes must agree with the
// offsets in Decode, since the length check relies on them to keep reads inside the data.
const TPacked kPacked[] = {
    {FourCC("IYU1"), 4, 6, false,
     [](const Byte* g, Integer k) {
       // Four pixels share the chroma in bytes 0 and 3, with the luma samples lying around them.
       return TYUV{g[std::array<Integer, 4>{1, 2, 4, 5}[std::size_t(k)]], g[0], g[3]};
     }},
    {FourCC("IYU2"), 1, 3, false,
     [](const Byte* g, Integer) {
       return TYUV{g[1], g[0], g[2]};
     }},
    {FourCC("UYVY"), 2, 4, false,
     [](const Byte* g, Integer k) {
       return TYUV{g[1 + 2 * k], g[0], g[2]};
     }},
    {FourCC("UYNV"), 2, 4, false,
     [](const Byte* g, Integer k) {
       return TYUV{g[1 + 2 * k], g[0], g[2]};
     }},
    {FourCC("cyuv"), 2, 4, true,
     [](const Byte* g, Integer k) {
       return TYUV{g[1 + 2 * k], g[0], g[2]};
     }},
    {FourCC("YUY2"), 2, 4, false,
     [](const Byte* g, Integer k) {
       return TYUV{g[2 * k], g[1], g[3]};
     }},
    {FourCC("YUNV"), 2, 4, false,
     [](const Byte* g, Integer k) {
       return TYUV{g[2 * k], g[1], g[3]};
     }},
    {FourCC("YVYU"), 2, 4, false,
     [](const Byte* g, Integer k) {
       return TYUV{g[2 * k], g[3], g[1]};
     }},
    {FourCC("Y41P"), 8, 12, true,
     [](const Byte* g, Integer k) {
       // The first four pixels take chroma from bytes 0 and 2, the last four from bytes 4 and 6.
       // Luma is interleaved up to byte 7 and then runs on without gaps.
       return TYUV{g[std::array<Integer, 8>{1, 3, 5, 7, 8, 9, 10, 11}[std::size_t(k)]], g[k < 4 ? 0 : 4],
                   g[k < 4 ? 2 : 6]};
     }},
    {FourCC("Y211"), 4, 4, false,
     [](const Byte* g, Integer k) {
       // One luma sample serves two neighbouring pixels, and one chroma pair serves four.
       return TYUV{g[k < 2 ? 0 : 2], g[1], g[3]};
     }},
    {FourCC("CLJR"), 4, 4, false,
     [](const Byte* g, Integer k) {
       // The top byte is cast before its shift, so that it cannot run into the sign bit of an int.
       // Luma K starts at bit 12 + 5 * K: pixel 0 uses bits 12 to 16, pixel 3 bits 27 to 31.
       const Cardinal w = g[0] | g[1] << 8 | g[2] << 16 | Cardinal(g[3]) << 24;
       return TYUV{Widen5((w >> (12 + 5 * k)) & 31), Widen6((w >> 6) & 63), Widen6(w & 63)};
     }},
};

// A planar layout: the Y plane, then two chroma planes of (width div Step) x (height div Step).
struct TPlanar {
  DWORD Code;
  // Both chroma directions are reduced by this same factor.
  Integer Step;
  bool VFirst;
};
const TPlanar kPlanar[] = {
    {FourCC("YVU9"), 4, true}, {FourCC("YV12"), 2, true}, {FourCC("I420"), 2, false}, {FourCC("IYUV"), 2, false}};

}  // namespace

// Searches the packed layouts first, then the planar ones. Both paths check the length before
// Allocate, so a result of -1 leaves Bitmap as it was.
Integer IEReadYUVFrame(DWORD Compression, Integer Width, Integer Height, LONG SignedHeight, const Byte* Data,
                       Int64 Length, TIEBitmap& Bitmap) {
  for (const TPacked& f : kPacked) {
    if (f.Code != Compression) continue;
    if (Data == nullptr || Length < 0 || Width < 0 || Height < 0) return -1;
    // A partly used last group still takes its full bytes: 5 pixels of YUY2 need 3 groups, or 12
    // bytes.
    const Int64 rowBytes = (Int64(Width) + f.Pixels - 1) / f.Pixels * f.Bytes;
    // rowBytes x Height > Length, asked without the product (it can pass 2^63).
    if (Height > 0 && rowBytes > Length / Height) return -1;
    // Positive height means top row first for these codes, the reverse of an ordinary RGB DIB;
    // cyuv and Y41P carry the flag that turns this round.
    const bool topFirst = f.TopWhenNegative ? SignedHeight < 0 : SignedHeight > 0;
    Bitmap.Allocate(Width, Height, ie24RGB);
    for (Integer i = 0; i < Height; ++i) {
      const Byte* src = Data + rowBytes * i;
      auto* dst = reinterpret_cast<TIERGBTriple*>(Bitmap.GetScanline(topFirst ? i : Height - 1 - i));
      for (Integer x = 0; x < Width; ++x) {
        // Pixel 5 of a UYVY row is in group 2, which starts at byte 8, and is pixel 1 of that
        // group, so its luma is byte 11.
        const TYUV p = f.Decode(src + std::size_t(x / f.Pixels) * f.Bytes, x % f.Pixels);
        IEYUVToRGB(p.Y, p.U, p.V, dst[x]);
      }
    }
    Bitmap.UnmapAllRows();
    return 1;
  }
  for (const TPlanar& f : kPlanar) {
    if (f.Code != Compression) continue;
    if (Width < 0 || Height < 0) return -1;
    const Int64 lumaBytes = Int64(Width) * Height;
    // Chroma sizes round down. A 5 x 5 YV12 frame has 25 luma bytes and two planes of 2 x 2, 33
    // bytes together.
    const Integer cw = Width / f.Step, ch = Height / f.Step;
    const Int64 chromaBytes = Int64(cw) * ch;
    if (Data == nullptr || Length < 0 || lumaBytes + 2 * chromaBytes > Length) return -1;
    const Byte* first = Data + lumaBytes;
    const Byte* second = first + chromaBytes;
    const Byte* uPlane = f.VFirst ? second : first;
    const Byte* vPlane = f.VFirst ? first : second;
    const bool topFirst = SignedHeight > 0;
    Bitmap.Allocate(Width, Height, ie24RGB);
    for (Integer i = 0; i < Height; ++i) {
      const Byte* luma = Data + Int64(Width) * i;
      // The last chroma row serves the luma rows left over by the rounding: with height 5 and Step
      // 2, row 4 asks for chroma row 2 and gets 1. With ch = 0 the offset is not usable, and the
      // test below keeps it from being read.
      const Int64 chromaRow = Int64(std::min(i / f.Step, ch - 1)) * cw;
      auto* dst = reinterpret_cast<TIERGBTriple*>(Bitmap.GetScanline(topFirst ? i : Height - 1 - i));
      for (Integer x = 0; x < Width; ++x) {
        // A frame too small for a chroma sample (a side under Step) reads neutral chroma.
        Integer u = 128, v = 128;
        if (cw > 0 && ch > 0) {
          const Int64 at = chromaRow + std::min(x / f.Step, cw - 1);
          u = uPlane[at];
          v = vPlane[at];
        }
        IEYUVToRGB(luma[x], u, v, dst[x]);
      }
    }
    Bitmap.UnmapAllRows();
    return 1;
  }
  return 0;
}
