// What a series keeps in its form: published settings, the data sources by name, custom axes by
// index, and the points themselves ("Data").
#include <algorithm>
#include <cstring>

#include "chart/chart/AxisPanel.h"
#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesMarks.h"
#include "chart/series/SeriesSupport.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Writer.h"

// Moves a series to and from its form and copies one series onto another. The table covers the
// plain properties, while DefineProperties adds what needs its own format: several source names,
// custom axes as indexes, and the point blob. WriteData and ReadData must agree field for field,
// steered by the flag byte that DataFlags works out. Assign bypasses the stream: it copies
// settings and value lists, then takes over either the source links or the points.
BEGIN_PUBLISHED_TABLE(TChartSeries)
  Prop("Active", &Self::GetActive, &TCustomChartElement::SetActive).Default(true),
  Prop("ColorEachPoint", &Self::ColorEachPoint, &Self::SetColorEachPoint).Default(false),
  Prop("ColorSource", &Self::GetColorSource, &Self::SetColorSource),
  Prop("Cursor", &Self::GetCursor, &Self::SetCursor).Default(crDefault).WithIdents(CursorIdents()),
  Prop("DataSource", &Self::DataSource, &Self::SetDataSource),
  Prop("Depth", &Self::GetDepth, &Self::SetDepth).Default(-1),
  Prop("HorizAxis", &Self::GetHorizAxis, &Self::SetHorizAxis).Default(aBottomAxis),
  Prop("Marks", &Self::Marks, &Self::SetMarks),
  Prop("ParentChart", &Self::ParentChart, &Self::SetParentChart),
  Prop("PercentFormat", &Self::GetPercentFormat, &Self::SetPercentFormat).Stored(&Self::IsPercentFormatStored),
  Prop("SeriesColor", &Self::SeriesColor, &Self::SetSeriesColorProperty)
      .Stored(&Self::IsSeriesColorStored)
      .WithIdents(ColorIdents()),
  Prop("ShowInLegend", &Self::GetShowInLegend, &Self::SetShowInLegend).Default(true),
  Prop("Title", &Self::GetTitle, &Self::SetTitle),
  Prop("ValueFormat", &Self::GetValueFormat, &Self::SetValueFormat).Stored(&Self::IsValueFormatStored),
  Prop("VertAxis", &Self::GetVertAxis, &Self::SetVertAxis).Default(aLeftAxis),
  Prop("XLabelsSource", &Self::GetXLabelsSource, &Self::SetXLabelsSource),
  Prop("XValues", &Self::XValues, &Self::SetXValues),
  Prop("YValues", &Self::YValues, &Self::SetYValues),
  Prop("AfterDrawValues", &Self::AfterDrawValues),
  Prop("BeforeDrawValues", &Self::BeforeDrawValues),
  Prop("OnAfterAdd", &Self::OnAfterAdd),
  Prop("OnBeforeAdd", &Self::OnBeforeAdd),
  Prop("OnClearValues", &Self::OnClearValues),
  Prop("OnClick", &Self::OnClick),
  Prop("OnDblClick", &Self::OnDblClick),
  Prop("OnGetMarkText", &Self::OnGetMarkText),
  Prop("OnMouseEnter", &Self::OnMouseEnter),
  Prop("OnMouseLeave", &Self::OnMouseLeave),
END_PUBLISHED_TABLE

namespace {

// These bits form the first byte of each stored blob, so changing a value would make existing
// forms read wrongly.
enum : Byte { HasPositions = 1, HasColors = 2, HasLabels = 4, HasMarkPositions = 8 };
// The writer's scans for colours and labels stop after this many points.
constexpr int ColorScanLimit = 10001;
constexpr int LabelScanLimit = 101;
constexpr int MaxStoredLabel = 255;

// Callers name T explicitly, which fixes the stored width whatever type the argument has: an int
// length put as Byte takes one byte.
template <typename T>
void Put(TStream* S, T Value) {
  S->WriteBuffer(&Value, sizeof(T));
}

template <typename T>
T Get(TStream* S) {
  T Value{};
  S->ReadBuffer(&Value, sizeof(T));
  return Value;
}

}  // namespace

// The property's getter returns the automatic colour when none is chosen; without this test that
// colour would be stored and come back as a chosen one.
bool TChartSeries::IsSeriesColorStored() const { return FColor != clDefault; }
// The literals here and in the next method must equal the field initialisers in the class, or a
// changed default would be lost on saving.
bool TChartSeries::IsPercentFormatStored() const { return FPercentFormat != "##0.## %"; }
bool TChartSeries::IsValueFormatStored() const { return FValueFormat != "#,##0.###"; }

void TChartSeries::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TCustomChartSeries::GetChildren(Proc, Root);
  if (FPlotFunction) Proc(FPlotFunction);
}

