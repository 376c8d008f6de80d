/*
 * Declares a chart legend that keeps its settings and the layout of its last draw in one object.
 * TCustomChartLegend owns its symbol, title, dividing lines and items through unique_ptr and hands
 * them out as raw pointers, which are valid only as long as the legend lives. The symbol and the
 * item list hold plain pointers back to the legend, and each item holds one to its list.
 * TChartLegend adds the drawing and text methods on top of that state.
 */
#pragma once
// The chart's legend: the list of series or points with their symbols and texts, its layout beside
// the plot, check boxes, a title, and the remembered layout of each item.
#include <functional>
#include <memory>
#include <vector>

#include "chart/PlotShape.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/List.h"

class TCustomAxisPanel;
class TChartSeries;
class TStringList;

DECLARE_EXCEPTION(LegendException, Exception)

enum TLegendAlignment { laLeft, laRight, laTop, laBottom };
// The names stand in the order of the enumerators, as in the lists below; keep the two in step
// when adding a value.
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

  // A plain public field, like Position, Squared, Visible and Width below: assigning it runs no
  // code, so the assignment itself notifies nobody.
  bool Continuous = false;
  bool DefaultPen = true;
  TPlotGradient* Gradient() const { return FGradient.get(); }
  TChartPen* Pen() const { return FPen.get(); }
  TLegendSymbolPosition Position = spLeft;
  TPlotShadow* Shadow() const { return FShadow.get(); }
  bool Squared = false;
  bool Visible = true;
  // Just a number until WidthUnits says whether it is percent or pixels, so change the two
  // together.
  int Width = 20;
  TLegendSymbolSize WidthUnits = lcsPercent;
  // R is passed by reference, so a handler can alter the caller's rectangle. Test for an empty
  // function before calling: invoking one throws std::bad_function_call.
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
  // TStringList is only forward-declared here, and unique_ptr needs the full type to delete it, so
  // this destructor has to be defined where that type is complete.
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

 private:
  // Not owned: the item must not outlive the list it was made for.
  TLegendItems* FOwner;
  AnsiString FText, FText2;
};

class TLegendItems : public TList {
  DECLARE_METACLASS(TLegendItems, TList)
 public:
  explicit TLegendItems(TCustomChartLegend* Legend) : FLegend(Legend) {}
  // By the time the base destructor runs, a virtual call no longer reaches the Clear override
  // below, so whatever Clear does for the items has to be done from this destructor.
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
  int Clicked(int X, int Y);
  bool ToggleCheckBox(int Index);
  bool HasCheckBoxes();
  // Worked out from Alignment on each call, so it cannot go stale; true for the default, laRight.
  bool IsVertical() const { return Alignment == laLeft || Alignment == laRight; }

  TLegendAlignment Alignment = laRight;
  bool CheckBoxes = false;
  TCheckBoxesStyle CheckBoxesStyle = cbsCheck;
  bool CurrentPage = true;
  TChartHiddenPen* DividingLines() const { return FDividingLines.get(); }
  int GetFirstValue() const { return FFirstValue; }
  void SetFirstValue(int Value);
  bool FontSeriesColor = false;
  int HorizMargin = 0;
  bool Inverted = false;
  int LeftPercent = 0, TopPercent = 0;
  TLegendStyle LegendStyle = lsAuto;
  int MaxNumRows = 10;
  TPlotUnits PositionUnits = muPixels;
  bool ResizeChart = true;
  TLegendSymbol* Symbol() const { return FSymbol.get(); }
  TLegendTextStyle TextStyle = ltsLeftValue;
  TLegendTitle* Title() const { return FTitle.get(); }
  int TopPos = 10;
  int VertMargin = 0;
  int VertSpacing = 0;
  TLegendItems* Items();

  // Layout state of the last draw.
  TLegendStyle EffectiveStyle = lsAuto;
  // All zero until a draw fills them in. LastIndex = 0 could also be a real index, so look at
  // ItemCount first.
  int ItemCount = 0, LastIndex = 0, Rows = 0, Columns = 0, SymbolWidth = 0;
  bool TitleDrawn = false;
  int ColumnWidths[2] = {0, 0};
  int XSymbol = 0, XText = 0, ItemHeight = 0, FirstItemTop = 0;
  std::vector<TLegendItemText> ItemTexts;
  // Size is a reference, so the handler can change the value the caller goes on with.
  std::function<void(TObject* Sender, int& Size)> OnResize;

 protected:
  std::unique_ptr<TChartHiddenPen> FDividingLines;
  int FFirstValue = 0;
  std::unique_ptr<TLegendSymbol> FSymbol;
  std::unique_ptr<TLegendTitle> FTitle;
  // Members are destroyed in reverse order, so the items go first, while the title, symbol and
  // dividing lines still exist.
  std::unique_ptr<TLegendItems> FItems;
};

// Inherits the constructors and adds methods but no data, so all state stays in the base class.
class TChartLegend : public TCustomChartLegend {
  DECLARE_METACLASS(TChartLegend, TCustomChartLegend)
  DECLARE_PUBLISHED_TABLE
 public:
  using TCustomChartLegend::TCustomChartLegend;
  void DrawLegend();
  // The result comes back through Text, as in LegendPointText below.
  void ItemText(int Index, AnsiString& Text);
  TLegendStyle CalcLegendStyle();
  TChartSeries* GetLegendSeries();
};

// The point text behind the chart's LegendValueText: the series' legend text in the legend's text
// style, line separators replaced by blanks; empty for ValueIndex -1.
void LegendPointText(TCustomChartLegend* Legend, TChartSeries* Series, int ValueIndex, AnsiString& Text);
