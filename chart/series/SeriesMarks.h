#pragma once
// The point labels (marks) of a series: their look, where each one was placed (kept with the form
// in the series' "Data"), per-point overrides, margins, callout and colour symbol.
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "chart/panel/PlotShape.h"
#include "chart/series/MarkBoxIndex.h"
#include "chart/series/SeriesPointer.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Types.h"

class TChartSeries;

enum TSeriesMarksStyle {
  smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue, smsLegend, smsPercentTotal,
  smsLabelPercentTotal, smsXValue, smsXY, smsSeriesTitle, smsPointIndex, smsPercentRelative
};
DECLARE_ENUM_NAMES(TSeriesMarksStyle, "smsValue", "smsPercent", "smsLabel", "smsLabelPercent", "smsLabelValue",
                   "smsLegend", "smsPercentTotal", "smsLabelPercentTotal", "smsXValue", "smsXY", "smsSeriesTitle",
                   "smsPointIndex", "smsPercentRelative")
enum TMarginUnits { maPercentFont, maPercentSize, maPixels };
DECLARE_ENUM_NAMES(TMarginUnits, "maPercentFont", "maPercentSize", "maPixels")
enum TArrowHeadStyle { ahNone, ahLine, ahSolid };
DECLARE_ENUM_NAMES(TArrowHeadStyle, "ahNone", "ahLine", "ahSolid")

// Where one point's mark was placed.
class TSeriesMarkPosition {
 public:
  TPoint ArrowStart;
  bool KeepArrowStart = false;
  TPoint ArrowEnd;
  bool UserPlaced = false;
  int Height = 0;
  TPoint TopLeft;
  int Width = 0;
  TPoint MidPoint;
  bool HasMidPoint = false;

  // The size of one position in the series' "Data" stream.
  static constexpr int StoredSize = 34;
  // ArrowStart, KeepArrowStart, ArrowEnd, UserPlaced, Height, TopLeft, Width (little-endian).
  void Write(TStream* Stream) const;
  void Read(TStream* Stream);
  TRect Bounds() const { return TRect{TopLeft.x, TopLeft.y, TopLeft.x + Width, TopLeft.y + Height}; }
};

// The placed positions, one per point at most; entries may be none.
class TSeriesMarksPositions {
 public:
  // None beyond the end or for an empty entry.
  TSeriesMarkPosition* Get(int Index) const;
  int Count() const { return int(FItems.size()); }
  void Clear() {
    FItems.clear();
    Changed(0);
  }
  void Append(std::unique_ptr<TSeriesMarkPosition> Position) {
    FItems.push_back(std::move(Position));
    Changed(Count() - 1);
  }
  void Delete(int Index);
  void DeleteRange(int Start, int Quantity);
  void Exchange(int Index1, int Index2);
  bool AnyUserPlaced() const;
  // Keeps a user-placed entry (P takes it, except a freshly computed ArrowStart that P keeps);
  // otherwise the entry takes a copy of P.
  void StorePosition(int Index, TSeriesMarkPosition& P);
  // The first entry stored, removed or moved since the last Seen (changes through Get's pointer
  // are not counted).
  int ChangedFrom() const { return FChangedFrom; }
  void Seen() { FChangedFrom = INT_MAX; }

 private:
  void Changed(int Index) { FChangedFrom = std::min(FChangedFrom, Index); }
  std::vector<std::unique_ptr<TSeriesMarkPosition>> FItems;
  int FChangedFrom = 0;
};

