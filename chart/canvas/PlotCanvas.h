/*
 * Splits drawing into device operations that a concrete canvas must supply and shared helpers
 * built on top of them. SetReferenceCanvas comes first, as it provides the borrowed pen, font and
 * brush. The Apply methods then load chart settings into those objects and the DC, and the shapes
 * use whatever was loaded last. BeginBlending and EndBlending bracket drawing that is to become
 * partly transparent. The variables near the end are shared by the whole process, so a change to
 * them affects every canvas.
 */
#pragma once
// The drawing interface every chart element draws through (TPlotCanvas), the free functions of the
// canvas layer and its process-wide state. The 3-D interface and the GDI canvas: Canvas3D.h.
#include <vector>

#include "platform/forms/Bitmap.h"

class TPlotFont;
class TChartBrush;
class TCustomPlotGradient;
class TPlotBlend;

struct TPoint3D {
  int X = 0, Y = 0, Z = 0;
};
using TPointArray = std::vector<TPoint>;

// The order has to match the name list below, which pairs names with values by position.
enum TGradientDirection {
  gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter, gdFromTopLeft, gdFromBottomLeft,
  gdRadial, gdDiagonalUp, gdDiagonalDown
};
DECLARE_ENUM_NAMES(TGradientDirection, "gdTopBottom", "gdBottomTop", "gdLeftRight", "gdRightLeft", "gdFromCenter",
                   "gdFromTopLeft", "gdFromBottomLeft", "gdRadial", "gdDiagonalUp", "gdDiagonalDown")

class TPlotCanvas : public TObject {
  DECLARE_METACLASS(TPlotCanvas, TObject)
 public:
  // The device drawn on, not owned. Change it only through SetReferenceCanvas, or Font, Pen and
  // Brush keep pointing into the previous one.
  TCanvas* ReferenceCanvas = nullptr;
  TFont* Font = nullptr;
  TPen* Pen = nullptr;
  TBrush* Brush = nullptr;
  // While set, a blend's Apply returns without mixing anything.
  bool Metafiling = false;
  // Set by BeginBlending and read by EndBlending, in percent of the old picture that shows
  // through.
  int Transparency = 0;
  // The font given to the last ApplyFont, not owned; null after ResetState. Its visible shadow is
  // counted in text sizes.
  TPlotFont* CurrentFont = nullptr;
  // In percent: ApplyFont leaves the size alone at exactly 100 and scales it otherwise.
  double FontZoom = 100;

  // ---- device state ----
  virtual TColor CurrentBackColor() = 0;
  virtual int GetBackMode() = 0;
  virtual HDC Handle() = 0;
  virtual bool GetMonochrome() = 0;
  virtual TColor GetPixel(int X, int Y) = 0;
  // An override that returns True makes ApplyPenColor copy pens plainly instead of building
  // geometric ones.
  virtual bool FullRotation() { return false; }
  virtual UINT GetTextAlign() = 0;
  virtual bool GetBufferedDisplay() = 0;
  virtual void SelectBackColor(TColor Color) = 0;
  virtual void SelectBackMode(int Mode) = 0;
  virtual void SetMonochrome(bool Value) = 0;
  virtual void SetPixel(int X, int Y, TColor Color) = 0;
  virtual void SetTextAlign(UINT Align) = 0;
  virtual void SetBufferedDisplay(bool Value) = 0;
  virtual void ApplyPenColor(TPen* APen, TColor Color);
  // The caller holds the returned object until it hands it to EndBlending, which deletes it; a
  // blend that is never ended leaks and its drawing stays opaque.
  virtual TPlotBlend* BeginBlending(const TRect& R, int ATransparency);
  virtual void EndBlending(TPlotBlend* Blend);

