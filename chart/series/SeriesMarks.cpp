// The marks' settings and what they keep per point: placed positions, per-point items, margins,
// callout and symbol. (Their text, layout and drawing come with the marks' drawing.)
#include "chart/series/SeriesMarks.h"

#include "chart/chart/AxisPanel.h"
#include "chart/series/ChartSeries.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Writer.h"

// The defaults in the tables below have to agree with what the constructors set. The left and
// right margins use a stored test instead of a fixed default, because SetDefaultHoriz gives them a
// default per object, 20 for the marks.
DEFINE_METACLASS(TMargins)
DEFINE_METACLASS(TSeriesMarksGradient)
DEFINE_METACLASS(TSeriesMarksSymbol)
DEFINE_METACLASS(TCallout)
DEFINE_METACLASS(TMarksCallout)
DEFINE_METACLASS(TMarksItem)
DEFINE_METACLASS(TSeriesMarks)

BEGIN_PUBLISHED_TABLE(TMargins)
  Prop("Left", &Self::GetLeft, &Self::SetLeft).Stored(&Self::IsHorizStored<0>),
  Prop("Top", &Self::GetTop, &Self::SetTop).Default(5),
  Prop("Right", &Self::GetRight, &Self::SetRight).Stored(&Self::IsHorizStored<1>),
  Prop("Bottom", &Self::GetBottom, &Self::SetBottom).Default(5),
  Prop("Units", &Self::GetUnits, &Self::SetUnits).Default(maPercentFont),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TSeriesMarksSymbol)
  Prop("Brush", &Self::Brush, &Self::SetBrush),
  Prop("Frame", &Self::Pen, &Self::SetPen),
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(false),
END_PUBLISHED_TABLE

// A callout starts flat, and a marks' callout hidden: their forms keep those against it.
BEGIN_PUBLISHED_TABLE(TCallout)
  Prop("Draw3D", &Self::GetDraw3D, &Self::SetDraw3D).Default(false),
  Prop("Arrow", &Self::Arrow, &Self::SetArrow),
  Prop("ArrowHead", &Self::GetArrowHead, &Self::SetArrowHead).Default(ahNone),
  Prop("ArrowHeadSize", &Self::GetArrowHeadSize, &Self::SetArrowHeadSize).Default(8),
  Prop("Distance", &Self::GetDistance, &Self::SetDistance).Default(0),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TMarksCallout)
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(false),
  Prop("Length", &Self::GetLength, &Self::SetLength).Stored(&Self::IsLengthStored),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TMarksItem)
  Prop("Bevel", &Self::GetBevel, &Self::SetBevel).Default(bvNone),
  Prop("Brush", &Self::Brush, &Self::SetBrush),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clInfoBk).WithIdents(ColorIdents()),
  Prop("Font", &Self::Font, &Self::SetFont),
  Prop("Frame", &Self::Pen, &Self::SetPen),
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),
  Prop("ShapeStyle", &Self::GetShapeStyle, &Self::SetShapeStyle).Default(fosRectangle),
  Prop("Text", &Self::Text, &Self::SetText).Stored(&Self::IsTextStored),
  Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Stored(&Self::IsTransparentStored),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TSeriesMarks)
  Prop("Angle", &Self::GetAngle, &Self::SetAngle).Default(0),
  Prop("Arrow", &Self::Arrow, &Self::SetArrow),
  Prop("ArrowLength", &Self::GetArrowLength, &Self::SetArrowLength).Stored(&Self::IsArrowLengthStored),
  Prop("BackColor", &Self::GetBackColor, &Self::SetBackColor).Default(clInfoBk).WithIdents(ColorIdents()),
  Prop("Bevel", &Self::GetBevel, &Self::SetBevel).Default(bvNone),
  Prop("BevelWidth", &Self::GetBevelWidth, &Self::SetBevelWidth).Default(2),
  Prop("Brush", &Self::Brush, &Self::SetBrush),
  Prop("Callout", &Self::Callout, &Self::SetCallout).Stored(&Self::IsCalloutStored),
  Prop("Clip", &Self::GetClip, &Self::SetClip).Default(false),
  Prop("DrawEvery", &Self::GetDrawEvery, &Self::SetDrawEvery).Default(1),
  Prop("Font", &Self::Font, &Self::SetFont),
  Prop("Frame", &Self::Pen, &Self::SetPen),
  Prop("Gradient", &Self::Gradient, &Self::SetGradient).Stored(&Self::IsGradientStored),
  Prop("Margins", &Self::Margins, &Self::SetMargins),
  Prop("MultiLine", &Self::GetMultiLine, &Self::SetMultiLine).Default(false),
  Prop("Picture", &Self::Picture, &Self::SetPicture).Stored(&Self::IsPictureStored),
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),
  Prop("ShapeStyle", &Self::GetShapeStyle, &Self::SetShapeStyle).Default(fosRectangle),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(smsLabel),
  Prop("Symbol", &Self::Symbol, &Self::SetSymbol).Stored(&Self::IsSymbolStored),
  Prop("TextAlign", &Self::GetTextAlign, &Self::SetTextAlign).Default(taCenter),
  Prop("Transparency", &Self::GetTransparency, &Self::SetTransparency).Default(0),
  Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Stored(&Self::IsTransparentStored),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Stored(&Self::IsMarksVisibleStored),
