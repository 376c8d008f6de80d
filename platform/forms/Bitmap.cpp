/*
 * Keeps a picture as a DIB section and resizes, converts, draws, loads and saves it. NewImage is
 * the centre: changes of size or format, assignment and loading build a new section there and swap
 * it in, while SetHandle can adopt a section made elsewhere. One memory DC, made on first use by
 * CanvasDC, holds the current section selected and serves the canvas, the blits and the colour
 * table calls. Replacing memory, format or colours raises FGeneration, and setters that alter
 * something end in Changed.
 */
#include "platform/forms/Bitmap.h"

#include <algorithm>
#include <cstring>

DEFINE_METACLASS(TGraphic)
DEFINE_METACLASS(TBitmap)
DEFINE_METACLASS(TBitmapCanvas)

namespace {
// Builds the table for a palette format given no colours. For 8 bits it is the 16 classic colours,
// a 6 x 6 x 6 cube in steps of 51 (5 * 51 = 255) and 24 greys from 8 to 238: 16 + 216 + 24 = 256
// entries.
std::vector<RGBQUAD> DefaultColors(int Bits) {
  std::vector<RGBQUAD> c;
  auto add = [&](int r, int g, int b) { c.push_back(RGBQUAD{BYTE(b), BYTE(g), BYTE(r), 0}); };
  if (Bits == 1) {
    add(0, 0, 0);
    add(255, 255, 255);
    return c;
  }
  // The sixteen classic colours, white last.
  const int vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
                          {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
                          {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  for (auto& v : vga) add(v[0], v[1], v[2]);
  if (Bits == 8) {
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) add(r * 51, g * 51, b * 51);
    for (int i = 0; i < 24; ++i) add(8 + i * 10, 8 + i * 10, 8 + i * 10);
  }
  return c;
}

// Compares squared RGB distances. The strict test lets the first of equal matches win, so white in
// the default 8-bit table is entry 15, not the cube's white at 231. An empty table gives 0.
int NearestIndex(const std::vector<RGBQUAD>& Colors, int R, int G, int B) {
  int best = 0, bestDist = INT32_MAX;
  for (std::size_t i = 0; i < Colors.size(); ++i) {
    const int dr = Colors[i].rgbRed - R, dg = Colors[i].rgbGreen - G, db = Colors[i].rgbBlue - B;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// These four helpers read and write little-endian values a byte at a time, so a field's alignment
// in the buffer does not matter.
void Put16(Byte* p, unsigned v) { p[0] = Byte(v); p[1] = Byte(v >> 8); }
void Put32(Byte* p, unsigned v) { p[0] = Byte(v); p[1] = Byte(v >> 8); p[2] = Byte(v >> 16); p[3] = Byte(v >> 24); }
unsigned Get16(const Byte* p) { return p[0] | (p[1] << 8); }
unsigned Get32(const Byte* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (unsigned(p[3]) << 24); }

// Being noreturn, it lets the format switch in LoadFromStream end in a call to it without leaving
// format unset on a path that continues.
[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }
}  // namespace

// Bits stored per pixel: 15-bit pixels still occupy 16, and pfDevice falls to the default of 32.
int TBitmap::BitsOf(TPixelFormat Format) {
  switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
  }
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  // The canvas must drop the DC before it is deleted below. The cast holds because Canvas() is the
  // only place that fills FCanvas, and it makes a TBitmapCanvas.
  if (FCanvas) static_cast<TBitmapCanvas*>(FCanvas.get())->FreeContext();
  DestroyImage();
  if (FDC != nullptr) {
    SelectObject(FDC, FOldBitmap);
    DeleteDC(FDC);
  }
  if (FPalette != nullptr) DeleteObject(FPalette);
}

void TBitmap::DestroyImage() {
  if (FHandle == nullptr) return;
  // GDI will not delete a bitmap that is selected in a DC, so the DC gets its original bitmap back
  // first.
  if (FDC != nullptr) SelectObject(FDC, FOldBitmap);
  DeleteObject(FHandle);
  FHandle = nullptr;
  FBits = nullptr;
}

HDC TBitmap::CanvasDC() {
  if (FDC == nullptr) {
    FDC = CreateCompatibleDC(nullptr);
    // The DC's own initial bitmap is remembered so that it can be put back whenever the current
    // section has to be freed or handed out.
    FOldBitmap = GetCurrentObject(FDC, OBJ_BITMAP);
    if (FHandle != nullptr) SelectObject(FDC, FHandle);
  }
  return FDC;
}

// Replaces the image with a new white one, copying the overlapping pixels from the old if
// KeepPixels is set. The members change only after the section has been created, so a failure
// there leaves the old image intact. A zero width or height gives no section, and a negative one
// raises. Callers raise Changed themselves.
void TBitmap::NewImage(Integer AWidth, Integer AHeight, TPixelFormat Format, const std::vector<RGBQUAD>* Colors,
                       bool KeepPixels) {
  if (AWidth < 0 || AHeight < 0) throw EInvalidGraphic("Invalid bitmap size");
  const int bits = BitsOf(Format);
  std::vector<RGBQUAD> colors;
  if (bits <= 8) {
    // Copied rather than referenced, since SetSize passes this object's own FColors, which is
    // overwritten at the end.
    colors = Colors != nullptr && !Colors->empty() ? *Colors : DefaultColors(bits);
    // Only palette formats: 1 << 32 would be undefined for 32-bit pixels.
    if (colors.size() > (1u << bits)) colors.resize(1u << bits);
  }
  HBITMAP handle = nullptr;
  Byte* pixels = nullptr;
  // Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  const Integer stride = ((AWidth * bits + 31) / 32) * 4;
  if (AWidth > 0 && AHeight > 0) {
    // Room for the header and the largest colour table, 256 entries; the 16-bit masks use the same
    // space after the header.
    std::vector<Byte> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
    bmi->bmiHeader = BITMAPINFOHEADER{};
    bmi->bmiHeader.biWidth = AWidth;
    bmi->bmiHeader.biHeight = AHeight;  // bottom-up
    bmi->bmiHeader.biBitCount = static_cast<WORD>(bits);
    // Without masks GDI reads 16-bit pixels as 5-5-5, so the 5-6-5 layout has to be spelled out.
    if (Format == pf16bit) {
      bmi->bmiHeader.biCompression = BI_BITFIELDS;
      const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
      std::memcpy(bmi->bmiColors, masks, sizeof(masks));
    } else if (bits <= 8) {
      bmi->bmiHeader.biClrUsed = static_cast<DWORD>(colors.size());
      std::memcpy(bmi->bmiColors, colors.data(), colors.size() * sizeof(RGBQUAD));
    }
    void* bitsPtr = nullptr;
    handle = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bitsPtr, nullptr, 0);
    if (handle == nullptr) throw EOutOfMemory("Out of system resources");
    pixels = static_cast<Byte*>(bitsPtr);
    // New bitmaps are white.
    Byte fill = 0xFF;
    // Palette pixels hold indexes, so white must be looked up. A 4-bit byte holds two pixels:
    // index 15 gives 15 << 4 | 15 = 0xFF.
    if (bits == 4 || bits == 8) {
      const int white = NearestIndex(colors, 255, 255, 255);
      fill = bits == 4 ? Byte(white << 4 | white) : Byte(white);
    } else if (bits == 1) {
      fill = NearestIndex(colors, 255, 255, 255) == 1 ? 0xFF : 0x00;
    }
    std::memset(pixels, fill, static_cast<std::size_t>(stride) * AHeight);
    // Must run while the old section is still selected in CanvasDC(). BitBlt also converts between
    // the two pixel formats.
    if (KeepPixels && FHandle != nullptr) {
      HDC tmp = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(tmp, handle);
      BitBlt(tmp, 0, 0, std::min(AWidth, FWidth), std::min(AHeight, FHeight), CanvasDC(), 0, 0, SRCCOPY);
      SelectObject(tmp, old);
      DeleteDC(tmp);
    }
  }
  DestroyImage();
  ++FGeneration;
  FHandle = handle;
  FBits = pixels;
  FWidth = AWidth;
  FHeight = AHeight;
  FStride = stride;
  FPixelFormat = Format;
  FColors = std::move(colors);
  // The cached palette describes the old colours; Palette() builds another when asked.
  if (FPalette != nullptr) {
    DeleteObject(FPalette);
    FPalette = nullptr;
  }
  // Selecting into the same DC means a canvas already attached to it draws on the new image
  // without being reattached.
  if (FDC != nullptr && FHandle != nullptr) SelectObject(FDC, FHandle);
}

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  // Handing over the present colours keeps a custom table through a resize.
  NewImage(AWidth, AHeight, FPixelFormat, &FColors, true);
  Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  if (Value == pfCustom) throw EInvalidGraphic("Invalid pixel format");
  // With no table passed, a palette format gets the default colours, and GDI maps the old pixels
  // to them.
  NewImage(FWidth, FHeight, Value, nullptr, true);
  Changed(this);
}