  // ---- shapes ----
  virtual void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) = 0;
  // Takes degrees, unlike the Donut of TPlotCanvas3D, which passes its angles straight to the sine
  // and cosine as radians.
  virtual void ArcAngles(int Left, int Top, int Right, int Bottom, double StartAngle, double EndAngle);
  virtual void Donut(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle, double EndAngle,
                     double HolePercent) = 0;
  virtual void Draw(int X, int Y, TGraphic* Graphic) = 0;
  virtual void Ellipse(int Left, int Top, int Right, int Bottom) = 0;
  virtual void FillRect(const TRect& R) = 0;
  // R is changed: on return it is the area left inside the frame, ready for filling.
  virtual void BevelFrame(TRect& R, TColor TopColor, TColor BottomColor, int Width);
  virtual void LineTo(int X, int Y) = 0;
  virtual void MoveTo(int X, int Y) = 0;
  virtual void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) = 0;
  virtual void Rectangle(int Left, int Top, int Right, int Bottom) = 0;
  virtual void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) = 0;
  virtual void StretchDraw(const TRect& R, TGraphic* Graphic) = 0;
  virtual void TextOut(int X, int Y, const AnsiString& Text) = 0;
  virtual int TextWidth(const AnsiString& Text);
  virtual int TextHeight(const AnsiString& Text);
  virtual int TextWidthW(const WideString& Text);
  virtual int TextHeightW(const WideString& Text);
  virtual void ClipRectangle(const TRect& R) = 0;
  virtual void ClipRoundRectangle(const TRect& R, int Size);
  virtual void ClipEllipse(const TRect& R, bool Inverted = false);
  virtual void ClipPolygon(const TPoint* Points, int NumPoints, bool Inverted = false);
  virtual void HorizLine(int Left, int Right, int Y);
  virtual void VertLine(int X, int Top, int Bottom);
  virtual void EraseBackground(const TRect& R) = 0;
  // Balance 50 means even colour steps; other values bend the transition. C++ takes a default
  // argument from the static type of the call, so an override should repeat the same 50.
  virtual void GradientFill(const TRect& R, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                            int Balance = 50) = 0;
  virtual void Invalidate() = 0;
  virtual void Line(int X0, int Y0, int X1, int Y1);
  virtual void Polyline(const TPointArray& Points) = 0;
  virtual void Polygon(const TPointArray& Points) = 0;
  // Fills through a clip region and removes that clip at the end, then draws the outline unless
  // the pen is clear.
  virtual void PolygonGradient(const TPointArray& Points, TCustomPlotGradient* Gradient);
  virtual void RotateLabel(int X, int Y, const AnsiString& Text, double Angle) = 0;
  virtual void RemoveClip() = 0;

  // ---- used by every caller ----
  void SetReferenceCanvas(TCanvas* Canvas);
  void ResetState();
  void ApplyPen(TPen* APen) { ApplyPenColor(APen, APen->GetColor()); }
  // Call it before DarkenBrush, which changes the brush or back colour left here. A BackColor of
  // clNone selects transparent background mode.
  void ApplyBrush(TChartBrush* ABrush, TColor Color, TColor BackColor);
  void ApplyFont(TPlotFont* F);
  void DarkenBrush(TColor Color, int Amount);
  // Measures one capital letter, so the current font's shadow is included, as in TextHeight.
  int TextLineHeight() { return TextHeight("W"); }
  TSize TextExtentW(const WideString& Text);
  void EllipseRect(const TRect& R) { Ellipse(R.left, R.top, R.right, R.bottom); }
  void RoundRectRect(const TRect& R, int X, int Y) { RoundRect(R.left, R.top, R.right, R.bottom, X, Y); }
  void MoveToPoint(TPoint P) { MoveTo(P.x, P.y); }
  void LineToPoint(TPoint P) { LineTo(P.x, P.y); }
  void TextOutEx(int X, int Y, const AnsiString& Text, bool Html);
  // The rectangle that TextOut at (X, Y) covers, the font's shadow included.
  TRect TextRect(int X, int Y, const AnsiString& Text);

 protected:
  // Replaces the clip region with the combination, saving the one in force (one level, process-wide).
  void CombineClip(HRGN Region, int Mode);
};

// ---- process-wide state of the canvas layer ----
using TSetDCBrushColorProc = COLORREF (*)(HDC, COLORREF);
using TAlphaBlendProc = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using TPlotHtmlDrawProc = void (*)(TPlotCanvas* Canvas, int X, int Y, const AnsiString& Text);

extern HRGN SavedClipRegion;
extern bool HasSavedClip;
extern bool IsNTPlatform;
extern AnsiString DefaultFontName;
extern int DefaultFontSize;
extern Byte TextQuality;
// May be null, so test it before the call; BandPainter falls back to brushes of its own.
extern TSetDCBrushColorProc BoundSetDCBrushColor;
extern TAlphaBlendProc BoundAlphaBlend;
// A switch on top of the bound function: BlendBitmaps needs both, or else it mixes the pixels
// itself.
extern bool UseAlphaBlend;
// Set by the HTML text unit: TextOutEx with Html draws through it (plain TextOut until it is set).
extern TPlotHtmlDrawProc PlotHtmlDrawProc;

constexpr int DarkSideAmount = 128;
constexpr int DarkTopAmount = 64;
extern int CylinderSides;

// The unit's start-up and shutdown (after the message table, before the filters).
void PlotCanvasInitialization();
void PlotCanvasFinalization();

// ---- free functions ----
inline TPoint MakePoint(int X, int Y) { return TPoint{X, Y}; }
inline TRect MakeRect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }
// Swaps crossed edges so that left <= right and top <= bottom; an empty rectangle stays empty.
TRect NormalizeRect(const TRect& R);
void SetBitmapSize(TBitmap* Bitmap, int Width, int Height);
TRect PointsBoundingRect(const TPointArray& Points);
// One larger to the right and below than PointsBoundingRect, to suit calls that exclude those
// edges. With no points it gives {0, 0, 1, 1}.
TRect PolygonRect(const TPoint* Points, int NumPoints);
bool IsBackFace(TPoint P0, TPoint P1, TPoint P2);
// Takes exactly an array of three points; a plain pointer does not match it.
inline bool IsBackFace(const TPoint (&P)[3]) { return IsBackFace(P[0], P[1], P[2]); }
// Blue comes first, as in the pixels of a 24-bit bitmap, so the field order must stay as it is.
struct TRGBTriple {
  Byte rgbtBlue, rgbtGreen, rgbtRed;
};
TRGBTriple ColorToTriple(TColor Color);
TColor DarkenColor(TColor Color, int Amount);
TColor BrightenColor(TColor Color, int Amount);
HPEN CreateSmallDotsPen(TColor Color, int Space);
class TChartPen;
// Changes Target's handle and, for wide pens, the mix mode of DC as well, so DC should be the one
// Target draws on.
void SetGeometricPen(TPen* Target, TChartPen* ChartPen, TColor Color, HDC DC);
double PointDistance(double X, double Y);
// The chart library's rounding: to nearest, halves to even.
int rnd(double X);
// Sorts the points into their convex hull in place (pivot last); False for fewer than 3 points.
bool ConvexHull(TPointArray& Points);
