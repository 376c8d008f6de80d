// The complete chart: creation of its titles, walls and legend, the back colour, free colours for
// new series, saved axis scales, the palette index and the published face of TChart.
#include "chart/chart/Chart.h"

#include "chart/chart/ChartPalettes.h"
#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesSupport.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

// Adds titles, walls and legend to the axis panel and looks after them from creation through
// copying and storing to destruction. Each part gets a pointer to the chart and is owned by it, so
// the constructor and destructor keep repainting off while some parts are missing. The colour
// methods all go through the back wall, which must therefore exist when they are called.
// StoreAxisScales and RecallAxisScales work as a pair over SavedScales, which is emptied once
// used.
DEFINE_METACLASS(TCustomChart)
DEFINE_METACLASS(TChart)

TCustomChart::TCustomChart(TComponent* AOwner) : TCustomAxisPanel(AOwner) {
  // Nothing should try to draw a chart whose walls or legend are still null.
  RepaintOnChange = false;
  FTitle = std::make_unique<TChartTitle>(this);
  if (ComponentState().Contains(TComponentStateFlag::csDesigning)) FTitle->Text()->Add(ClassName());
  ScrollMouseButton = mbRight;
  FSubTitle = std::make_unique<TChartTitle>(this);
  FFoot = std::make_unique<TChartFootTitle>(this);
  FSubFoot = std::make_unique<TChartFootTitle>(this);
  FWalls = std::make_unique<TChartWalls>(this);
  FLegend = std::make_unique<TChartLegend>(this);
  ScalesRestorable = true;
  RepaintOnChange = true;
}

TCustomChart::~TCustomChart() {
  // Marked first: the series that leave below must not be broadcast from a half-freed chart.
  Destroying();
  SavedScales.clear();
  RepaintOnChange = false;
  // The parts go while the base class they point into is still whole. Repainting is off by now:
  // once the walls are gone, BackWall() would read through a null FWalls.
  FSubTitle.reset();
  FTitle.reset();
  FSubFoot.reset();
  FFoot.reset();
  FWalls.reset();
  FLegend.reset();
}

TColor TCustomChart::PanelBackColor() { return BackWall()->GetTransparent() ? GetColor() : BackWall()->GetColor(); }

void TCustomChart::ApplyBackColor(TColor Colour) {
  BackWall()->SetColor(Colour);
  // The brush is made solid so that the colour fills the wall, but not while a form is loading,
  // when the brush style read from it must stay, nor for a chart without a parent.
  if (Parent() && !ComponentState().Contains(TComponentStateFlag::csLoading)) BackWall()->Brush()->SetStyle(bsSolid);
}

void TCustomChart::SetColorPaletteIndex(int Index) {
  // Choosing the same index again does nothing, so series colours changed since then stay. The new
  // index is stored by ApplyColorPalette, not here.
  if (FColorPaletteIndex == Index) return;
  ApplyColorPalette(ColorPalettes(), this, Index);
}

// Inactive series count too, so a colour stays taken while its series is hidden. Series itself is
// left out of the comparison, or its own present colour would never be free for it; with null all
// series are compared.
bool TCustomChart::SeriesColorAvailable(TColor Colour, bool CheckBackground, TCustomChartSeries* Series) {
  for (int i = 0; i < SeriesCount(); ++i) {
    TChartSeries* s = SeriesAt(i);
    if (s != Series && s->SeriesColor() == Colour) return false;
  }
  return !(CheckBackground && (Colour == GetColor() || Colour == BackWall()->GetColor()));
}

// One active series with axes is enough. With no active series the answer is true, in line with
// AxisComputedVisible, which shows the axes of an empty chart.
bool TCustomChart::AnySeriesUsesAxes() {
  bool anyActive = false;
  for (int i = 0; i < SeriesCount(); ++i) {
    TChartSeries* s = SeriesAt(i);
    if (!s->GetActive()) continue;
    anyActive = true;
    if (s->UsesAxes()) return true;
  }
  return !anyActive;
}

