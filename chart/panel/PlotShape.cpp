// The framed box's settings: construction, ownership of its pens, brush, font, shadow, gradient
// and picture, setters, copying, and the legacy shadow properties of old forms.
#include "chart/panel/PlotShape.h"

#include "chart/panel/PlotPanel.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"

// Implements the settings side of the framed chart boxes; nothing is painted here. Setters
// compare, store and then report the change: with a panel set they go through its value setters or
// Invalidate, without one they write the field and stop. The brush, pen, font, shadow, gradient
// and picture belong to the shape and report their own changes through ShapeChanged, which
// invalidates the same panel. Gradient and picture are made on first read, so asking for one has a
// lasting effect. Copying assigns into these owned objects and does not share pointers between
// shapes.
DEFINE_METACLASS(TBackImage)
DEFINE_METACLASS(TPlotCustomShapeBrushPen)
DEFINE_METACLASS(TPlotCustomShape)
DEFINE_METACLASS(TPlotShape)
DEFINE_METACLASS(TPlotCustomShapePosition)

BEGIN_PUBLISHED_TABLE(TBackImage)
  Prop("Inside", &Self::GetInside, &Self::SetInside).Default(false),
  Prop("Left", &Self::GetLeft, &Self::SetLeft).Default(0),
  Prop("Mode", &Self::GetMode, &Self::SetMode).Default(pbmStretch),
  Prop("Top", &Self::GetTop, &Self::SetTop).Default(0),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TPlotShape)
  Prop("Bevel", &Self::GetBevel, &Self::SetBevel).Default(bvNone),
  Prop("BevelWidth", &Self::GetBevelWidth, &Self::SetBevelWidth).Default(2),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWhite).WithIdents(ColorIdents()),
  Prop("Font", &Self::Font, &Self::SetFont),
  Prop("Gradient", &Self::Gradient, &Self::SetGradient).Stored(&Self::IsGradientStored),
  Prop("Picture", &Self::Picture, &Self::SetPicture).Stored(&Self::IsPictureStored),
  Prop("RoundSize", &Self::GetRoundSize, &Self::SetRoundSize).Default(16),
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),
  Prop("ShapeStyle", &Self::GetShapeStyle, &Self::SetShapeStyle).Default(fosRectangle),
  Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Stored(&Self::IsTransparentStored),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
END_PUBLISHED_TABLE

namespace {

// A colour stored as an identifier ("clGray") or as a number.
TColor ReadColorValue(TReader* R) {
  // The type of the next value picks the form: an identifier is looked up by name, anything else
  // is read as an integer.
  if (R->NextValue() == TValueType::vaIdent) {
    TColor C = clBlack;
    const AnsiString Ident = R->ReadIdent();
    // An unknown name raises EReadError, so the clBlack that C starts with is not returned for it.
    if (!IdentToColor(Ident, C)) throw EReadError("Invalid colour: %s", {Ident});
    return C;
  }
  return TColor(R->ReadInteger());
}

}  // namespace

// ---- back image -------------------------------------------------------------------------------

TBackImage::TBackImage() = default;

// Placement comes only from another TBackImage; for other sources just the base copy runs. The
// four fields are written directly and raise no OnChange of their own.
void TBackImage::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TBackImage*>(Source)) {
    FInside = S->FInside;
    FLeft = S->FLeft;
    FMode = S->FMode;
    FTop = S->FTop;
  }
  TPlotPicture::Assign(Source);
}

// Shared by the placement setters. An equal value returns early, so OnChange marks a real change,
// and the field is written first so that a handler already reads the new value.
template <typename T>
static void StoreAndChange(TBackImage* Image, T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  if (Image->OnChange) Image->OnChange(Image);
}

void TBackImage::SetInside(bool Value) { StoreAndChange(this, FInside, Value); }
void TBackImage::SetLeft(int Value) { StoreAndChange(this, FLeft, Value); }
void TBackImage::SetMode(TPlotBackImageMode Value) { StoreAndChange(this, FMode, Value); }
void TBackImage::SetTop(int Value) { StoreAndChange(this, FTop, Value); }

// ---- brush and pen ----------------------------------------------------------------------------

TPlotCustomShapeBrushPen::TPlotCustomShapeBrushPen() {
  // Both callbacks capture this, so the shape must outlive its brush and pen, which it does by
  // owning them. ShapeChanged tests FParent, so a change made before SetParent does nothing.
  FBrush = std::make_unique<TChartBrush>([this](TObject* Sender) { ShapeChanged(Sender); });
  FPen = std::make_unique<TChartPen>([this](TObject* Sender) { ShapeChanged(Sender); });
}

