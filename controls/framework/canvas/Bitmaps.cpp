/*
 * Holds the pixel side of the painters' bitmaps: a run-length coder, an update lock, rotation,
 * form-data streaming and per-pixel effects. Changes made between BeginUpdate and EndUpdate only
 * set a flag, and the last EndUpdate turns it into one Changed call, which also runs Update.
 * TuiBitmap uses Update to keep its DIB header in step with the bitmap size, so each transfer of
 * pixels starts there. ApplyEffect copies the whole bitmap into an array, alters the array and
 * writes it back. Streaming wraps the inherited format, and reading tells packed data from plain
 * by the signature.
 */
#include "controls/framework/canvas/Bitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/MemoryStream.h"

DEFINE_METACLASS(TuiCustomBitmap)
DEFINE_METACLASS(TuiBitmap)

RGBQUAD ColorToRGBQuad(TColor AColor, Byte AAlpha) {
  // ColorToRGB turns system colour constants into real RGB values; RGBQUAD then wants blue first.
  const COLORREF c = ColorToRGB(AColor);
  return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), AAlpha};
}

// ---- the "XDBM" coder ----

namespace {
// Must stay below 128, because bit 7 of the control byte marks a literal block.
constexpr Byte kMaxRun = 125;
constexpr std::size_t kHeaderSize = 10;
}  // namespace

// Writes blocks that begin with a control byte: 2..125 means repeat the next byte that often, 0x80
// + n means n literal bytes follow. The input A B B C becomes 81 A, 02 B, 81 C, so data without
// longer runs can grow. Empty input gives empty output.
std::vector<Byte> uiCompressBitmapData(std::span<const Byte> AData) {
  std::vector<Byte> out;
  std::size_t i = 0;
  const std::size_t n = AData.size();
  while (i < n) {
    if (i + 1 < n && AData[i + 1] == AData[i]) {
      std::size_t count = 1;
      while (i + count < n && count < kMaxRun && AData[i + count] == AData[i]) ++count;
      out.push_back(static_cast<Byte>(count));
      out.push_back(AData[i]);
      i += count;
    } else {
      // A literal grows while each byte differs from the one before it. In A B B the scan stops
      // with count 2, and stepping back to 1 leaves both B bytes for a run.
      std::size_t count = 1;
      while (i + count < n && count < kMaxRun && AData[i + count] != AData[i + count - 1]) ++count;
      // An equal pair ends the literal; its first byte starts the next run.
      if (i + count < n && count < kMaxRun && count > 1 && AData[i + count] == AData[i + count - 1]) --count;
      out.push_back(static_cast<Byte>(0x80 + count));
      out.insert(out.end(), AData.begin() + static_cast<std::ptrdiff_t>(i),
                 AData.begin() + static_cast<std::ptrdiff_t>(i + count));
      i += count;
    }
  }
  return out;
}

// Reverses uiCompressBitmapData and tolerates input that ends early: a literal is cut to the bytes
// that are left, and a run without its value byte ends the loop. Whatever was expanded up to then
// is returned.
std::vector<Byte> uiDecompressBitmapData(std::span<const Byte> AData) {
  std::vector<Byte> out;
  std::size_t i = 0;
  while (i < AData.size()) {
    const Byte control = AData[i++];
    const std::size_t count = control & 0x7F;
    if (control & 0x80) {
      const std::size_t take = std::min(count, AData.size() - i);
      out.insert(out.end(), AData.begin() + static_cast<std::ptrdiff_t>(i),
                 AData.begin() + static_cast<std::ptrdiff_t>(i + take));
      i += take;
    } else {
      if (i >= AData.size()) break;
      out.insert(out.end(), count, AData[i++]);
    }
  }
  return out;
}

// ---- TuiCustomBitmap ----

TuiCustomBitmap::~TuiCustomBitmap() = default;

void TuiCustomBitmap::Create(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat) {
  Initialize(AWidth, AHeight, APixelFormat);
}

// The qualified TBitmap::SetSize call bypasses the virtual overrides, so no descendant clears the
// bitmap while it is still being set up. The lock folds size and format into one notice, and the
// forced EndUpdate sends it even if nothing was flagged, so Update sees the final size.
void TuiCustomBitmap::Initialize(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat) {
  FCanvas = std::make_unique<TuiCanvas>(TBitmap::Canvas());
  BeginUpdate();
  TBitmap::SetSize(AWidth, AHeight);
  SetPixelFormat(APixelFormat);
  EndUpdate(true);
}

