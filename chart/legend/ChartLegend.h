#pragma once
// The chart's legend: the list of series or points with their symbols and texts, its layout beside
// the plot, check boxes, a title, and the remembered layout of each item.
#include <functional>
#include <memory>
#include <vector>

#include "chart/panel/PlotShape.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/List.h"

class TCustomAxisPanel;
class TChartSeries;
class TStringList;

DECLARE_EXCEPTION(LegendException, Exception)

enum TLegendAlignment { laLeft, laRight, laTop, laBottom };
DECLARE_ENUM_NAMES(TLegendAlignment, "laLeft", "laRight", "laTop", "laBottom")
enum TCheckBoxesStyle { cbsCheck, cbsRadio };
DECLARE_ENUM_NAMES(TCheckBoxesStyle, "cbsCheck", "cbsRadio")
enum TLegendSymbolPosition { spLeft, spRight };
DECLARE_ENUM_NAMES(TLegendSymbolPosition, "spLeft", "spRight")
enum TLegendSymbolSize { lcsPercent, lcsPixels };
DECLARE_ENUM_NAMES(TLegendSymbolSize, "lcsPercent", "lcsPixels")

using TSymbolDrawEvent = std::function<void(TObject* Sender, TChartSeries* Series, int ValueIndex, TRect& R)>;

class TChartLegendGradient : public TPlotGradient {
  DECLARE_METACLASS(TChartLegendGradient, TPlotGradient)
 public:
  explicit TChartLegendGradient(TNotifyEvent ChangeEvent = nullptr);
};

class TCustomChartLegend;

class TLegendSymbol : public TPersistent {
  DECLARE_METACLASS(TLegendSymbol, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TLegendSymbol(TCustomChartLegend* Legend);
  ~TLegendSymbol() override;
  void Assign(TPersistent* Source) override;
  // The symbol width for a text width.
  int CalcWidth(int TextWidth, int ItemHeight);

  bool Continuous = false;
  bool DefaultPen = true;
  TPlotGradient* Gradient() const { return FGradient.get(); }
  TChartPen* Pen() const { return FPen.get(); }
  TLegendSymbolPosition Position = spLeft;
  TPlotShadow* Shadow() const { return FShadow.get(); }
  bool Squared = false;
  bool Visible = true;
  int Width = 20;
  TLegendSymbolSize WidthUnits = lcsPercent;
  TSymbolDrawEvent OnDraw;

 private:
  void Changed(TObject* Sender);
  TCustomChartLegend* FLegend;
  std::unique_ptr<TPlotGradient> FGradient;
  std::unique_ptr<TChartPen> FPen;
  std::unique_ptr<TPlotShadow> FShadow;
};

class TLegendTitle : public TPlotShape {
  DECLARE_METACLASS(TLegendTitle, TPlotShape)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TLegendTitle(TCustomPlotPanel* Panel);
  ~TLegendTitle() override;
  void Assign(TPersistent* Source) override;
  TStringList* Text() const { return FText.get(); }
  TAlignment TextAlignment = taLeftJustify;

 private:
  std::unique_ptr<TStringList> FText;
};

class TLegendItems;

// The remembered layout of one item.
class TLegendItem : public TPersistent {
  DECLARE_METACLASS(TLegendItem, TPersistent)
 public:
  explicit TLegendItem(TLegendItems* Owner) : FOwner(Owner) {}
  unsigned Align = 0;
  int Left = 0, Top = 0;
  const AnsiString& GetText() const { return FText; }
  void SetText(const AnsiString& Value);
  const AnsiString& GetText2() const { return FText2; }
  void SetText2(const AnsiString& Value);
  TRect SymbolRect;
  // What a draw put there; leaves the list as it is (not custom).
  void Fill(int ALeft, int ATop, const AnsiString& AText, const AnsiString& AText2, unsigned AAlign);

 private:
  TLegendItems* FOwner;
  AnsiString FText, FText2;
};

class TLegendItems : public TList {
  DECLARE_METACLASS(TLegendItems, TList)
 public:
  explicit TLegendItems(TCustomChartLegend* Legend) : FLegend(Legend) {}
  ~TLegendItems() override;
  void Clear() override;
  // Grows the list with empty entries and makes a missing item.
  TLegendItem* Item(int Index);
  bool Custom = false;
  TCustomChartLegend* Legend() const { return FLegend; }

 private:
  TCustomChartLegend* FLegend;
};

// Two columns of one listed item.
struct TLegendItemText {
  AnsiString Text, Text2;
};

class TCustomChartLegend : public TPlotCustomShapePosition {
  DECLARE_METACLASS(TCustomChartLegend, TPlotCustomShapePosition)
 public:
  explicit TCustomChartLegend(TCustomPlotPanel* Chart);
  ~TCustomChartLegend() override;
  void Assign(TPersistent* Source) override;
  std::unique_ptr<TPlotGradient> CreateGradient() const override;

  bool ShouldDraw();
  // The item under a point of the last drawn legend, or -1.
  int Clicked(int X, int Y);
  bool ToggleCheckBox(int Index);
  bool HasCheckBoxes();
  bool IsVertical() const { return FAlignment == laLeft || FAlignment == laRight; }

