/*
 * Keeps vector pictures and icons in the form they were loaded in, ready to draw and to save
 * again. A metafile holds either an enhanced metafile handle, which it owns, or the raw bytes of
 * an older Windows metafile; SetHandle is the common path that drops the previous content of both
 * kinds. A metafile canvas records into a device context and hands the result to its metafile in
 * Finish, so the metafile must outlive a canvas still recording. An icon is decoded into a colour
 * bitmap and a monochrome mask that DrawMasked combines, while its file bytes are kept for saving.
 */
#include "platform/forms/Metafile.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gdi/WinMetaFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Numbers.h"

DEFINE_METACLASS(TMetafile)
DEFINE_METACLASS(TMetafileCanvas)
DEFINE_METACLASS(TIcon)

namespace {
// A side of the header's frame (0.01 mm) in pixels at 96 dots per inch, rounded half away from
// zero. The frame comes from the file: any two values give a side in range.
Integer FrameSidePixels(Integer From, Integer To) {
  // Widened before the subtraction, so that extreme values cannot overflow. A side of 100 gives p
  // = 9600, q = 3 and remainder 1980; twice that reaches 2540, so the result is 4, and a side of
  // -100 gives -4.
  const Int64 p = (static_cast<Int64>(To) - From) * 96;
  Int64 q = p / 2540;
  if (2 * std::llabs(p % 2540) >= 2540) q += p < 0 ? -1 : 1;
  return static_cast<Integer>(q);  // |q| < 2^32 * 96 / 2540
}
}  // namespace

TMetafile::~TMetafile() {
  if (FHandle != nullptr) DeleteEnhMetaFile(FHandle);
}

// Takes ownership of Value and deletes the handle held before, unless it is the same one.
void TMetafile::SetHandle(HENHMETAFILE Value) {
  if (FHandle != nullptr && FHandle != Value) DeleteEnhMetaFile(FHandle);
  FHandle = Value;
  // Must come before the call to Bits, which prefers these bytes to the handle.
  FWmf.clear();
  if (Value != nullptr) {
    // The frame of the header (0.01 mm) gives the size.
    std::vector<Byte> bits = Bits();
    // The frame takes bytes 24 to 39 of the header: left, top, right, bottom, each a little-endian
    // 32-bit number.
    if (bits.size() >= 40) {
      auto get = [&](std::size_t o) {
        return static_cast<Integer>(bits[o] | bits[o + 1] << 8 | bits[o + 2] << 16 | bits[o + 3] << 24);
      };
      FWidth = FrameSidePixels(get(24), get(32));
      FHeight = FrameSidePixels(get(28), get(36));
    }
  } else {
    FWidth = FHeight = 0;
  }
  Changed(this);
}

// The caller owns the returned handle and has to delete it; no change is signalled.
HENHMETAFILE TMetafile::ReleaseHandle() {
  HENHMETAFILE h = FHandle;
  FHandle = nullptr;
  FWidth = FHeight = 0;
  return h;
}

// Changes the reported size only: the recorded picture stays as it is, and Play scales to the
// rectangle it is given.
void TMetafile::SetWidth(Integer Value) {
  FWidth = Value;
  Changed(this);
}
void TMetafile::SetHeight(Integer Value) {
  FHeight = Value;
  Changed(this);
}

std::vector<Byte> TMetafile::Bits() const {
  if (!FWmf.empty()) return FWmf;
  std::vector<Byte> bits;
  if (FHandle == nullptr) return bits;
  // The first call asks for the size, the second fetches the bytes.
  bits.resize(GetEnhMetaFileBits(FHandle, 0, nullptr));
  if (!bits.empty()) GetEnhMetaFileBits(FHandle, static_cast<UINT>(bits.size()), bits.data());
  return bits;
}

void TMetafile::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    SetHandle(nullptr);
    return;
  }
  if (auto* m = dynamic_cast<TMetafile*>(Source)) {
    // Going on with itself as source would lose the Windows metafile bytes, since SetHandle clears
    // them before they are copied.
    if (m == this) return;
    // SetHandle works out the size from the frame again, so a size set by hand on the source is
    // carried over separately.
    const Integer w = m->FWidth, h = m->FHeight;
    SetHandle(m->FHandle != nullptr ? CopyEnhMetaFileA(m->FHandle, nullptr) : nullptr);
    FWmf = m->FWmf;
    FWidth = w;
    FHeight = h;
    return;
  }
  TGraphic::Assign(Source);
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) { Play(ACanvas, Rect, {}); }

// Only one of the two forms is held at a time, so at most one branch plays. An empty metafile
// draws nothing and gives true.
bool TMetafile::Play(TCanvas* ACanvas, const TRect& Rect, const std::function<bool()>& Stopped) {
  bool whole = true;
  if (FHandle != nullptr) whole = PlayEnhMetaFile(ACanvas->Handle(), FHandle, &Rect, Stopped) && whole;
  if (!FWmf.empty()) whole = PlayWinMetaFileBits(ACanvas->Handle(), FWmf.data(), FWmf.size(), &Rect, Stopped) && whole;
  return whole;
}