END_PUBLISHED_TABLE

namespace {

constexpr TColor MarksShadowColor = 0x808080;

void PutInt(TStream* S, int V) { S->WriteBuffer(&V, 4); }
// A flag takes one byte in the stream, whatever the size of bool.
void PutFlag(TStream* S, bool V) {
  const Byte B = V ? 1 : 0;
  S->WriteBuffer(&B, 1);
}
int GetInt(TStream* S) {
  int V = 0;
  S->ReadBuffer(&V, 4);
  return V;
}
// Any byte other than zero reads as true.
bool GetFlag(TStream* S) {
  Byte B = 0;
  S->ReadBuffer(&B, 1);
  return B != 0;
}

}  // namespace

// ---- positions --------------------------------------------------------------------------------

void TSeriesMarkPosition::Write(TStream* S) const {
  // The order and sizes here are the stored format: eight integers of 4 bytes and two flags of 1
  // byte, 34 bytes in all. Read must take them in the same order.
  PutInt(S, ArrowStart.x);
  PutInt(S, ArrowStart.y);
  PutFlag(S, KeepArrowStart);
  PutInt(S, ArrowEnd.x);
  PutInt(S, ArrowEnd.y);
  PutFlag(S, UserPlaced);
  PutInt(S, Height);
  PutInt(S, TopLeft.x);
  PutInt(S, TopLeft.y);
  PutInt(S, Width);
}

void TSeriesMarkPosition::Read(TStream* S) {
  ArrowStart.x = GetInt(S);
  ArrowStart.y = GetInt(S);
  KeepArrowStart = GetFlag(S);
  ArrowEnd.x = GetInt(S);
  ArrowEnd.y = GetInt(S);
  UserPlaced = GetFlag(S);
  Height = GetInt(S);
  TopLeft.x = GetInt(S);
  TopLeft.y = GetInt(S);
  Width = GetInt(S);
}