void TChartSeries::DefineProperties(TFiler* Filer) {
  TCustomChartSeries::DefineProperties(Filer);
  // Written only for two or more sources, since the published DataSource property already carries
  // a single one. Reading just collects names; Loaded resolves them.
  Filer->DefineProperty(
      "DataSources",
      [this](TReader* R) {
        FTempDataSources = std::make_unique<TStringList>();
        R->ReadListBegin();
        while (!R->EndOfList()) FTempDataSources->Add(R->ReadString());
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        for (int i = 0; i < FDataSources->Count(); ++i) W->WriteString((*FDataSources)[i]->Name());
        W->WriteListEnd();
      },
      FDataSources->Count() > 1);
  auto AxisIndex = [this](TChartAxis* Axis) {
    return FParentChart && FParentChart->CustomAxes() ? FParentChart->CustomAxes()->IndexOfAxis(Axis) : -1;
  };
  // An index of -1, one past the end, or a series without a chart gives no custom axis.
  auto CustomAxis = [this](int Index) -> TChartAxis* {
    TChartCustomAxes* Axes = FParentChart ? FParentChart->CustomAxes() : nullptr;
    return Axes && Index >= 0 && Index < Axes->Count() ? Axes->Axis(Index) : nullptr;
  };
  Filer->DefineProperty(
      "CustomHorizAxis", [this, CustomAxis](TReader* R) { SetCustomHorizAxis(CustomAxis(R->ReadInteger())); },
      [this, AxisIndex](TWriter* W) { W->WriteInteger(AxisIndex(FCustomHorizAxis)); }, FCustomHorizAxis != nullptr);
  Filer->DefineProperty(
      "CustomVertAxis", [this, CustomAxis](TReader* R) { SetCustomVertAxis(CustomAxis(R->ReadInteger())); },
      [this, AxisIndex](TWriter* W) { W->WriteInteger(AxisIndex(FCustomVertAxis)); }, FCustomVertAxis != nullptr);
  // AlwaysStoreData wins over NeverStoreData; with neither set, points are stored only if
  // HasOwnData is true.
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, ShouldStoreData());
}

// Decides which optional fields every record carries, so that plain data takes only the plotted
// value and any extra lists.
Byte TChartSeries::DataFlags() const {
  const int Count = PointCount();
  Byte Flags = 0;
  if (Count > 0) {
    const int Scan = std::min(Count, ColorScanLimit);
    // The two ends are tested first as a cheap way out. Positions 0, 2, 1, 3 pass that test but
    // fail in the loop at index 1. When positions are left out, ReadData uses the record number
    // instead.
    bool Sequence = FPositions->Value(0) == 0 && FPositions->Value(Count - 1) == Count - 1;
    for (int i = 0; Sequence && i < Scan; ++i) Sequence = FPositions->Value(i) == i;
    if (!Sequence) Flags |= HasPositions;
    for (int i = 0; i < Scan; ++i) {
      const TColor C = StoredPointColor(i);
      // A point coloured like the series needs no stored colour, as it looks the same without one.
      if (C != clDefault && C != SeriesColor()) {
        Flags |= HasColors;
        break;
      }
    }
    if (FLabels.Count() > 0)
      for (int i = 0; i < std::min(Count, LabelScanLimit); ++i)
        if (!Label(i).empty()) {
          Flags |= HasLabels;
          break;
        }
  }
  if (FMarks->Positions().AnyUserPlaced()) Flags |= HasMarkPositions;
  return Flags;
}

// Writes the flags, the count, then one record per point in the order position, value, colour,
// label, extra lists, mark position. A flag applies to all records, never to single ones.
void TChartSeries::WriteData(TStream* Stream) {
  const Byte Flags = DataFlags();
  const int Count = PointCount();
  Put<Byte>(Stream, Flags);
  Put<Integer>(Stream, Count);
  for (int i = 0; i < Count; ++i) {
    if (Flags & HasPositions) Put<double>(Stream, FPositions->Value(i));
    Put<double>(Stream, FMandatory->Value(i));
    if (Flags & HasColors) Put<Integer>(Stream, Integer(StoredPointColor(i)));
    if (Flags & HasLabels) {
      // The length is one byte: a longer label keeps its first 255 bytes.
      const AnsiString Text = Label(i);
      const int Length = std::min(int(Text.size()), MaxStoredLabel);
      Put<Byte>(Stream, Byte(Length));
      Stream->WriteBuffer(Text.data(), Length);
    }
    // Lists 0 and 1 are X and Y, already covered by the position and the plotted value.
    for (int l = 2; l < FValueLists.Count(); ++l) Put<double>(Stream, FValueLists[l]->Value(i));
    // A point without a mark position still gets a default one, because the reader expects one in
    // each record.
    if (Flags & HasMarkPositions) {
      if (TSeriesMarkPosition* P = FMarks->Positions().Get(i))
        P->Write(Stream);
      else
        TSeriesMarkPosition().Write(Stream);
    }
  }
}