void TuiCustomBitmap::EndUpdate(bool AForceUpdate) {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count cannot go negative.
  if (FLockCount == 0) return;
  --FLockCount;
  if (FLockCount == 0 && (AForceUpdate || FChangedWhileLocked)) Changed(this);
}

// While locked, only remembers that something changed. Otherwise it passes the notice on, lets
// descendants refresh through Update, and clears the flag last.
void TuiCustomBitmap::Changed(TObject* Sender) {
  if (FLockCount > 0) {
    FChangedWhileLocked = true;
    return;
  }
  TBitmap::Changed(Sender);
  Update();
  FChangedWhileLocked = false;
}

void TuiCustomBitmap::SetSize(Integer AWidth, Integer AHeight) {
  BeginUpdate();
  TBitmap::SetSize(AWidth, AHeight);
  // Without force, a notice goes out only if Changed was called during the lock.
  EndUpdate(false);
}

void TuiCustomBitmap::Clear() {
  FCanvas->Brush()->SetColor(TColor(0));
  FCanvas->Canvas()->FillRect(GetClientRect());
}

// Moves each pixel to a computed place in a second array. Rotation 1 is a quarter turn to the
// left, 2 a quarter turn to the right, and other nonzero values a half turn. With AFlip, 0 mirrors
// top to bottom, 3 mirrors left to right, and 1 and 2 mirror across a diagonal.
void TuiCustomBitmap::Rotate(Integer ARotation, bool AFlip) {
  if (ARotation == 0 && !AFlip) return;
  const Integer w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biWidth = w;
  // A negative height asks for rows from the top down, so y in the arrays counts from the top
  // edge.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biBitCount = 32;
  TRGBColors source(static_cast<std::size_t>(w) * h), target(source.size());
  HDC dc = uiSharedScreenCanvas()->Handle();
  GetDIBits(dc, Handle(), 0, static_cast<UINT>(h), source.data(), &info, DIB_RGB_COLORS);
  const bool turned = ARotation == 1 || ARotation == 2;
  const Integer newW = turned ? h : w;
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      Integer tx = x, ty = y;
      switch (ARotation) {
        case 0: ty = h - 1 - y; break;
        // In a 3 by 2 image, the top right pixel (2, 0) goes to column 0, row 3 - 1 - 2 = 0, the
        // top left corner of the 2 by 3 result.
        case 1: tx = y, ty = AFlip ? x : w - 1 - x; break;
        case 2: tx = h - 1 - y, ty = AFlip ? w - 1 - x : x; break;
        default: tx = w - 1 - x, ty = AFlip ? y : h - 1 - y; break;
      }
      target[static_cast<std::size_t>(ty) * newW + tx] = source[static_cast<std::size_t>(y) * w + x];
    }
  if (turned) {
    // The pixels are already in target, so losing the bitmap's content here does no harm. Going
    // through height 0 avoids an intermediate bitmap of h by h pixels.
    SetHeight(0);
    SetWidth(h);
    SetHeight(w);
  }
  info.bmiHeader.biWidth = Width();
  info.bmiHeader.biHeight = -Height();
  SetDIBits(dc, Handle(), 0, static_cast<UINT>(Height()), target.data(), &info, DIB_RGB_COLORS);
  Changed(this);
}

void TuiCustomBitmap::WriteData(TStream* Stream) {
  if (!CompressData) {
    TBitmap::WriteData(Stream);
    return;
  }
  // The inherited format is written to memory first, because the header needs the packed length
  // before any payload goes out.
  TMemoryStream plain;
  TBitmap::WriteData(&plain);
  std::vector<Byte> packed = uiCompressBitmapData(
      std::span<const Byte>(static_cast<const Byte*>(plain.Memory()), static_cast<std::size_t>(plain.Size())));
  const auto length = static_cast<Cardinal>(packed.size());
  // The length is stored low byte first: 300 packed bytes give 2C 01 00 00. It counts the payload
  // only, not these ten bytes.
  const Byte header[kHeaderSize] = {Byte(length), Byte(length >> 8), Byte(length >> 16), Byte(length >> 24),
                                    'X', 'D', 'B', 'M', 1, 0};
  Stream->WriteBuffer(header, kHeaderSize);
  if (!packed.empty()) Stream->WriteBuffer(packed.data(), static_cast<Integer>(packed.size()));
}

