#pragma once
// The framed box every chart text element is drawn in: brush, pen, colour, bevel, outline form,
// drop shadow, gradient or picture fill, transparency and text format. Titles, walls, axis titles
// and items, marks and the legend derive from it.
#include <memory>

#include "chart/base/ChartTypes.h"
#include "chart/canvas/PlotFilters.h"
#include "chart/canvas/PlotGradient.h"
#include "chart/canvas/PlotPens.h"
#include "chart/canvas/PlotShadow.h"
#include "platform/forms/Panel.h"

class TCustomPlotPanel;

enum TPlotBackImageMode { pbmStretch, pbmTile, pbmCenter, pbmCustom };
DECLARE_ENUM_NAMES(TPlotBackImageMode, "pbmStretch", "pbmTile", "pbmCenter", "pbmCustom")

// A picture with a placement mode: the panel's back image, and the picture of shapes and walls.
class TBackImage : public TPlotPicture {
  DECLARE_METACLASS(TBackImage, TPlotPicture)
  DECLARE_PUBLISHED_TABLE
 public:
  TBackImage();
  void Assign(TPersistent* Source) override;

  bool GetInside() const { return FInside; }
  void SetInside(bool Value);
  int GetLeft() const { return FLeft; }
  void SetLeft(int Value);
  TPlotBackImageMode GetMode() const { return FMode; }
  void SetMode(TPlotBackImageMode Value);
  int GetTop() const { return FTop; }
  void SetTop(int Value);

 private:
  bool FInside = false;
  int FLeft = 0;
  TPlotBackImageMode FMode = pbmStretch;
  int FTop = 0;
};

enum TChartObjectShapeStyle { fosRectangle, fosRoundRectangle, fosEllipse };
DECLARE_ENUM_NAMES(TChartObjectShapeStyle, "fosRectangle", "fosRoundRectangle", "fosEllipse")

class TPlotCustomShapeBrushPen : public TPersistent {
  DECLARE_METACLASS(TPlotCustomShapeBrushPen, TPersistent)
 public:
  TPlotCustomShapeBrushPen();
  ~TPlotCustomShapeBrushPen() override;
  void Assign(TPersistent* Source) override;

  // First new slot: stores the panel.
  virtual void SetParent(TCustomPlotPanel* Value) { FParent = Value; }

  TChartBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TChartBrush* Value);
  TCustomPlotPanel* Parent() const { return FParent; }
  TChartPen* Pen() const { return FPen.get(); }
  void SetPen(TChartPen* Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Invalidates the parent panel when there is one.
  void ShapeChanged(TObject* Sender) const;

 protected:
  std::unique_ptr<TChartBrush> FBrush;
  TCustomPlotPanel* FParent = nullptr;
  std::unique_ptr<TChartPen> FPen;
  bool FVisible = true;
};

class TPlotCustomShape : public TPlotCustomShapeBrushPen {
  DECLARE_METACLASS(TPlotCustomShape, TPlotCustomShapeBrushPen)
 public:
  explicit TPlotCustomShape(TCustomPlotPanel* Panel);
  ~TPlotCustomShape() override;
  void Assign(TPersistent* Source) override;

  // Dynamic: the gradient class (the marks use their own).
  virtual std::unique_ptr<TPlotGradient> CreateGradient() const;
  // Dynamic: called once with the new shadow. The base constructor calls the base form; a shape
  // with its own shadow defaults calls its override again from its constructor.
  virtual void InitShadow(TPlotShadow* Shadow);

  void Draw();
  void DrawInRect(const TRect& Rect, int Angle, int Z);

  TBevelCut GetBevel() const { return FBevel; }
  void SetBevel(TBevelCut Value);
  int GetBevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TPlotFont* Font() const { return FFont.get(); }
  void SetFont(TPlotFont* Value);
  int GetRoundSize() const { return FRoundSize; }
  void SetRoundSize(int Value);
  TPlotShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(TPlotShadow* Value);
  TChartObjectShapeStyle GetShapeStyle() const { return FShapeStyle; }
  void SetShapeStyle(TChartObjectShapeStyle Value);
  TTextFormat GetTextFormat() const { return FTextFormat; }
  void SetTextFormat(TTextFormat Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool TransparentDefault = false;
  // Made on first read; the ...IfAny forms do not make them.
  TPlotGradient* Gradient() const;
  TPlotGradient* GradientIfAny() const { return FGradient.get(); }
  void SetGradient(TPlotGradient* Value);
  TBackImage* Picture() const;
  TBackImage* PictureIfAny() const { return FPicture.get(); }
  void SetPicture(TBackImage* Value);
  TPlotTransparency GetTransparency() const { return FTransparency; }
  void SetTransparency(TPlotTransparency Value);

  TRect ShapeBounds;
  int ShapeWidth() const { return ShapeBounds.right - ShapeBounds.left + 1; }
  int ShapeHeight() const { return ShapeBounds.bottom - ShapeBounds.top + 1; }

 protected:
  void DefineProperties(TFiler* Filer) override;
  void StoreAndInvalidate(int& Field, int Value);
  bool IsGradientStored() const { return FGradient != nullptr; }
  bool IsPictureStored() const { return FPicture && FPicture->Graphic(); }
  bool IsTransparentStored() const { return FTransparent != TransparentDefault; }

  TBevelCut FBevel = bvNone;
  int FBevelWidth = 2;
  TColor FColor = clWhite;
  std::unique_ptr<TPlotFont> FFont;
  int FRoundSize = 16;
  std::unique_ptr<TPlotShadow> FShadow;
  TChartObjectShapeStyle FShapeStyle = fosRectangle;
  TTextFormat FTextFormat = ttfNormal;
  bool FTransparent = false;
  mutable std::unique_ptr<TPlotGradient> FGradient;
  mutable std::unique_ptr<TBackImage> FPicture;
  TPlotTransparency FTransparency = 0;
};

// The plain published form.
class TPlotShape : public TPlotCustomShape {
  DECLARE_METACLASS(TPlotShape, TPlotCustomShape)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotCustomShape::TPlotCustomShape;
};

// A shape with a custom position (titles and the legend).
class TPlotCustomShapePosition : public TPlotCustomShape {
  DECLARE_METACLASS(TPlotCustomShapePosition, TPlotCustomShape)
 public:
  using TPlotCustomShape::TPlotCustomShape;
  void Assign(TPersistent* Source) override;

  bool GetCustomPosition() const { return FCustomPosition; }
  void SetCustomPosition(bool Value);
  int GetLeft() const { return ShapeBounds.left; }
  void SetLeft(int Value);
  int GetTop() const { return ShapeBounds.top; }
  void SetTop(int Value);

 protected:
  bool FCustomPosition = false;
};
