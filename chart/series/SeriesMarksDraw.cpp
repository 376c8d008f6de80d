// The marks' texts, their boxes' size and place, drawing (callout, box, symbol, text), the hit test
// and the overlap avoidance bar series use.
#include <algorithm>
#include <cmath>

#include "chart/chart/AxisPanel.h"
#include "chart/axes/ChartAxis.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/base/PlotHitTests.h"
#include "chart/canvas/PlotHtml.h"
#include "chart/series/SeriesMarks.h"
#include "platform/rtl/FormatFloat.h"

namespace {

// Turns each point into label text, measures that into a position and paints it, with callout,
// box, symbol and text in that order. DrawVisibleMarks drives the path: MarkTextOf, then
// PrepareMark, then DrawMark, which stores the position and draws it. MarkAtPixel and AvoidOverlap
// later work from those stored positions, so they know only marks that went through the store. The
// pixel margins are shared by the marks of a series and hold the last measurement, so a mark has
// to be drawn before the next one is prepared.
constexpr char MarkLineBreak = '\r';

TPoint Shifted(TPoint P, TPoint By) { return TPoint{P.x + By.x, P.y + By.y}; }

}  // namespace

// ---- texts ------------------------------------------------------------------------------------

AnsiString TChartSeries::MarkTextOf(int ValueIndex) {
  // A point's own lines win over the style and return early, so OnGetMarkText does not run for
  // them. The IfAny getters keep this lookup from creating items or text.
  if (TMarksItem* item = FMarks->Items().ItemIfAny(ValueIndex))
    if (TStrings* lines = item->TextIfAny(); lines && lines->Count() > 0) {
      AnsiString text;
      for (int i = 0; i < lines->Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines->Strings(i);
      }
      return text;
    }
  const AnsiString sep(1, FMarks->GetMultiLine() ? MarkLineBreak : ' ');
  auto value = [&] { return FormatFloat(FValueFormat, MandatoryValue(ValueIndex)); };
  // A point without a label shows its formatted value in the label's place.
  auto label = [&] {
    const AnsiString l = Label(ValueIndex);
    return l.empty() ? value() : l;
  };
  auto xText = [&] {
    const double x = NotMandatoryValueList()->Value(ValueIndex);
    return FHorizAxisObject ? FHorizAxisObject->ValueText(x) : FormatFloat(FValueFormat, x);
  };
  AnsiString text;
  switch (FMarks->GetStyle()) {
    case smsValue: text = value(); break;
    case smsPercent: text = PercentString(ValueIndex, false); break;
    case smsLabel: text = label(); break;
    case smsLabelPercent: text = label() + sep + PercentString(ValueIndex, false); break;
    case smsLabelValue: text = label() + sep + value(); break;
    case smsLegend:
      text = FParentChart ? FParentChart->LegendValueText(this, ValueIndex) : AnsiString();
      // The legend text arrives with column separators; on a single line they become spaces, while
      // with MultiLine on they stay in the text.
      if (!FMarks->GetMultiLine()) std::replace(text.begin(), text.end(), LegendColumnSeparator, ' ');
      break;
    case smsPercentTotal: text = PercentString(ValueIndex, true); break;
    case smsLabelPercentTotal: text = label() + sep + PercentString(ValueIndex, true); break;
    case smsXValue: text = xText(); break;
    case smsXY: text = xText() + sep + value(); break;
    case smsSeriesTitle: text = DisplayTitle(); break;
    case smsPointIndex: text = std::to_string(ValueIndex); break;
    case smsPercentRelative:
      // A first value of 0 relates nothing: its percentages read 0.
      if (ValueIndex == 0) text = FormatFloat(FPercentFormat, 100);
      else if (MandatoryValue(0) == 0) text = FormatFloat(FPercentFormat, 0);
      else text = FormatFloat(FPercentFormat, MandatoryValue(ValueIndex) * 100 / MandatoryValue(0));
      break;
  }
  // Runs last, so the handler gets the finished text.
  if (OnGetMarkText) OnGetMarkText(this, ValueIndex, text);
  return text;
}

int TSeriesMarks::MarkWidth(int Index) {
  if (!FSeries->ParentChart()) return 0;
  int lines = 0;
  // Width of the text alone: the margins, pen and symbol room that PrepareMark adds are not in it.
  // The line count is required by the call but not used.
  return FSeries->ParentChart()->WidestLineWidth(FSeries->MarkTextOf(Index), lines);
}

