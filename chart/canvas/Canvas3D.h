/*
 * Defines drawing with a depth coordinate on top of the 2-D canvas, first as an abstract interface
 * and then as a concrete GDI canvas. Derived canvases supply ProjectPoint and the solid shapes;
 * the base class builds lines, polylines and polygons at a given depth by projecting their points
 * and passing them to the 2-D calls. Small non-virtual overloads only rearrange arguments before
 * calling a virtual method. The concrete canvas adds the projection values, the off-screen bitmap
 * and the flags that go with them, all kept as members between calls.
 */
#pragma once
// The 3-D drawing interface (TCanvas3D) and the one canvas of the system (TPlotCanvas3D): GDI on a
// platform canvas, by default through an off-screen bitmap copied to the window in one step, with
// 3-D coordinates projected onto the screen.
#include <memory>

#include "chart/canvas/PlotCanvas.h"
#include "chart/canvas/View3DOptions.h"

// Cannot be created itself, because the projection, the drawing cycle and the solid shapes are
// pure virtual. The virtual methods with a body are defaults that a derived canvas may keep.
class TCanvas3D : public TPlotCanvas {
  DECLARE_METACLASS(TCanvas3D, TPlotCanvas)
 public:
  // Not owned: nothing in this class frees it, and AssignSettings makes two canvases point to the
  // same object. It is null until someone sets it, and whoever sets it must keep the options alive
  // while a canvas uses them.
  TView3DOptions* View3DOptions = nullptr;
  // Nesting depth of DisableRotation calls, not a flag. Two disables followed by one enable leave
  // it at 1, and the canvas stays flat until the second enable.
  int RotationDisabled = 0;
  bool IsOrthogonal = false;
  int XCenter = 0, YCenter = 0, ZCenter = 0;

