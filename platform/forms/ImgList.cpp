/*
 * Keeps equally sized pictures as pairs of a 32-bit image and a 1-bit mask, cut from strips and
 * drawn through the mask. Both ways of adding end in AddEntries, which converts the source to 32
 * bits and asks a callback which pixels are transparent. Adding, deleting and clearing finish with
 * Changed, which raises OnChange. Window classes draw through a small adapter that the list
 * creates on the first Handle call, owns, and hands out again later. A new width or height empties
 * the list, since the stored bitmaps have the old size.
 */
#include "platform/forms/ImgList.h"

#include <algorithm>

#include "platform/forms/Metafile.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TImageList)

BEGIN_PUBLISHED_TABLE(TImageList)
  Prop("BkColor", &Self::BkColor).Default(clNone).WithIdents(ColorIdents()),
  Prop("Height", &Self::GetHeight, &Self::SetHeight).Default(16),
  Prop("Masked", &Self::Masked).Default(true),
  Prop("Width", &Self::GetWidth, &Self::SetWidth).Default(16),
END_PUBLISHED_TABLE

namespace {
class TImageListDrawer : public TImageListHandle {
 public:
  // The list is borrowed, not owned. The list itself owns this drawer, so the pointer holds for as
  // long as the drawer exists.
  explicit TImageListDrawer(TImageList* AList) : FList(AList) {}
  SIZE ImageSize() const override { return SIZE{FList->GetWidth(), FList->GetHeight()}; }
  int ImageCount() const override { return FList->Count(); }
  void DrawImage(HDC dc, int index, int x, int y, bool enabled) override {
    // Draw throws on a bad index; a window class asking for an image that is not there just gets
    // nothing drawn.
    if (index < 0 || index >= FList->Count()) return;
    // The control that draws its image goes on drawing on the same DC: the canvas's brush, text
    // colours and background mode must not outlast the image.
    const int saved = SaveDC(dc);
    TCanvas canvas;
    canvas.SetHandle(dc);
    FList->Draw(&canvas, x, y, index, enabled);
    // The canvas only borrowed the DC, so it lets go of it before the saved state comes back and
    // before the canvas is destroyed.
    canvas.SetHandle(nullptr);
    RestoreDC(dc, saved);
  }

 private:
  TImageList* FList;
};
}  // namespace

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

HIMAGELIST TImageList::Handle() {
  if (FHandle == nullptr) FHandle = std::make_unique<TImageListDrawer>(this);
  return FHandle.get();
}
TImageList::~TImageList() = default;

void TImageList::Changed() {
  if (OnChange) OnChange(this);
}

void TImageList::SetWidth(Integer Value) {
  // Zero and negative sizes are ignored: AddEntries divides by FWidth and sizes its bitmaps from
  // both values.
  if (Value == FWidth || Value <= 0) return;
  FWidth = Value;
  Clear();
}
void TImageList::SetHeight(Integer Value) {
  if (Value == FHeight || Value <= 0) return;
  FHeight = Value;
  Clear();
}

void TImageList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid image list index");
}

Integer TImageList::AddEntries(TBitmap* Image, const std::function<bool(int, int)>& Transparent) {
  if (Image == nullptr || Image->Empty()) return -1;
  TBitmap source;
  source.Assign(Image);
  source.SetPixelFormat(pf32bit);
  const Integer first = Count();
  // With FWidth 16, a strip 40 wide gives 2 images and its last 8 columns are dropped. A strip 10
  // wide still gives one image, whose columns 10 to 15 come out transparent.
  const int n = std::max(1, source.Width() / FWidth);
  for (int i = 0; i < n; ++i) {
    TEntry e{std::make_unique<TBitmap>(), std::make_unique<TBitmap>()};
    e.Image->SetPixelFormat(pf32bit);
    e.Image->SetSize(FWidth, FHeight);
    e.Mask->SetMonochrome(true);
    e.Mask->SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y) {
      auto* dst = static_cast<Cardinal*>(e.Image->ScanLine(y));
      auto* mask = static_cast<Byte*>(e.Mask->ScanLine(y));
      // The whole mask row starts at 0, meaning drawn, so the loop below only has to set the bits
      // of transparent pixels.
      std::fill(mask, mask + e.Mask->RowBytes(), Byte(0));
      const Cardinal* src = y < source.Height() ? static_cast<const Cardinal*>(source.ScanLine(y)) : nullptr;
      for (int x = 0; x < FWidth; ++x) {
        const int sx = i * FWidth + x;
        const bool inside = src != nullptr && sx < source.Width();
        // The order of the tests matters: the callback is asked only for pixels inside the source,
        // which lets AddMasked read its copy without a range check. With Masked off the callback
        // is not asked at all.
        const bool clear = !inside || (Masked && Transparent(sx, y));
        // The leftmost pixel is the highest bit of a byte: x = 10 sets 0x20 in byte 1.
        if (clear) mask[x / 8] |= Byte(0x80 >> (x % 8));
        dst[x] = clear ? 0 : src[sx] & 0xFFFFFF;
      }
    }
    FImages.push_back(std::move(e));
  }
  Changed();
  return first;
}