void TMetafile::LoadFromStream(TStream* Stream) {
  // Takes everything from the current position to the end of the stream. The upper limit keeps the
  // size within the Integer that ReadBuffer takes.
  const Int64 size = Stream->Size() - Stream->Position();
  if (size <= 0 || size > 0x7FFFFFFF) throw EInvalidGraphic("Metafile is not valid");
  std::vector<Byte> bits(static_cast<std::size_t>(size));
  Stream->ReadBuffer(bits.data(), static_cast<Integer>(size));
  LoadFromBits(std::move(bits));
}

void TMetafile::LoadFromBits(std::vector<Byte> Bits) {
  // The enhanced format is tried first; bytes it refuses are tested as a Windows metafile. The old
  // picture is dropped only once one of them has accepted the data.
  if (HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(Bits.size()), Bits.data())) return SetHandle(h);
  WMFPICTURE picture;
  if (!GetWinMetaFilePicture(Bits.data(), Bits.size(), &picture)) throw EInvalidGraphic("Metafile is not valid");
  SetHandle(nullptr);
  FWmf = std::move(Bits);
  // A placeable file says its units per inch; the units of another file are taken as pixels.
  const Integer w = std::abs(picture.frame.right - picture.frame.left);
  const Integer h = std::abs(picture.frame.bottom - picture.frame.top);
  // With 1440 units per inch, a frame 2880 units wide becomes 2880 * 96 / 1440 = 192 pixels.
  FWidth = picture.inch != 0 ? MulDiv(w, 96, picture.inch) : w;
  FHeight = picture.inch != 0 ? MulDiv(h, 96, picture.inch) : h;
  Changed(this);
}

void TMetafile::SaveToStream(TStream* Stream) {
  const std::vector<Byte> bits = Bits();
  if (!bits.empty()) Stream->WriteBuffer(bits.data(), static_cast<Integer>(bits.size()));
}

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice) : FMetafile(AMetafile) {
  RECT frame{0, 0, AMetafile->MMWidth(), AMetafile->MMHeight()};
  // Without a usable size no frame is passed, and the system derives one from what is drawn.
  HDC dc = CreateEnhMetaFileA(ReferenceDevice, nullptr, frame.right > 0 && frame.bottom > 0 ? &frame : nullptr, nullptr);
  if (dc == nullptr) throw EOutOfMemory("Out of system resources");
  SetHandle(dc);
}

bool TMetafileCanvas::Finish() {
  HDC dc = Handle();
  if (dc == nullptr) return true;
  // Detached first, so that a second call, such as the destructor's after Close, finds nothing to
  // do.
  SetHandle(nullptr);
  // Read before SetHandle replaces the size with the recorded frame's; a size that was set
  // beforehand is put back below.
  const Integer w = FMetafile->Width(), h = FMetafile->Height();
  bool whole = true;
  try {
    FMetafile->SetHandle(CloseEnhMetaFile(dc));
  } catch (const std::bad_alloc&) {
    whole = false;
  } catch (const EOutOfMemory&) {
    whole = false;
  }
  if (!whole) {
    // The recording may still be open on the context: it goes with it.
    DeleteDC(dc);
    FMetafile->SetHandle(nullptr);
  }
  if (w > 0 && h > 0) {
    FMetafile->SetWidth(w);
    FMetafile->SetHeight(h);
  }
  return whole;
}

void TMetafileCanvas::Close() {
  if (!Finish()) throw EOutOfMemory("Out of memory while closing a metafile");
}

// Nothing may leave a destructor: a recording not closed before is closed here, and memory that runs
// out doing so leaves the metafile empty.
TMetafileCanvas::~TMetafileCanvas() {
  try {
    Finish();
  } catch (...) {
  }
}

// ---- masks and icons ----

void DrawMasked(HDC Dest, int X, int Y, int W, int H, TBitmap* Image, TBitmap* Mask) {
  // A monochrome source takes the target's text colour for 0 bits and its background colour for 1
  // bits. With black and white, the AND keeps the target where the mask is 1 and blackens it where
  // it is 0; the OR then adds the image, which must be black wherever the mask is 1.
  const COLORREF bk = SetBkColor(Dest, RGB(255, 255, 255));
  const COLORREF text = SetTextColor(Dest, RGB(0, 0, 0));
  StretchBlt(Dest, X, Y, W, H, Mask->Canvas()->Handle(), 0, 0, Mask->Width(), Mask->Height(), SRCAND);
  StretchBlt(Dest, X, Y, W, H, Image->Canvas()->Handle(), 0, 0, Image->Width(), Image->Height(), SRCPAINT);
  SetBkColor(Dest, bk);
  SetTextColor(Dest, text);
}

TIcon::TIcon() : FImage(std::make_unique<TBitmap>()), FMask(std::make_unique<TBitmap>()) {}
TIcon::~TIcon() = default;