  // These two brackets do nothing by default, and TPlotCanvas3D keeps it that way, so wrapping
  // drawing calls in them does not change its output.
  virtual void BeginEntity(const AnsiString& Name) {}
  virtual void EndEntity() {}
  virtual TColor GetPixel3D(int X, int Y, int Z) = 0;
  // TPlotCanvas3D does not override this, so it answers false too.
  virtual bool Supports3DText() { return false; }
  virtual void SetPixel3D(int X, int Y, int Z, TColor Color) = 0;
  // X and Y are passed by reference, so the answer replaces the caller's values. Z has to be given
  // because one screen point corresponds to a whole line of points in space.
  virtual void InverseProject(int& X, int& Y, int Z) = 0;
  // The base class's moves, lines, polygons and rectangle helpers all place their points through
  // this method, so overriding it is enough to change where they land.
  virtual TPoint ProjectPoint(int X, int Y, int Z) = 0;
  virtual TRect BeginDraw(TCanvas* Canvas, TView3DOptions* Options, TColor PanelColor, bool Is3D,
                          const TRect& R) = 0;
  virtual void AssignSettings(TCanvas3D* Source);
  virtual void CalcProjectionCentre(int MaxDepth, const TRect& R) = 0;
  virtual void EndDraw(TCanvas* DestCanvas, TCanvas* DefaultCanvas, const TRect& R) = 0;
  virtual bool RepaintFromBuffer() = 0;
  virtual void Arrow(bool Filled, TPoint From, TPoint To, int HeadWidth, int HeadHeight, int Z,
                     double BodyPercent) = 0;
  virtual void ClipBox(const TRect& R, int Z0, int Z1) = 0;
  virtual void Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides,
                    int ConePercent) = 0;
  virtual void Box(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides) = 0;
  virtual void Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                        bool DarkSides) = 0;
  // Hooks for the outermost DisableRotation and EnableRotation. Left empty here, they let a canvas
  // with no rotation to suspend accept those calls.
  virtual void EnterFlat() {}
  virtual void EllipseWithZ(int Left, int Top, int Right, int Bottom, int Z) = 0;
  virtual void LeaveFlat() {}
  virtual void HorizLine3D(int Left, int Right, int Y, int Z);
  virtual void VertLine3D(int X, int Top, int Bottom, int Z);
  virtual void ZLine3D(int X, int Y, int Z0, int Z1);
  virtual void DisableRotation();
  virtual void EnableRotation();
  virtual void LineWithZ(int X0, int Y0, int X1, int Y1, int Z);
  // HorizLine3D, VertLine3D, ZLine3D and LineWithZ are built from this and LineTo3D, so an
  // override of the pair changes all four.
  virtual void MoveTo3D(int X, int Y, int Z);
  virtual void LineTo3D(int X, int Y, int Z);
  // The parameters XCenter and YCenter hide the fields of the same names, so an implementation
  // that needs the fields has to write this->XCenter.
  virtual void Pie3D(int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1, double StartAngle,
                     double EndAngle, bool DarkSides, bool DrawSides, int DonutPercent,
                     TCustomPlotGradient* Gradient) = 0;
  virtual void Plane3D(TPoint A, TPoint B, int Z0, int Z1) = 0;
  virtual void PlaneWithZ(TPoint P1, TPoint P2, TPoint P3, TPoint P4, int Z) = 0;
  virtual void Quad3D(TPoint P1, TPoint P2, TPoint P3, TPoint P4, int Z0, int Z1) = 0;
  virtual void Polygon3D(const std::vector<TPoint3D>& Points) = 0;
  // All points share the one depth Z. They are projected into a new array, so the caller's points
  // stay as they were.
  virtual void PolygonWithZ(const TPointArray& Points, int Z);
  virtual void PolylineWithZ(const TPointArray& Points, int Z);
  virtual void Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                       bool DarkSides) = 0;
  virtual void TruncatedPyramid(const TRect& R, int StartZ, int EndZ, int TruncX, int TruncZ) = 0;
  virtual void RectangleWithZ(const TRect& R, int Z) = 0;
  virtual void HorizPlane(int Left, int Y, int Right, int Z0, int Z1) = 0;
  virtual void VertPlane(int X, int Top, int Bottom, int Z0, int Z1) = 0;
  virtual void RotateLabel3D(int X, int Y, int Z, const AnsiString& Text, double Angle) = 0;
  virtual void Sphere(int X, int Y, int Z, double Radius) = 0;
  // Has an empty body, and TPlotCanvas3D does not override it, so calling it has no effect.
  virtual void Reserved(int, int, int, int) {}
  virtual void TextOut3D(int X, int Y, int Z, const AnsiString& Text) = 0;
  // The arrays are references to exactly three elements, so a plain pointer or an array of another
  // length does not compile.
  virtual void Triangle3D(const TPoint3D (&Points)[3], const TColor (&Colors)[3]) = 0;
  virtual void TriangleWithZ(TPoint P1, TPoint P2, TPoint P3, int Z) = 0;

  // Shorthand that fixes BodyPercent at 50. A derived class that overrides the longer Arrow hides
  // this one unless it repeats the name in a using declaration, as TPlotCanvas3D does.
  void Arrow(bool Filled, TPoint From, TPoint To, int HeadWidth, int HeadHeight, int Z) {
    Arrow(Filled, From, To, HeadWidth, HeadHeight, Z, 50);
  }
  TPointArray ProjectPoints(const TPointArray& Points, int Z);
  TRect ProjectRect(const TRect& R, int Z);
  void ProjectCorners(const TRect& R, int Z, TPoint (&Corners)[4]);
  TRect ProjectedBounds(const TRect& R, int Z);
  // Box takes both horizontal edges before the vertical ones, unlike TRect. A rectangle with left
  // 10, top 20, right 110 and bottom 70 becomes Box(10, 110, 20, 70, ...), and swapped arguments
  // would still compile.
  void BoxRect(const TRect& R, int Z0, int Z1, bool DarkSides) {
    Box(R.left, R.right, R.top, R.bottom, Z0, Z1, DarkSides);
  }
  void EllipseRectWithZ(const TRect& R, int Z) { EllipseWithZ(R.left, R.top, R.right, R.bottom, Z); }
  void LineWithZ(TPoint P0, TPoint P1, int Z) { LineWithZ(P0.x, P0.y, P1.x, P1.y, Z); }
  // Only packs the edges into a TRect for the virtual overload, so overriding that one covers both
  // forms.
  void RectangleWithZ(int Left, int Top, int Right, int Bottom, int Z) {
    RectangleWithZ(TRect{Left, Top, Right, Bottom}, Z);
  }
};