// Replaces the points with those in the blob. The extra lists are not counted in the stream, so
// the series must have the same number of them as when it was written.
void TChartSeries::ReadData(TStream* Stream) {
  const Byte Flags = Get<Byte>(Stream);
  const Integer Count = Get<Integer>(Stream);
  // The smallest record the flags allow: never trust the count beyond the bytes that remain.
  Int64 Least = 8;
  if (Flags & HasPositions) Least += 8;
  if (Flags & HasColors) Least += 4;
  if (Flags & HasLabels) Least += 1;
  if (Flags & HasMarkPositions) Least += TSeriesMarkPosition::StoredSize;
  Least += 8 * Int64(std::max(0, FValueLists.Count() - 2));
  const Int64 Remaining = Stream->Size() - Stream->Position();
  // With positions and colours and no extra lists a record takes at least 8 + 8 + 4 = 20 bytes, so
  // a count of 100 needs 2000 remaining. The 64-bit product cannot overflow, and failing here
  // leaves the existing points untouched.
  if (Count < 0 || Int64(Count) * Least > Remaining) throw EReadError(Format("Series data damaged: %d points claimed", {Count}));
  ClearPoints();
  BeginUpdate();
  try {
    for (int i = 0; i < Count; ++i) {
      double Position = (Flags & HasPositions) ? Get<double>(Stream) : i;
      double Value = Get<double>(Stream);
      const TColor Colour = (Flags & HasColors) ? TColor(Get<Integer>(Stream)) : clDefault;
      AnsiString Text;
      if (Flags & HasLabels) {
        Text.resize(Get<Byte>(Stream));
        Stream->ReadBuffer(Text.data(), Integer(Text.size()));
      }
      // These must be set before AddPoint, since a new point takes its values from the lists'
      // temporary ones.
      for (int l = 2; l < FValueLists.Count(); ++l) FValueLists[l]->TempValue = Get<double>(Stream);
      // Records hold position then plotted value, but AddPoint wants X then Y. In a horizontal
      // series, position 3 with value 50 becomes X 50, Y 3.
      if (!FYMandatory) std::swap(Position, Value);
      AddPoint(Position, Value, Text, Colour);
      if (Flags & HasMarkPositions) {
        auto P = std::make_unique<TSeriesMarkPosition>();
        P->Read(Stream);
        FMarks->Positions().Append(std::move(P));
      }
    }
  } catch (...) {
    // Keeps the update count balanced when a read fails; left above zero, it would block
    // RequestData and NotifyLinkedSeries from then on.
    EndUpdate();
    throw;
  }
  EndUpdate();
  HasOwnData = true;
}

// A source that is not a series gets only the base class treatment.
void TChartSeries::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TChartSeries*>(Source);
  TCustomChartSeries::Assign(Source);
  if (!S) return;
  // Old sources go first, because AttachSource further down appends without looking for
  // duplicates.
  SetDataSource(nullptr);
  // When one series is vertical and the other horizontal, X and Y trade places so the plotted
  // quantity stays the plotted quantity.
  const bool Same = FYMandatory == S->FYMandatory;
  FXValues->Assign(Same ? S->FXValues : S->FYValues);
  FYValues->Assign(Same ? S->FYValues : S->FXValues);
  for (int i = 2; i < std::min(FValueLists.Count(), S->FValueLists.Count()); ++i)
    FValueLists[i]->Assign(S->FValueLists[i]);
  FXLabelsSource = S->FXLabelsSource;
  FColorSource = S->FColorSource;
  FMarks->Assign(S->FMarks.get());
  FColor = S->FColor;
  SetSeriesColor(S->FAutomaticColor);
  FColorEachPoint = S->FColorEachPoint;
  FValueFormat = S->FValueFormat;
  FPercentFormat = S->FPercentFormat;
  FCustomHorizAxis = S->FCustomHorizAxis;
  FCustomVertAxis = S->FCustomVertAxis;
  FHorizAxis = S->FHorizAxis;
  FVertAxis = S->FVertAxis;
  RefreshTriggers = S->RefreshTriggers;
  FCursor = S->FCursor;
  FDepth = S->FDepth;
  // The axis settings above were copied straight into the fields, so this has to follow all four.
  RecalcGetAxis();
  // The function is moved, not shared: the source series ends up without one. A function already
  // present here is kept and the source keeps its own.
  if (S->FPlotFunction && !FPlotFunction) {
    TPlotFunction* F = S->FPlotFunction;
    S->ForgetPlotFunction();
    SetPlotFunction(F);
  }
  // Has to come after SetPlotFunction, which clears the flag.
  HasOwnData = S->HasOwnData;
  // A source fed by others passes on its links rather than its points. Otherwise the points are
  // copied, except from a series being designed that has no data of its own.
  if (S->DataSource() && !S->HasOwnData) {
    for (int i = 0; i < S->FDataSources->Count(); ++i) AttachSource((*S->FDataSources)[i]);
  } else if (S->HasOwnData || !S->ComponentState().Contains(TComponentStateFlag::csDesigning)) {
    CopyValuesFrom(S);
    FColors = S->FColors;
    FLabels.Assign(S->FLabels);
  }
  RequestData();
}