void TCustomChart::StoreAxisScales() {
  SavedScales.clear();
  for (int i = 0; i < FAxesList->Count(); ++i) {
    TChartAxis* a = (*FAxesList)[i];
    // Entries go by position in the axis list, so RecallAxisScales matches them rightly only if no
    // axis is inserted before others or removed in between.
    SavedScales.push_back({a->Automatic, a->AutomaticMinimum, a->AutomaticMaximum, a->Minimum, a->Maximum});
  }
}

void TCustomChart::RecallAxisScales() {
  // Axes added at the end after the saving have no entry and keep their scale, and with nothing
  // saved the loop does not run.
  for (int i = 0; i < FAxesList->Count() && size_t(i) < SavedScales.size(); ++i) {
    TChartAxis* a = (*FAxesList)[i];
    // Depth axes are saved but not restored; their entries are still there, so the later ones keep
    // matching their axes.
    if (a->DepthAxis) continue;
    const TAxisSavedScales& s = SavedScales[size_t(i)];
    // The common flag goes first and the two ends after it, so that a mixed state, such as an
    // automatic minimum with a fixed maximum, ends up as saved. The values are put back only if
    // the axis is not fully automatic, as it otherwise works them out from the series.
    a->SetAutomatic(s.Auto);
    a->SetAutomaticMinimum(s.AutoMin);
    a->SetAutomaticMaximum(s.AutoMax);
    if (!s.Auto) {
      a->SetMinMax(s.Min, s.Max);
    }
  }
  // Emptied so that a second recall changes nothing.
  SavedScales.clear();
}

AnsiString TCustomChart::LegendValueText(TChartSeries* Series, int ValueIndex) {
  if (!Series) return AnsiString();
  AnsiString text;
  LegendPointText(FLegend.get(), Series, ValueIndex, text);
  return text;
}

void TCustomChart::DrawLegendBox(const TRect& Rect) {
  TLegendSymbol* symbol = FLegend->Symbol();
  TCanvas3D* c = Canvas3D();
  // A shadow of size 0 counts as none. With neither shadow nor gradient the base class draws the
  // box.
  if (symbol->Gradient()->GetVisible() || (symbol->Shadow()->GetVisible() && symbol->Shadow()->GetSize() != 0)) {
    // The symbol draws itself in the brush colour: its shadow, then its gradient ending in that colour.
    const TColor colour = c->Brush->GetColor();
    if (symbol->Shadow()->GetVisible() && symbol->Shadow()->GetSize() != 0) symbol->Shadow()->Draw(c, Rect);
    if (symbol->Gradient()->GetVisible()) {
      // Writes into the symbol's own gradient, so the colour of the last item drawn stays there.
      symbol->Gradient()->SetEndColor(colour);
      symbol->Gradient()->Draw(c, Rect);
    } else {
      // The brush is set again because drawing the shadow may have changed it.
      c->Brush->SetStyle(bsSolid);
      c->Brush->SetColor(colour);
      c->FillRect(Rect);
    }
    return;
  }
  TCustomAxisPanel::DrawLegendBox(Rect);
}

void TCustomChart::Assign(TPersistent* Source) {
  if (auto* c = dynamic_cast<TCustomChart*>(Source)) {
    // The palette is applied first, so what the base class copies at the end comes on top of it.
    SetColorPaletteIndex(c->FColorPaletteIndex);
    FFoot->Assign(c->FFoot.get());
    FLegend->Assign(c->FLegend.get());
    ScrollMouseButton = c->ScrollMouseButton;
    FSubFoot->Assign(c->FSubFoot.get());
    FSubTitle->Assign(c->FSubTitle.get());
    FTitle->Assign(c->FTitle.get());
    FWalls->Assign(c->FWalls.get());
  }
  TCustomAxisPanel::Assign(Source);
}