// pfDevice and pf32bit share one memory layout, so moving between them only changes the label.
// Other formats must be converted to become a device bitmap.
void TBitmap::SetHandleType(TBitmapHandleType Value) {
  if (Value == HandleType()) return;
  if (Value == bmDIB) {
    ++FGeneration;
    FPixelFormat = pf32bit;  // the device format is already a 32-bit DIB section
  } else if (FPixelFormat == pf32bit) {
    ++FGeneration;
    FPixelFormat = pfDevice;
  } else {
    NewImage(FWidth, FHeight, pfDevice, nullptr, true);
  }
  Changed(this);
}

// True only for a 1-bit image whose table is exactly black, then white; a 1-bit image with other
// colours does not count.
bool TBitmap::Monochrome() const {
  if (FPixelFormat != pf1bit || FColors.size() != 2) return false;
  auto is = [](const RGBQUAD& q, int v) { return q.rgbRed == v && q.rgbGreen == v && q.rgbBlue == v; };
  return is(FColors[0], 0) && is(FColors[1], 255);
}

void TBitmap::SetMonochrome(bool Value) {
  if (Value == Monochrome()) return;
  NewImage(FWidth, FHeight, Value ? pf1bit : pfDevice, nullptr, true);
  Changed(this);
}

// The address is good until the image is replaced, which Generation() reveals. The first call on a
// device bitmap turns it into pf32bit, as the caller now relies on the layout.
void* TBitmap::ScanLine(Integer Row) {
  if (Row < 0 || Row >= FHeight || FBits == nullptr) throw EInvalidGraphic("Scan line index out of range");
  if (FPixelFormat == pfDevice) {
    FPixelFormat = pf32bit;
    ++FGeneration;
  }
  // GDI may queue drawing calls; they must reach the memory before it is read or written directly.
  GdiFlush();
  // With 10 rows, row 0 starts 9 strides into the memory and row 9 at its beginning.
  return FBits + static_cast<std::ptrdiff_t>(FHeight - 1 - Row) * FStride;
}

