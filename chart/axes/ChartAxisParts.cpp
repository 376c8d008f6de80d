// The look of an axis: line and grid pens, the title, the label items, and the axis' published
// settings.
#include "chart/chart/AxisPanel.h"
#include "chart/base/PlotHitTests.h"
#include "platform/rtl/PropInfo.h"

// Holds the parts that give an axis its look, with the tables that publish their settings by name.
// The pens report a real change through Changed, while the title and the label items go through
// the chart panel they were given, if there is one. The item list owns its items and carries an
// AutoItems flag, which adding an item clears and copying a list takes over from the source. Each
// Assign for a pen or the title copies its own fields first and then hands the source to the base
// class.
DEFINE_METACLASS(TChartAxisPen)
DEFINE_METACLASS(TAxisGridPen)
DEFINE_METACLASS(TChartAxisTitle)
DEFINE_METACLASS(TAxisItem)
DEFINE_METACLASS(TAxisItems)

BEGIN_PUBLISHED_TABLE(TChartAxisPen)
  Prop("LineMode", &Self::GetLineMode, &Self::SetLineMode).Default(lmLine),
  Prop("Width", &Self::GetWidth, &Self::SetWidth).Default(2),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TAxisGridPen)
  Prop("DrawEvery", &Self::GetDrawEvery, &Self::SetDrawEvery).Default(1),
  Prop("ZPosition", &Self::GetZPosition, &Self::SetZPosition).Stored(&Self::IsZPositionStored),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TChartAxisTitle)
  Prop("Angle", &Self::GetAngle, &Self::SetAngle).Stored(&Self::IsAngleStored),
  Prop("Caption", &Self::GetCaption, &Self::SetCaption),
  Prop("Font", &Self::Font, &Self::SetFont),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TAxisItem)
  Prop("Text", &Self::GetText, &Self::SetText),
  Prop("Value", &Self::GetValue, &Self::SetValue),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TChartAxis)
  Prop("Automatic", &Self::Automatic, &Self::SetAutomatic).Default(true),
  Prop("AutomaticMaximum", &Self::AutomaticMaximum, &Self::SetAutomaticMaximum).Default(true),
  Prop("AutomaticMinimum", &Self::AutomaticMinimum, &Self::SetAutomaticMinimum).Default(true),
  Prop("Axis", &Self::Axis),
  Prop("AxisValuesFormat", &Self::AxisValuesFormat, &Self::SetAxisValuesFormat).Stored(&Self::IsFormatStored),
  Prop("DateTimeFormat", &Self::DateTimeFormat, &Self::SetDateTimeFormat),
  Prop("ExactDateTime", &Self::ExactDateTime, &Self::SetExactDateTime).Default(true),
  Prop("Grid", &Self::Grid),
  Prop("GridCentered", &Self::GetGridCentered, &Self::SetGridCentered).Default(false),
  Prop("Increment", &Self::Increment, &Self::SetIncrement),
  Prop("Inverted", &Self::Inverted, &Self::SetInvertedProp).Default(false),
  Prop("Horizontal", &Self::Horizontal, &Self::SetHorizontal).Stored(&Self::IsCustomAxis),
  Prop("OtherSide", &Self::OtherSide, &Self::SetOtherSide).Stored(&Self::IsCustomAxis),
  Prop("Labels", &Self::GetLabels, &Self::SetLabels).Default(true),
  Prop("LabelsAlign", &Self::LabelsAlign, &Self::SetLabelsAlign).Default(alDefault),
  Prop("LabelsAlternate", &Self::LabelsAlternate, &Self::SetLabelsAlternate).Default(false),
  Prop("LabelsAngle", &Self::LabelsAngle, &Self::SetLabelsAngle).Default(0),
  Prop("LabelsExponent", &Self::LabelsExponent, &Self::SetLabelsExponent).Default(false),
  Prop("LabelsFont", &Self::LabelsFont, &Self::SetLabelsFont),
  Prop("LabelsMultiLine", &Self::LabelsMultiLine, &Self::SetLabelsMultiLine).Default(false),
  Prop("LabelsOnAxis", &Self::LabelsOnAxis, &Self::SetLabelsOnAxis).Default(true),
  Prop("LabelsSeparation", &Self::LabelsSeparation, &Self::SetLabelsSeparation).Default(10),
  Prop("LabelsSize", &Self::LabelsSize, &Self::SetLabelsSize).Default(0),
  Prop("LabelStyle", &Self::LabelStyle, &Self::SetLabelStyle).Default(talAuto),
  Prop("Logarithmic", &Self::Logarithmic, &Self::SetLogarithmic).Default(false),
  Prop("LogarithmicBase", &Self::LogarithmicBase, &Self::SetLogarithmicBase).Stored(&Self::IsLogBaseStored),
  Prop("Maximum", &Self::Maximum, &Self::SetMaximum).Stored(&Self::IsMaximumStored),
  Prop("MaximumOffset", &Self::MaximumOffset, &Self::SetMaximumOffset).Default(0),
  Prop("MaximumRound", &Self::MaximumRound, &Self::SetMaximumRound).Default(false),
  Prop("Minimum", &Self::Minimum, &Self::SetMinimum).Stored(&Self::IsMinimumStored),
  Prop("MinimumOffset", &Self::MinimumOffset, &Self::SetMinimumOffset).Default(0),
  Prop("MinimumRound", &Self::MinimumRound, &Self::SetMinimumRound).Default(false),
  Prop("MinorGrid", &Self::MinorGrid),
  Prop("MinorTickCount", &Self::MinorTickCount, &Self::SetMinorTickCount).Default(3),
  Prop("MinorTickLength", &Self::MinorTickLength, &Self::SetMinorTickLength).Default(2),
  Prop("MinorTicks", &Self::MinorTicks),
  Prop("StartPosition", &Self::StartPosition, &Self::SetStartPosition).Stored(&Self::IsStartStored),
  Prop("EndPosition", &Self::EndPosition, &Self::SetEndPosition).Stored(&Self::IsEndStored),
  Prop("PositionPercent", &Self::PositionPercent, &Self::SetPositionPercent).Stored(&Self::IsPositionStored),
  Prop("PositionUnits", &Self::PositionUnits, &Self::SetPositionUnits).Default(muPercent),
  Prop("RoundFirstLabel", &Self::RoundFirstLabel, &Self::SetRoundFirstLabel).Default(true),
  Prop("TickInnerLength", &Self::TickInnerLength, &Self::SetTickInnerLength).Default(0),
  Prop("TickLength", &Self::TickLength, &Self::SetTickLength).Default(4),
  Prop("Ticks", &Self::Ticks),
  Prop("TicksInner", &Self::TicksInner),
  Prop("TickOnLabelsOnly", &Self::TickOnLabelsOnly, &Self::SetTickOnLabelsOnly).Default(true),
  Prop("Title", &Self::Title),
  Prop("TitleSize", &Self::TitleSize, &Self::SetTitleSize).Default(0),
  Prop("Visible", &Self::Visible, &Self::SetVisible).Stored(&Self::IsVisibleStored),
  Prop("ZPosition", &Self::ZPosition, &Self::SetZPosition).Stored(&Self::IsZPositionStored),
  Prop("OnDrawLabel", &Self::OnDrawLabel),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TChartDepthAxis)
  Prop("Visible", &Self::Visible, &Self::SetVisible).Default(false),
