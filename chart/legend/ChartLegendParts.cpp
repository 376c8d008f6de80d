// The legend as the chart creates it: its symbol, title, items and gradient, its published
// settings, when it is drawn at all, and the point text behind the chart's legend values.
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StringList.h"

// Builds the legend's parts and keeps its settings. The legend owns its symbol, title, dividing
// pen and item list; changes to the pens, shadows, gradients and title text are reported back
// through callbacks that lead to the legend or its parent, so a redraw can follow. Integer and
// boolean settings go through the parent when there is one. Item texts set from outside mark the
// list as custom, which makes the drawing code keep them, while texts recorded by a draw do not.
DEFINE_METACLASS(TChartLegendGradient)
DEFINE_METACLASS(TLegendSymbol)
DEFINE_METACLASS(TLegendTitle)
DEFINE_METACLASS(TLegendItem)
DEFINE_METACLASS(TLegendItems)
DEFINE_METACLASS(TCustomChartLegend)
DEFINE_METACLASS(TChartLegend)

BEGIN_PUBLISHED_TABLE(TLegendSymbol)
  Prop("Continuous", &Self::Continuous).Default(false),
  Prop("DefaultPen", &Self::DefaultPen).Default(true),
  Prop("Gradient", &Self::Gradient, nullptr),
  Prop("Pen", &Self::Pen, nullptr),
  Prop("Position", &Self::Position).Default(spLeft),
  Prop("Shadow", &Self::Shadow, nullptr),
  Prop("Squared", &Self::Squared).Default(false),
  Prop("Visible", &Self::Visible).Default(true),
  Prop("Width", &Self::Width).Default(20),
  Prop("WidthUnits", &Self::WidthUnits).Default(lcsPercent),
  Prop("OnDraw", &Self::OnDraw),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TLegendTitle)
  Prop("Text", &Self::Text, nullptr),
  Prop("TextAlignment", &Self::TextAlignment).Default(taLeftJustify),
  Prop("TextFormat", &Self::GetTextFormat, &Self::SetTextFormat).Default(ttfNormal),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TChartLegend)
  Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Default(laRight),
  Prop("Bevel", &Self::GetBevel, &Self::SetBevel).Default(bvNone),
  Prop("BevelWidth", &Self::GetBevelWidth, &Self::SetBevelWidth).Default(2),
  Prop("Brush", &Self::Brush, &Self::SetBrush),
  Prop("CheckBoxes", &Self::GetCheckBoxes, &Self::SetCheckBoxes).Default(false),
  Prop("CheckBoxesStyle", &Self::GetCheckBoxesStyle, &Self::SetCheckBoxesStyle).Default(cbsCheck),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWhite).WithIdents(ColorIdents()),
  Prop("ColorWidth", &Self::GetColorWidth, &Self::SetColorWidth).Default(20),
  Prop("CurrentPage", &Self::GetCurrentPage, &Self::SetCurrentPage).Default(true),
  Prop("CustomPosition", &Self::GetCustomPosition, &Self::SetCustomPosition).Default(false),
  Prop("DividingLines", &Self::DividingLines, &Self::SetDividingLines),
  Prop("FirstValue", &Self::GetFirstValue, &Self::SetFirstValue).Default(0),
  Prop("Font", &Self::Font, &Self::SetFont),
  Prop("FontSeriesColor", &Self::GetFontSeriesColor, &Self::SetFontSeriesColor).Default(false),
  Prop("Frame", &Self::Pen, &Self::SetPen),
  Prop("Gradient", &Self::Gradient, &Self::SetGradient),
  Prop("HorizMargin", &Self::GetHorizMargin, &Self::SetHorizMargin).Default(0),
  Prop("Inverted", &Self::GetInverted, &Self::SetInverted).Default(false),
  Prop("Left", &Self::GetLeft, &Self::SetLeft).Stored(&Self::GetCustomPosition),
  Prop("LeftPercent", &Self::GetLeftPercent, &Self::SetLeftPercent).Default(0),
  Prop("LegendStyle", &Self::GetLegendStyle, &Self::SetLegendStyle).Default(lsAuto),
  Prop("MaxNumRows", &Self::GetMaxNumRows, &Self::SetMaxNumRows).Default(10),
  Prop("Picture", &Self::Picture, &Self::SetPicture),
  Prop("PositionUnits", &Self::GetPositionUnits, &Self::SetPositionUnits).Default(muPixels),
  Prop("ResizeChart", &Self::GetResizeChart, &Self::SetResizeChart).Default(true),
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),
  Prop("ShapeStyle", &Self::GetShapeStyle, &Self::SetShapeStyle).Default(fosRectangle),
  Prop("Symbol", &Self::Symbol, &Self::SetSymbol),
  Prop("TextStyle", &Self::GetTextStyle, &Self::SetTextStyle).Default(ltsLeftValue),
  Prop("Title", &Self::Title, &Self::SetTitle),
  Prop("Top", &Self::GetTop, &Self::SetTop).Stored(&Self::GetCustomPosition),
  Prop("TopPercent", &Self::GetTopPercent, &Self::SetTopPercent).Default(0),
  Prop("TopPos", &Self::GetTopPos, &Self::SetTopPos).Default(10),
  Prop("Transparency", &Self::GetTransparency, &Self::SetTransparency).Default(0),
  Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Stored(&Self::IsTransparentStored),
  Prop("VertMargin", &Self::GetVertMargin, &Self::SetVertMargin).Default(0),
  Prop("VertSpacing", &Self::GetVertSpacing, &Self::SetVertSpacing).Default(0),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