// Null means either an index outside the list or a slot without a position; callers cannot tell
// them apart.
TSeriesMarkPosition* TSeriesMarksPositions::Get(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

void TSeriesMarksPositions::Delete(int Index) {
  if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
  // Positions behind the deleted one move down, so Index is the first that may differ.
  Changed(Index);
}

void TSeriesMarksPositions::DeleteRange(int Start, int Quantity) {
  // There may be fewer positions than points, so the range is cut to those stored.
  const int End = std::min(Count(), Start + Quantity);
  if (Start >= 0 && Start < End) FItems.erase(FItems.begin() + Start, FItems.begin() + End);
  Changed(Start);
}

void TSeriesMarksPositions::Exchange(int Index1, int Index2) {
  const int Need = std::max(Index1, Index2) + 1;
  // Tested before the resize, so two points without positions add no slots. With 3 stored,
  // exchanging 1 and 5 grows the list to 6, moves the position to slot 5 and leaves slot 1 empty.
  if (std::min(Index1, Index2) >= Count()) return;  // neither has a position
  if (Count() < Need) FItems.resize(size_t(Need));
  std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
  Changed(std::min(Index1, Index2));
}

bool TSeriesMarksPositions::AnyUserPlaced() const {
  // Slots may be null, so each is tested before its flag is read.
  for (const auto& P : FItems)
    if (P && P->UserPlaced) return true;
  return false;
}

// P works both ways: it brings the freshly computed position in and carries out the one to use. A
// position placed by the user is kept and copied back into P; otherwise P overwrites the stored
// one.
void TSeriesMarksPositions::StorePosition(int Index, TSeriesMarkPosition& P) {
  if (Count() <= Index) FItems.resize(size_t(Index) + 1);
  Changed(Index);
  auto& Stored = FItems[size_t(Index)];
  if (!Stored) Stored = std::make_unique<TSeriesMarkPosition>();
  if (!Stored->UserPlaced) {
    *Stored = P;
    return;
  }
  // Both are saved now because the next assignment overwrites the whole of P, its KeepArrowStart
  // included.
  const TPoint Fresh = P.ArrowStart;
  const bool Keep = P.KeepArrowStart;
  P = *Stored;
  // Example: the user's box is at (100, 50), while P came with a box at (80, 40) and its arrow
  // starting at (90, 70) and kept. P leaves with the box at (100, 50) and the arrow still starting
  // at (90, 70). The stored record is unchanged.
  if (Keep) P.ArrowStart = Fresh;
}

// ---- margins ----------------------------------------------------------------------------------

void TMargins::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TMargins*>(Source);
  if (!S) return TPersistent::Assign(Source);
  FLeft = S->FLeft;
  FTop = S->FTop;
  FRight = S->FRight;
  FBottom = S->FBottom;
  FUnits = S->FUnits;
}

// Shared by the four setters: an unchanged value causes no repaint, and margins without a series
// are simply stored.
void TMargins::Store(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  if (FSeries) FSeries->Repaint();
}

void TMargins::SetLeft(int Value) { Store(FLeft, Value); }
void TMargins::SetTop(int Value) { Store(FTop, Value); }
void TMargins::SetRight(int Value) { Store(FRight, Value); }
void TMargins::SetBottom(int Value) { Store(FBottom, Value); }

void TMargins::SetUnits(TMarginUnits Value) {
  if (FUnits == Value) return;
  FUnits = Value;
  if (FSeries) FSeries->Repaint();
}

// Sets the current left and right margins along with their default, so it replaces values set
// earlier. It asks for no repaint.
void TMargins::SetDefaultHoriz(int Value) {
  FDefaultHoriz = Value;
  FLeft = FRight = Value;
}

// Turns the margins into pixels in the FLast fields, leaving the settings untouched. It has to run
// again when the unit, the size or the font's line height changes.
void TMargins::ComputePixels(int Width, int Height, int TextLineHeight) {
  // With the usual rounding mode nearbyint takes halves to the even neighbour: 2.5 gives 2 and 3.5
  // gives 4.
  auto Rnd = [](double V) { return int(std::nearbyint(V)); };
  switch (FUnits) {
    case maPercentFont:
      // A margin of 50 equals one line height. With lines of 20 pixels, a margin of 20 gives 20 *
      // 0.02 * 20 = 8 pixels and one of 5 gives 2. All four sides use the line height.
      FLastLeft = Rnd(FLeft * 0.02 * TextLineHeight);
      FLastTop = Rnd(FTop * 0.02 * TextLineHeight);
      FLastRight = Rnd(FRight * 0.02 * TextLineHeight);
      FLastBottom = Rnd(FBottom * 0.02 * TextLineHeight);
      break;
    case maPercentSize:
      // Plain percentages of the box: left and right go by its width, top and bottom by its
      // height. A left margin of 10 in a width of 150 gives 15 pixels.
      FLastLeft = Rnd(FLeft * 0.01 * Width);
      FLastTop = Rnd(FTop * 0.01 * Height);
      FLastRight = Rnd(FRight * 0.01 * Width);
      FLastBottom = Rnd(FBottom * 0.01 * Height);
      break;
    case maPixels:
      FLastLeft = FLeft;
      FLastTop = FTop;
      FLastRight = FRight;
      FLastBottom = FBottom;
      break;
  }
}

