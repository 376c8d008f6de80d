#pragma once
// Metafiles as graphics (enhanced, and the older Windows metafiles with or without the placeable
// header, which are kept as their bytes), a canvas that records into one, and icons.
#include <algorithm>
#include <functional>
#include <limits>

#include "platform/forms/Bitmap.h"

class TMetafile : public TGraphic {
  DECLARE_METACLASS(TMetafile, TGraphic)
 public:
  TMetafile() = default;
  ~TMetafile() override;
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return FHandle == nullptr && FWmf.empty(); }
  // Size in pixels at 96 dots per inch; MMWidth/MMHeight in 0.01 mm.
  Integer Width() const override { return FWidth; }
  Integer Height() const override { return FHeight; }
  void SetWidth(Integer Value) override;
  void SetHeight(Integer Value) override;
  Integer MMWidth() const { return MulDivPixels(FWidth); }
  Integer MMHeight() const { return MulDivPixels(FHeight); }
  // False while the picture is a Windows metafile; a new metafile records enhanced.
  bool Enhanced() const { return FWmf.empty(); }

  HENHMETAFILE Handle() const { return FHandle; }
  // Takes ownership of the metafile (a Windows metafile held before is dropped).
  void SetHandle(HENHMETAFILE Value);
  HENHMETAFILE ReleaseHandle();
  // The metafile's bytes, as a file holds them.
  std::vector<Byte> Bits() const;
  // An enhanced metafile's bytes, or a Windows metafile's (placeable or not); anything else raises
  // EInvalidGraphic and leaves the picture as it was.
  void LoadFromBits(std::vector<Byte> Bits);

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // Draw, asking Stopped before each record; false when it stopped the drawing.
  bool Play(TCanvas* ACanvas, const TRect& Rect, const std::function<bool()>& Stopped);
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 private:
  // Clamped to the Integer range: a size read from a file may be of any value.
  static Integer MulDivPixels(Integer Pixels) {
    const Int64 mm = static_cast<Int64>(Pixels) * 2540 / 96;
    return static_cast<Integer>(std::clamp<Int64>(mm, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
  }
  HENHMETAFILE FHandle = nullptr;
  std::vector<Byte> FWmf;  // a Windows metafile's bytes
  Integer FWidth = 0, FHeight = 0;
};

// Records drawing into Metafile; the recording becomes the metafile's picture when it is closed, at
// the latest when the canvas is destroyed. The frame is the metafile's size (or what is drawn when
// it has none).
class TMetafileCanvas : public TCanvas {
  DECLARE_METACLASS(TMetafileCanvas, TCanvas)
 public:
  TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice);
  ~TMetafileCanvas() override;
  // Ends the recording into the metafile; raises EOutOfMemory when memory runs out doing so (the
  // recording is dropped and the metafile left empty). Drawing ends with it.
  void Close();

 private:
  // The recording ended; false when memory ran out.
  bool Finish();
  TMetafile* FMetafile;
};

// An icon: a colour image and a 1-bit mask (set bits are transparent), from the first image of an
// .ico file.
class TIcon : public TGraphic {
  DECLARE_METACLASS(TIcon, TGraphic)
 public:
  TIcon();
  ~TIcon() override;
  void Assign(TPersistent* Source) override;
  bool Empty() const override { return FImage->Empty(); }
  Integer Width() const override { return FImage->Width(); }
  Integer Height() const override { return FImage->Height(); }
  // Icons keep the size of their image.
  void SetWidth(Integer) override { throw EInvalidGraphic("Cannot change the size of an icon"); }
  void SetHeight(Integer) override { throw EInvalidGraphic("Cannot change the size of an icon"); }
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  TBitmap* Image() const { return FImage.get(); }
  TBitmap* Mask() const { return FMask.get(); }

 protected:
  // Stored forms keep an icon as its .ico file ("Icon.Data").
  void DefineProperties(TFiler* Filer) override;

 private:
  std::unique_ptr<TBitmap> FImage;
  std::unique_ptr<TBitmap> FMask;
  std::vector<Byte> FData;  // the file as read, written back unchanged
};

// Draws Image where Mask is black (0) and leaves the destination where Mask is white (1). The
// image's pixels under white mask pixels must be black.
void DrawMasked(HDC Dest, int X, int Y, int W, int H, TBitmap* Image, TBitmap* Mask);