END_PUBLISHED_TABLE

// ---- pens ----

TChartAxisPen::TChartAxisPen(TNotifyEvent ChangeEvent) : TChartPen(std::move(ChangeEvent)) { SetWidth(2); }

// Compares first, so setting the mode it already has sends no notification; the grid pen's setters
// below follow the same pattern.
void TChartAxisPen::SetLineMode(TPenLineMode Value) {
  if (FLineMode == Value) return;
  FLineMode = Value;
  Changed();
}

// A source that is no TChartAxisPen leaves FLineMode as it was but still goes to the base Assign.
// The field is written directly, so this line sends no notification of its own.
void TChartAxisPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TChartAxisPen*>(Source)) FLineMode = p->FLineMode;
  TChartPen::Assign(Source);
}

TAxisGridPen::TAxisGridPen(TNotifyEvent ChangeEvent) : TDottedGrayPen(std::move(ChangeEvent)) {}

void TAxisGridPen::SetCentered(bool Value) {
  if (FCentered == Value) return;
  FCentered = Value;
  Changed();
}
void TAxisGridPen::SetDrawEvery(int Value) {
  if (FDrawEvery == Value) return;
  FDrawEvery = Value;
  Changed();
}
void TAxisGridPen::SetZPosition(double Value) {
  if (FZPosition == Value) return;
  FZPosition = Value;
  Changed();
}

void TAxisGridPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TAxisGridPen*>(Source)) {
    FCentered = p->FCentered;
    FDrawEvery = p->FDrawEvery;
    FZPosition = p->FZPosition;
  }
  TDottedGrayPen::Assign(Source);
}