// Owns its off-screen bitmap but merely borrows TargetBitmap and View3DOptions. ProjectPointReal
// may leave its result untouched, so callers should give the point a value before passing it.
class TPlotCanvas3D : public TCanvas3D {
  DECLARE_METACLASS(TPlotCanvas3D, TCanvas3D)
 public:
  TPlotCanvas3D();
  ~TPlotCanvas3D() override;

  // Projection state.
  long double s1 = 0, c1 = 1, s2 = 0, c2 = 1, s3 = 0, c3 = 1;
  double K1 = 0, K2 = 0, K3 = 0, K4 = 0, K5 = 0, K6 = 0;
  bool WasIs3D = false;
  // Null until a bitmap is made, and freed together with the canvas. Having one does not mean that
  // drawing goes into it; ask DrawingBitmap for that.
  std::unique_ptr<TBitmap> Bitmap;
  // Starts out true, so a canvas that has never drawn already counts as out of date.
  bool Dirty = true;
  bool Monochrome = false;
  bool HasPerspective = false, HasTilt = false;
  double OrthoX = 1, OrthoY = 1;
  double PerspectiveFactor = 0;
  double ZoomFactor = 1;
  bool ZoomText = true;
  bool BufferedDisplay = true;
  bool Is3D = false;
  bool KeepBitmap = false;
  // Screen points, already projected, because Corner stores what ProjectPoint returns. The array
  // keeps the previous shape's values, so set every corner a new shape uses before drawing from
  // it.
  TPoint Corners[4] = {};
  int ProjectionCentreX = 0, ProjectionCentreY = 0;
  TRect Bounds = {};

  // A 24-bit bitmap that an unbuffered cycle draws into (an export), set by its caller: smooth
  // shadows and blends work in it as they do in the off-screen bitmap.
  TBitmap* TargetBitmap = nullptr;

  // The bitmap drawing goes into: the off-screen one, or the target of an export (null when
  // drawing goes elsewhere, even with a kept off-screen bitmap).
  TBitmap* DrawingBitmap() const;

