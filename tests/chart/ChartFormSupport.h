#pragma once
// The two charts of the measuring tool's results page as its main window's form describes them,
// with their bar series, filled the way a measurement fills them; and a plain column series for
// tests of the panel alone.
#include <string>
#include <vector>

#include "chart/series/BarSeries.h"
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesMarks.h"
#include "chart/chart/ChartPalettes.h"
#include "chart/base/PlotConst.h"
#include "chart/base/PlotUtilsUnit.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/Resources.h"
#include "support/HeadlessForms.h"

// One column per point from the axis origin to the point's value, in the point's colour.
class TColumnStandIn : public TChartSeries {
  DECLARE_METACLASS(TColumnStandIn, TChartSeries)
 public:
  explicit TColumnStandIn(TComponent* AOwner) : TChartSeries(AOwner) {}
  void DrawPoint(int ValueIndex) override {
    TChartAxis* h = GetHorizAxisObject();
    TChartAxis* v = GetVertAxisObject();
    const int x = h->PixelOf(XValues()->Value(ValueIndex));
    const int y = v->PixelOf(YValues()->Value(ValueIndex));
    const int y0 = v->PixelOf(0);
    TCanvas3D* c = ParentChart()->Canvas3D();
    c->Brush->SetStyle(bsSolid);
    c->Brush->SetColor(PointColor(ValueIndex));
    c->FillRect(TRect{x - HalfWidth, std::min(y, y0), x + HalfWidth + 1, std::max(y, y0)});
    if (OnDrawPoint) OnDrawPoint(ValueIndex);
  }
  double GetMinY() override { return std::min(0.0, TChartSeries::GetMinY()); }
  int HalfWidth = 0;
  std::function<void(int)> OnDrawPoint;
};

// The results page's two charts, with the settings of the main window's form.
class TResultsForm : public TForm {
  DECLARE_METACLASS(TResultsForm, TForm)
 public:
  using TForm::TForm;
};

inline const char kResultsFormText[] =
    "object ResultsForm: TResultsForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  BorderStyle = bsNone\n"
    "  ClientHeight = 480\n"
    "  ClientWidth = 500\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object LevelChart: TChart\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 500\n"
    "    Height = 137\n"
    "    Align = alTop\n"
    "    BackWall.Brush.Color = clWhite\n"
    "    BackWall.Brush.Style = bsClear\n"
    "    BackWall.Color = clWhite\n"
    "    BackWall.Transparent = False\n"
    "    Legend.Visible = False\n"
    "    Title.Text.Strings = (\n"
    "      '')\n"
    "    BottomAxis.AxisValuesFormat = '##0'\n"
    "    BottomAxis.LabelsSeparation = 5\n"
    "    BottomAxis.Title.Caption = #1059#1088#1086#1074#1077#1085#1100' '#1103#1088#1082#1086#1089#1090#1080\n"
    "    LeftAxis.Labels = False\n"
    "    LeftAxis.Title.Caption = #1063#1072#1089#1090#1086#1090#1072\n"
    "    View3D = False\n"
    "    Color = clWhite\n"
    "    Constraints.MinHeight = 100\n"
    "    object LevelBar: TBarSeries\n"
    "      Marks.Visible = False\n"
    "      SeriesColor = clGreen\n"
    "      ShowInLegend = False\n"
    "      BarPen.Visible = False\n"
    "      BarWidthPercent = 100\n"
    "      Dark3D = False\n"
    "      MultiBar = mbStacked\n"
    "    end\n"
    "  end\n"
    "  object KorvexChart: TChart\n"
    "    Left = 0\n"
    "    Top = 145\n"
    "    Width = 500\n"
    "    Height = 335\n"
    "    Align = alClient\n"
    "    AllowPanning = pmNone\n"
    "    BackWall.Brush.Color = clWhite\n"
    "    BackWall.Brush.Style = bsClear\n"
    "    BackWall.Color = clWhite\n"
    "    BackWall.Transparent = False\n"
    "    Legend.Visible = False\n"
    "    Title.Font.Color = clBlack\n"
    "    Title.Font.Height = -13\n"
    "    Title.Font.Name = 'Tahoma'\n"
    "    Title.Font.Style = [fsBold]\n"
    "    Title.Text.Strings = (\n"
    "      #1056#1072#1089#1087#1088#1077#1076#1077#1083#1077#1085#1080#1077' '#1074#1080#1088#1077#1083#1100#1085#1086#1089#1090#1080)\n"
    "    BottomAxis.Axis.Visible = False\n"
    "    BottomAxis.Title.Caption = #1048#1085#1090#1077#1088#1074#1072#1083#1099' '#1074#1080#1088#1077#1083#1100#1085#1086#1089#1090#1080\n"
    "    LeftAxis.Axis.Visible = False\n"
    "    LeftAxis.Labels = False\n"
    "    LeftAxis.Title.Caption = #1063#1072#1089#1090#1086#1090#1072\n"
    "    View3D = False\n"
    "    Zoom.Allow = False\n"
    "    Color = clWhite\n"
    "    Constraints.MinHeight = 200\n"
    "    ColorPaletteIndex = 11\n"
    "    object KorvexBar: TBarSeries\n"
    "      Marks.Font.Height = -9\n"
    "      Marks.Font.Name = 'Tahoma'\n"
    "      Marks.Style = smsValue\n"
    "      SeriesColor = clGray\n"
    "      ShowInLegend = False\n"
    "      BarPen.Visible = False\n"
    "      BarWidthPercent = 90\n"
    "      Dark3D = False\n"
    "    end\n"
    "  end\n"
    "end\n";