HBITMAP TBitmap::Handle() { return FHandle; }

void TBitmap::SetHandle(HBITMAP Value) {
  if (Value == FHandle) return;
  DIBSECTION ds;
  // For a DIB section GetObject fills the whole DIBSECTION; for a plain bitmap it returns a
  // smaller size, which selects the copying path.
  if (Value != nullptr && GetObjectA(Value, sizeof(ds), &ds) != sizeof(ds)) {
    // Not a DIB section: copy it into one of the device format.
    BITMAP bm;
    if (GetObjectA(Value, sizeof(bm), &bm) == 0) throw EInvalidGraphic("Invalid bitmap handle");
    NewImage(bm.bmWidth, bm.bmHeight, pfDevice, nullptr, false);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, Value);
    BitBlt(CanvasDC(), 0, 0, FWidth, FHeight, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
    // Ownership passed to this object, and the pixels have been copied, so the source is freed
    // here.
    DeleteObject(Value);
    Changed(this);
    return;
  }
  DestroyImage();
  ++FGeneration;
  FHandle = Value;
  if (Value == nullptr) {
    FWidth = FHeight = FStride = 0;
  } else {
    FWidth = ds.dsBm.bmWidth;
    FHeight = std::abs(ds.dsBm.bmHeight);
    FStride = ds.dsBm.bmWidthBytes;
    FBits = static_cast<Byte*>(ds.dsBm.bmBits);
    switch (ds.dsBm.bmBitsPixel) {
      case 1: FPixelFormat = pf1bit; break;
      case 4: FPixelFormat = pf4bit; break;
      case 8: FPixelFormat = pf8bit; break;
      // The green mask tells the two 16-bit layouts apart: 0x07E0 is the six-bit green of 5-6-5.
      case 16: FPixelFormat = ds.dsBmih.biCompression == BI_BITFIELDS && ds.dsBitfields[1] == 0x07E0 ? pf16bit : pf15bit; break;
      case 24: FPixelFormat = pf24bit; break;
      default: FPixelFormat = pf32bit;
    }
    if (FDC != nullptr) SelectObject(FDC, FHandle);
    FColors.clear();
    if (ds.dsBm.bmBitsPixel <= 8) {
      FColors.resize(1u << ds.dsBm.bmBitsPixel);
      // The table is read through a DC that has the section selected, then cut to the number of
      // entries GDI returned.
      FColors.resize(GetDIBColorTable(CanvasDC(), 0, static_cast<UINT>(FColors.size()), FColors.data()));
    }
  }
  Changed(this);
}