TPlotCustomShapeBrushPen::~TPlotCustomShapeBrushPen() = default;

void TPlotCustomShapeBrushPen::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TPlotCustomShapeBrushPen*>(Source);
  // FParent is left out of the copy on purpose of ownership: the shape stays on its own panel
  // whatever the source belongs to.
  if (!S) return TPersistent::Assign(Source);
  FBrush->Assign(S->FBrush.get());
  FPen->Assign(S->FPen.get());
  FVisible = S->FVisible;
}

void TPlotCustomShapeBrushPen::SetBrush(TChartBrush* Value) { FBrush->Assign(Value); }
void TPlotCustomShapeBrushPen::SetPen(TChartPen* Value) { FPen->Assign(Value); }

void TPlotCustomShapeBrushPen::SetVisible(bool Value) {
  // The panel's setter compares, stores and invalidates in one go. Without a panel there is
  // nothing to redraw, so the field is written plainly.
  if (FParent)
    FParent->SetBooleanValue(FVisible, Value);
  else
    FVisible = Value;
}

void TPlotCustomShapeBrushPen::ShapeChanged(TObject* Sender) const {
  if (FParent) FParent->Invalidate();
}

// ---- shape ------------------------------------------------------------------------------------

TPlotCustomShape::TPlotCustomShape(TCustomPlotPanel* Panel) {
  // Virtual calls made during construction stop at this class, so an override of SetParent in a
  // derived shape does not run here.
  SetParent(Panel);
  FShadow = std::make_unique<TPlotShadow>([this](TObject* Sender) { ShapeChanged(Sender); });
  TPlotCustomShape::InitShadow(FShadow.get());
  FFont = std::make_unique<TPlotFont>([this](TObject* Sender) { ShapeChanged(Sender); });
}

TPlotCustomShape::~TPlotCustomShape() = default;

void TPlotCustomShape::InitShadow(TPlotShadow* Shadow) { Shadow->InitDefaults(clBlack, 3); }

std::unique_ptr<TPlotGradient> TPlotCustomShape::CreateGradient() const {
  return std::make_unique<TPlotGradient>([this](TObject* Sender) { ShapeChanged(Sender); });
}

void TPlotCustomShape::Assign(TPersistent* Source) {
  // The raw FGradient and FPicture pointers are passed so that the source does not make either one
  // just by being copied. Null frees the target's object, so absence is copied too. A target whose
  // shadow was freed stays without one even when the source has a shadow.
  if (auto* S = dynamic_cast<TPlotCustomShape*>(Source)) {
    FBevel = S->FBevel;
    FBevelWidth = S->FBevelWidth;
    FColor = S->FColor;
    FFont->Assign(S->FFont.get());
    SetGradient(S->FGradient.get());
    FShapeStyle = S->FShapeStyle;
    SetPicture(S->FPicture.get());
    FRoundSize = S->FRoundSize;
    SetShadow(S->FShadow.get());
    FTextFormat = S->FTextFormat;
    FTransparent = S->FTransparent;
    FTransparency = S->FTransparency;
  }
  TPlotCustomShapeBrushPen::Assign(Source);
}

// Takes an int reference, so int fields can be passed directly. The enum setters go through a
// local int and cast it back, because an enum field cannot bind to int&.
void TPlotCustomShape::StoreAndInvalidate(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  if (FParent) FParent->Invalidate();
}

void TPlotCustomShape::SetBevel(TBevelCut Value) {
  int V = FBevel;
  StoreAndInvalidate(V, Value);
  FBevel = TBevelCut(V);
}
void TPlotCustomShape::SetBevelWidth(int Value) { StoreAndInvalidate(FBevelWidth, Value); }
void TPlotCustomShape::SetRoundSize(int Value) { StoreAndInvalidate(FRoundSize, Value); }
void TPlotCustomShape::SetShapeStyle(TChartObjectShapeStyle Value) {
  int V = FShapeStyle;
  StoreAndInvalidate(V, Value);
  FShapeStyle = TChartObjectShapeStyle(V);
}
void TPlotCustomShape::SetTextFormat(TTextFormat Value) {
  int V = FTextFormat;
  StoreAndInvalidate(V, Value);
  FTextFormat = TTextFormat(V);
}
void TPlotCustomShape::SetTransparency(TPlotTransparency Value) { StoreAndInvalidate(FTransparency, Value); }