  // Settings: a change repaints the chart.
  TLegendAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TLegendAlignment Value) { SetEnum(FAlignment, Value); }
  bool GetCheckBoxes() const { return FCheckBoxes; }
  void SetCheckBoxes(bool Value) { SetBool(FCheckBoxes, Value); }
  TCheckBoxesStyle GetCheckBoxesStyle() const { return FCheckBoxesStyle; }
  // Radio check boxes leave only the first active series of the legend active.
  void SetCheckBoxesStyle(TCheckBoxesStyle Value);
  int GetColorWidth() const { return FSymbol->Width; }
  void SetColorWidth(int Value) { SetInt(FSymbol->Width, Value); }
  bool GetCurrentPage() const { return FCurrentPage; }
  void SetCurrentPage(bool Value) { SetBool(FCurrentPage, Value); }
  TChartHiddenPen* DividingLines() const { return FDividingLines.get(); }
  void SetDividingLines(TChartHiddenPen* Value) { FDividingLines->Assign(Value); }
  int GetFirstValue() const { return FFirstValue; }
  void SetFirstValue(int Value);
  bool GetFontSeriesColor() const { return FFontSeriesColor; }
  void SetFontSeriesColor(bool Value) { SetBool(FFontSeriesColor, Value); }
  int GetHorizMargin() const { return FHorizMargin; }
  void SetHorizMargin(int Value) { SetInt(FHorizMargin, Value); }
  bool GetInverted() const { return FInverted; }
  void SetInverted(bool Value) { SetBool(FInverted, Value); }
  int GetLeftPercent() const { return FLeftPercent; }
  void SetLeftPercent(int Value) { SetInt(FLeftPercent, Value); }
  int GetTopPercent() const { return FTopPercent; }
  void SetTopPercent(int Value) { SetInt(FTopPercent, Value); }
  TLegendStyle GetLegendStyle() const { return FLegendStyle; }
  void SetLegendStyle(TLegendStyle Value);
  int GetMaxNumRows() const { return FMaxNumRows; }
  void SetMaxNumRows(int Value) { SetInt(FMaxNumRows, Value); }
  TPlotUnits GetPositionUnits() const { return FPositionUnits; }
  void SetPositionUnits(TPlotUnits Value) { SetEnum(FPositionUnits, Value); }
  bool GetResizeChart() const { return FResizeChart; }
  void SetResizeChart(bool Value) { SetBool(FResizeChart, Value); }
  TLegendSymbol* Symbol() const { return FSymbol.get(); }
  void SetSymbol(TLegendSymbol* Value) { FSymbol->Assign(Value); }
  TLegendTextStyle GetTextStyle() const { return FTextStyle; }
  void SetTextStyle(TLegendTextStyle Value) { SetEnum(FTextStyle, Value); }
  TLegendTitle* Title() const { return FTitle.get(); }
  void SetTitle(TLegendTitle* Value) { FTitle->Assign(Value); }
  int GetTopPos() const { return FTopPos; }
  void SetTopPos(int Value) { SetInt(FTopPos, Value); }
  int GetVertMargin() const { return FVertMargin; }
  void SetVertMargin(int Value) { SetInt(FVertMargin, Value); }
  int GetVertSpacing() const { return FVertSpacing; }
  void SetVertSpacing(int Value) { SetInt(FVertSpacing, Value); }
  TLegendItems* Items();
  TLegendItems* ItemsIfAny() const { return FItems.get(); }

  // Layout state of the last draw.
  TLegendStyle EffectiveStyle = lsAuto;
  int ItemCount = 0, LastIndex = 0, Rows = 0, Columns = 0, SymbolWidth = 0;
  bool TitleDrawn = false;
  int ColumnWidths[2] = {0, 0};
  int XSymbol = 0, XText = 0, ItemHeight = 0, FirstItemTop = 0;
  std::vector<TLegendItemText> ItemTexts;
  // The size hook: may change the computed width of a vertical legend and the gap below a bottom one.
  std::function<void(TObject* Sender, int& Size)> OnResize;

 protected:
  void SetInt(int& Field, int Value);
  void SetBool(bool& Field, bool Value);
  template <typename E>
  void SetEnum(E& Field, E Value) {
    if (Field == Value) return;
    Field = Value;
    if (FParent) FParent->Invalidate();
  }

  TLegendAlignment FAlignment = laRight;
  bool FCheckBoxes = false;
  TCheckBoxesStyle FCheckBoxesStyle = cbsCheck;
  bool FCurrentPage = true;
  std::unique_ptr<TChartHiddenPen> FDividingLines;
  int FFirstValue = 0;
  bool FFontSeriesColor = false;
  int FHorizMargin = 0;
  bool FInverted = false;
  int FLeftPercent = 0, FTopPercent = 0;
  TLegendStyle FLegendStyle = lsAuto;
  int FMaxNumRows = 10;
  TPlotUnits FPositionUnits = muPixels;
  bool FResizeChart = true;
  std::unique_ptr<TLegendSymbol> FSymbol;
  TLegendTextStyle FTextStyle = ltsLeftValue;
  std::unique_ptr<TLegendTitle> FTitle;
  int FTopPos = 10;
  int FVertMargin = 0;
  int FVertSpacing = 0;
  std::unique_ptr<TLegendItems> FItems;
};

class TChartLegend : public TCustomChartLegend {
  DECLARE_METACLASS(TChartLegend, TCustomChartLegend)
  DECLARE_PUBLISHED_TABLE
 public:
  using TCustomChartLegend::TCustomChartLegend;
  // Lays the legend out beside the plot, draws it and takes its room from the plot rectangle.
  void DrawLegend();
  void ItemText(int Index, AnsiString& Text);
  TLegendStyle CalcLegendStyle();
  TChartSeries* GetLegendSeries();
  // The number of items the effective style lists from FirstValue on.
  int CalcItemCount();
};

// The point text behind the chart's LegendValueText: the series' legend text in the legend's text
// style, line separators replaced by blanks; empty for ValueIndex -1.
void LegendPointText(TCustomChartLegend* Legend, TChartSeries* Series, int ValueIndex, AnsiString& Text);
