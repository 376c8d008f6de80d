/*
 * Keeps the state of one layer and converts between client pixels and the pixels of the layer's
 * bitmap. Construction settles the bitmap first and then runs Reset, which SetProps also runs
 * before it copies stored settings in. A Width or Height of 0 stands for the bitmap's own size, so
 * the conversions ask GetWidth and GetHeight instead of the fields. They go through the owning
 * view's zoom, with the layer's position added or taken off in client pixels.
 */
#include "image/view/TIELayer.h"

#include <cstdlib>

#include "image/model/bitmap/IEBitmap.h"
#include "image/view/TIEImageView.h"
#include "platform/rtl/Numbers.h"

DEFINE_METACLASS(TIELayer)

TIELayer::TIELayer(TIEImageView* Owner, bool UseBitmap, TIEBitmap* Source) : FOwner(Owner) {
  if (UseBitmap) {
    Bitmap = Source;
  } else {
    auto* b = new TIEBitmap();
    if (Source != nullptr) {
      // Size, format and storage of Source; the pixels are not copied.
      if (Source->GetLocation() == ieTBitmap) {
        b->SetLocation(ieTBitmap);
      } else {
        b->SetLocation(Source->GetLocation());
      }
      b->Allocate(Source->GetWidth(), Source->GetHeight(), Source->GetPixelFormat());
    }
    Bitmap = b;
  }
  BitmapOwned = true;
  // Reset leaves Bitmap and BitmapOwned alone, so it can run after they are set.
  Reset();
}

TIELayer::~TIELayer() {
  if (BitmapOwned) delete Bitmap;
  if (UserDataLen > 0) std::free(UserData);
}

void TIELayer::Reset() {
  Width = Height = 0;
  Visible = VisibleBox = true;
  Transparency = 255;
  PosX = PosY = 0;
  SetDrawnRect(0, 0, 0, 0);
  Cropped = Locked = false;
  Selectable = true;
  Magnify = TIEMagnify{};
  BlendMode = 0;
  UserData = nullptr;
  UserDataLen = 0;
  IsMask = false;
  LastDestRect = TIELayerRect{};
  LastSrcRect = TIELayerRect{};
  DrawOuter = false;
}

// Goes through Bitmap->Assign and leaves the pointer itself alone, so each layer still owns its
// own bitmap object.
void TIELayer::Assign(TIELayer& Source) {
  Width = Source.Width;
  Height = Source.Height;
  Bitmap->Assign(*Source.Bitmap);
  Visible = Source.Visible;
  VisibleBox = Source.VisibleBox;
  Selectable = Source.Selectable;
  Transparency = Source.Transparency;
  PosX = Source.PosX;
  PosY = Source.PosY;
  for (int i = 0; i < 4; ++i) ClientAreaBox[i] = Source.ClientAreaBox[i];
  Cropped = Source.Cropped;
  Locked = Source.Locked;
  Magnify = Source.Magnify;
  BlendMode = Source.BlendMode;
  // The pointer is shared; only the layer whose length is set frees it.
  UserData = Source.UserData;
  ResampleFilter = Source.ResampleFilter;
  UseResampleFilter = Source.UseResampleFilter;
  Name = Source.Name;
  IsMask = Source.IsMask;
  DrawOuter = Source.DrawOuter;
}

TIELayerProps TIELayer::GetProps() const {
  return TIELayerProps{.PosX = PosX, .PosY = PosY, .Width = Width, .Height = Height, .Transparency = Transparency,
                       .Name = Name, .Visible = Visible, .Cropped = Cropped, .Locked = Locked, .IsMask = IsMask,
                       .UseResampleFilter = UseResampleFilter, .ResampleFilter = ResampleFilter};
}

// Settings the record does not carry, such as BlendMode, Selectable and Magnify, end at the
// defaults of Reset.
void TIELayer::SetProps(const TIELayerProps& Props) {
  Reset();
  PosX = Props.PosX;
  PosY = Props.PosY;
  Width = Props.Width;
  Height = Props.Height;
  Transparency = Props.Transparency;
  Name = Props.Name;
  Visible = Props.Visible;
  Cropped = Props.Cropped;
  Locked = Props.Locked;
  IsMask = Props.IsMask;
  UseResampleFilter = Props.UseResampleFilter;
  ResampleFilter = Props.ResampleFilter;
}

Integer TIELayer::GetWidth() { return Width != 0 ? Width : Bitmap->GetWidth(); }
Integer TIELayer::GetHeight() { return Height != 0 ? Height : Bitmap->GetHeight(); }

Integer TIELayer::ConvXScr2Bmp(Integer X) {
  const Integer w = GetWidth();
  if (w == 0) return 0;
  // X is in client pixels and PosX in image pixels, so the position is zoomed first: PosX 10 at
  // zoom 200 takes off 20.
  const Integer c = FOwner->XScr2Bmp(X - static_cast<Integer>(Trunc(PosX * FOwner->GetZoomX() / 100)));
  // From displayed to stored columns: a bitmap 100 wide shown 50 wide turns 7 into 14.
  return static_cast<Integer>(Trunc(static_cast<double>(c) * Bitmap->GetWidth() / w));
}

Integer TIELayer::ConvYScr2Bmp(Integer Y) {
  const Integer h = GetHeight();
  if (h == 0) return 0;
  const Integer c = FOwner->YScr2Bmp(Y - static_cast<Integer>(Trunc(PosY * FOwner->GetZoomY() / 100)));
  return static_cast<Integer>(Trunc(static_cast<double>(c) * Bitmap->GetHeight() / h));
}

// Undoes ConvXScr2Bmp in reverse order. The divisions truncate, so a trip there and back need not
// return the same column: with a bitmap 3 wide shown 2 wide, column 1 becomes 0.
Integer TIELayer::ConvXBmp2Scr(Integer X) {
  const Integer bw = Bitmap->GetWidth();
  const Integer c = bw == 0 ? 0 : static_cast<Integer>(Trunc(static_cast<double>(X) * GetWidth() / bw));
  return FOwner->XBmp2Scr(c) + static_cast<Integer>(Trunc(PosX * FOwner->GetZoomX() / 100));
}

Integer TIELayer::ConvYBmp2Scr(Integer Y) {
  const Integer bh = Bitmap->GetHeight();
  const Integer c = bh == 0 ? 0 : static_cast<Integer>(Trunc(static_cast<double>(Y) * GetHeight() / bh));
  return FOwner->YBmp2Scr(c) + static_cast<Integer>(Trunc(PosY * FOwner->GetZoomY() / 100));
}