int TChartSeries::WidestMark() {
  int widest = 0;
  for (int i = 0; i < PointCount(); ++i)
    if (FMarks->ItemFor(i)->GetVisible()) widest = std::max(widest, FMarks->MarkWidth(i));
  return widest;
}

// ---- layout -----------------------------------------------------------------------------------

void TChartSeries::PrepareMark(TPlotCustomShape* Item, const AnsiString& Text, int X, int Y,
                               TSeriesMarkPosition& P) {
  TCanvas3D* c = FParentChart->Canvas3D();
  c->ApplyFont(Item->Font());
  TView3DOptions* view = FParentChart->View3DOptions();
  // A canvas without 3D text does not scale the font with the view, so it is done here: size 8 at
  // a zoom value of 150 becomes 12, and never less than 1. It has to come before the line height
  // is read, or the box would be measured for the unzoomed font.
  if (FParentChart->GetView3D() && !c->Supports3DText() && view->GetZoomText() && view->GetZoom() != 100)
    c->Font->SetSize(std::max(1, rnd(c->Font->GetSize() * view->ZoomValue() / 100)));
  const int lineHeight = c->TextLineHeight();
  int w, h;
  if (Item->GetTextFormat() == ttfHtml) {
    const TSize size = PlotHtmlTextSize(c, Text);
    w = size.cx;
    h = size.cy;
  } else {
    int lines = 0;
    w = FParentChart->WidestLineWidth(Text, lines);
    h = lines * lineHeight;
  }
  TMargins* margins = FMarks->Margins();
  // Must run before HorizPixels and VertPixels, which return what it computed. DrawMarkText reads
  // the same results to inset the text.
  margins->ComputePixels(w, h, lineHeight);
  w += margins->HorizPixels();
  h += margins->VertPixels();
  TSeriesMarksSymbol* symbol = FMarks->SymbolIfAny();
  const bool withSymbol = symbol && symbol->ShouldDraw();
  if (withSymbol) w += lineHeight - 4;
  // A visible pen adds its width beyond the first pixel, so a width of 3 adds 2; a hidden pen adds
  // 1.
  const int grow = Item->Pen()->GetVisible() ? Item->Pen()->GetWidth() - 1 : 1;
  w += grow;
  h += grow;
  P.Width = w;
  P.Height = h;
  P.ArrowEnd = TPoint{X, Y};
  P.ArrowStart = P.ArrowEnd;
  // The box is centred on X and its last row lies on Y: with h = 20 and Y = 100 it covers rows 81
  // to 100. The arrow starts with no length, as both of its ends are at X, Y.
  P.TopLeft = TPoint{X - w / 2, Y - h + 1};
  if (symbol) symbol->ShapeBounds = TRect{P.TopLeft.x + 2, P.TopLeft.y + 2, P.TopLeft.x + 2 + lineHeight,
                                          P.TopLeft.y + 2 + lineHeight};
}

void TChartSeries::DrawMark(int ValueIndex, const AnsiString& Text, TSeriesMarkPosition& Position) {
  FMarks->DrawMarkItem(ValueIndex, PointColor(ValueIndex), &Position, Text);
}

void TChartSeries::DrawVisibleMarks() {
  if (!FParentChart || FirstVisible < 0) return;
  TSeriesMarkPosition p;
  // At least 1, since the value is a divisor below. With 3, points 0, 3 and 6 get marks; the count
  // goes by point index and not from FirstVisible, so scrolling does not change which points are
  // marked.
  const int every = std::max(1, FMarks->GetDrawEvery());
  for (int i = FirstVisible; i <= LastVisible && i < PointCount(); ++i) {
    if (i % every != 0 || IsNullPoint(i)) continue;
    const AnsiString text = MarkTextOf(i);
    // Fetched after the text is made, so a change that an OnGetMarkText handler makes to this
    // point's item already counts here. The event also runs for points whose mark is hidden.
    TPlotCustomShape* item = FMarks->ItemFor(i);
    if (text.empty() || !item->GetVisible()) continue;
    PrepareMark(item, text, ScreenX(i), ScreenY(i), p);
    DrawMark(i, text, p);
  }
}