// ---- title ----

TChartAxisTitle::TChartAxisTitle(TCustomPlotPanel* Panel) : TPlotCustomShape(Panel) {
  // Both are set together, so that being transparent is the title's starting state and also its
  // default; the axis items do the same.
  FTransparent = true;
  TransparentDefault = true;
}

// Full turns are dropped before the value is stored: 450 becomes 90 and 720 becomes 0, which lets
// TitleClicked use its plain rectangle test. The remainder keeps the sign, so -90 stays -90.
void TChartAxisTitle::SetAngle(int Value) {
  Value %= 360;
  // With a panel, the field is handed over for the panel to set; without one there is nothing to
  // redraw and it is simply stored.
  if (FParent) FParent->SetIntegerValue(FAngle, Value);
  else FAngle = Value;
}

void TChartAxisTitle::SetCaption(const AnsiString& Value) {
  if (FParent) FParent->SetStringValue(FCaption, Value);
  else FCaption = Value;
}

void TChartAxisTitle::Assign(TPersistent* Source) {
  if (auto* t = dynamic_cast<TChartAxisTitle*>(Source)) {
    FAngle = t->FAngle;
    FCaption = t->FCaption;
  }
  TPlotCustomShape::Assign(Source);
}

// A hidden title or one without text can't be hit, whatever bounds it still holds. The unrotated
// test includes the edges: with bounds from 10 to 50 across, both 10 and 50 count as inside.
bool TChartAxisTitle::TitleClicked(int X, int Y) {
  if (!GetVisible() || FCaption.empty()) return false;
  if (FAngle == 0)
    return X >= ShapeBounds.left && X <= ShapeBounds.right && Y >= ShapeBounds.top && Y <= ShapeBounds.bottom;
  const auto corners = RotatedCorners(ShapeBounds, FAngle);
  return PolygonContains(TPoint{X, Y}, corners.data(), 3);
}

// ---- items ----

TAxisItem::TAxisItem(TCustomPlotPanel* Panel) : TPlotCustomShape(Panel) {
  FTransparent = true;
  TransparentDefault = true;
}

void TAxisItem::SetText(const AnsiString& Value) {
  if (FText == Value) return;
  FText = Value;
  if (FParent) FParent->Invalidate();
}

void TAxisItem::SetValue(double Value) {
  if (FValue == Value) return;
  FValue = Value;
  if (FParent) FParent->Invalidate();
}

// Reads the axis' ParentChart at once, so the axis must have set its chart before it creates this
// list, as the TChartAxis constructor does.
TAxisItems::TAxisItems(TChartAxis* Axis) : FAxis(Axis) {
  FLabelShape = std::make_unique<TPlotShape>(Axis->ParentChart);
  FLabelShape->SetTransparent(true);
  FLabelShape->TransparentDefault = true;
}

// Frees the items as Clear does but leaves FAxis and the chart alone, so it can run while the axis
// itself is being destroyed.
TAxisItems::~TAxisItems() {
  for (int i = 0; i < Count(); ++i) delete (*this)[i];
  TList::Clear();
}

// The list owns its items, so they are deleted before the pointers are dropped; pointers got from
// AddItem are dead afterwards. AutoItems keeps its value.
void TAxisItems::Clear() {
  for (int i = 0; i < Count(); ++i) delete (*this)[i];
  TList::Clear();
  if (FAxis->ParentChart) FAxis->ParentChart->Invalidate();
}

// The new item belongs to the list, and the returned pointer is only for further setup. Since
// AutoItems is cleared here, a caller that wants it on must set it again after adding.
TAxisItem* TAxisItems::AddItem(double Value) {
  auto* item = new TAxisItem(FAxis->ParentChart);
  item->SetValue(Value);
  Add(item);
  AutoItems = false;
  return item;
}

TAxisItem* TAxisItems::AddItem(double Value, const AnsiString& Text) {
  TAxisItem* item = AddItem(Value);
  item->SetText(Text);
  return item;
}

// Source must be another list: Clear runs before the items are read, so copying a list onto itself
// would leave it empty. Each item is built anew from its value and text alone.
void TAxisItems::CopyItems(TAxisItems* Source) {
  FLabelShape->Assign(Source->FLabelShape.get());
  Clear();
  for (int i = 0; i < Source->Count(); ++i) AddItem((*Source)[i]->GetValue(), (*Source)[i]->GetText());
  // Has to come last, because each AddItem above switches the flag off.
  AutoItems = Source->AutoItems;
}
