#pragma once
// Bitmaps for the painters: TuiCustomBitmap adds its own TuiCanvas, an update lock that folds many
// changes into one notification, quarter-turn rotation and mirroring, and optional run-length
// compression of its form data behind the "XDBM" signature. TuiBitmap adds a 32-bit pixel buffer
// interface and per-pixel effects that skip transparent pixels.
#include <memory>
#include <span>
#include <vector>

#include "controls/framework/canvas/Canvas.h"

using TRGBColors = std::vector<RGBQUAD>;
RGBQUAD ColorToRGBQuad(TColor AColor, Byte AAlpha = 0);

// The "XDBM" run-length coder of bitmap form data.
std::vector<Byte> uiCompressBitmapData(std::span<const Byte> AData);
// Expands at most APayloadLength bytes of AData (stops early where the data ends).
std::vector<Byte> uiDecompressBitmapData(std::span<const Byte> AData);

class TuiCustomBitmap : public TBitmap {
  DECLARE_METACLASS(TuiCustomBitmap, TBitmap)
 public:
  TuiCustomBitmap() : TuiCustomBitmap(0, 0, pf24bit) {}
  TuiCustomBitmap(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat = pf24bit) { Create(AWidth, AHeight, APixelFormat); }
  static std::unique_ptr<TuiCustomBitmap> CreateForRect(const TRect& R) {
    return std::make_unique<TuiCustomBitmap>(R.right - R.left, R.bottom - R.top);
  }
  ~TuiCustomBitmap() override;

  TuiCanvas* Canvas() { return FCanvas.get(); }
  void BeginUpdate() { ++FLockCount; }
  void EndUpdate(bool AForceUpdate = true);
  void SetSize(Integer AWidth, Integer AHeight) override;
  virtual void Clear();
  TRect GetClientRect() const { return TRect{0, 0, Width(), Height()}; }
  // ARotation 0..3 with AFlip: see the table of turns and mirrors.
  void Rotate(Integer ARotation, bool AFlip = false);
  bool CompressData = false;

 protected:
  // Construction in two steps, so that descendants finish their own fields before Initialize.
  struct TNoInit {};
  explicit TuiCustomBitmap(TNoInit) {}
  void Create(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat);
  virtual void Initialize(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat);
  virtual void Update() {}
  void Changed(TObject* Sender) override;
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

 private:
  std::unique_ptr<TuiCanvas> FCanvas;
  Integer FLockCount = 0;
  bool FChangedWhileLocked = false;
};

enum TuiBitmapEffect {
  beLighten, beShadowTint, beGrayscale, beOpaque, beMask, beLumaGray, beDisabledGray, beOpaqueVisible, beChecker, beFill
};

class TuiBitmap : public TuiCustomBitmap {
  DECLARE_METACLASS(TuiBitmap, TuiCustomBitmap)
 public:
  TuiBitmap() : TuiBitmap(0, 0) {}
  // Always 32 bits per pixel, cleared.
  TuiBitmap(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat = pf32bit);
  ~TuiBitmap() override;

  void SetSize(Integer AWidth, Integer AHeight) override;
  void Clear() override;
  void GetBitmapColors(TRGBColors& AColors);
  void SetBitmapColors(const TRGBColors& AColors);
  bool IsTransparentPixel(const RGBQUAD& APixel) const;
  // Codes outside the effects do nothing.
  void ApplyEffect(Integer AEffect);

  // Settings the effects read; nothing in the program sets them.
  RGBQUAD BackgroundPixel{};
  std::vector<TColor> TransparentColors;
  RGBQUAD CheckerPixel1{}, CheckerPixel2{};
  Byte CheckerAlpha1 = 0, CheckerAlpha2 = 0, CheckerSize = 0;

 protected:
  void Initialize(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat) override;
  void Update() override;

 private:
  BITMAPINFO FInfo{};
  HDC FMemoryDC = nullptr;
  Integer FColumn = 0, FRow = 0;
};
