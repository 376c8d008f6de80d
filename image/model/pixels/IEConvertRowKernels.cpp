// Rules: grey8/grey16/greyF of colours (IEPixelChannels.h); float samples truncate toward zero and
// keep their low byte or word; ie8p sources read their palette entry.
#include "image/model/pixels/IEConvertRowKernels.h"

#include <cstring>

#include "image/model/core/IEBitUtils.h"
#include "image/model/pixels/IEColorSpaces.h"
#include "image/model/pixels/IEPixelChannels.h"

namespace {

// Reads pixel x through memcpy, so a row needs no alignment for T. The offset is x times
// sizeof(T), so T must be exactly as large as a pixel of the row: three bytes for a colour triple,
// six for a TRGB48. Store relies on the same.
template <class T>
T ConvertRowKernelsLoad(const Byte* row, Integer x) {
  T v;
  std::memcpy(&v, row + sizeof(T) * static_cast<std::size_t>(x), sizeof(T));
  return v;
}
template <class T>
void Store(Byte* row, Integer x, const T& v) {
  std::memcpy(row + sizeof(T) * static_cast<std::size_t>(x), &v, sizeof(T));
}

TIERGBTriple Grey3(Byte g) { return TIERGBTriple{g, g, g}; }
TRGB48 Grey48(Word w) { return TRGB48{w, w, w}; }
// The factor 257 repeats the byte in both halves of the word: 0x12 becomes 0x1212 and 255 becomes
// 65535, so the full range is reached and High gets the original byte back.
TRGB48 Wide(const TIERGBTriple& c) {
  return TRGB48{static_cast<Word>(c.rgbtRed * 257), static_cast<Word>(c.rgbtGreen * 257),
                static_cast<Word>(c.rgbtBlue * 257)};
}
// TRGB48 lists red first and TIERGBTriple blue first, so the initialiser runs in the opposite
// order; keeping the order would exchange red and blue.
TIERGBTriple High(const TRGB48& w) {
  return TIERGBTriple{static_cast<Byte>(w.b >> 8), static_cast<Byte>(w.g >> 8), static_cast<Byte>(w.r >> 8)};
}
// Values outside 0..1 wrap instead of being clamped: 1.5 gives 382, whose low byte is 126.
Byte FloatByte(Single v) { return static_cast<Byte>(IETruncScaled(v, 255)); }
Word FloatWord(Single v) { return static_cast<Word>(IETruncScaled(v, 65535)); }

// One loop per pair: F(source row, x, palette) is the target pixel, stored as type Out.
template <class Out, Out (*F)(const Byte*, Integer, const TIERGBTriple*)>
void Loop(const Byte* s, Byte* d, Integer w, const TIERGBTriple* pal) {
  // F is a template argument, so each pair gets its own loop without a call through a pointer per
  // pixel, while all loops share the signature of TIEConvertRowKernel. A width of zero or less
  // writes nothing.
  for (Integer x = 0; x < w; ++x) Store<Out>(d, x, F(s, x, pal));
}

using P = const TIERGBTriple*;
// ie1g
bool ConvertRowKernelsBit(const Byte* s, Integer x) { return IEGetBit(s, static_cast<Cardinal>(x)) != 0; }
// A set bit is the brightest level of the target format and a clear bit is zero; no palette is
// consulted for 1-bit rows.
Byte BitTo8(const Byte* s, Integer x, P) { return ConvertRowKernelsBit(s, x) ? 255 : 0; }
Word BitTo16(const Byte* s, Integer x, P) { return ConvertRowKernelsBit(s, x) ? 65535 : 0; }
TIERGBTriple BitTo24(const Byte* s, Integer x, P) { return Grey3(ConvertRowKernelsBit(s, x) ? 255 : 0); }
Single BitTo32f(const Byte* s, Integer x, P) { return ConvertRowKernelsBit(s, x) ? 1.0f : 0.0f; }
TRGB48 BitTo48(const Byte* s, Integer x, P) { return Grey48(ConvertRowKernelsBit(s, x) ? 65535 : 0); }
// ie8p
TIERGBTriple Entry(const Byte* s, Integer x, P pal) { return pal[s[x]]; }
// The sample indexes the palette unchecked, so the caller must pass a palette with an entry for
// every value that occurs in the row.
Byte EntryTo8(const Byte* s, Integer x, P pal) { return IEGrey8(pal[s[x]]); }
Word EntryTo16(const Byte* s, Integer x, P pal) { return IEGrey16(pal[s[x]]); }
Single EntryTo32f(const Byte* s, Integer x, P pal) { return IEGreyF(pal[s[x]]); }
TRGB48 EntryTo48(const Byte* s, Integer x, P pal) { return Wide(pal[s[x]]); }
// ie8g
Word G8To16(const Byte* s, Integer x, P) { return static_cast<Word>(s[x] * 257); }
TIERGBTriple G8To24(const Byte* s, Integer x, P) { return Grey3(s[x]); }
// The division is done in long double and rounded to Single once at the end; 255 gives exactly 1.
Single G8To32f(const Byte* s, Integer x, P) { return static_cast<Single>(static_cast<long double>(s[x]) / 255); }
TRGB48 G8To48(const Byte* s, Integer x, P) { return Grey48(static_cast<Word>(s[x] * 257)); }
// ie16g
Byte G16To8(const Byte* s, Integer x, P) { return static_cast<Byte>(ConvertRowKernelsLoad<Word>(s, x) >> 8); }
// Keeping the high byte exactly undoes the widening by 257 that G8To16 applies.
TIERGBTriple G16To24(const Byte* s, Integer x, P) { return Grey3(static_cast<Byte>(ConvertRowKernelsLoad<Word>(s, x) >> 8)); }
Single G16To32f(const Byte* s, Integer x, P) {
  return static_cast<Single>(static_cast<long double>(ConvertRowKernelsLoad<Word>(s, x)) / 65535);
}
TRGB48 G16To48(const Byte* s, Integer x, P) { return Grey48(ConvertRowKernelsLoad<Word>(s, x)); }
// ie24RGB
TIERGBTriple C24(const Byte* s, Integer x) { return ConvertRowKernelsLoad<TIERGBTriple>(s, x); }
Byte C24To8(const Byte* s, Integer x, P) { return IEGrey8(C24(s, x)); }
// The 16-bit grey uses fixed weights in thousandths, whereas C24To8 uses the library-wide weights
// in hundredths. Changing those settings alters the 8-bit result and leaves this one as it is.
Word C24To16(const Byte* s, Integer x, P) { return IEGrey16(C24(s, x)); }
Single C24To32f(const Byte* s, Integer x, P) { return IEGreyF(C24(s, x)); }
TRGB48 C24To48(const Byte* s, Integer x, P) { return Wide(C24(s, x)); }
Cardinal C24ToCMYK(const Byte* s, Integer x, P) {
  const TIERGBTriple c = C24(s, x);
  // RGBToCMYK expects red in bits 16 to 23 and blue in the lowest byte, so the colour is packed by
  // channel name.
  return RGBToCMYK((static_cast<Cardinal>(c.rgbtRed) << 16) | (c.rgbtGreen << 8) | c.rgbtBlue);
}
TIERGBTriple C24ToLab(const Byte* s, Integer x, P) { return IERGB2CIELab(C24(s, x)); }
// ie32f
Byte FTo8(const Byte* s, Integer x, P) { return FloatByte(ConvertRowKernelsLoad<Single>(s, x)); }
Word FTo16(const Byte* s, Integer x, P) { return FloatWord(ConvertRowKernelsLoad<Single>(s, x)); }
TIERGBTriple FTo24(const Byte* s, Integer x, P) { return Grey3(FloatByte(ConvertRowKernelsLoad<Single>(s, x))); }
TRGB48 FTo48(const Byte* s, Integer x, P) { return Grey48(FloatWord(ConvertRowKernelsLoad<Single>(s, x))); }
// ieCMYK, ieCIELab
TIERGBTriple CMYKTo24(const Byte* s, Integer x, P) {
  TIERGBTriple t;
  CMYKToRGB(ConvertRowKernelsLoad<Cardinal>(s, x), t);
  return t;
}
// Lab pixels occupy three bytes as colours do, so C24 can load them; its slots then hold L, a and
// b until IECIELab2RGB turns them into a colour.
TIERGBTriple LabTo24(const Byte* s, Integer x, P) { return IECIELab2RGB(C24(s, x)); }
// ieRGB48
Byte W48To8(const Byte* s, Integer x, P) { return IEGrey8(High(ConvertRowKernelsLoad<TRGB48>(s, x))); }
// Works on the full words, while W48To8 drops the low bytes before it weighs the channels.
Word W48To16(const Byte* s, Integer x, P) { return IEGrey16(ConvertRowKernelsLoad<TRGB48>(s, x)); }
TIERGBTriple W48To24(const Byte* s, Integer x, P) { return High(ConvertRowKernelsLoad<TRGB48>(s, x)); }
Single W48To32f(const Byte* s, Integer x, P) { return IEGreyF(ConvertRowKernelsLoad<TRGB48>(s, x)); }

}  // namespace