class TMargins : public TPersistent {
  DECLARE_METACLASS(TMargins, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TMargins(TChartSeries* Series = nullptr) : FSeries(Series) {}
  void Assign(TPersistent* Source) override;
  void ComputePixels(int Width, int Height, int TextLineHeight);
  int HorizPixels() const { return FLastLeft + FLastRight; }
  int VertPixels() const { return FLastTop + FLastBottom; }
  int LastLeft() const { return FLastLeft; }
  int LastTop() const { return FLastTop; }
  int LastRight() const { return FLastRight; }
  int LastBottom() const { return FLastBottom; }

  int GetLeft() const { return FLeft; }
  void SetLeft(int Value);
  int GetTop() const { return FTop; }
  void SetTop(int Value);
  int GetRight() const { return FRight; }
  void SetRight(int Value);
  int GetBottom() const { return FBottom; }
  void SetBottom(int Value);
  TMarginUnits GetUnits() const { return FUnits; }
  void SetUnits(TMarginUnits Value);
  // The value Left and Right take by default (and are stored against).
  void SetDefaultHoriz(int Value);
  template <int Side>
  bool IsHorizStored() const {
    return (Side == 0 ? FLeft : FRight) != FDefaultHoriz;
  }

 private:
  void Store(int& Field, int Value);
  TChartSeries* FSeries;
  int FDefaultHoriz = 10;
  int FLeft = 10, FTop = 5, FRight = 10, FBottom = 5;
  TMarginUnits FUnits = maPercentFont;
  int FLastLeft = 0, FLastTop = 0, FLastRight = 0, FLastBottom = 0;
};

class TSeriesMarksGradient : public TPlotGradient {
  DECLARE_METACLASS(TSeriesMarksGradient, TPlotGradient)
 public:
  explicit TSeriesMarksGradient(TNotifyEvent ChangeEvent = nullptr);
};

class TSeriesMarksSymbol : public TPlotCustomShape {
  DECLARE_METACLASS(TSeriesMarksSymbol, TPlotCustomShape)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TSeriesMarksSymbol(TCustomPlotPanel* Panel);
  bool ShouldDraw() const { return GetVisible() && !GetTransparent(); }
  // Takes the point's colour for one mark, opaque, without repainting the chart.
  void PaintWith(TColor Colour) {
    FColor = Colour;
    FTransparent = false;
  }
};

class TCallout : public TSeriesPointer {
  DECLARE_METACLASS(TCallout, TSeriesPointer)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TCallout(TChartSeries* Series);
  void Assign(TPersistent* Source) override;
  void DrawCallout(TColor Colour, TPoint ArrowStart, bool HasMidPoint, int Z, TPoint ArrowEnd, TPoint MidPoint);

  TWhitePen* Arrow() const { return FArrow.get(); }
  void SetArrow(TWhitePen* Value) { FArrow->Assign(Value); }
  TArrowHeadStyle GetArrowHead() const { return FArrowHead; }
  void SetArrowHead(TArrowHeadStyle Value);
  int GetArrowHeadSize() const { return FArrowHeadSize; }
  void SetArrowHeadSize(int Value);
  int GetDistance() const { return FDistance; }
  void SetDistance(int Value);

 protected:
  std::unique_ptr<TWhitePen> FArrow;
  TArrowHeadStyle FArrowHead = ahNone;
  int FArrowHeadSize = 8;
  int FDistance = 0;
};

class TMarksCallout : public TCallout {
  DECLARE_METACLASS(TMarksCallout, TCallout)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TMarksCallout(TChartSeries* Series);
  void Assign(TPersistent* Source) override;
  int GetLength() const { return FLength; }
  void SetLength(int Value);
  int DefaultLength = 8;
  bool IsLengthStored() const { return FLength != DefaultLength; }

 private:
  int FLength = 8;
};

// One point's own mark look and text.
class TMarksItem : public TPlotCustomShape {
  DECLARE_METACLASS(TMarksItem, TPlotCustomShape)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TMarksItem(TCustomPlotPanel* Panel);
  ~TMarksItem() override;
  void InitShadow(TPlotShadow* Shadow) override;
  // Made on first read; setting none frees it.
  TStrings* Text() const;
  TStrings* TextIfAny() const { return FText.get(); }
  void SetText(TStrings* Value);
  bool IsTextStored() const { return FText && FText->Count() > 0; }

 private:
  mutable std::unique_ptr<TStrings> FText;
};

class TSeriesMarks;

class TMarksItems {
 public:
  explicit TMarksItems(TSeriesMarks* Marks) : FMarks(Marks) {}
  // Pads with none up to Index and makes a missing item.
  TMarksItem* Item(int Index);
  TMarksItem* ItemIfAny(int Index) const;
  int Count() const { return int(FItems.size()); }
  void Clear();
  void Delete(int Index);
  void DeleteRange(int Start, int Quantity);
  bool LoadedFromForm = false;