// Does not look at CompressData: the signature alone decides, so both kinds of data load whatever
// the setting is.
void TuiCustomBitmap::ReadData(TStream* Stream) {
  const Int64 start = Stream->Position();
  Byte header[kHeaderSize];
  // Data shorter than the header cannot carry it: it is plain bitmap data.
  const Integer got = Stream->Read(header, kHeaderSize);
  if (got < static_cast<Integer>(kHeaderSize) || std::memcmp(header + 4, "XDBM", 4) != 0) {
    // The header bytes were part of the plain data, so the stream goes back before the inherited
    // reader starts.
    Stream->SetPosition(start);
    TBitmap::ReadData(Stream);
    return;
  }
  // The cast keeps the top byte's shift out of the sign bit of an int.
  const Cardinal length = header[0] | header[1] << 8 | header[2] << 16 | Cardinal(header[3]) << 24;
  const Int64 available = Stream->Size() - Stream->Position();
  // The stored length is capped by what the stream still holds, so a wrong length cannot cause a
  // huge allocation or a read past the end.
  std::vector<Byte> packed(static_cast<std::size_t>(std::min<Int64>(length, available)));
  if (!packed.empty()) Stream->ReadBuffer(packed.data(), static_cast<Integer>(packed.size()));
  std::vector<Byte> plain = uiDecompressBitmapData(packed);
  TMemoryStream expanded;
  if (!plain.empty()) expanded.WriteBuffer(plain.data(), static_cast<Integer>(plain.size()));
  // Writing left the position at the end; the inherited reader must start at 0.
  expanded.SetPosition(0);
  TBitmap::ReadData(&expanded);
}

// ---- TuiBitmap ----

TuiBitmap::TuiBitmap(Integer AWidth, Integer AHeight, TPixelFormat) : TuiCustomBitmap(TNoInit{}) {
  // The requested pixel format is ignored in favour of 32 bits. Create runs here and not in the
  // base constructor, because only now do virtual calls reach TuiBitmap's Initialize and Update.
  Create(AWidth, AHeight, pf32bit);
  Clear();
}

TuiBitmap::~TuiBitmap() {
  if (FMemoryDC != nullptr) DeleteDC(FMemoryDC);
}

void TuiBitmap::Initialize(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat) {
  FInfo.bmiHeader.biBitCount = 32;
  FInfo.bmiHeader.biCompression = BI_RGB;
  Update();
  FMemoryDC = CreateCompatibleDC(nullptr);
  TuiCustomBitmap::Initialize(AWidth, AHeight, APixelFormat);
}

// The positive height means rows from the bottom up, unlike in Rotate: row 0 of a colour array is
// the lowest line of the image.
void TuiBitmap::Update() {
  FInfo.bmiHeader.biWidth = Width();
  FInfo.bmiHeader.biHeight = Height();
}

void TuiBitmap::SetSize(Integer AWidth, Integer AHeight) {
  TuiCustomBitmap::SetSize(AWidth, AHeight);
  Clear();
}

// A background with nonzero alpha is written pixel by pixel, since the effect also stores the
// alpha; otherwise the inherited black fill is used.
void TuiBitmap::Clear() {
  if (BackgroundPixel.rgbReserved != 0) ApplyEffect(beFill);
  else TuiCustomBitmap::Clear();
}

void TuiBitmap::GetBitmapColors(TRGBColors& AColors) {
  Update();
  AColors.assign(static_cast<std::size_t>(Width()) * Height(), RGBQUAD{});
  if (AColors.empty()) return;
  GetDIBits(FMemoryDC, Handle(), 0, static_cast<UINT>(Height()), AColors.data(), &FInfo, DIB_RGB_COLORS);
}

void TuiBitmap::SetBitmapColors(const TRGBColors& AColors) {
  Update();
  // An array smaller than the bitmap is ignored as a whole, because SetDIBits would read beyond
  // its end. Callers must send the change notice themselves, as ApplyEffect does.
  if (AColors.size() < static_cast<std::size_t>(Width()) * Height() || AColors.empty()) return;
  SetDIBits(FMemoryDC, Handle(), 0, static_cast<UINT>(Height()), AColors.data(), &FInfo, DIB_RGB_COLORS);
}

