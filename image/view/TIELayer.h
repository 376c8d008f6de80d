#pragma once
// One layer of an image view: a bitmap with a position in layer 0's pixels, a display size and its
// drawing flags. Layer 0 is the view's image; later layers lie on top in list order.
#include "image/model/resample/IEResampleFilters.h"
#include "image/model/core/IETypes.h"
#include "image/viewbase/IEViewServices.h"
#include "platform/forms/Graphics.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"

class TIEBitmap;
class TIEImageView;

struct TIEMagnify {
  bool Enabled = false;
  double Rate = 2.0;
  Byte Style = 0;   // 0 rectangle, 1 ellipse
  Byte Source = 1;  // 0 from the image, 1 from the screen
};

// x, y, width, height.
struct TIELayerRect {
  Integer x = 0, y = 0, width = 0, height = 0;
};

class TIELayer : public TObject {
  DECLARE_METACLASS(TIELayer, TObject)
 public:
  // UseBitmap: the layer takes Bitmap. Otherwise it gets a new bitmap of Bitmap's size, format and
  // storage (pixels not copied), or an empty one without Bitmap. Either way the layer owns it.
  TIELayer(TIEImageView* Owner, bool UseBitmap, TIEBitmap* Bitmap);
  ~TIELayer() override;

  // The defaults; the filter fields and the name keep their values.
  void Reset();
  void Assign(TIELayer& Source);
  // The settings files carry with the bitmap; SetProps resets the layer first.
  TIELayerProps GetProps() const;
  void SetProps(const TIELayerProps& Props);

  Integer GetWidth();
  Integer GetHeight();
  // Client coordinate <-> layer bitmap column/row, through the view's zoom and the layer's position.
  Integer ConvXScr2Bmp(Integer X);
  Integer ConvYScr2Bmp(Integer Y);
  Integer ConvXBmp2Scr(Integer X);
  Integer ConvYBmp2Scr(Integer Y);

  TIEImageView* Owner() const { return FOwner; }

  Integer Width = 0;   // display width in image pixels; 0: the bitmap's
  Integer Height = 0;  // display height; 0: the bitmap's
 private:
  TIEImageView* FOwner;

 public:
  TIEBitmap* Bitmap = nullptr;
  bool Visible = true;
  bool VisibleBox = true;
  Integer Transparency = 255;
  Integer PosX = 0, PosY = 0;
  // Client rectangle of the last draw, right and bottom exclusive.
  Integer ClientAreaBox[4] = {0, 0, 0, 0};
  bool Cropped = false;
  bool Locked = false;
  bool Selectable = true;
  TIEMagnify Magnify;
  Byte BlendMode = 0;
  void* UserData = nullptr;
  Integer UserDataLen = 0;  // above 0: the layer frees UserData (std::malloc'ed)
  bool BitmapOwned = true;
  TResampleFilter ResampleFilter = rfNone;
  bool UseResampleFilter = false;
  AnsiString Name;
  bool IsMask = false;
  // x, y, width, height of the last draw on the client, and in the layer's bitmap.
  TIELayerRect LastDestRect;
  TIELayerRect LastSrcRect;
  bool DrawOuter = false;

  TRect DrawnRect() const { return TRect{ClientAreaBox[0], ClientAreaBox[1], ClientAreaBox[2], ClientAreaBox[3]}; }
  void SetDrawnRect(Integer L, Integer T, Integer R, Integer B) {
    ClientAreaBox[0] = L;
    ClientAreaBox[1] = T;
    ClientAreaBox[2] = R;
    ClientAreaBox[3] = B;
  }
};