void TCustomChart::DefineProperties(TFiler* Filer) {
  TCustomAxisPanel::DefineProperties(Filer);
  // Older forms stored the back wall's colour as the chart's.
  Filer->DefineProperty(
      "BackColor",
      [this](TReader* R) {
        TColor c = clWhite;
        // The colour may be stored as a name or as a number, and both are read; the property has
        // no writer, so it is not stored again.
        if (R->NextValue() == TValueType::vaIdent) IdentToColor(R->ReadIdent(), c);
        else c = TColor(R->ReadInteger());
        ApplyBackColor(c);
      },
      nullptr, false);
  // Index 0 is the default and is not written. With an ancestor the comparison is with its index
  // instead: 3 there and 0 here is written, or loading would bring back the 3.
  bool store = FColorPaletteIndex > 0;
  if (auto* a = dynamic_cast<TCustomChart*>(Filer->Ancestor())) store = a->FColorPaletteIndex != FColorPaletteIndex;
  Filer->DefineProperty(
      "ColorPaletteIndex", [this](TReader* R) { SetColorPaletteIndex(int(R->ReadInteger())); },
      [this](TWriter* W) { W->WriteInteger(FColorPaletteIndex); }, store);
}

void TCustomChart::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TCustomAxisPanel::GetChildren(Proc, Root);
  // Tools are handed to the form's streaming after the children the base class reports, in list
  // order.
  for (int i = 0; i < FTools->Count(); ++i) Proc(static_cast<TComponent*>(FTools->Items(i)));
}

// ---- TChart ----