namespace {
bool SamePixel(const RGBQUAD& a, const RGBQUAD& b) {
  return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed && a.rgbReserved == b.rgbReserved;
}
Byte Clamp(double v) { return static_cast<Byte>(std::clamp(std::lround(v), 0L, 255L)); }
void MakeGray(RGBQUAD& p, float r, float g, float b) {
  const Byte v = Clamp(r * p.rgbRed + g * p.rgbGreen + b * p.rgbBlue);
  p.rgbRed = p.rgbGreen = p.rgbBlue = v;
}
// Lays c over p. Strength scales c, and p keeps the share that c's scaled alpha leaves: alpha 192
// at strength 238 gives s = 0.933 and e = 0.297. Clamp cuts sums above 255.
void Blend(RGBQUAD& p, const RGBQUAD& c, Byte strength) {
  const double s = strength / 255.0, e = 1 - c.rgbReserved * s / 255;
  p.rgbBlue = Clamp(c.rgbBlue * s + p.rgbBlue * e);
  p.rgbGreen = Clamp(c.rgbGreen * s + p.rgbGreen * e);
  p.rgbRed = Clamp(c.rgbRed * s + p.rgbRed * e);
  p.rgbReserved = Clamp(c.rgbReserved * s + p.rgbReserved * e);
}
}  // namespace

// The match with BackgroundPixel includes alpha, while the listed colours are compared by their
// low 24 bits only, so there a pixel's alpha does not matter.
bool TuiBitmap::IsTransparentPixel(const RGBQUAD& APixel) const {
  if (SamePixel(APixel, BackgroundPixel)) return true;
  const TColor rgb = TColor(RGB(APixel.rgbRed, APixel.rgbGreen, APixel.rgbBlue));
  for (TColor c : TransparentColors)
    if ((c & 0xFFFFFF) == rgb) return true;
  return false;
}

void TuiBitmap::ApplyEffect(Integer AEffect) {
  if (AEffect < beLighten || AEffect > beFill) return;
  // A checker needs a square size; none set means no checker.
  if (AEffect == beChecker && CheckerSize == 0) return;
  TRGBColors pixels;
  GetBitmapColors(pixels);
  const Integer w = Width(), h = Height();
  const RGBQUAD shadow = ColorToRGBQuad(clBtnShadow, 0xC0);
  for (FColumn = 0; FColumn < w; ++FColumn)
    for (FRow = 0; FRow < h; ++FRow) {
      RGBQUAD& p = pixels[static_cast<std::size_t>(FRow) * w + FColumn];
      // Decided before the pixel is altered, since an effect may change the very values that the
      // test reads.
      const bool transparent = IsTransparentPixel(p);
      switch (AEffect) {
        case beLighten:
          if (transparent) break;
          if (p.rgbReserved == 255) {
            // Moves each channel three tenths of the way to white: 100 becomes 100 + 155 * 3 / 10
            // = 146.
            for (Byte* c : {&p.rgbBlue, &p.rgbGreen, &p.rgbRed}) *c = static_cast<Byte>(*c + (255 - *c) * 3 / 10);
          } else {
            // Pixels that are not fully opaque have colour and alpha scaled down together: 100
            // becomes 78.
            for (Byte* c : {&p.rgbBlue, &p.rgbGreen, &p.rgbRed, &p.rgbReserved})
              *c = static_cast<Byte>(*c * 200 / 255);
          }
          break;
        case beShadowTint:
          if (transparent) break;
          MakeGray(p, 0.299f, 0.587f, 0.114f);
          Blend(p, shadow, 238);
          break;
        case beGrayscale:
          if (transparent) break;
          p.rgbRed = p.rgbGreen = p.rgbBlue = static_cast<Byte>((p.rgbRed + p.rgbGreen + p.rgbBlue) / 3);
          break;
        case beOpaque: p.rgbReserved = 255; break;
        case beMask: p = transparent ? RGBQUAD{255, 255, 255, 255} : RGBQUAD{0, 0, 0, 0}; break;
        case beLumaGray:
          if (!transparent) MakeGray(p, 0.299f, 0.587f, 0.114f);
          break;
        case beDisabledGray:
          if (!transparent) MakeGray(p, 0.0729f, 0.7146f, 0.2125f);
          break;
        case beOpaqueVisible:
          if (!transparent && p.rgbReserved == 0) p.rgbReserved = 255;
          break;
        case beChecker:
          // With size 4, column 5 and row 2 give 1 + 0, an odd sum, so the second pixel is blended
          // there.
          if ((FColumn / CheckerSize + FRow / CheckerSize) % 2 != 0) Blend(p, CheckerPixel2, CheckerAlpha2);
          else Blend(p, CheckerPixel1, CheckerAlpha1);
          break;
        case beFill: p = BackgroundPixel; break;
      }
    }
  SetBitmapColors(pixels);
  Changed(this);
}