// The title line the measurement writes after the recognition threshold: "Уровень распознавания: N".
inline AnsiString LevelTitle(int Threshold) {
  return AnsiString("\xD3\xF0\xEE\xE2\xE5\xED\xFC \xF0\xE0\xF1\xEF\xEE\xE7\xED\xE0\xE2\xE0\xED\xE8\xFF: ") +
         std::to_string(Threshold);
}

// The brightness histogram of a measurement with recognition threshold T: 256 points, red below T
// and yellow from T on, heights from the given function.
template <typename F>
void FillLevel(TChartSeries* S, int T, F Height) {
  S->ClearPoints();
  for (int i = 0; i < 256; ++i) S->AddPoint(i, Height(i), "", i < T ? TColor(0x0000FF) : TColor(0x00FFFF));
}

// The distribution: ten bars labelled "0-10%" .. "90-100%" in the series' own colour.
inline void FillKorvex(TChartSeries* S, const int (&Counts)[10]) {
  S->ClearPoints();
  for (int m = 0; m < 10; ++m)
    S->AddPoint(m, Counts[m], std::to_string(10 * m) + "-" + std::to_string(10 * m + 10) + "%", clDefault);
}

// A results form read from its description on the headless host, with the chart units started.
class ChartFormTest : public HeadlessFormsTest {
 protected:
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    PlotAssignMessages();
    PlotCanvasInitialization();
    PlotUtilsInitialization();
    ChartRegistriesInitialization();
    static const TResourceEntry resources[] = {{RT_RCDATA, "TResultsForm",
                                                reinterpret_cast<const Byte*>(kResultsFormText),
                                                sizeof(kResultsFormText) - 1}};
    RegisterClasses({TResultsForm::StaticClass(), TColumnStandIn::StaticClass()});
    RegisterResources(resources, std::size(resources));
  }
  void TearDown() override {
    delete Form;
    HeadlessFormsTest::TearDown();
    ChartRegistriesFinalization();
    PlotUtilsFinalization();
    PlotCanvasFinalization();
    PlotClearMessages();
  }
  // The form with both charts and their bar series.
  void MakeForm() {
    Form = CreateForm<TResultsForm>(Application);
    Level = static_cast<TChart*>(Form->FindComponent("LevelChart"));
    Korvex = static_cast<TChart*>(Form->FindComponent("KorvexChart"));
    LevelBar = static_cast<TBarSeries*>(Form->FindComponent("LevelBar"));
    KorvexBar = static_cast<TBarSeries*>(Form->FindComponent("KorvexBar"));
  }
  TResultsForm* Form = nullptr;
  TChart* Level = nullptr;
  TChart* Korvex = nullptr;
  TBarSeries* LevelBar = nullptr;
  TBarSeries* KorvexBar = nullptr;
};

// Pixel margins and no axes drawn: on 400 x 250 the plot rectangle is (10, 20, 370, 210), the bottom
// axis 0 .. 90 over it (4 pixels a unit from 10) and the left axis 0 .. 19 (10 pixels a unit up from
// 210).
inline void UsePixelPlot(TChart* C) {
  C->AxisVisible = false;
  C->SetMarginUnits(muPixels);
  C->SetMarginLeft(10);
  C->SetMarginTop(20);
  C->SetMarginRight(30);
  C->SetMarginBottom(40);
  C->BottomAxis->SetRange(0, 90);
  C->LeftAxis->SetRange(0, 19);
}

// A chart of its own, flat and without a bevel, drawn into bitmaps.
class PlainChartTest : public ChartFormTest {
 protected:
  void SetUp() override {
    ChartFormTest::SetUp();
    Chart = std::make_unique<TChart>(nullptr);
    Chart->SetView3D(false);
    Chart->SetBevelOuter(bvNone);
  }
  void TearDown() override {
    Chart.reset();
    ChartFormTest::TearDown();
  }
  std::unique_ptr<TBitmap> Draw(int W = 400, int H = 250) {
    return Chart->RenderBitmap(clWhite, TRect{0, 0, W, H}, pf24bit);
  }
  std::unique_ptr<TChart> Chart;
};

// A plain chart on white without legend, with bar series the test adds and owns.
class BarChartTest : public PlainChartTest {
 protected:
  void SetUp() override {
    PlainChartTest::SetUp();
    Chart->Legend()->SetVisible(false);
    Chart->SetColor(clWhite);
  }
  void TearDown() override {
    for (TBarSeries* s : Owned) {
      if (Chart && s->ParentChart()) Chart->RemoveSeries(s);
      delete s;
    }
    Owned.clear();
    PlainChartTest::TearDown();
  }

 public:  // for tables of set-up and check functions too
  using PlainChartTest::Chart;
  // A series of bars of the values in one colour, its marks and pen hidden.
  TBarSeries* Add(std::initializer_list<double> Values, TColor Colour = clRed, const AnsiString& Title = "") {
    auto* s = new TBarSeries(nullptr);
    Owned.push_back(s);
    if (!Title.empty()) s->SetTitle(Title);
    s->SetSeriesColor(Colour);
    s->Marks()->SetVisible(false);
    s->Pen()->SetVisible(false);
    Chart->AddSeries(s);
    for (double v : Values) s->AddValue(v);
    return s;
  }
  std::vector<TBarSeries*> Owned;
};