BEGIN_PUBLISHED_TABLE(TChart)
  // Control and panel.
  Prop("Align", &Self::GetAlign, &Self::SetAlign).Default(alNone),
  Prop("Anchors", &Self::GetAnchors, &Self::SetAnchors).Default(TAnchors{akLeft, akTop}),
  Prop("BevelInner", &Self::GetBevelInner, &Self::SetBevelInner).Default(bvNone),
  Prop("BevelOuter", &Self::GetBevelOuter, &Self::SetBevelOuter).Default(bvRaised),
  Prop("BevelWidth", &Self::GetBevelWidth, &Self::SetBevelWidth).Default(1),
  Prop("BorderWidth", &Self::GetBorderWidth, &Self::SetBorderWidth).Default(0),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clBtnFace).WithIdents(ColorIdents()),
  Prop("Constraints", &Self::FConstraints),
  Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(false),
  Prop("PopupMenu", &Self::GetPopupMenu, &Self::SetPopupMenu),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
  // Panel.
  Prop("Border", &Self::Border, &Self::SetBorder),
  Prop("BorderRound", &Self::GetBorderRound, &Self::SetBorderRound).Default(0),
  Prop("MarginBottom", &Self::GetMarginBottom, &Self::SetMarginBottom).Default(4),
  Prop("MarginLeft", &Self::GetMarginLeft, &Self::SetMarginLeft).Default(3),
  Prop("MarginRight", &Self::GetMarginRight, &Self::SetMarginRight).Default(3),
  Prop("MarginTop", &Self::GetMarginTop, &Self::SetMarginTop).Default(4),
  Prop("MarginUnits", &Self::GetMarginUnits, &Self::SetMarginUnits).Default(muPercent),
  Prop("Monochrome", &Self::GetMonochrome, &Self::SetMonochrome).Default(false),
  Prop("PrintProportional", &Self::PrintProportional).Default(true),
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),
  Prop("View3D", &Self::GetView3D, &Self::SetView3D).Default(true),
  Prop("View3DOptions", &Self::View3DOptions, &Self::SetView3DOptions),
  Prop("OnBeforePrint", &Self::OnBeforePrint),
  // Extended panel.
  Prop("AllowPanning", &Self::GetAllowPanning, &Self::SetAllowPanning).Default(pmBoth),
  Prop("BackImage", &Self::BackImage, &Self::SetBackImage),
  Prop("BackImageInside", &Self::GetBackImageInside, &Self::SetBackImageInside).Default(false),
  Prop("BackImageMode", &Self::GetBackImageMode, &Self::SetBackImageMode).Default(pbmStretch),
  Prop("BackImageTransp", &Self::GetBackImageTransp, &Self::SetBackImageTransp).Default(false),
  Prop("Gradient", &Self::Gradient, &Self::SetGradient),
  Prop("Zoom", &Self::Zoom, &Self::SetZoom),
  Prop("OnAfterDraw", &Self::OnAfterDraw),
  Prop("OnScroll", &Self::OnScroll),
  Prop("OnUndoZoom", &Self::OnUndoZoom),
  Prop("OnZoom", &Self::OnZoom),
  // Axis panel.
  Prop("AxisBehind", &Self::GetAxisBehind, &Self::SetAxisBehind).Default(true),
  Prop("AxisVisible", &Self::GetAxisVisible, &Self::SetAxisVisible).Default(true),
  Prop("BottomAxis", &Self::GetBottomAxis, &Self::SetBottomAxis),
  Prop("Chart3DPercent", &Self::GetChart3DPercent, &Self::SetChart3DPercent).Default(15),
  Prop("ClipPoints", &Self::GetClipPoints, &Self::SetClipPoints).Default(true),
  Prop("CustomAxes", &Self::CustomAxes, &Self::SetCustomAxes).Stored(&Self::HasCustomAxes),
  Prop("DepthAxis", &Self::GetDepthAxis, &Self::SetDepthAxis),
  Prop("DepthTopAxis", &Self::GetDepthTopAxis, &Self::SetDepthTopAxis),
  Prop("LeftAxis", &Self::GetLeftAxis, &Self::SetLeftAxis),
  Prop("Pages", &Self::Pages, &Self::SetPages),
  Prop("RightAxis", &Self::GetRightAxis, &Self::SetRightAxis),
  Prop("SeriesGroups", &Self::SeriesGroups, &Self::SetSeriesGroups).Stored(&Self::HasSeriesGroups),
  Prop("TopAxis", &Self::GetTopAxis, &Self::SetTopAxis),
  Prop("View3DWalls", &Self::GetView3DWalls, &Self::SetView3DWalls).Default(true),
  Prop("OnAddSeries", &Self::OnAddSeries),
  Prop("OnRemoveSeries", &Self::OnRemoveSeries),
  Prop("OnBeforeDrawChart", &Self::OnBeforeDrawChart),
  Prop("OnBeforeDrawAxes", &Self::OnBeforeDrawAxes),
  Prop("OnBeforeDrawSeries", &Self::OnBeforeDrawSeries),
  Prop("OnGetAxisLabel", &Self::OnGetAxisLabel),
  Prop("OnGetNextAxisLabel", &Self::OnGetNextAxisLabel),
  Prop("OnPageChange", &Self::OnPageChange),
  // Chart.
  Prop("BackWall", &Self::BackWall, &Self::SetBackWall),
  Prop("BottomWall", &Self::BottomWall, &Self::SetBottomWall),
  Prop("Foot", &Self::Foot, &Self::SetFoot),
  Prop("Frame", &Self::Frame, &Self::SetFrame),
  Prop("LeftWall", &Self::LeftWall, &Self::SetLeftWall),
  Prop("Legend", &Self::Legend, &Self::SetLegend),
  Prop("RightWall", &Self::RightWall, &Self::SetRightWall),
  Prop("ScrollMouseButton", &Self::ScrollMouseButton).Default(mbRight),
  Prop("SubFoot", &Self::SubFoot, &Self::SetSubFoot),
  Prop("SubTitle", &Self::SubTitle, &Self::SetSubTitle),
  Prop("Title", &Self::Title, &Self::SetTitle),
  Prop("OnAllowScroll", &Self::OnAllowScroll),
  Prop("OnClickAxis", &Self::OnClickAxis),
  Prop("OnClickBackground", &Self::OnClickBackground),
  Prop("OnClickLegend", &Self::OnClickLegend),
  Prop("OnClickSeries", &Self::OnClickSeries),
  Prop("OnClickTitle", &Self::OnClickTitle),
  Prop("OnGetLegendPos", &Self::OnGetLegendPos),
  Prop("OnGetLegendRect", &Self::OnGetLegendRect),
  Prop("OnGetLegendText", &Self::OnGetLegendText),
END_PUBLISHED_TABLE