// ---- gradient, symbol, callouts ---------------------------------------------------------------

TSeriesMarksGradient::TSeriesMarksGradient(TNotifyEvent ChangeEvent) : TPlotGradient(nullptr) {
  SetDirection(gdRightLeft);
  SetEndColor(clWhite);
  SetStartColor(0xC0C0C0);
  // Installed last, so that setting the starting direction and colours above does not call the
  // handler.
  OnChange = std::move(ChangeEvent);
}

TSeriesMarksSymbol::TSeriesMarksSymbol(TCustomPlotPanel* Panel) : TPlotCustomShape(Panel) {
  FVisible = false;
  FShadow->SetSize(1);
  // Goes with the size set in the line above; change both together.
  FShadow->StoredDefaultSize = 1;
}

TCallout::TCallout(TChartSeries* Series) : TSeriesPointer(Series) {
  // Changes to the arrow pen are passed on as changes of the shape. The handler holds this
  // object's address, which is valid as long as the pen is owned here.
  FArrow = std::make_unique<TWhitePen>([this](TObject* Sender) { ShapeChanged(Sender); });
  FVisible = true;
  FStyle = psRectangle;
  FDraw3D = false;
  FInflateMargins = true;
  FullGradient = true;
  FBrush->SetColor(clBlack);
}

void TCallout::Assign(TPersistent* Source) {
  // A source of another class skips this block and still reaches the base, which decides what it
  // can take from it.
  if (auto* S = dynamic_cast<TCallout*>(Source)) {
    FDistance = S->FDistance;
    FArrow->Assign(S->FArrow.get());
    FArrowHead = S->FArrowHead;
    FArrowHeadSize = S->FArrowHeadSize;
  }
  TSeriesPointer::Assign(Source);
}

void TCallout::SetArrowHead(TArrowHeadStyle Value) { Store(FArrowHead, Value); }
void TCallout::SetArrowHeadSize(int Value) { Store(FArrowHeadSize, Value); }
void TCallout::SetDistance(int Value) { Store(FDistance, Value); }

TMarksCallout::TMarksCallout(TChartSeries* Series) : TCallout(Series) {
  // The TCallout constructor has already run and made it visible, so this must come after it. It
  // matches the default of false in the published table.
  FVisible = false;
  FArrow->SetColor(clWhite);
}

void TMarksCallout::Assign(TPersistent* Source) {
  // Just the length is added here; the arrow and distance are copied by TCallout.
  if (auto* S = dynamic_cast<TMarksCallout*>(Source)) FLength = S->FLength;
  TCallout::Assign(Source);
}

void TMarksCallout::SetLength(int Value) {
  if (FLength == Value) return;
  FLength = Value;
  if (FSeries) FSeries->Repaint();
}

// ---- items ------------------------------------------------------------------------------------

TMarksItem::TMarksItem(TCustomPlotPanel* Panel) : TPlotCustomShape(Panel) {
  // The qualified name fixes which InitShadow runs, without virtual dispatch.
  TMarksItem::InitShadow(FShadow.get());
  FColor = clInfoBk;
}

TMarksItem::~TMarksItem() = default;

void TMarksItem::InitShadow(TPlotShadow* Shadow) { Shadow->InitDefaults(MarksShadowColor, 3); }

// The list is made on first use, so items without own text carry none. The item owns it, and a
// returned pointer ends when SetText is given null.
TStrings* TMarksItem::Text() const {
  if (!FText) {
    auto List = std::make_unique<TStringList>();
    // Lets edits made directly in the list count as changes of the shape.
    List->OnChange = [this](TObject* Sender) { ShapeChanged(Sender); };
    FText = std::move(List);
  }
  return FText.get();
}

void TMarksItem::SetText(TStrings* Value) {
  // Null drops the list altogether, which brings the item back to having no text of its own.
  if (!Value)
    FText.reset();
  else
    Text()->Assign(Value);
}