TPoint TSeriesMarks::MarkCorner(TSeriesMarkPosition* P) {
  TCustomAxisPanel* chart = FSeries->ParentChart();
  if (chart && chart->GetView3D() && !chart->Canvas3D()->Supports3DText()) {
    // Only the arrow end is projected; the box keeps its size and its offset from it. With
    // ArrowEnd (100, 100), TopLeft (80, 81) and a projected end of (130, 90), the corner becomes
    // (110, 71).
    const TPoint end = chart->Canvas3D()->ProjectPoint(P->ArrowEnd.x, P->ArrowEnd.y, ZPosition);
    return TPoint{end.x - (P->ArrowEnd.x - P->TopLeft.x), end.y - (P->ArrowEnd.y - P->TopLeft.y)};
  }
  return P->TopLeft;
}

// ---- drawing ----------------------------------------------------------------------------------

void TSeriesMarks::DrawMarkItem(int Index, TColor Colour, TSeriesMarkPosition* Position, const AnsiString& Text) {
  // Stored before drawing because DrawOneMark overwrites TopLeft with the projected corner. The
  // stored corner must stay unprojected: MarkAtPixel and OverlapBounds project it themselves and
  // would otherwise shift it twice.
  FPositions.StorePosition(Index, *Position);
  DrawOneMark(ItemFor(Index), Colour, Position, Text);
}

void TSeriesMarks::DrawOneMark(TPlotCustomShape* Item, TColor Colour, TSeriesMarkPosition* P,
                               const AnsiString& Text) {
  TCustomAxisPanel* chart = FSeries->ParentChart();
  if (!chart) return;
  TCanvas3D* c = chart->Canvas3D();
  // Drawn first, so that the box one Z step in front covers the line where they meet. The member
  // is tested directly because Callout() would create one.
  if (FCallout && (FCallout->GetVisible() || FCallout->Arrow()->GetVisible()))
    FCallout->DrawCallout(Colour, P->ArrowStart, P->HasMidPoint, ZPosition, P->ArrowEnd, P->MidPoint);
  if (Item->GetTransparent()) {
    c->Brush->SetStyle(bsClear);
    c->SelectBackMode(TRANSPARENT);
  } else {
    c->ApplyBrush(Item->Brush(), Item->GetColor(), Item->Brush()->GetColor());
  }
  c->ApplyPen(Item->Pen());
  P->TopLeft = MarkCorner(P);
  TRect box{P->TopLeft.x, P->TopLeft.y, P->TopLeft.x + P->Width, P->TopLeft.y + P->Height};
  // A user-placed corner is counted from the panel's top left, so the panel's offset is added for
  // drawing.
  if (P->UserPlaced) OffsetRect(&box, chart->PanelBounds.left, chart->PanelBounds.top);
  const int angle = FAngle % 360;
  Item->DrawInRect(box, angle, ZPosition + 1);
  const int lineHeight = c->TextLineHeight();
  TRect text = box;
  text.left += 2;
  if (FSymbol && FSymbol->ShouldDraw()) {
    // One symbol object serves all marks of the series, so it has to be coloured anew for each.
    FSymbol->PaintWith(Colour);
    FSymbol->DrawInRect(TRect{box.left + 4, box.top + 3, box.left + lineHeight - 1, box.top + lineHeight - 2},
                        angle, ZPosition + 1);
    text.left += FSymbol->ShapeBounds.right - FSymbol->ShapeBounds.left + 4;
  }
  // Without a clear brush and transparent background the text would paint over the box just
  // filled.
  c->Brush->SetStyle(bsClear);
  c->SelectBackMode(TRANSPARENT);
  c->ApplyFont(Item->Font());
  DrawMarkText(Item, text, Text);
}