// Chooses by source format first and target format second. The first template argument of Loop
// sets how many bytes are written per pixel, so it must match the target format. A caller has to
// test for nullptr before calling the result.
TIEConvertRowKernel IEConvertRowKernel(TIEPixelFormat From, TIEPixelFormat To) {
  switch (From) {
    case ie1g:
      switch (To) {
        case ie8g: return Loop<Byte, BitTo8>;
        case ie16g: return Loop<Word, BitTo16>;
        case ie24RGB: return Loop<TIERGBTriple, BitTo24>;
        case ie32f: return Loop<Single, BitTo32f>;
        case ieRGB48: return Loop<TRGB48, BitTo48>;
        default: return nullptr;
      }
    case ie8p:
      switch (To) {
        case ie8g: return Loop<Byte, EntryTo8>;
        case ie16g: return Loop<Word, EntryTo16>;
        case ie24RGB: return Loop<TIERGBTriple, Entry>;
        case ie32f: return Loop<Single, EntryTo32f>;
        case ieRGB48: return Loop<TRGB48, EntryTo48>;
        default: return nullptr;
      }
    case ie8g:
      switch (To) {
        case ie16g: return Loop<Word, G8To16>;
        case ie24RGB: return Loop<TIERGBTriple, G8To24>;
        case ie32f: return Loop<Single, G8To32f>;
        case ieRGB48: return Loop<TRGB48, G8To48>;
        default: return nullptr;
      }
    case ie16g:
      switch (To) {
        case ie8g: return Loop<Byte, G16To8>;
        case ie24RGB: return Loop<TIERGBTriple, G16To24>;
        case ie32f: return Loop<Single, G16To32f>;
        case ieRGB48: return Loop<TRGB48, G16To48>;
        default: return nullptr;
      }
    case ie24RGB:
      switch (To) {
        case ie8g: return Loop<Byte, C24To8>;
        case ie16g: return Loop<Word, C24To16>;
        case ie32f: return Loop<Single, C24To32f>;
        // This source has the kernels into ieCMYK and ieCIELab, which makes ie24RGB the way into
        // both formats.
        case ieCMYK: return Loop<Cardinal, C24ToCMYK>;
        case ieRGB48: return Loop<TRGB48, C24To48>;
        case ieCIELab: return Loop<TIERGBTriple, C24ToLab>;
        default: return nullptr;
      }
    case ie32f:
      switch (To) {
        case ie8g: return Loop<Byte, FTo8>;
        case ie16g: return Loop<Word, FTo16>;
        case ie24RGB: return Loop<TIERGBTriple, FTo24>;
        case ieRGB48: return Loop<TRGB48, FTo48>;
        default: return nullptr;
      }
    case ieCMYK:
      // A CMYK row converts directly to ie24RGB alone. For ie8g this returns nullptr, and the
      // caller needs two passes, CMYKTo24 and then C24To8; Lab rows below work the same way.
      return To == ie24RGB ? Loop<TIERGBTriple, CMYKTo24> : nullptr;
    case ieRGB48:
      switch (To) {
        case ie8g: return Loop<Byte, W48To8>;
        case ie16g: return Loop<Word, W48To16>;
        case ie24RGB: return Loop<TIERGBTriple, W48To24>;
        case ie32f: return Loop<Single, W48To32f>;
        default: return nullptr;
      }
    case ieCIELab:
      return To == ie24RGB ? Loop<TIERGBTriple, LabTo24> : nullptr;
    default:
      return nullptr;
  }
}