Integer TImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (Mask == nullptr || Mask->Empty()) return AddEntries(Image, [](int, int) { return false; });
  TBitmap mono;
  mono.Assign(Mask);
  mono.SetPixelFormat(pf32bit);
  return AddEntries(Image, [&mono](int x, int y) {
    // A mask smaller than the image leaves the uncovered pixels opaque.
    if (x >= mono.Width() || y >= mono.Height()) return false;
    return (static_cast<const Cardinal*>(mono.ScanLine(y))[x] & 0xFFFFFF) != 0;
  });
}

Integer TImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  TBitmap probe;
  probe.Assign(Image);
  probe.SetPixelFormat(pf32bit);
  const COLORREF key = ColorToRGB(MaskColor);
  // A COLORREF holds red in its low byte, a 32-bit bitmap pixel holds blue there, so the key is
  // rebuilt in pixel order. RGB(255, 128, 0) is 0x0080FF as a COLORREF and becomes 0xFF8000.
  const Cardinal keyPix = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
  return AddEntries(Image, [&probe, keyPix](int x, int y) {
    return (static_cast<const Cardinal*>(probe.ScanLine(y))[x] & 0xFFFFFF) == keyPix;
  });
}

void TImageList::Delete(Integer Index) {
  CheckIndex(Index);
  FImages.erase(FImages.begin() + Index);
  Changed();
}

void TImageList::Clear() {
  FImages.clear();
  Changed();
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, Integer Index, bool Enabled) {
  CheckIndex(Index);
  const TEntry& e = FImages[static_cast<std::size_t>(Index)];
  HDC dc = Canvas->Handle();
  if (Enabled) {
    DrawMasked(dc, X, Y, FWidth, FHeight, e.Image.get(), e.Mask.get());
    return;
  }
  // Disabled: the shape embossed, in the highlight colour one pixel down-right, the shadow above.
  TBitmap shape;
  shape.SetPixelFormat(pf32bit);
  shape.SetSize(FWidth, FHeight);
  // The highlight must be drawn first: the shadow then covers it, leaving the highlight visible
  // only along the lower right edges.
  for (auto [dx, colour] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}}) {
    const COLORREF c = ColorToRGB(colour);
    const Cardinal pix = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    for (int y = 0; y < FHeight; ++y) {
      const auto* m = static_cast<const Byte*>(e.Mask->ScanLine(y));
      auto* row = static_cast<Cardinal*>(shape.ScanLine(y));
      // The shape takes its outline from the mask alone; the colours of the image play no part
      // when disabled.
      for (int x = 0; x < FWidth; ++x) row[x] = (m[x / 8] & (0x80 >> (x % 8))) ? 0 : pix;
    }
    DrawMasked(dc, X + dx, Y + dx, FWidth, FHeight, &shape, e.Mask.get());
  }
}

bool TImageList::Opaque(Integer Index, int X, int Y) {
  CheckIndex(Index);
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return false;
  const auto* m = static_cast<const Byte*>(FImages[static_cast<std::size_t>(Index)].Mask->ScanLine(Y));
  return (m[X / 8] & (0x80 >> (X % 8))) == 0;
}

void TImageList::GetBitmap(Integer Index, TBitmap* Image) {
  CheckIndex(Index);
  const TEntry& e = FImages[static_cast<std::size_t>(Index)];
  Image->SetPixelFormat(pf32bit);
  Image->SetSize(FWidth, FHeight);
  // The background goes in first, because the masked drawing leaves transparent pixels as they
  // are.
  Image->Canvas()->Brush()->SetColor(BkColor == clNone ? clWhite : BkColor);
  Image->Canvas()->FillRect(Rect(0, 0, FWidth, FHeight));
  DrawMasked(Image->Canvas()->Handle(), 0, 0, FWidth, FHeight, e.Image.get(), e.Mask.get());
  Image->SetModified(true);
}
