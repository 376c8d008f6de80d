/*
 * Implements pens, brushes and fonts that notify their owner when they change, and the published
 * tables from which their properties are stored and read. A setter compares, stores and then calls
 * the base's Changed, which ends in OnChange. Sub-objects such as a brush's image or a font's
 * shadow are created by their getters and wired back to the object that owns them. Assign copies
 * the fields added here and then hands over to the base class. Defaults in the tables have to
 * agree with what the constructors set.
 */
#include "chart/canvas/PlotPens.h"

#include "chart/canvas/PlotCanvas.h"
#include "chart/canvas/PlotFilters.h"
#include "chart/canvas/PlotGradient.h"
#include "chart/canvas/PlotShadow.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TChartPen)
DEFINE_METACLASS(TChartHiddenPen)
DEFINE_METACLASS(TDottedGrayPen)
DEFINE_METACLASS(TDarkGrayPen)
DEFINE_METACLASS(TWhitePen)
DEFINE_METACLASS(TChartBrush)
DEFINE_METACLASS(TPlotFont)

#define CHART_PEN_PROPS(ColorDefault, StyleDefault)                                                  \
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(ColorDefault).WithIdents(ColorIdents()),  \
  Prop("EndStyle", &Self::GetEndStyle, &Self::SetEndStyle).Default(esRound).Stored(&Self::IsEndStyleStored), \
  Prop("Mode", &Self::GetMode, &Self::SetMode).Default(pmCopy),                                     \
  Prop("SmallDots", &Self::GetSmallDots, &Self::SetSmallDots).Default(false),                      \
  Prop("SmallSpace", &Self::GetSmallSpace, &Self::SetSmallSpace).Default(0),                        \
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(StyleDefault),                            \
  Prop("Width", &Self::GetWidth, &Self::SetWidth).Default(1)

BEGIN_PUBLISHED_TABLE(TChartPen)
  CHART_PEN_PROPS(clBlack, psSolid),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Stored(&Self::IsVisibleStored),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TDottedGrayPen)
  CHART_PEN_PROPS(TColor(8421504), psDot),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Stored(&Self::IsVisibleStored),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TDarkGrayPen)
  CHART_PEN_PROPS(TColor(8421504), psSolid),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Stored(&Self::IsVisibleStored),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TWhitePen)
  CHART_PEN_PROPS(TColor(16777215), psSolid),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Stored(true),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TChartBrush)
  Prop("BackColor", &Self::GetBackColor, &Self::SetBackColor).Default(clNone).WithIdents(ColorIdents()),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clDefault).WithIdents(ColorIdents()),
  Prop("Image", &Self::Image, &Self::SetImage),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(bsSolid),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TPlotFont)
  Prop("Charset", &Self::GetCharset, &Self::SetCharset).Default(Byte(DEFAULT_CHARSET)).WithIdents(CharsetIdents()),
  Prop("Color", &Self::GetColor, &Self::SetColor).WithIdents(ColorIdents()).Stored(&Self::IsColorStored),
  Prop("Gradient", &Self::Gradient, &Self::SetGradient),
  Prop("Height", &Self::GetHeight, &Self::SetHeight).Stored(&Self::IsHeightStored),
  Prop("InterCharSize", &Self::GetInterCharSize, &Self::SetInterCharSize).Default(0),
  Prop("Name", &Self::GetName, &Self::SetName).Stored(&Self::IsNameStored),
  Prop("OutLine", &Self::OutLine, &Self::SetOutLine),
  Prop("Picture", &Self::Picture, &Self::SetPicture),
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Stored(&Self::IsStyleStored),
END_PUBLISHED_TABLE

// ---- pens ----

TChartPen::TChartPen(TNotifyEvent ChangeEvent) { OnChange = std::move(ChangeEvent); }

// Setting an equal value returns early, so no owner is notified for nothing. The expansion
// contains a return and several statements, so it has to be the whole body of a void method. Brush
// and font setters use it as well.
#define PEN_SETTER(Field, Value) \
  if (Field == Value) return;    \
  Field = Value;                 \
  Changed();

void TChartPen::SetEndStyle(TPenEndStyle Value) { PEN_SETTER(FEndStyle, Value) }
void TChartPen::SetSmallDots(bool Value) { PEN_SETTER(FSmallDots, Value) }
void TChartPen::SetSmallSpace(int Value) { PEN_SETTER(FSmallSpace, Value) }
void TChartPen::SetVisible(bool Value) { PEN_SETTER(FVisible, Value) }

// The added fields are written directly, without a Changed for each; a source that is not a
// TChartPen leaves them untouched. StoredDefaultVisible and DefaultEndStyle are not copied, since
// they describe this object's own starting state: a TChartHiddenPen that takes over a visible pen
// keeps false there, and so stores Visible.
void TChartPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TChartPen*>(Source)) {
    FVisible = p->FVisible;
    FSmallDots = p->FSmallDots;
    FSmallSpace = p->FSmallSpace;
    FEndStyle = p->FEndStyle;
  }
  TPen::Assign(Source);
}

TChartHiddenPen::TChartHiddenPen(TNotifyEvent ChangeEvent) : TChartPen(std::move(ChangeEvent)) {
  // Written directly, because SetVisible would notify the owner during construction. The stored
  // default changes along with it, so an untouched hidden pen stores nothing for Visible and a
  // shown one does.
  FVisible = false;
  StoredDefaultVisible = false;
}