void TPlotCustomShape::SetColor(TColor Value) {
  if (FParent)
    FParent->SetColorValue(FColor, Value);
  else
    FColor = Value;
}

void TPlotCustomShape::SetTransparent(bool Value) {
  if (FParent)
    FParent->SetBooleanValue(FTransparent, Value);
  else
    FTransparent = Value;
}

void TPlotCustomShape::SetFont(TPlotFont* Value) { FFont->Assign(Value); }

TPlotGradient* TPlotCustomShape::Gradient() const {
  // CreateGradient is virtual, so a derived shape decides which class is made. From this moment
  // IsGradientStored returns true; code that only wants to look should use GradientIfAny.
  if (!FGradient) FGradient = CreateGradient();
  return FGradient.get();
}

void TPlotCustomShape::SetGradient(TPlotGradient* Value) {
  // Null drops the gradient for now; the next call of Gradient makes a fresh one.
  if (!Value)
    FGradient.reset();
  else
    Gradient()->Assign(Value);
}

TBackImage* TPlotCustomShape::Picture() const {
  if (!FPicture) {
    FPicture = std::make_unique<TBackImage>();
    // Hooked up right after creation, so a later change of graphic or placement reaches the panel.
    // Unlike the gradient, an empty picture is not stored, since IsPictureStored also asks for a
    // graphic.
    FPicture->OnChange = [this](TObject* Sender) { ShapeChanged(Sender); };
  }
  return FPicture.get();
}

void TPlotCustomShape::SetPicture(TBackImage* Value) {
  if (!Value)
    FPicture.reset();
  else
    Picture()->Assign(Value);
  // Needed for the null case: freeing the picture raises no OnChange, so the panel would keep
  // showing the old one.
  if (FParent) FParent->Invalidate();
}

void TPlotCustomShape::SetShadow(TPlotShadow* Value) {
  // None frees the shadow for good: the shape then draws none.
  if (!Value)
    FShadow.reset();
  else if (FShadow)
    FShadow->Assign(Value);
}

void TPlotCustomShape::DefineProperties(TFiler* Filer) {
  TPlotCustomShapeBrushPen::DefineProperties(Filer);
  // Old forms kept the shadow as two plain values; read only.
  Filer->DefineProperty(
      "ShadowColor",
      [this](TReader* R) {
        // The value is read before FShadow is tested. A shape without a shadow must still consume
        // it, or the reader would stand in the wrong place for the next property.
        TColor C = ReadColorValue(R);
        if (FShadow) FShadow->SetColor(C);
      },
      nullptr, false);
  Filer->DefineProperty(
      "ShadowSize",
      [this](TReader* R) {
        const int Size = R->ReadInteger();
        if (FShadow) FShadow->SetSize(Size);
      },
      nullptr, false);
}

void TPlotCustomShapePosition::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TPlotCustomShapePosition*>(Source)) {
    FCustomPosition = S->FCustomPosition;
    // Only a custom position is carried over. A source that is placed automatically leaves the
    // target's own corner as it was.
    if (FCustomPosition) {
      ShapeBounds.left = S->ShapeBounds.left;
      ShapeBounds.top = S->ShapeBounds.top;
    }
  }
  TPlotCustomShape::Assign(Source);
}

void TPlotCustomShapePosition::SetCustomPosition(bool Value) {
  if (FParent)
    FParent->SetBooleanValue(FCustomPosition, Value);
  else
    FCustomPosition = Value;
}

void TPlotCustomShapePosition::SetLeft(int Value) {
  SetCustomPosition(true);
  // The width is taken before the left edge moves, so the box shifts without resizing: left 10 and
  // right 110 become 30 and 130 after SetLeft(30).
  const int Width = ShapeBounds.right - ShapeBounds.left;
  int Left = ShapeBounds.left;
  if (FParent)
    FParent->SetIntegerValue(Left, Value);
  else
    Left = Value;
  ShapeBounds.left = Left;
  ShapeBounds.right = ShapeBounds.left + Width;
}

void TPlotCustomShapePosition::SetTop(int Value) {
  SetCustomPosition(true);
  // Same rule as SetLeft, for the height: top 5 and bottom 25 become 40 and 60 after SetTop(40).
  const int Height = ShapeBounds.bottom - ShapeBounds.top;
  int Top = ShapeBounds.top;
  if (FParent)
    FParent->SetIntegerValue(Top, Value);
  else
    Top = Value;
  ShapeBounds.top = Top;
  ShapeBounds.bottom = ShapeBounds.top + Height;
}