void TSeriesMarks::DrawMarkText(TPlotCustomShape* Item, const TRect& R, const AnsiString& Text) {
  TCanvas3D* c = FSeries->ParentChart()->Canvas3D();
  const int left = FMargins->LastLeft(), top = FMargins->LastTop();
  const int right = FMargins->LastRight(), bottom = FMargins->LastBottom();
  // The centre of the area inside the margins: left 10, right 110 and margins of 5 and 15 give (10
  // + 5 + 110 - 15) / 2 = 55.
  const int xc = (R.left + left + R.right - right) / 2, yc = (R.top + top + R.bottom - bottom) / 2;
  int x = xc;
  // The canvas alignment and x belong together: x is the centre, right or left edge that each line
  // is anchored to.
  switch (FTextAlign) {
    case taCenter: c->SetTextAlign(TA_CENTER); break;
    case taRightJustify:
      c->SetTextAlign(TA_RIGHT);
      x = R.right - right;
      break;
    case taLeftJustify:
      c->SetTextAlign(TA_LEFT);
      x = R.left + left;
      break;
  }
  if (Item->GetTextFormat() == ttfHtml) {
    // HTML text goes out whole, without the line splitting and rotation below.
    c->TextOutEx(x, R.top + top, Text, true);
    return;
  }
  const int lineHeight = c->TextLineHeight();
  const bool pen = Item->Pen()->GetVisible();
  const int penGrow = pen ? (Item->Pen()->GetWidth() - 1) / 2 : 0;
  const double radians = FAngle * M_PI / 180;
  int line = 0;
  size_t start = 0;
  // Runs one step past the end so that the last line, which has no break after it, is drawn too.
  // "A\r\nB" gives "A" at i = 1 and "\nB" at i = 4, whose leading line feed is then dropped.
  for (size_t i = 0; i <= Text.size(); ++i) {
    if (i < Text.size() && Text[i] != MarkLineBreak) continue;
    AnsiString piece = Text.substr(start, i - start);
    if (!piece.empty() && piece.back() == '\n') piece.pop_back();
    if (!piece.empty() && piece.front() == '\n') piece.erase(0, 1);
    start = i + 1;
    int px = x, py;
    if (FAngle == 0) {
      py = R.top + top + line * lineHeight + penGrow;
    } else {
      const int d = line * lineHeight + yc - R.bottom - bottom + penGrow;
      // The distance d is turned by the angle about the centre. At 90 degrees the sine is 1 and
      // the cosine 0, so successive lines step right by lineHeight while py stays at yc.
      px = rnd(std::sin(radians) * d) + xc + (FAngle == 90 ? 1 : 0);
      py = rnd(std::cos(radians) * d) + yc;
    }
    // A canvas with 3D text places the line by its Z itself; for the others MarkCorner has already
    // projected the box.
    if (c->Supports3DText()) {
      if (FAngle != 0) c->RotateLabel3D(px, py, ZPosition, piece, FAngle);
      else c->TextOut3D(px, py, ZPosition, piece);
    } else {
      c->RotateLabel(px, py, piece, FAngle);
    }
    ++line;
  }
}

void TCallout::DrawCallout(TColor Colour, TPoint Start, bool HasMid, int Z, TPoint End, TPoint Mid) {
  if (!FSeries || !FSeries->ParentChart()) return;
  TCustomAxisPanel* chart = FSeries->ParentChart();
  TCanvas3D* c = chart->Canvas3D();
  const TPoint corner{chart->PanelBounds.left, chart->PanelBounds.top};
  if (corner.x != 0 || corner.y != 0) {
    Start = Shifted(Start, corner);
    End = Shifted(End, corner);
    Mid = Shifted(Mid, corner);
  }
  const bool is3D = chart->GetView3D();
  if (FArrow->GetVisible()) {
    // The order matters: the clear brush and the arrow's own pen replace what ApplyPenBrush has
    // set.
    ApplyPenBrush(c, Colour);
    c->Brush->SetStyle(bsClear);
    c->ApplyPen(FArrow.get());
    if (FArrowHead != ahNone) {
      // The head points from the mark to the series point. This form is a straight line and
      // ignores the middle point.
      c->Arrow(FArrowHead == ahSolid, End, Start, FArrowHeadSize, FArrowHeadSize, Z, 100);
    } else if (is3D) {
      c->MoveTo3D(Start.x, Start.y, Z);
      if (HasMid) c->LineTo3D(Mid.x, Mid.y, Z);
      c->LineTo3D(End.x, End.y, Z);
    } else {
      c->MoveTo(Start.x, Start.y);
      if (HasMid) c->LineTo(Mid.x, Mid.y);
      c->LineTo(End.x, End.y);
    }
  }
  // The pointer shape and an arrow head would both sit at Start, so the shape is drawn only
  // without a head. The shape is painted at screen coordinates, hence the projection in 3D.
  if (FArrowHead == ahNone && FVisible) {
    const TPoint at = is3D ? c->ProjectPoint(Start.x, Start.y, Z) : Start;
    ApplyPenBrush(c, FBrush->GetColor());
    PaintShape(c, false, FStyle, FBrush->GetColor(), at.x, at.y, FHorizSize, FVertSize);
  }
}