  // ---- TPlotCanvas ----
  TColor CurrentBackColor() override;
  int GetBackMode() override;
  HDC Handle() override;
  bool GetMonochrome() override { return Monochrome; }
  TColor GetPixel(int X, int Y) override;
  UINT GetTextAlign() override;
  bool GetBufferedDisplay() override { return BufferedDisplay; }
  void SelectBackColor(TColor Color) override;
  void SelectBackMode(int Mode) override;
  void SetMonochrome(bool Value) override;
  void SetPixel(int X, int Y, TColor Color) override;
  void SetTextAlign(UINT Align) override;
  void SetBufferedDisplay(bool Value) override;
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Donut(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle, double EndAngle,
             double HolePercent) override;
  void Draw(int X, int Y, TGraphic* Graphic) override;
  void Ellipse(int Left, int Top, int Right, int Bottom) override;
  void FillRect(const TRect& R) override;
  void LineTo(int X, int Y) override;
  void MoveTo(int X, int Y) override;
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Rectangle(int Left, int Top, int Right, int Bottom) override;
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) override;
  void StretchDraw(const TRect& R, TGraphic* Graphic) override;
  void TextOut(int X, int Y, const AnsiString& Text) override;
  void ClipRectangle(const TRect& R) override;
  // Erasing is an ordinary fill here, so it follows whatever FillRect does, including its current
  // settings.
  void EraseBackground(const TRect& R) override { FillRect(R); }
  // The default of 50 applies to calls made through this class. A call through a base pointer
  // takes its default from the base declaration, so the two should agree.
  void GradientFill(const TRect& R, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                    int Balance = 50) override;
  // Only sets the flag; nothing is redrawn at this point.
  void Invalidate() override { Dirty = true; }
  void Polyline(const TPointArray& Points) override;
  void Polygon(const TPointArray& Points) override;
  void RotateLabel(int X, int Y, const AnsiString& Text, double Angle) override;
  void RemoveClip() override;

  // ---- TCanvas3D ----
  TColor GetPixel3D(int X, int Y, int Z) override;
  void SetPixel3D(int X, int Y, int Z, TColor Color) override;
  void InverseProject(int& X, int& Y, int Z) override;
  TPoint ProjectPoint(int X, int Y, int Z) override;
  // Writes nothing when the cycle neither projects nor is orthogonal.
  void ProjectPointReal(double X, double Y, int Z, TPoint& Result);
  TRect BeginDraw(TCanvas* Canvas, TView3DOptions* Options, TColor PanelColor, bool Is3D,
                  const TRect& R) override;
  void CalcProjectionCentre(int MaxDepth, const TRect& R) override;
  void EndDraw(TCanvas* DestCanvas, TCanvas* DefaultCanvas, const TRect& R) override;
  bool RepaintFromBuffer() override;
  void Arrow(bool Filled, TPoint From, TPoint To, int HeadWidth, int HeadHeight, int Z,
             double BodyPercent) override;
  using TCanvas3D::Arrow;
  void ClipBox(const TRect& R, int Z0, int Z1) override;
  void Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides,
            int ConePercent) override;
  void Box(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides) override;
  void Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                bool DarkSides) override;
  void EnterFlat() override;
  void EllipseWithZ(int Left, int Top, int Right, int Bottom, int Z) override;
  void LeaveFlat() override;
  void Pie3D(int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1, double StartAngle,
             double EndAngle, bool DarkSides, bool DrawSides, int DonutPercent,
             TCustomPlotGradient* Gradient) override;
  void Plane3D(TPoint A, TPoint B, int Z0, int Z1) override;
  void PlaneWithZ(TPoint P1, TPoint P2, TPoint P3, TPoint P4, int Z) override;
  void Quad3D(TPoint P1, TPoint P2, TPoint P3, TPoint P4, int Z0, int Z1) override;
  void Polygon3D(const std::vector<TPoint3D>& Points) override;
  void Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides) override;
  void TruncatedPyramid(const TRect& R, int StartZ, int EndZ, int TruncX, int TruncZ) override;
  void RectangleWithZ(const TRect& R, int Z) override;
  using TCanvas3D::RectangleWithZ;
  void HorizPlane(int Left, int Y, int Right, int Z0, int Z1) override;
  void VertPlane(int X, int Top, int Bottom, int Z0, int Z1) override;
  void RotateLabel3D(int X, int Y, int Z, const AnsiString& Text, double Angle) override;
  void Sphere(int X, int Y, int Z, double Radius) override;
  void TextOut3D(int X, int Y, int Z, const AnsiString& Text) override;
  void Triangle3D(const TPoint3D (&Points)[3], const TColor (&Colors)[3]) override;
  void TriangleWithZ(TPoint P1, TPoint P2, TPoint P3, int Z) override;

  // ---- TPlotCanvas3D ----
  virtual void PolygonFour();
  virtual void DeleteBitmap();
  virtual void TransferBitmap(int X, int Y, TCanvas* DestCanvas);
  // Neither virtual nor part of TCanvas3D, so a caller that holds only the interface cannot reach
  // it.
  void StretchDraw3D(const TRect& R, TGraphic* Graphic, int Plane, int Position);

 private:
  void SetupProjection(TView3DOptions* Options);
  void Corner(int I, int X, int Y, int Z) { Corners[I] = ProjectPoint(X, Y, Z); }
  int FaceValue() const;
  TColor BaseColor();
  void Darken(int Amount);
  // A font of the canvas font's description with the height and escapement given, selected for
  // Draw and then deleted.
  // Draws with a font made from the canvas font's description, changed by Edit, then deleted.
  template <typename E, typename D>
  void WithFont(E&& Edit, D&& Draw);
};