END_PUBLISHED_TABLE

TChartLegendGradient::TChartLegendGradient(TNotifyEvent ChangeEvent) : TPlotGradient(std::move(ChangeEvent)) {
  SetDirection(gdRightLeft);
  SetEndColor(clWhite);
  SetStartColor(clSilver);
}

// ---- symbol ----

TLegendSymbol::TLegendSymbol(TCustomChartLegend* Legend) : FLegend(Legend) {
  // The callback holds a plain pointer to this symbol; that works because the symbol owns the
  // three objects it is given to.
  auto changed = [this](TObject* S) { Changed(S); };
  FGradient = std::make_unique<TPlotGradient>(changed);
  FPen = std::make_unique<TChartPen>(changed);
  FShadow = std::make_unique<TPlotShadow>(changed);
  FShadow->InitDefaults(clSilver, 3);
}

TLegendSymbol::~TLegendSymbol() = default;

void TLegendSymbol::Changed(TObject*) {
  // A legend may exist without a parent, and then there is nothing to repaint.
  if (FLegend && FLegend->Parent()) FLegend->Parent()->Invalidate();
}

// The first rule that applies wins: hidden gives 0, Squared follows the row height (18 gives 13)
// and ignores Width, and pixels are used as they are. Otherwise Width is a percentage of the text:
// 20 percent of 76 is 15.
int TLegendSymbol::CalcWidth(int TextWidth, int ItemHeight) {
  if (!Visible) return 0;
  if (Squared) return ItemHeight - 5;
  if (WidthUnits == lcsPixels) return Width;
  return rnd(TextWidth * Width * 0.01);
}

void TLegendSymbol::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TLegendSymbol*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  // Settings are copied field by field; the owning legend and the OnDraw handler stay those of the
  // target.
  Continuous = s->Continuous;
  DefaultPen = s->DefaultPen;
  FGradient->Assign(s->FGradient.get());
  FPen->Assign(s->FPen.get());
  Position = s->Position;
  FShadow->Assign(s->FShadow.get());
  Squared = s->Squared;
  Visible = s->Visible;
  Width = s->Width;
  WidthUnits = s->WidthUnits;
}

// ---- title ----

TLegendTitle::TLegendTitle(TCustomPlotPanel* Panel) : TPlotShape(Panel), FText(std::make_unique<TStringList>()) {
  // Editing the lines directly, without any setter of the title, still repaints the parent through
  // this callback.
  FText->OnChange = [this](TObject*) {
    if (FParent) FParent->Invalidate();
  };
  // Each value is set together with its default, so an untouched title matches its own defaults.
  FTransparent = true;
  TransparentDefault = true;
  FFont->SetStyle(TFontStyles{fsBold});
  FFont->DefaultStyle = TFontStyles{fsBold};
  FShadow->SetSize(2);
  FShadow->StoredDefaultSize = 2;
  FShadow->SetColor(clSilver);
  FShadow->StoredDefaultColor = clSilver;
}