// Gives the section to the caller, who must delete it. It is deselected first so that the caller
// can select or delete it, and the bitmap is left empty.
HBITMAP TBitmap::ReleaseHandle() {
  HBITMAP h = FHandle;
  if (FDC != nullptr && h != nullptr) SelectObject(FDC, FOldBitmap);
  FHandle = nullptr;
  FBits = nullptr;
  FWidth = FHeight = FStride = 0;
  ++FGeneration;
  return h;
}

void TBitmap::Dormant() {}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(this);
    FCanvas->OnChange = [this](TObject* Sender) { CanvasChanged(Sender); };
  }
  return FCanvas.get();
}

void TBitmap::CanvasChanged(TObject*) { Changed(this); }

// Lends the bitmap's memory DC to the canvas. The bitmap remains its owner and deletes it in its
// destructor.
void TBitmapCanvas::CreateHandle() { SetHandle(FBitmap->CanvasDC()); }

// Made from the colour table on first request and cached. The bitmap owns the result, so callers
// must not delete it; with no colours and no palette set it is null.
HPALETTE TBitmap::Palette() {
  if (FPalette == nullptr && !FColors.empty()) {
    std::vector<Byte> buf(sizeof(LOGPALETTE) + FColors.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(FColors.size());
    for (std::size_t i = 0; i < FColors.size(); ++i)
      lp->palPalEntry[i] = PALETTEENTRY{FColors[i].rgbRed, FColors[i].rgbGreen, FColors[i].rgbBlue, 0};
    FPalette = CreatePalette(lp);
  }
  return FPalette;
}

// Takes ownership of Value; null is ignored. Formats of up to 8 bits also take over its colours,
// while the pixel indexes stay, so the picture changes its look.
void TBitmap::SetPalette(HPALETTE Value) {
  if (Value == nullptr) return;
  std::vector<PALETTEENTRY> entries(256);
  const UINT n = GetPaletteEntries(Value, 0, 256, entries.data());
  if (FPalette != nullptr && FPalette != Value) DeleteObject(FPalette);
  FPalette = Value;
  ++FGeneration;
  if (BitsOf(FPixelFormat) > 8 || n == 0) {
    Changed(this);
    return;
  }
  // Extra entries are dropped: a 256-entry palette set on a 4-bit image supplies its first 16.
  const UINT count = std::min<UINT>(n, 1u << BitsOf(FPixelFormat));
  FColors.resize(count);
  for (UINT i = 0; i < count; ++i) FColors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  if (FHandle != nullptr) SetDIBColorTable(CanvasDC(), 0, count, FColors.data());
  Changed(this);
}

// A fixed colour wins. Otherwise it is white for a monochrome image and the bottom left pixel for
// others; an empty bitmap has none and answers clDefault.
TColor TBitmap::TransparentColor() {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  if (Monochrome()) return clWhite;
  return Canvas()->Pixels(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  // Keeps mode and colour in step: clDefault goes with tmAuto, any other colour with tmFixed.
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  // Going to tmFixed freezes the colour that automatic mode yields now. On an empty bitmap that is
  // clDefault, so the mode stays tmAuto.
  if (Value == tmAuto) SetTransparentColor(clDefault);
  else SetTransparentColor(TransparentColor());
}

// Stretches the whole image to Rect. CopyMode applies only to the opaque path.
void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  HDC dst = ACanvas->Handle();
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (FTransparent)
    TransparentBlt(dst, Rect.left, Rect.top, w, h, CanvasDC(), 0, 0, FWidth, FHeight, ColorToRGB(TransparentColor()));
  else
    StretchBlt(dst, Rect.left, Rect.top, w, h, CanvasDC(), 0, 0, FWidth, FHeight, ACanvas->CopyMode);
}

// Null empties the bitmap, another bitmap is copied with its format and transparency settings, and
// any other graphic is drawn onto a white device bitmap of its size.
void TBitmap::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    NewImage(0, 0, pfDevice, nullptr, false);
    Changed(this);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    if (b == this) return;
    NewImage(b->FWidth, b->FHeight, b->FPixelFormat, &b->FColors, false);
    if (FBits != nullptr) {
      GdiFlush();
      // One block copy is enough because both images have the same size, format and row padding.
      std::memcpy(FBits, b->FBits, static_cast<std::size_t>(FStride) * FHeight);
    }
    FTransparent = b->FTransparent;
    FTransparentColor = b->FTransparentColor;
    FTransparentMode = b->FTransparentMode;
    Changed(this);
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    NewImage(g->Width(), g->Height(), pfDevice, nullptr, false);
    if (!Empty()) g->Draw(Canvas(), Rect(0, 0, FWidth, FHeight));
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

// ---- BMP files ----

void TBitmap::LoadFromStream(TStream* Stream) {
  const Int64 start = Stream->Position();
  const Int64 available = Stream->Size() - start;
  if (available == 0) {
    Assign(nullptr);
    return;
  }
  if (available < 14 + 12) Invalid();
  Byte fileHeader[14];
  Stream->ReadBuffer(fileHeader, 14);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') Invalid();
  const unsigned offBits = Get32(fileHeader + 10);
  Byte header[124] = {};
  Stream->ReadBuffer(header, 4);
  const unsigned headerSize = Get32(header);
  // Accepts the 12-byte core header and info headers of 40 to 124 bytes; the upper limit is the
  // size of the header buffer.
  if ((headerSize != 12 && headerSize < 40) || headerSize > 124 || headerSize > available - 14) Invalid();
  Stream->ReadBuffer(header + 4, static_cast<Integer>(headerSize - 4));

  Int64 width, height;
  unsigned bits, compression = BI_RGB, clrUsed = 0;
  DWORD masks[3] = {0, 0, 0};
  const bool core = headerSize == 12;
  if (core) {
    width = static_cast<Int64>(Get16(header + 4));
    height = static_cast<Int64>(static_cast<std::int16_t>(Get16(header + 6)));
    if (Get16(header + 8) != 1) Invalid();
    bits = Get16(header + 10);
  } else {
    width = static_cast<Int64>(static_cast<LONG>(Get32(header + 4)));
    height = static_cast<Int64>(static_cast<LONG>(Get32(header + 8)));
    if (Get16(header + 12) != 1) Invalid();
    bits = Get16(header + 14);
    compression = Get32(header + 16);
    clrUsed = Get32(header + 32);
    if (compression == BI_BITFIELDS) {
      // Headers of 52 bytes or more contain the masks; after a shorter one they follow as 12
      // separate bytes.
      if (headerSize >= 52) {
        for (int i = 0; i < 3; ++i) masks[i] = Get32(header + 40 + 4 * i);
      } else {
        Byte m[12];
        Stream->ReadBuffer(m, 12);
        for (int i = 0; i < 3; ++i) masks[i] = Get32(m + 4 * i);
      }
    }
  }
  const bool topDown = height < 0;
  // A negative height marks top-down rows. In 64 bits even the lowest 32-bit value can be negated
  // without overflow.
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > 0x7FFFFFF || height > 0x7FFFFFF) Invalid();

  TPixelFormat format;
  switch (bits) {
    case 1: format = pf1bit; break;
    case 4: format = pf4bit; break;
    case 8: format = pf8bit; break;
    case 16:
      // Uncompressed 16-bit pixels are 5-5-5 by definition; with bit fields only the two layouts
      // that TPixelFormat can name are taken.
      if (compression == BI_RGB || (masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F)) format = pf15bit;
      else if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) format = pf16bit;
      else Invalid();
      break;
    case 24: format = pf24bit; break;
    case 32:
      if (compression == BI_BITFIELDS && !(masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)) Invalid();
      format = pf32bit;
      break;
    default: Invalid();
  }
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bits == 16 || bits == 32)))
    throw EInvalidGraphic("Compressed bitmaps are not supported");

  std::vector<RGBQUAD> colors;
  if (bits <= 8) {
    const unsigned maxColors = 1u << bits;
    // Zero colours used stands for a full table, for example 256 at 8 bits.
    unsigned count = clrUsed != 0 ? clrUsed : maxColors;
    if (count > maxColors) Invalid();
    const unsigned entry = core ? 3 : 4;
    if (Stream->Size() - Stream->Position() < Int64(count) * entry) Invalid();
    colors.resize(count);
    for (unsigned i = 0; i < count; ++i) {
      Byte q[4] = {};
      Stream->ReadBuffer(q, static_cast<Integer>(entry));
      colors[i] = RGBQUAD{q[0], q[1], q[2], 0};
    }
  }
  if (offBits != 0) {
    // The offset counts from the file header, not from the stream's beginning, and may not point
    // back into the headers or colours already read.
    if (offBits < Stream->Position() - start || Int64(offBits) > available) Invalid();
    Stream->SetPosition(start + offBits);
  }
  const Int64 rowBytes = ((width * bits + 31) / 32) * 4;
  // Checked before allocating, so a header claiming a huge size cannot ask for more memory than
  // the stream has data.
  if (Stream->Size() - Stream->Position() < rowBytes * height) Invalid();
  std::vector<Byte> pixels(static_cast<std::size_t>(rowBytes * height));
  Stream->ReadBuffer(pixels.data(), static_cast<Integer>(pixels.size()));

  NewImage(static_cast<Integer>(width), static_cast<Integer>(height), format, &colors, false);
  for (Int64 y = 0; y < height; ++y) {
    // Our rows are bottom-up, like a file's unless it says top-down.
    const Int64 memRow = topDown ? height - 1 - y : y;
    std::memcpy(FBits + memRow * FStride, pixels.data() + y * rowBytes, static_cast<std::size_t>(rowBytes));
  }
  Changed(this);
}