// ---- hit test and overlap ---------------------------------------------------------------------

int TSeriesMarks::MarkAtPixel(int X, int Y) {
  const int every = std::max(1, FDrawEvery);
  // Goes backwards because later marks are drawn over earlier ones, so the topmost mark under the
  // pixel wins.
  for (int i = FPositions.Count() - 1; i >= 0; --i) {
    TSeriesMarkPosition* p = FPositions.Get(i);
    if (!p || i % every != 0) continue;
    const TPoint corner = MarkCorner(p);
    const TRect box{corner.x, corner.y, corner.x + p->Width, corner.y + p->Height};
    if (FAngle > 0) {
      const auto turned = RotatedCorners(box, FAngle % 360);
      if (PolygonContains(TPoint{X, Y}, turned.data(), 3)) return i;
    } else if (X >= box.left && X <= box.right && Y >= box.top && Y <= box.bottom) {
      return i;
    }
  }
  return -1;
}

TRect TSeriesMarks::OverlapBounds(TSeriesMarkPosition* P, TPlotCustomShape* Item) {
  TRect r{P->TopLeft.x, P->TopLeft.y, P->TopLeft.x + P->Width, P->TopLeft.y + P->Height};
  r.right += Item->Pen()->GetWidth();
  r.bottom += Item->Pen()->GetWidth();
  // A shape whose shadow was set to none has none.
  if (TPlotShadow* shadow = Item->Shadow()) {
    // A shadow widens the box only on the side it falls: a horizontal size of 3 moves the right
    // edge by 3, and -3 moves the left edge by 3 the other way.
    const int h = shadow->GetHorizSize(), v = shadow->GetVertSize();
    (h > 0 ? r.right : r.left) += h;
    (v > 0 ? r.bottom : r.top) += v;
  }
  const TPoint corner = MarkCorner(P);
  OffsetRect(&r, corner.x - P->TopLeft.x, corner.y - P->TopLeft.y);
  return r;
}

void TSeriesMarks::AvoidOverlap(int FromIndex, int ToIndex, TSeriesMarkPosition& P) {
  const TRect mine = OverlapBounds(&P, ItemFor(ToIndex));
  // The bounds of the marks from FromIndex up to ToIndex, kept from the calls before while they asked
  // about fewer of the same marks and none of those changed since (a new drawing starts again).
  const int from = std::max(0, FromIndex);
  // Storing mark ToIndex itself does not spoil the kept boxes. After a call for mark 5, To is 5;
  // storing mark 5 sets ChangedFrom to 5, which is not below To, so the call for mark 6 only has
  // to add mark 5.
  if (from != FPlaced.From() || ToIndex < FPlaced.To() || FPositions.ChangedFrom() < FPlaced.To()) FPlaced.Reset(from);
  for (int i = FPlaced.To(); i < ToIndex; ++i)
    if (TSeriesMarkPosition* other = FPositions.Get(i)) FPlaced.Add(OverlapBounds(other, ItemFor(i)));
  FPlaced.SetTo(std::max(FPlaced.To(), ToIndex));
  // Called once the boxes are taken up, so that only later changes count against them.
  FPositions.Seen();
  // Each mark met moves this one clear of it, as measured from where this one stood first.
  FPlaced.ForEachMeeting(mine, [&](const TRect& theirs) {
    // If this mark's top is the higher one it moves up, else down. Rows 10 to 30 against 20 to 40
    // give 10, so it ends at 0 to 20; rows 25 to 45 give -15, so it ends at 40 to 60. ArrowStart
    // is left alone, so the arrow stretches to follow the box.
    const int delta = mine.top < theirs.top ? mine.bottom - theirs.top : mine.top - theirs.bottom;
    P.TopLeft.y -= delta;
    P.ArrowEnd.y -= delta;
    if (P.HasMidPoint) P.MidPoint.y -= delta;
  });
}
