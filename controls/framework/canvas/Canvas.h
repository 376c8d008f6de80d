#pragma once
// TuiCanvas: the drawing surface of the library's painters and controls. It wraps a form-framework
// canvas (not owned) and adds text with the library's alignment flags and embossed disabled text,
// frames of chosen sides and widths, tiled bitmap fills, clip-region arithmetic in logical
// coordinates and three independent save stacks (device-context states, clip regions, and
// font/brush/pen states). TuiRegion owns a region handle.
#include <memory>
#include <vector>

#include "platform/forms/Bitmap.h"
#include "platform/forms/Controls.h"

// Text flags of DrawText and TextExtent.
using TuiTextFlags = Word;
inline constexpr TuiTextFlags tfAlignLeft = 0x0001, tfAlignRight = 0x0002, tfAlignHCenter = 0x0004,
                              tfAlignTop = 0x0008, tfAlignBottom = 0x0010, tfAlignVCenter = 0x0020,
                              tfSingleLine = 0x0040, tfNoClip = 0x0080, tfExpandTabs = 0x0100,
                              tfShowPrefix = 0x0200, tfWordBreak = 0x0400, tfEndEllipsis = 0x0800,
                              tfCalcOnly = 0x1000, tfPathEllipsis = 0x2000, tfNoCharBreak = 0x4000;
UINT ConvertTextFlags(TuiTextFlags AFlags);

enum TuiBorder { bLeft, bTop, bRight, bBottom };
DECLARE_ENUM_NAMES(TuiBorder, "bLeft", "bTop", "bRight", "bBottom")
using TuiBorders = Set<TuiBorder>;
inline constexpr TuiBorders uiBordersAll{bLeft, bTop, bRight, bBottom};

// Region operations.
enum TuiRegionOperation { roSet, roAdd, roSubtract, roIntersect };

class TuiRegion : public TObject {
  DECLARE_METACLASS(TuiRegion, TObject)
 public:
  TuiRegion();  // empty: (0, 0, 0, 0)
  explicit TuiRegion(HRGN AHandle);  // takes the handle over
  explicit TuiRegion(const TRect& R);
  TuiRegion(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  ~TuiRegion() override;
  HRGN Handle() const { return FHandle; }
  // roSet copies ARegion; the others combine in place. ARegion is freed when ADestroyRegion.
  void CombineWith(TuiRegion* ARegion, TuiRegionOperation AOperation, bool ADestroyRegion = true);
  void MoveBy(Integer DX, Integer DY);
  bool IsEmpty() const;

 private:
  HRGN FHandle;
};

struct TuiCanvasStateEntry {
  std::unique_ptr<TFont> Font;
  std::unique_ptr<TBrush> Brush;
  std::unique_ptr<TPen> Pen;
};

// A bitmap and a colour, for a tiled or solid fill.
struct TuiFillParams {
  TBitmap* Bitmap = nullptr;
  TColor Color = clDefault;
};

class TuiCanvas : public TObject {
  DECLARE_METACLASS(TuiCanvas, TObject)
 public:
  explicit TuiCanvas(TCanvas* ACanvas) : FCanvas(ACanvas) {}
  // Frees what is left on the stacks (saved clip regions included).
  ~TuiCanvas() override;

  TCanvas* Canvas() const { return FCanvas; }
  TBrush* Brush() const { return FCanvas->Brush(); }
  TFont* Font() const { return FCanvas->Font(); }
  TPen* Pen() const { return FCanvas->Pen(); }
  HDC Handle() const { return FCanvas->Handle(); }

  void SetFont(TFont* AFont) { FCanvas->SetFont(AFont); }
  void SetBrushColor(TColor AColor);
  void SetPixel(Integer X, Integer Y, TColor AColor) { FCanvas->SetPixel(X, Y, AColor); }
  void MoveTo(Integer X, Integer Y) { FCanvas->MoveTo(X, Y); }
  void LineTo(Integer X, Integer Y) { FCanvas->LineTo(X, Y); }
  void Polygon(const std::vector<TPoint>& Points) { FCanvas->Polygon(Points); }
  void Polyline(const std::vector<TPoint>& Points) { FCanvas->Polyline(Points); }
  void Draw(Integer X, Integer Y, TGraphic* AGraphic) { FCanvas->Draw(X, Y, AGraphic); }
  void CopyRect(const TRect& ADest, TCanvas* ACanvas, const TRect& ASource) { FCanvas->CopyRect(ADest, ACanvas, ASource); }