TLegendTitle::~TLegendTitle() = default;

void TLegendTitle::Assign(TPersistent* Source) {
  if (auto* t = dynamic_cast<TLegendTitle*>(Source)) {
    FText->Assign(t->FText.get());
    TextAlignment = t->TextAlignment;
  }
  // Runs for every source, so a plain shape can still pass on its common settings.
  TPlotShape::Assign(Source);
}

// ---- items ----

void TLegendItem::SetText(const AnsiString& Value) {
  // Setting the same text again is no change and must not turn the list into a custom one.
  if (FText == Value) return;
  FText = Value;
  // From here on DrawItems no longer clears the list and takes this item's texts, position and
  // symbol rectangle as they stand.
  FOwner->Custom = true;
  if (FOwner->Legend()->Parent()) FOwner->Legend()->Parent()->Invalidate();
}

void TLegendItem::SetText2(const AnsiString& Value) {
  if (FText2 == Value) return;
  FText2 = Value;
  FOwner->Custom = true;
  if (FOwner->Legend()->Parent()) FOwner->Legend()->Parent()->Invalidate();
}

// Writes the fields directly, unlike the setters. DrawItems calls it during a draw, where marking
// the list custom would freeze the texts and invalidating would ask for yet another draw.
void TLegendItem::Fill(int ALeft, int ATop, const AnsiString& AText, const AnsiString& AText2, unsigned AAlign) {
  Left = ALeft;
  Top = ATop;
  FText = AText;
  FText2 = AText2;
  Align = AAlign;
}

// The list owns its items. It empties itself through the base class, since its own Clear would
// also repaint the legend's parent during destruction.
TLegendItems::~TLegendItems() {
  for (int i = 0; i < Count(); ++i) delete static_cast<TLegendItem*>(Items(i));
  TList::Clear();
}

void TLegendItems::Clear() {
  // Slots may be null, because Item pads the list; deleting null does nothing.
  for (int i = 0; i < Count(); ++i) delete static_cast<TLegendItem*>(Items(i));
  TList::Clear();
  if (FLegend->Parent()) FLegend->Parent()->Invalidate();
}

// Creates on demand: asking an empty list for index 3 makes four slots and one item, in the last.
// Index must not be negative.
TLegendItem* TLegendItems::Item(int Index) {
  while (Count() <= Index) Add(nullptr);
  if (!Items(Index)) SetItems(Index, new TLegendItem(this));
  return static_cast<TLegendItem*>(Items(Index));
}

// ---- legend ----

TCustomChartLegend::TCustomChartLegend(TCustomPlotPanel* Chart) : TPlotCustomShapePosition(Chart) {
  auto changed = [this](TObject* S) { ShapeChanged(S); };
  FDividingLines = std::make_unique<TChartHiddenPen>(changed);
  FSymbol = std::make_unique<TLegendSymbol>(this);
  // The title hangs on the chart's panel rather than on the legend, so its repaints go straight
  // there.
  FTitle = std::make_unique<TLegendTitle>(Chart);
}

TCustomChartLegend::~TCustomChartLegend() = default;

std::unique_ptr<TPlotGradient> TCustomChartLegend::CreateGradient() const {
  // The method is const but the change callback needs a legend it can modify, hence the cast. The
  // gradient keeps this plain pointer and must not outlive the legend.
  auto* self = const_cast<TCustomChartLegend*>(this);
  return std::make_unique<TChartLegendGradient>([self](TObject* S) { self->ShapeChanged(S); });
}

// Made on first use; callers that only want to look use ItemsIfAny, as CustomItem does.
TLegendItems* TCustomChartLegend::Items() {
  if (!FItems) FItems = std::make_unique<TLegendItems>(this);
  return FItems.get();
}

void TCustomChartLegend::SetFirstValue(int Value) {
  // Negative values are refused before the field is touched, so the old first value stays in force
  // after the exception.
  if (Value < 0) throw LegendException(PlotMessage(PlotMsg::FirstLegendValue));
  SetInt(FFirstValue, Value);
}