// Creates what is missing: Item(4) on an empty list makes 5 slots and fills only the last. Use
// ItemIfAny to look without creating. Items sit behind pointers, so growing the list does not move
// them.
TMarksItem* TMarksItems::Item(int Index) {
  if (Count() <= Index) FItems.resize(size_t(Index) + 1);
  auto& Item = FItems[size_t(Index)];
  if (!Item) Item = std::make_unique<TMarksItem>(FMarks->Parent());
  return Item.get();
}

TMarksItem* TMarksItems::ItemIfAny(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

void TMarksItems::Clear() {
  FItems.clear();
  // The marks may have no panel yet, in which case there is nothing to redraw.
  if (FMarks->Parent()) FMarks->Parent()->Invalidate();
}

void TMarksItems::Delete(int Index) {
  // Later items move down by one, as the points' indexes do. An index past the end is ignored,
  // since not every point has an item.
  if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

void TMarksItems::DeleteRange(int Start, int Quantity) {
  const int End = std::min(Count(), Start + Quantity);
  if (Start >= 0 && Start < End) FItems.erase(FItems.begin() + Start, FItems.begin() + End);
}

// ---- marks ------------------------------------------------------------------------------------

TSeriesMarks::TSeriesMarks(TChartSeries* Series) : TPlotCustomShape(nullptr), FSeries(Series), FItems(this) {
  TSeriesMarks::InitShadow(FShadow.get());
  FMargins = std::make_unique<TMargins>(Series);
  FMargins->SetDefaultHoriz(20);
  FColor = clInfoBk;
  FVisible = false;
}

TSeriesMarks::~TSeriesMarks() = default;

void TSeriesMarks::InitShadow(TPlotShadow* Shadow) { Shadow->InitDefaults(MarksShadowColor, 3); }

std::unique_ptr<TPlotGradient> TSeriesMarks::CreateGradient() const {
  // The gradient reports to these marks by address, so it must not outlive them.
  return std::make_unique<TSeriesMarksGradient>([this](TObject* Sender) { ShapeChanged(Sender); });
}

void TSeriesMarks::SetParent(TCustomPlotPanel* Value) {
  TPlotCustomShape::SetParent(Value);
  // Callout and symbol are made on demand. Those that exist are told of the new panel here; those
  // made later take FParent when created.
  if (FCallout) FCallout->SetParent(Value);
  if (FSymbol) FSymbol->SetParent(Value);
}

void TSeriesMarks::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TSeriesMarks*>(Source)) {
    FAngle = S->FAngle;
    // The source's field is passed, not its Callout(), which would create one there. A null field
    // removes the callout here as well; the symbol is treated alike.
    SetCallout(S->FCallout.get());
    FClip = S->FClip;
    FDrawEvery = S->FDrawEvery;
    FStyle = S->FStyle;
    FMargins->Assign(S->FMargins.get());
    FMultiLine = S->FMultiLine;
    SetSymbol(S->FSymbol.get());
    FTextAlign = S->FTextAlign;
    // Emptied first, so that no item beyond the source's count survives the copy.
    FItems.Clear();
    for (int i = 0; i < S->FItems.Count(); ++i) FItems.Item(i)->Assign(S->FItems.Item(i));
  }
  // Colours, font and the rest of the shape are left to the base, which also receives sources of
  // other classes.
  TPlotCustomShape::Assign(Source);
}

TPlotCustomShape* TSeriesMarks::ItemFor(int Index) {
  // A point with its own item uses that shape; every other point falls back to the settings of the
  // marks as a whole.
  if (TMarksItem* Item = FItems.ItemIfAny(Index)) return Item;
  return this;
}

void TSeriesMarks::Clear() {
  FPositions.Clear();
  // Positions can be computed again, but items read from a form cannot, so those survive a
  // clearing.
  if (!FItems.LoadedFromForm) FItems.Clear();
}

// Created on first use with the series and the current panel. The method is const, yet it may fill
// FCallout; code that must not create one tests the field instead.
TMarksCallout* TSeriesMarks::Callout() const {
  if (!FCallout) {
    FCallout = std::make_unique<TMarksCallout>(FSeries);
    FCallout->SetParent(FParent);
  }
  return FCallout.get();
}