  TPoint WindowOrigin() const;
  void SetWindowOrigin(const TPoint& P);
  TPoint ViewportOrigin() const;
  // Viewport origin minus window origin.
  TPoint GetDeviceOrigin() const;

  // clNone draws nothing; clDefault keeps the current brush.
  void FillRect(const TRect& R, TColor AColor = clDefault);
  void FillRectTiled(const TRect& R, TBitmap* ABitmap, bool AExcludeRect = false);
  void FrameRect(const TRect& R, TColor AColor, Integer ALineWidth = 1, TuiBorders ABorders = uiBordersAll,
                 bool AExcludeFrame = false);
  void FrameAndFillRect(const TRect& R, const TuiFillParams& AParams, TuiBorders ABorders, TColor AFrameColor,
                        Integer ALineWidth = 1, bool AExclude = false);
  void PaintTwoColorFrame(const TRect& R, TColor ALeftTopColor, TColor ARightBottomColor,
                          TuiBorders ABorders = uiBordersAll, Integer ALineWidth = 1);
  void DrawEdge(const TRect& R, bool ASunken, bool AOuter, TuiBorders ABorders = uiBordersAll);
  void DrawFocusRect(const TRect& R);
  void InvertRect(const TRect& R);

  void DrawText(const AnsiString& Text, TRect R, TuiTextFlags AFlags, bool AEnabled = true);
  void TextExtent(const AnsiString& Text, TRect& R, TuiTextFlags AFlags);
  TSize TextSize(const AnsiString& Text);
  Integer TextWidth(const AnsiString& Text) { return TextSize(Text).cx; }
  Integer TextHeight(const AnsiString& Text) { return TextSize(Text).cy; }
  Integer FontHeight(TFont* AFont);

  void SaveDC();
  void RestoreDC();
  void PushClipRegion();
  void PopClipRegion();
  void StoreDrawState();
  void RecallDrawState();
  std::size_t SavedDCCount() const { return FSavedDCs.size(); }
  std::size_t SavedClipRegionCount() const { return FSavedRegions.size(); }
  std::size_t SavedStateCount() const { return FSavedStates.size(); }
  // The clip region PopClipRegion would restore next (null when none is saved).
  const TuiRegion* TopClipRegion() const { return FSavedRegions.empty() ? nullptr : FSavedRegions.back().get(); }

  void ExcludeClipRect(const TRect& R);
  void IntersectClipRect(const TRect& R);
  // The clip region (owned by the caller), or (0, 0, 30000, 30000) when none is set.
  TuiRegion* GetClipRegion(bool AConsiderOrigin = true);
  void SetClipRegion(TuiRegion* ARegion, TuiRegionOperation AOperation, bool AConsiderOrigin = true,
                     bool ADestroyRegion = true);

 private:
  TCanvas* FCanvas;
  std::vector<int> FSavedDCs;
  std::vector<std::unique_ptr<TuiRegion>> FSavedRegions;
  std::vector<TuiCanvasStateEntry> FSavedStates;
};

// Draws straight on the desktop's device context.
class TuiScreenCanvas : public TuiCanvas {
  DECLARE_METACLASS(TuiScreenCanvas, TuiCanvas)
 public:
  TuiScreenCanvas();
  ~TuiScreenCanvas() override;

 private:
  std::unique_ptr<TCanvas> FScreenCanvas;
};

TuiScreenCanvas* uiSharedScreenCanvas();

void ShrinkRectByWidths(TRect& R, const TRect& AExtent);
void uiPaintParentThemeBackground(TControl* AControl, TuiCanvas* ACanvas, const TRect& R);
void uiPaintParentUnderControl(TControl* AControl, TuiCanvas* ACanvas, const TRect& R, bool APaintChildren);
TColor GetNearestScreenColor(TColor AColor);
TColor CalcLightColor(Integer AFacePercent, Integer AHighlightPercent, Integer AWindowPercent);
TColor GetLightDownColor();
TColor GetLightHotColor();
bool IsSpecialCharsetText(Byte ACharset, const AnsiString& AText);

// Made at start-up: an 8 x 8 checkerboard pattern brush and brushes of the system colours 0 to 30.
HBRUSH uiCheckerPatternBrush();
TBrush* uiSystemColorBrush(Integer AIndex);

void InitCanvasUnit();
void DoneCanvasUnit();
