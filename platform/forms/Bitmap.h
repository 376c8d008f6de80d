#pragma once
// Pictures that can draw themselves on a canvas: the TGraphic family. TBitmap is a DIB section
// of 1, 4, 8, 15, 16, 24 or 32 bits with bottom-up rows padded to 32 bits (ScanLine[0] is the top
// row, stored last); a new bitmap, and any area a resize adds, is white.
#include <memory>
#include <vector>

#include "platform/forms/Canvas.h"
#include "platform/rtl/Stream.h"
#include "platform/ui/WinTypes.h"

class TGraphic : public TPersistent {
  DECLARE_METACLASS(TGraphic, TPersistent)
 public:
  virtual bool Empty() const = 0;
  virtual Integer Width() const = 0;
  virtual Integer Height() const = 0;
  virtual void SetWidth(Integer Value) = 0;
  virtual void SetHeight(Integer Value) = 0;
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  void LoadFromFile(const AnsiString& FileName);
  void SaveToFile(const AnsiString& FileName);
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  bool Modified() const { return FModified; }
  void SetModified(bool Value);
  virtual HPALETTE Palette() { return nullptr; }
  virtual void SetPalette(HPALETTE Value) {}

  TNotifyEvent OnChange;

 protected:
  virtual void Changed(TObject* Sender);
  bool FTransparent = false;
  bool FModified = false;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TBitmapHandleType { bmDIB, bmDDB };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
  DECLARE_METACLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  ~TBitmap() override;
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return FWidth == 0 || FHeight == 0; }
  Integer Width() const override { return FWidth; }
  Integer Height() const override { return FHeight; }
  void SetWidth(Integer Value) override { SetSize(Value, FHeight); }
  void SetHeight(Integer Value) override { SetSize(FWidth, Value); }
  // Keeps the pixels that still fit; new area is white.
  virtual void SetSize(Integer AWidth, Integer AHeight);

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Converts the pixels to the new format.
  void SetPixelFormat(TPixelFormat Value);
  TBitmapHandleType HandleType() const { return FPixelFormat == pfDevice ? bmDDB : bmDIB; }
  void SetHandleType(TBitmapHandleType Value);
  bool Monochrome() const;
  void SetMonochrome(bool Value);

  // The row y pixels down from the top; raises EInvalidGraphic outside 0..Height-1. Rows are
  // stored bottom-up, so ScanLine(1) lies below ScanLine(0) in memory by minus one row.
  void* ScanLine(Integer Row);
  Integer RowBytes() const { return FStride; }
  // Changes whenever the pixel memory, size, pixel format or colour table is replaced, so holders of
  // row addresses can tell with one compare that theirs are still good.
  Cardinal Generation() const { return FGeneration; }

  HBITMAP Handle();
  // Adopts a bitmap made elsewhere (the bitmap now owns it).
  void SetHandle(HBITMAP Value);
  HBITMAP ReleaseHandle();
  TCanvas* Canvas();
  HPALETTE Palette() override;
  void SetPalette(HPALETTE Value) override;

  TColor TransparentColor();
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // BMP files: the file header, a core or info header (up to version 5), colour table or bit
  // masks, rows bottom-up or top-down, uncompressed or bit fields.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  // The BITMAP resource ResName of the program (a BMP file, or a DIB without the file header);
  // raises EResNotFound when the program has none.
  void LoadFromResourceName(HINSTANCE Instance, const AnsiString& ResName);

  // For the canvas: the memory DC with the bitmap selected.
  HDC CanvasDC();
  void Dormant();
  void FreeImage() {}

 protected:
  // Stored forms keep a bitmap property (a button's glyph) as "Data": a 32-bit size, then a BMP file.
  void DefineProperties(TFiler* Filer) override;
  virtual void ReadData(TStream* Stream);
  virtual void WriteData(TStream* Stream);

 private:
  friend class TBitmapCanvas;
  void NewImage(Integer AWidth, Integer AHeight, TPixelFormat Format, const std::vector<RGBQUAD>* Colors,
                bool KeepPixels);
  void DestroyImage();
  void CanvasChanged(TObject* Sender);
  static int BitsOf(TPixelFormat Format);

  Integer FWidth = 0, FHeight = 0, FStride = 0;
  Cardinal FGeneration = 0;
  TPixelFormat FPixelFormat = pfDevice;
  HBITMAP FHandle = nullptr;
  Byte* FBits = nullptr;
  std::vector<RGBQUAD> FColors;
  HPALETTE FPalette = nullptr;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  HDC FDC = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
  std::unique_ptr<TCanvas> FCanvas;
};

// The canvas of a bitmap: a memory DC that holds the bitmap selected.
class TBitmapCanvas : public TCanvas {
  DECLARE_METACLASS(TBitmapCanvas, TCanvas)
 public:
  explicit TBitmapCanvas(TBitmap* ABitmap) : FBitmap(ABitmap) {}
  void FreeContext() { SetHandle(nullptr); }
  TBitmap* Bitmap() const { return FBitmap; }

 protected:
  void CreateHandle() override;

 private:
  TBitmap* FBitmap;
};

// An 8 x 8 checkerboard of the two colours (BkColor at the top left), made once per colour pair and
// kept until the forms unit ends; the caller borrows it (a pattern brush's bitmap).
TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor);
void FreePatternBitmaps();