// Null removes the callout, and pointers obtained from Callout() before that are no longer valid.
void TSeriesMarks::SetCallout(TMarksCallout* Value) {
  if (!Value)
    FCallout.reset();
  else
    Callout()->Assign(Value);
}

TSeriesMarksSymbol* TSeriesMarks::Symbol() const {
  if (!FSymbol) FSymbol = std::make_unique<TSeriesMarksSymbol>(FParent);
  return FSymbol.get();
}

void TSeriesMarks::SetSymbol(TSeriesMarksSymbol* Value) {
  if (!Value)
    FSymbol.reset();
  else
    Symbol()->Assign(Value);
}

void TSeriesMarks::SetAngle(int Value) {
  // The series' setter receives the field itself and the new value; without a series the value is
  // stored directly. The clip, interval and multi-line setters work the same way.
  if (FSeries)
    FSeries->SetIntegerProperty(FAngle, Value);
  else
    FAngle = Value;
}

void TSeriesMarks::SetClip(bool Value) {
  if (FSeries)
    FSeries->SetBooleanProperty(FClip, Value);
  else
    FClip = Value;
}

void TSeriesMarks::SetDrawEvery(int Value) {
  if (FSeries)
    FSeries->SetIntegerProperty(FDrawEvery, Value);
  else
    FDrawEvery = Value;
}

void TSeriesMarks::SetMultiLine(bool Value) {
  if (FSeries)
    FSeries->SetBooleanProperty(FMultiLine, Value);
  else
    FMultiLine = Value;
}

void TSeriesMarks::SetStyle(TSeriesMarksStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // A new style changes what the marks say, so the series is repainted; an equal one returned
  // above.
  if (FSeries) FSeries->Repaint();
}

void TSeriesMarks::SetTextAlign(TAlignment Value) {
  if (FTextAlign == Value) return;
  FTextAlign = Value;
  // This one asks the panel directly instead of going through the series.
  if (FParent) FParent->Invalidate();
}

void TSeriesMarks::DefineProperties(TFiler* Filer) {
  TPlotCustomShape::DefineProperties(Filer);
  // The last argument leaves the block out of a form when there are no item slots.
  Filer->DefineBinaryProperty(
      "Items", [this](TStream* S) { ReadItems(S); }, [this](TStream* S) { WriteItems(S); }, FItems.Count() > 0);
}

void TSeriesMarks::WriteItems(TStream* Stream) {
  const int Count = FItems.Count();
  // Goes straight to the stream before the writer exists, so it precedes anything the writer
  // buffers. ReadItems expects these 4 bytes first.
  Stream->WriteBuffer(&Count, 4);
  TWriter Writer(Stream, 1024);
  // One list is written per slot, so the place in the stream gives the index. Item fills an empty
  // slot, which keeps later items from shifting.
  for (int i = 0; i < Count; ++i) {
    Writer.WriteListBegin();
    Writer.WriteProperties(FItems.Item(i));
    Writer.WriteListEnd();
  }
}

void TSeriesMarks::ReadItems(TStream* Stream) {
  int Count = 0;
  // The count is checked before any item is created: 1000 items need at least 2000 bytes, so with
  // 500 left the block is refused. The product is taken in 64 bits because a large count would
  // overflow an int.
  Stream->ReadBuffer(&Count, 4);
  // Each item takes at least its two list markers.
  if (Count < 0 || Int64(Count) * 2 > Stream->Size() - Stream->Position())
    throw EReadError(Format("Marks items damaged: %d items claimed", {Count}));
  // Makes Clear keep these items. A block with a count of zero turns that off again.
  FItems.LoadedFromForm = Count > 0;
  // Made after the count is read, because the reader fetches ahead into its own buffer.
  TReader Reader(Stream, 1024);
  for (int i = 0; i < Count; ++i) {
    TMarksItem* Item = FItems.Item(i);
    // The number of properties is not stored, so reading goes on to the end marker. An item with
    // nothing set is just the two markers and keeps its defaults.
    Reader.ReadListBegin();
    while (!Reader.EndOfList()) Reader.ReadProperty(Item);
    Reader.ReadListEnd();
  }
}