 private:
  TSeriesMarks* FMarks;
  std::vector<std::unique_ptr<TMarksItem>> FItems;
};

class TSeriesMarks : public TPlotCustomShape {
  DECLARE_METACLASS(TSeriesMarks, TPlotCustomShape)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TSeriesMarks(TChartSeries* Series);
  ~TSeriesMarks() override;
  void Assign(TPersistent* Source) override;
  void SetParent(TCustomPlotPanel* Value) override;
  std::unique_ptr<TPlotGradient> CreateGradient() const override;
  void InitShadow(TPlotShadow* Shadow) override;

  // The item at Index when one exists there, else the marks themselves.
  TPlotCustomShape* ItemFor(int Index);
  void DrawMarkItem(int Index, TColor Colour, TSeriesMarkPosition* Position, const AnsiString& Text);
  void DrawOneMark(TPlotCustomShape* Item, TColor Colour, TSeriesMarkPosition* Position, const AnsiString& Text);
  TPoint MarkCorner(TSeriesMarkPosition* Position);
  int MarkAtPixel(int X, int Y);
  void AvoidOverlap(int FromIndex, int ToIndex, TSeriesMarkPosition& Position);
  int MarkWidth(int Index);
  // The positions, and the items unless the form supplied them.
  void Clear();

  TChartSeries* Series() const { return FSeries; }
  TSeriesMarksPositions& Positions() { return FPositions; }
  TMarksItems& Items() { return FItems; }

  int GetAngle() const { return FAngle; }
  void SetAngle(int Value);
  TWhitePen* Arrow() const { return Callout()->Arrow(); }
  void SetArrow(TWhitePen* Value) { Callout()->SetArrow(Value); }
  int GetArrowLength() const { return Callout()->GetLength(); }
  void SetArrowLength(int Value) { Callout()->SetLength(Value); }
  // Made on first use.
  TMarksCallout* Callout() const;
  TMarksCallout* CalloutIfAny() const { return FCallout.get(); }
  void SetCallout(TMarksCallout* Value);
  TColor GetBackColor() const { return GetColor(); }
  void SetBackColor(TColor Value) { SetColor(Value); }
  bool GetClip() const { return FClip; }
  void SetClip(bool Value);
  int GetDrawEvery() const { return FDrawEvery; }
  void SetDrawEvery(int Value);
  TMargins* Margins() const { return FMargins.get(); }
  void SetMargins(TMargins* Value) { FMargins->Assign(Value); }
  bool GetMultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  TSeriesMarksStyle GetStyle() const { return FStyle; }
  void SetStyle(TSeriesMarksStyle Value);
  TSeriesMarksSymbol* Symbol() const;
  TSeriesMarksSymbol* SymbolIfAny() const { return FSymbol.get(); }
  void SetSymbol(TSeriesMarksSymbol* Value);
  TAlignment GetTextAlign() const { return FTextAlign; }
  void SetTextAlign(TAlignment Value);

  int ZPosition = 0;
  // Series kinds that show their marks from the start store hidden ones instead.
  bool VisibleDefault = false;

 protected:
  bool IsMarksVisibleStored() const { return GetVisible() != VisibleDefault; }
  bool IsArrowLengthStored() const { return FCallout && FCallout->IsLengthStored(); }
  bool IsCalloutStored() const { return FCallout != nullptr; }
  bool IsSymbolStored() const { return FSymbol != nullptr; }
  void DefineProperties(TFiler* Filer) override;

 private:
  void DrawMarkText(TPlotCustomShape* Item, const TRect& R, const AnsiString& Text);
  // A position's box with the item's pen and shadow, where it shows.
  TRect OverlapBounds(TSeriesMarkPosition* P, TPlotCustomShape* Item);
  // The bounds of the marks before the last one that avoided overlaps (the marks of one drawing
  // come in order: each asks about the ones before it).
  TMarkBoxIndex FPlaced;
  void ReadItems(TStream* Stream);
  void WriteItems(TStream* Stream);

  TChartSeries* FSeries;
  int FAngle = 0;
  mutable std::unique_ptr<TMarksCallout> FCallout;
  bool FClip = false;
  int FDrawEvery = 1;
  std::unique_ptr<TMargins> FMargins;
  bool FMultiLine = false;
  TSeriesMarksStyle FStyle = smsLabel;
  mutable std::unique_ptr<TSeriesMarksSymbol> FSymbol;
  TAlignment FTextAlign = taCenter;
  TSeriesMarksPositions FPositions;
  TMarksItems FItems;
};