// Writes a 40-byte info header with uncompressed rows. An empty bitmap writes nothing, and a
// device bitmap is stored as plain 32-bit, so it loads back as pf32bit.
void TBitmap::SaveToStream(TStream* Stream) {
  if (Empty()) return;
  GdiFlush();
  const int bits = BitsOf(FPixelFormat);
  const unsigned colorBytes = bits <= 8 ? static_cast<unsigned>(FColors.size()) * 4 : 0;
  const bool bitfields = FPixelFormat == pf16bit;
  // A 10 x 10 image of 24 bits has its pixels at 14 + 40 = 54 and rows of 32 bytes, so the file is
  // 54 + 320 = 374 bytes long.
  const unsigned offBits = 14 + 40 + colorBytes + (bitfields ? 12 : 0);
  const unsigned imageSize = static_cast<unsigned>(FStride) * static_cast<unsigned>(FHeight);
  std::vector<Byte> head(offBits, 0);
  head[0] = 'B';
  head[1] = 'M';
  Put32(&head[2], offBits + imageSize);
  Put32(&head[10], offBits);
  Byte* h = &head[14];
  Put32(h, 40);
  Put32(h + 4, static_cast<unsigned>(FWidth));
  Put32(h + 8, static_cast<unsigned>(FHeight));
  Put16(h + 12, 1);
  Put16(h + 14, static_cast<unsigned>(bits));
  Put32(h + 16, bitfields ? BI_BITFIELDS : BI_RGB);
  Put32(h + 20, imageSize);
  Put32(h + 24, 3780);  // 96 dpi
  Put32(h + 28, 3780);
  Put32(h + 32, bits <= 8 ? static_cast<unsigned>(FColors.size()) : 0);
  Byte* p = h + 40;
  if (bitfields) {
    Put32(p, 0xF800);
    Put32(p + 4, 0x07E0);
    Put32(p + 8, 0x001F);
    p += 12;
  }
  for (std::size_t i = 0; bits <= 8 && i < FColors.size(); ++i, p += 4) {
    p[0] = FColors[i].rgbBlue;
    p[1] = FColors[i].rgbGreen;
    p[2] = FColors[i].rgbRed;
    p[3] = 0;
  }
  Stream->WriteBuffer(head.data(), static_cast<Integer>(head.size()));
  // The positive height written above means bottom-up, which is how the rows lie in memory, so
  // they go out as one block.
  Stream->WriteBuffer(FBits, static_cast<Integer>(imageSize));
}