// With a parent the change goes through it; a legend standing alone just stores the value. SetBool
// works the same way.
void TCustomChartLegend::SetInt(int& Field, int Value) {
  if (FParent) FParent->SetIntegerValue(Field, Value);
  else Field = Value;
}

void TCustomChartLegend::SetBool(bool& Field, bool Value) {
  if (FParent) FParent->SetBooleanValue(Field, Value);
  else Field = Value;
}

void TCustomChartLegend::SetLegendStyle(TLegendStyle Value) {
  SetEnum(FLegendStyle, Value);
  // Updated at once, so HasCheckBoxes and the item count do not have to wait for the next draw to
  // see the new style.
  if (auto* legend = dynamic_cast<TChartLegend*>(this)) EffectiveStyle = legend->CalcLegendStyle();
}

void TCustomChartLegend::SetCheckBoxesStyle(TCheckBoxesStyle Value) {
  SetEnum(FCheckBoxesStyle, Value);
  auto* chart = dynamic_cast<TCustomAxisPanel*>(FParent);
  // Radio boxes allow one active series, so the first active one shown in the legend stays on and
  // later ones are switched off. Series not shown in the legend are left as they are.
  if (Value != cbsRadio || !chart) return;
  bool first = true;
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* s = chart->SeriesAt(i);
    if (!s->GetShowInLegend() || !s->GetActive()) continue;
    if (!first) s->SetActive(false);
    first = false;
  }
}

// Depends on EffectiveStyle rather than the chosen style, as lsAuto may have become a list of
// values, which has no boxes.
bool TCustomChartLegend::HasCheckBoxes() { return FCheckBoxes && EffectiveStyle != lsValues; }

bool TCustomChartLegend::ShouldDraw() {
  if (!GetVisible()) return false;
  // With check boxes the legend is drawn even when every series is off; otherwise there would be
  // no box left to switch one on again.
  if (FCheckBoxes) return true;
  auto* chart = dynamic_cast<TCustomAxisPanel*>(FParent);
  return chart && chart->ActiveSeriesCount() > 0;
}

void TCustomChartLegend::Assign(TPersistent* Source) {
  if (auto* l = dynamic_cast<TCustomChartLegend*>(Source)) {
    // The fields are copied without their setters, so neither the range check of SetFirstValue nor
    // the radio rule of SetCheckBoxesStyle runs here.
    FAlignment = l->FAlignment;
    FCheckBoxes = l->FCheckBoxes;
    FCheckBoxesStyle = l->FCheckBoxesStyle;
    FCurrentPage = l->FCurrentPage;
    FDividingLines->Assign(l->FDividingLines.get());
    FFirstValue = l->FFirstValue;
    FFontSeriesColor = l->FFontSeriesColor;
    FHorizMargin = l->FHorizMargin;
    FInverted = l->FInverted;
    FLeftPercent = l->FLeftPercent;
    FTopPercent = l->FTopPercent;
    FLegendStyle = l->FLegendStyle;
    FMaxNumRows = l->FMaxNumRows;
    FPositionUnits = l->FPositionUnits;
    FResizeChart = l->FResizeChart;
    FSymbol->Assign(l->FSymbol.get());
    FTextStyle = l->FTextStyle;
    FTitle->Assign(l->FTitle.get());
    FTopPos = l->FTopPos;
    FVertMargin = l->FVertMargin;
    FVertSpacing = l->FVertSpacing;
  }
  // The base class gets any source, including a shape that is no legend.
  TPlotCustomShapePosition::Assign(Source);
}

void LegendPointText(TCustomChartLegend* Legend, TChartSeries* Series, int ValueIndex, AnsiString& Text) {
  // An index of -1, such as PointCount() - 1 for a series without points, gives an empty text
  // rather than a lookup in the series.
  if (ValueIndex == -1) {
    Text.clear();
    return;
  }
  Text = Series->LegendText(ValueIndex, Legend->GetTextStyle());
  // Carriage returns become blanks one for one, so the text keeps its length.
  for (char& c : Text)
    if (c == '\r') c = ' ';
}