void TIcon::Assign(TPersistent* Source) {
  if (auto* i = dynamic_cast<TIcon*>(Source)) {
    FImage->Assign(i->FImage.get());
    FMask->Assign(i->FMask.get());
    FData = i->FData;
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  DrawMasked(ACanvas->Handle(), Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top, FImage.get(),
             FMask.get());
}

void TIcon::LoadFromStream(TStream* Stream) {
  const Int64 start = Stream->Position();
  const Int64 size = Stream->Size() - start;
  // The least possible file: 6 bytes of directory, one entry of 16 and a bitmap header of 40.
  if (size < 6 + 16 + 40 || size > 0x7FFFFFFF) throw EInvalidGraphic("Icon image is not valid");
  std::vector<Byte> data(static_cast<std::size_t>(size));
  Stream->ReadBuffer(data.data(), static_cast<Integer>(size));
  auto u16 = [&](std::size_t o) { return static_cast<unsigned>(data[o] | data[o + 1] << 8); };
  auto u32 = [&](std::size_t o) { return static_cast<unsigned>(u16(o) | u16(o + 2) << 16); };
  if (u16(0) != 0 || u16(2) != 1 || u16(4) == 0) throw EInvalidGraphic("Icon image is not valid");
  // Only the first directory entry is decoded.
  const unsigned bytes = u32(6 + 8), offset = u32(6 + 12);
  // Compared by subtraction, since offset + bytes could wrap around.
  if (offset > data.size() || bytes > data.size() - offset || bytes < 40) throw EInvalidGraphic("Icon image is not valid");
  // The image is a DIB whose height counts colour rows and mask rows together.
  const Byte* dib = data.data() + offset;
  const unsigned headerSize = u32(offset);
  const int width = static_cast<int>(u32(offset + 4));
  const int height = static_cast<int>(u32(offset + 8)) / 2;
  const unsigned bits = u16(offset + 14);
  unsigned colors = u32(offset + 32);
  if (headerSize < 40 || headerSize > bytes || width <= 0 || height <= 0 || width > 1024 || height > 1024 ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
    throw EInvalidGraphic("Icon image is not valid");
  // A count of zero means a full palette: 16 colours at 4 bits.
  if (bits <= 8 && colors == 0) colors = 1u << bits;
  if (bits > 8) colors = 0;
  if (colors > 256) throw EInvalidGraphic("Icon image is not valid");
  // Rows are padded to 4 bytes: 17 pixels at 4 bits are 68 bits, so 12 bytes, and their mask row
  // takes 4.
  const std::size_t colorRow = ((std::size_t(width) * bits + 31) / 32) * 4;
  const std::size_t maskRow = ((std::size_t(width) + 31) / 32) * 4;
  const std::size_t need = headerSize + colors * 4 + colorRow * height + maskRow * height;
  if (need > bytes) throw EInvalidGraphic("Icon image is not valid");
  const Byte* pal = dib + headerSize;
  const Byte* xorBits = pal + colors * 4;
  const Byte* andBits = xorBits + colorRow * height;

  // Built aside and moved in at the end, so a bad palette index found midway leaves the old icon
  // in place.
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(pf32bit);
  image->SetSize(width, height);
  auto mask = std::make_unique<TBitmap>();
  mask->SetMonochrome(true);
  mask->SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    const int fileRow = height - 1 - y;  // bottom-up
    const Byte* src = xorBits + colorRow * fileRow;
    const Byte* m = andBits + maskRow * fileRow;
    auto* dst = static_cast<Byte*>(image->ScanLine(y));
    auto* mdst = static_cast<Byte*>(mask->ScanLine(y));
    std::memcpy(mdst, m, maskRow);
    for (int x = 0; x < width; ++x) {
      Byte b, g, r;
      if (bits <= 8) {
        const unsigned perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 shifts byte 1 by 4 and x =
        // 3 shifts it by 0.
        const unsigned index = (src[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
        if (index >= colors) throw EInvalidGraphic("Icon image is not valid");
        b = pal[index * 4];
        g = pal[index * 4 + 1];
        r = pal[index * 4 + 2];
      } else {
        const Byte* p = src + x * (bits / 8);
        b = p[0];
        g = p[1];
        r = p[2];
        // A pixel with zero alpha joins the mask; other alpha values count as opaque.
        if (bits == 32 && p[3] == 0) mdst[x / 8] |= Byte(0x80 >> (x % 8));
      }
      const bool transparent = (mdst[x / 8] & (0x80 >> (x % 8))) != 0;
      // Transparent pixels are blackened because DrawMasked ORs the image over the target.
      dst[4 * x] = transparent ? 0 : b;
      dst[4 * x + 1] = transparent ? 0 : g;
      dst[4 * x + 2] = transparent ? 0 : r;
      dst[4 * x + 3] = 0;
    }
  }
  FImage = std::move(image);
  FMask = std::move(mask);
  FData = std::move(data);
  Changed(this);
}

void TIcon::SaveToStream(TStream* Stream) {
  // Writes the bytes as they were loaded, including images that were not decoded.
  if (!FData.empty()) Stream->WriteBuffer(FData.data(), static_cast<Integer>(FData.size()));
}

void TIcon::DefineProperties(TFiler* Filer) {
  // The last argument keeps an icon without loaded data from being written.
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { LoadFromStream(S); }, [this](TStream* S) { SaveToStream(S); }, !FData.empty());
}