TDottedGrayPen::TDottedGrayPen(TNotifyEvent ChangeEvent) : TChartPen(std::move(ChangeEvent)) {
  // Colour and style repeat the defaults in this class's published table. A value equal to its
  // default is left out when stored, so if the two drifted apart, a pen read back would get the
  // wrong look.
  SetColor(TColor(8421504));
  SetStyle(psDot);
}

TDarkGrayPen::TDarkGrayPen(TNotifyEvent ChangeEvent) : TChartPen(std::move(ChangeEvent)) {
  // Has to match the Color default of the TDarkGrayPen table; the style stays psSolid there.
  SetColor(TColor(8421504));
}

TWhitePen::TWhitePen(TNotifyEvent ChangeEvent) : TChartPen(std::move(ChangeEvent)) { SetColor(clWhite); }

// ---- brushes ----

TChartBrush::TChartBrush(TNotifyEvent ChangeEvent) {
  SetColor(clDefault);
  // Attached last, so that setting the initial colour does not reach the owner's handler.
  OnChange = std::move(ChangeEvent);
}

TChartBrush::~TChartBrush() = default;

void TChartBrush::SetBackColor(TColor Value) { PEN_SETTER(FBackColor, Value) }

TPicture* TChartBrush::Image() const {
  if (!FImage) {
    FImage = std::make_unique<TPicture>();
    // The handler captures this brush, which is sound because the brush owns the picture and
    // destroys it with itself.
    FImage->OnChange = [this](TObject* Sender) { ImageChanged(Sender); };
  }
  return FImage.get();
}

// Copies the content of Value into the brush's own picture, so the caller keeps ownership. Null
// drops the picture, and Changed is called here because no picture is left to report it.
void TChartBrush::SetImage(TPicture* Value) {
  if (!Value) {
    FImage.reset();
    Changed();
    return;
  }
  Image()->Assign(Value);
}

void TChartBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TChartBrush*>(Source)) {
    // Passes the raw pointer instead of calling Image(), which would create an empty picture in
    // the source. A source without a picture thus removes ours.
    SetImage(b->FImage.get());
    FBackColor = b->FBackColor;
  }
  TBrush::Assign(Source);
}

// ---- fonts ----

TPlotFont::TPlotFont(TNotifyEvent ChangeEvent) {
  SetColor(clBlack);
  SetCharset(DEFAULT_CHARSET);
  SetName(DefaultFontName);
  SetSize(DefaultFontSize);
  // Attached after the defaults are set, so the owner hears only of later changes.
  OnChange = std::move(ChangeEvent);
}

// Defined here because the header only forward-declares the gradient, picture and shadow types,
// and unique_ptr needs the complete types to delete them.
TPlotFont::~TPlotFont() = default;

// The published Height is judged by Size, against the constant the constructor sets, so a font
// with the default size does not store it.
bool TPlotFont::IsHeightStored() const { return GetSize() != DefaultFontSize; }
bool TPlotFont::IsNameStored() const { return GetName() != DefaultFontName; }

void TPlotFont::SetInterCharSize(int Value) { PEN_SETTER(FInterCharSize, Value) }

TPlotFontGradient* TPlotFont::Gradient() const {
  if (!FGradient) FGradient = std::make_unique<TPlotFontGradient>([this](TObject* s) { SubChanged(s); });
  return FGradient.get();
}

// A hidden pen starts invisible, so creating the outline by merely reading it does not switch an
// outline on.
TChartHiddenPen* TPlotFont::OutLine() const {
  if (!FOutLine) FOutLine = std::make_unique<TChartHiddenPen>([this](TObject* s) { SubChanged(s); });
  return FOutLine.get();
}

TPlotPicture* TPlotFont::Picture() const {
  if (!FPicture) {
    FPicture = std::make_unique<TPlotPicture>();
    // TPlotPicture is created without a handler argument, unlike the other sub-objects, so its
    // event is connected afterwards.
    FPicture->OnChange = [this](TObject* s) { SubChanged(s); };
  }
  return FPicture.get();
}

TPlotShadow* TPlotFont::Shadow() const {
  if (!FShadow) FShadow = std::make_unique<TPlotShadow>([this](TObject* s) { SubChanged(s); });
  return FShadow.get();
}

// Null frees the sub-object; anything else is copied into ours.
#define SUB_SETTER(Field, Getter, Value) \
  if (!Value) {                          \
    Field.reset();                       \
    return;                              \
  }                                      \
  Getter()->Assign(Value);

// In these four setters null returns before anything is copied, and the getter creates our
// sub-object first when there is none yet. Value itself is never kept.
void TPlotFont::SetGradient(TPlotFontGradient* Value) { SUB_SETTER(FGradient, Gradient, Value) }
void TPlotFont::SetOutLine(TChartHiddenPen* Value) { SUB_SETTER(FOutLine, OutLine, Value) }
void TPlotFont::SetPicture(TPlotPicture* Value) { SUB_SETTER(FPicture, Picture, Value) }
void TPlotFont::SetShadow(TPlotShadow* Value) { SUB_SETTER(FShadow, Shadow, Value) }

// Reads the source's pointers directly, so copying creates nothing in the source, and a sub-object
// missing there is freed here. A plain TFont source leaves the added parts alone. Canvas,
// StoredDefaultColor and DefaultStyle stay this font's own.
void TPlotFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TPlotFont*>(Source)) {
    SetGradient(f->FGradient.get());
    FInterCharSize = f->FInterCharSize;
    SetOutLine(f->FOutLine.get());
    SetShadow(f->FShadow.get());
    SetPicture(f->FPicture.get());
  }
  TFont::Assign(Source);
}
