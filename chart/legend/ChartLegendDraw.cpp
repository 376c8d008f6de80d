// Laying the legend out beside the plot (rows, columns, position and size), drawing its box, title,
// texts, symbols, check boxes and dividing lines, and taking its room from the plot rectangle.
#include <algorithm>

#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
#include "chart/legend/PlotCheckButton.h"
#include "chart/canvas/PlotHtml.h"
#include "chart/series/SeriesSupport.h"
#include "platform/rtl/StringList.h"

namespace {

// Shadows may have been set to none: they then take no room.
int VertShadow(TPlotShadow* S) { return S && S->GetVisible() ? S->GetVertSize() : 0; }
int HorizShadow(TPlotShadow* S) { return S && S->GetVisible() ? S->GetHorizSize() : 0; }
// The room a symbol's shadow takes beside it: its offset, and a smooth one blurs as far again.
int SymbolShadowRoom(TPlotShadow* S) {
  // A shadow 3 pixels wide takes 3, or 6 when smooth. Zero and negative widths pass through
  // unchanged, so callers that add room test for more than zero or accept a smaller sum.
  const int h = HorizShadow(S);
  return h > 0 && S->GetSmooth() ? 2 * h : h;
}
int PenWidth(TChartPen* P) { return P->GetVisible() ? P->GetWidth() : 0; }

// These two tests tell DrawItems which text column to align right. A style may be in both lists,
// as ltsXAndValue is, and then both columns line up on their right edges.
bool RightAlignsFirst(TLegendTextStyle S) {
  switch (S) {
    case ltsLeftValue: case ltsLeftPercent: case ltsXValue: case ltsValue: case ltsPercent: case ltsXAndValue:
    case ltsXAndPercent: return true;
    default: return false;
  }
}
bool RightAlignsSecond(TLegendTextStyle S) {
  return S == ltsRightValue || S == ltsRightPercent || S == ltsXAndValue || S == ltsXAndPercent;
}

// One draw of the legend: the layout first, then the picture.
class TLegendPainter {
 public:
  // The painter borrows the canvas, title and symbol from the chart and legend and owns none of
  // them, so it must not outlive the call that made it.
  TLegendPainter(TChartLegend* Legend, TCustomChart* Chart)
      : L(*Legend), Chart(*Chart), C(Chart->Canvas3D()), Title(Legend->Title()), Sym(Legend->Symbol()) {}

  void Run();

 private:
  void Measure();
  void GatherTexts();
  int TextWidthOf(const AnsiString& Text);
  int TitleTextWidth();
  bool Layout();
  void DrawTitle();
  void DrawItems();
  void DrawSymbol(TChartSeries* Series, int Point, TRect R);
  void AdjustPlot();
  TLegendItem* CustomItem(int Position);

  // Results that must survive the draw (bounds, rows, columns, item height, last index) go into
  // the legend itself, where Clicked reads them later. The plain members below serve this one draw
  // only.
  TChartLegend& L;
  TCustomChart& Chart;
  TCanvas3D* C;
  TLegendTitle* Title;
  TLegendSymbol* Sym;
  int F = 0;           // the frame's width
  int N = 0;           // items listed
  int S = 0;           // a blank's width
  int H = 0;           // item height
  int W = 0;           // both text columns
  int TitleHeight = 0, TitleWidth = 0;
  int TopMargin = 0;
  int BoxColumn = 0;   // x of the check boxes
  bool Boxes = false;
};

// Returns null unless the list is marked Custom and the slot is filled. The position is tested
// first because Item would grow the list and create an entry for a missing position.
TLegendItem* TLegendPainter::CustomItem(int Position) {
  TLegendItems* items = L.ItemsIfAny();
  if (!items || !items->Custom || Position >= items->Count() || !items->Items(Position)) return nullptr;
  return items->Item(Position);
}

int TLegendPainter::TextWidthOf(const AnsiString& Text) {
  if (L.GetTextFormat() == ttfHtml) return PlotHtmlTextSize(C, Text).cx;
  return C->TextWidth(Text);
}

// The order matters: HasCheckBoxes reads EffectiveStyle, and CalcItemCount reads both the style
// and the first value. The legend font must be the current one on leaving, since GatherTexts
// measures with whatever font is applied.
void TLegendPainter::Measure() {
  L.EffectiveStyle = L.CalcLegendStyle();
  Boxes = L.HasCheckBoxes();
  F = PenWidth(L.Pen());
  // A bevel replaces the pen's width in F; the two are not added.
  if (L.GetBevel() != bvNone) F = L.GetBevelWidth();
  // Paging.
  const int perPage = Chart.Pages()->GetMaxPointsPerPage();
  // Only a list of values follows the chart's page. The first value is set before counting because
  // CalcItemCount subtracts it: with 25 points and a page starting at 10, the count is 15, which a
  // page size of 10 then cuts to 10.
  const bool pageRule = perPage > 0 && L.EffectiveStyle == lsValues && L.GetCurrentPage();
  if (pageRule) L.SetFirstValue(Chart.Pages()->FirstValueIndex());
  else if (perPage > 0 && L.EffectiveStyle != lsValues) L.SetFirstValue(0);
  N = L.CalcItemCount();
  if (pageRule) N = std::min(N, perPage);
  L.ItemCount = N;

  Chart.LegendBackColor = L.GetColor();
  C->ApplyFont(L.Font());
  S = C->TextWidth(" ");
  H = C->TextHeight("W");
  // Rows with check boxes are at least 17 pixels high before spacing is added, so small fonts
  // still leave room for the box.
  if (Boxes && H <= 16) H = 17;
  H += L.GetVertSpacing();
  // Dividing lines run between rows only in a vertical legend, so only there do they add to the
  // row height.
  if (L.IsVertical() && L.DividingLines()->GetVisible()) H += L.DividingLines()->GetWidth();
  L.ItemHeight = H;
  TopMargin = rnd(H * 0.1);

  L.TitleDrawn = Title->GetVisible() && !Title->Text()->Text().empty();
  if (L.TitleDrawn) {
    // The title is measured in its own font, one line height for each line of text; an opaque one
    // adds 2 pixels and its frame above and below.
    C->ApplyFont(Title->Font());
    TitleHeight = Title->Text()->Count() * C->TextHeight("W");
    if (!Title->GetTransparent()) TitleHeight += 2 + 2 * PenWidth(Title->Pen());
    TitleWidth = TitleTextWidth();
    C->ApplyFont(L.Font());
  }
}

// Expects the title font to be applied already. The extra "W" pays for the half "W" that DrawTitle
// leaves free at either end of a line.
int TLegendPainter::TitleTextWidth() {
  int widest = 0;
  for (int i = 0; i < Title->Text()->Count(); ++i) widest = std::max(widest, C->TextWidth(Title->Text()->Strings(i)));
  int w = widest + C->TextWidth("W");
  if (!Title->GetTransparent()) w += 2 * PenWidth(Title->Pen()) + HorizShadow(Title->Shadow());
  return w;
}

// Needs LastIndex from Layout and fills ItemTexts, ColumnWidths and W. The texts are stored by
// drawn position, not by item index.
void TLegendPainter::GatherTexts() {
  const int first = L.GetFirstValue();
  // When nothing fits, LastIndex is first - 1 and the list becomes empty; the clamp keeps a
  // negative size from turning into a huge unsigned one.
  L.ItemTexts.assign(size_t(std::max(0, L.LastIndex - first + 1)), TLegendItemText{});
  for (int index = first; index <= L.LastIndex; ++index) {
    // Inverted lists count back from the end: with first 2 and last 4, index 4 goes to position 0
    // and index 2 to position 2.
    const int position = L.GetInverted() ? L.LastIndex - index : index - first;
    AnsiString text;
    Chart.GetLegendText(&L, index, text);
    TLegendItemText& item = L.ItemTexts[size_t(position)];
    // Text up to the first separator is column one, and text up to the next is column two;
    // whatever follows a second separator is dropped.
    const size_t split = text.find(LegendColumnSeparator);
    item.Text = text.substr(0, split);
    if (split != AnsiString::npos) {
      item.Text2 = text.substr(split + 1);
      item.Text2 = item.Text2.substr(0, item.Text2.find(LegendColumnSeparator));
    }
  }
  L.ColumnWidths[0] = L.ColumnWidths[1] = 0;
  for (size_t p = 0; p < L.ItemTexts.size(); ++p) {
    // Texts the user has set are measured in place of the chart's, because DrawItems will draw
    // those.
    const TLegendItem* custom = CustomItem(int(p));
    const AnsiString& t1 = custom ? custom->GetText() : L.ItemTexts[p].Text;
    const AnsiString& t2 = custom ? custom->GetText2() : L.ItemTexts[p].Text2;
    L.ColumnWidths[0] = std::max(L.ColumnWidths[0], TextWidthOf(t1));
    L.ColumnWidths[1] = std::max(L.ColumnWidths[1], TextWidthOf(t2));
  }
  // An empty column takes no room. With widths 30 and 40 and a blank of 4, W is 33 + 43 = 76.
  W = 0;
  for (int w : L.ColumnWidths)
    if (w > 0) W += w + S - 1;
}

// Rows, columns, position and size; False when nothing is listed.
bool TLegendPainter::Layout() {
  TRect& box = L.ShapeBounds;
  const TRect& plot = Chart.PlotRect;
  const bool custom = L.GetCustomPosition();
  const int first = L.GetFirstValue();
  // The vertical layout calls this before counting rows, as its top edge is already known. The
  // horizontal one must wait until the height is known, because a bottom legend gets its top from
  // it.
  auto firstItemTop = [&] {
    int t = box.top;
    if (L.TitleDrawn) {
      t += TitleHeight + 2;
      if (!Title->GetTransparent()) t += std::abs(VertShadow(Title->Shadow()));
    }
    return t;
  };
  if (L.IsVertical()) {
    if (!custom) box.top = Chart.PanelBounds.top + rnd(L.GetTopPos() * (Chart.PanelBounds.bottom - Chart.PanelBounds.top) * 0.01);
    L.FirstItemTop = firstItemTop();
    L.Columns = 1;
    const int T = L.FirstItemTop;
    // Whole rows between the first item and the plot's bottom: with plot top 10, height 280, F 1,
    // T 40 and H 16, it is 248 / 16 = 15, then limited to N.
    L.Rows = T < plot.bottom && H > 0 ? (plot.top + Chart.PlotHeight - 2 * F - T) / H : 0;
    L.Rows = std::max(0, std::min(L.Rows, N));
    L.LastIndex = std::min(N, L.Rows) + first - 1;
    // The texts must come before the symbol, since CalcWidth may take a percentage of W.
    GatherTexts();
    L.SymbolWidth = L.EffectiveStyle == lsSeriesGroups ? 0 : Sym->CalcWidth(W, H);
  } else {
    // All items are measured first, because the column width depends on the widest of them; the
    // list is cut to what fits further down.
    L.LastIndex = first + N - 1;
    GatherTexts();
    L.SymbolWidth = Sym->CalcWidth(W, H);
    if (!custom) {
      if (L.GetAlignment() == laBottom) {
        // The gap leaves room for the frame and shadow below the box. OnResize is called with this
        // gap here, but with the legend's width in the vertical layout.
        int gap = F + 1 + VertShadow(L.Shadow());
        if (L.OnResize) L.OnResize(&L, gap);
        box.bottom = plot.bottom - gap;
      } else {
        box.top = plot.top + F + 1;
      }
    }
    const int itemWidth = L.SymbolWidth + W + 8 + (Boxes ? 27 : 0);
    // With a plot width of 400, F 1, W 60 and a symbol of 12, an item takes 80 pixels and 390 / 80
    // gives 4 columns.
    L.Columns = 8 >= plot.right || itemWidth <= 0 ? 0 : (Chart.PlotWidth - 2 * F - 8) / itemWidth;
    L.Columns = std::max(0, std::min(L.Columns, N));
    // Rounds up: 10 items in 4 columns need 3 rows. If the row limit is 2, only 4 * 2 = 8 items
    // remain and LastIndex becomes first + 7.
    L.Rows = L.Columns < 1 ? 0 : N / L.Columns + (N % L.Columns ? 1 : 0);
    L.Rows = std::min(L.Rows, L.GetMaxNumRows());
    L.LastIndex = std::min(N, L.Columns * L.Rows) + first - 1;
    L.ItemTexts.resize(size_t(std::max(0, L.LastIndex - first + 1)));
  }
  // An empty range ends here, and Run then draws nothing and leaves the plot rectangle as it was.
  if (L.LastIndex < first) return false;

  int height = H * L.Rows + 2 + 2 * TopMargin;
  if (L.TitleDrawn) {
    height += TitleHeight + 4;
    if (!Title->GetTransparent()) height += std::abs(VertShadow(Title->Shadow()));
  }
  // The row height absorbs a symbol shadow of up to a sixth of H; only the excess is added. With H
  // 18 and a shadow of 5, that is 2 pixels.
  if (Sym->Visible && VertShadow(Sym->Shadow()) - H / 6 > 0) height += VertShadow(Sym->Shadow()) - H / 6;
  // A bottom legend keeps its lower edge and grows upward; the others keep their top and grow
  // downward.
  if (L.GetAlignment() == laBottom && !custom) box.top = box.bottom - height;
  else box.bottom = box.top + height;
  if (!L.IsVertical()) L.FirstItemTop = firstItemTop();

  int x0;
  if (L.IsVertical()) {
    int width = W + 12;
    if (L.EffectiveStyle != lsSeriesGroups) {
      width += L.SymbolWidth;
      if (Sym->Visible) width += SymbolShadowRoom(Sym->Shadow());
    }
    if (L.OnResize) L.OnResize(&L, width);
    // The title is compared after OnResize has run, so a wide title can still widen the box.
    if (L.TitleDrawn) width = std::max(width, TitleWidth);
    if (custom || L.GetAlignment() == laLeft) {
      if (!custom) box.left = plot.left + F + 1;
    } else {
      const int right = plot.right - HorizShadow(L.Shadow()) - F - 1;
      // The 15 pixels for check boxes are taken on the left and skipped again by x0, so the right
      // edge stays put: with right 390 and width 100, left is 275, x0 is 290 and box.right is 390.
      box.left = right - width - (Boxes ? 15 : 0);
    }
    x0 = Boxes ? box.left + 15 : box.left;
    box.right = x0 + width;
  } else {
    // Amounts to W + SymbolWidth + 8 per column plus 6 at the edge, the same step DrawItems uses,
    // with 15 more for a check box. Change the two together, or items drift out of the box.
    int c = L.Columns * (W + L.SymbolWidth + 6) + 6 + 2 * L.Columns;
    if (Boxes) c += 15 * L.Columns + 4;
    if (L.TitleDrawn) c = std::max(c, TitleWidth);
    const int half = std::min(Chart.PlotWidth, c) / 2;
    // Here TopPos shifts the legend sideways from the plot's centre, as a percentage of the panel
    // width left free: with TopPos 10, a panel of 500 and half 100, it moves 30 pixels right.
    if (!custom)
      box.left = rnd(L.GetTopPos() * (Chart.PanelBounds.right - Chart.PanelBounds.left - 2 * half) * 0.01) +
                 Chart.PlotXCenter - half;
    box.right = box.left + 2 * half;
    x0 = Boxes ? box.left + 15 : box.left;
  }
  BoxColumn = box.left + 4;
  if (Sym->Position == spLeft) {
    L.XSymbol = x0 + 6;
    L.XText = x0 + L.SymbolWidth + 10;
    // The symbol's shadow would otherwise fall on the text, so the text moves over by the same
    // room.
    if (Sym->Visible && SymbolShadowRoom(Sym->Shadow()) > 0) L.XText += SymbolShadowRoom(Sym->Shadow());
  } else {
    L.XText = x0 + 6;
    L.XSymbol = x0 + W + 6;
  }
  return true;
}

// Relies on TitleHeight from Measure and on the bounds from Layout, and puts the legend font back
// at the end for DrawItems.
void TLegendPainter::DrawTitle() {
  const TRect& box = L.ShapeBounds;
  TRect r{box.left + 2, box.top + 2, box.right - 2, box.top + 2 + TitleHeight};
  if (!Title->GetTransparent()) {
    const int h = HorizShadow(Title->Shadow()), v = VertShadow(Title->Shadow());
    // The rectangle shrinks on the side where the shadow falls, so the shadow stays inside the
    // box: an offset of -3 moves the left edge 3 pixels in, and 3 moves the right edge in.
    if (h < 0) r.left -= h;
    else r.right -= h;
    if (v < 0) r.top -= v;
  }
  Title->ShapeBounds = r;
  Title->Draw();
  C->ApplyFont(Title->Font());
  C->SetTextAlign(TA_LEFT);
  C->SelectBackMode(TRANSPARENT);
  const int lineHeight = C->TextHeight("W"), halfW = C->TextWidth("W") / 2;
  TStrings* text = Title->Text();
  if (Title->GetTextFormat() == ttfHtml) {
    // HTML goes out as one text from the left; TextAlignment applies only to plain lines.
    C->TextOutEx(r.left + halfW, r.top + 1, text->Text(), true);
  } else {
    for (int i = 0; i < text->Count(); ++i) {
      const AnsiString& line = text->Strings(i);
      int x = r.left + halfW;
      if (Title->TextAlignment == taRightJustify) x = r.right - C->TextWidth(line) - halfW;
      else if (Title->TextAlignment == taCenter) x = (r.left + r.right) / 2 - C->TextWidth(line) / 2;
      C->TextOut(x, r.top + 1 + i * lineHeight, line);
    }
  }
  C->ApplyFont(L.Font());
}

// An OnDraw handler replaces the drawing entirely and is called even when the symbol has no width.
// Next in line is the series, and the plain box below serves items without one.
void TLegendPainter::DrawSymbol(TChartSeries* Series, int Point, TRect R) {
  if (Sym->OnDraw) {
    Sym->OnDraw(Sym, Series, Point, R);
    return;
  }
  if (L.SymbolWidth <= 0) return;
  if (Series) {
    Series->DrawLegendSymbol(Point, R);
    return;
  }
  TPlotShadow* shadow = Sym->Shadow();
  if (shadow->GetVisible() && shadow->GetSize() > 0) shadow->Draw(C, R);
  if (!Sym->DefaultPen) C->ApplyPen(Sym->Pen());
  if (Sym->Gradient()->GetVisible()) {
    Sym->Gradient()->SetEndColor(clWhite);
    Sym->Gradient()->Draw(C, R);
    // The brush is cleared so that the outline drawn next does not paint over the gradient.
    C->Brush->SetStyle(bsClear);
  } else {
    C->Brush->SetStyle(bsSolid);
    C->Brush->SetColor(clWhite);
  }
  if (C->Pen->GetStyle() != psClear && (Sym->DefaultPen || Sym->Pen()->GetVisible()))
    C->Rectangle(R.left, R.top, R.right, R.bottom);
}

// k counts drawn positions from the top, while index names the listed item; texts and items are
// looked up by position. Unless the user has customised the items, each draw records them afresh.
void TLegendPainter::DrawItems() {
  TChartSeries* legendSeries = L.GetLegendSeries();
  TLegendItems* items = L.Items();
  if (!items->Custom) {
    // Clearing would repaint the chart; the draw rewrites the items anyway.
    const bool repaint = Chart.RepaintOnChange;
    Chart.RepaintOnChange = false;
    items->Clear();
    Chart.RepaintOnChange = repaint;
  }
  const TRect box = L.ShapeBounds;
  const int first = L.GetFirstValue(), last = L.LastIndex;
  const int spacing = L.GetVertSpacing();
  // Half the frame's width rounded up, 1 for a width of 1 or 2 and 2 for 3, keeps the dividing
  // lines off the frame.
  const int f = L.Pen()->GetVisible() ? (L.Pen()->GetWidth() + 1) / 2 : 0;
  const int count = last - first + 1;
  for (int k = 0; k < count; ++k) {
    const int index = L.GetInverted() ? last - k : first + k;
    const int p = k;
    if (p >= N) break;
    // Set again for each item, because the symbol drawn before may have left a white solid brush
    // behind.
    C->Brush->SetColor(L.GetColor());
    C->Brush->SetStyle(bsClear);
    C->SelectBackMode(TRANSPARENT);
    Chart.LegendSymbolPen = Sym->DefaultPen ? nullptr : Sym->Pen();

    int xText = L.XText, xSymbol = L.XSymbol, xBox = BoxColumn;
    int y = L.FirstItemTop + TopMargin + 1;
    int row = p, offset = 0;
    if (!L.IsVertical()) {
      row = p / L.Columns;
      // With 4 columns, position 5 lands in row 1, column 1, one step to the right.
      offset = (p % L.Columns) * (W + L.SymbolWidth + 8 + (Boxes ? 15 : 0));
      xText += offset;
      xSymbol += offset;
      xBox += offset;
    }
    y += H * row + spacing / 2;
    if (Chart.OnGetLegendPos) Chart.OnGetLegendPos(&Chart, index, xText, y, xSymbol);

    TChartSeries* series = nullptr;
    switch (L.EffectiveStyle) {
      // The flag follows the check boxes just as CalcItemCount does: inactive series are listed
      // only when there are boxes to switch them on.
      case lsSeries: case lsLastValues: series = Chart.LegendSeries(index, !L.GetCheckBoxes()); break;
      case lsValues: series = legendSeries; break;
      default: break;
    }
    if (L.GetFontSeriesColor() && series) {
      C->Font->SetColor(L.EffectiveStyle == lsValues ? series->LegendColorOf(index) : series->SeriesColor());
    } else if (L.GetFontSeriesColor()) {
      // Without a series the legend's own colour is restored, or the item would keep the colour of
      // the one before.
      C->Font->SetColor(L.Font()->GetColor());
    }

    // The two text columns.
    TLegendItem* custom = CustomItem(p);
    const TLegendItemText& texts = L.ItemTexts[size_t(p)];
    const int textY = y + (Boxes ? 1 : 0);
    const bool html = L.GetTextFormat() == ttfHtml;
    int x = xText - 2;
    unsigned align0 = TA_LEFT;
    int left0 = x;
    for (int col = 0; col < 2; ++col) {
      const AnsiString& text = custom ? (col == 0 ? custom->GetText() : custom->GetText2())
                                      : (col == 0 ? texts.Text : texts.Text2);
      const bool right = L.EffectiveStyle != lsSeries &&
                         (col == 0 ? RightAlignsFirst(L.GetTextStyle()) : RightAlignsSecond(L.GetTextStyle()));
      // Right-aligned text is anchored at the column's right edge: with x 50 and a width of 30 it
      // ends at 80.
      int at = right ? x + L.ColumnWidths[col] : x;
      int atY = textY;
      unsigned align = right ? TA_RIGHT : TA_LEFT;
      // A custom item places only its first column; the second keeps the computed position.
      if (col == 0 && custom) at = custom->Left, atY = custom->Top, align = custom->Align;
      if (col == 0) align0 = align, left0 = at;
      C->SetTextAlign(align);
      if (!text.empty()) C->TextOutEx(at, atY, text, html);
      x += L.ColumnWidths[col] + S;
    }
    C->SetTextAlign(TA_LEFT);

    // The symbol's rectangle.
    TRect r;
    if (custom) {
      r = custom->SymbolRect;
    } else {
      r = TRect{xSymbol, y + 2, xSymbol + L.SymbolWidth, y + H + 1 - (spacing + 3)};
      // Continuous symbols reach the row's edges so that neighbours join up, while the first keeps
      // its upper gap and the last its lower one.
      if (Sym->Continuous) {
        if (p > 0) r.top = y;
        if (p < count - 1) r.bottom = y + H + 1;
      }
      TLegendItem* item = items->Item(p);
      // Fill does not mark the list as custom, so the next draw is free to rewrite it.
      item->Fill(left0, textY, texts.Text, texts.Text2, align0);
      item->SymbolRect = r;
    }

    // Symbol and check box.
    const int boxY = y + (H - spacing - 11) / 2 - 1;
    auto checkBox = [&](bool Checked) {
      DrawCheckButton(xBox, boxY, C->ReferenceCanvas, Checked, L.GetColor(), L.GetCheckBoxesStyle() == cbsCheck);
    };
    switch (L.EffectiveStyle) {
      case lsSeriesGroups:
        if (Boxes && index < Chart.SeriesGroups()->Count())
          checkBox(Chart.SeriesGroups()->Group(index)->GetActive() != gaNo);
        break;
      case lsSeries:
      case lsLastValues:
        if (series) {
          if (Boxes) checkBox(series->GetActive());
          DrawSymbol(series, -1, r);
        }
        break;
      default:
        DrawSymbol(series, series ? series->LegendIndexToPoint(index) : index, r);
        break;
    }

    // Dividing lines.
    TChartHiddenPen* lines = L.DividingLines();
    // Vertical legends get a line above every row but the first. Horizontal ones get one line per
    // column after the first, drawn from row 0 only, since it spans the full height.
    if (lines->GetVisible() && p > 0 && (L.IsVertical() || row == 0)) {
      C->ApplyPen(lines);
      if (L.IsVertical()) C->HorizLine(box.left + f, box.right - f, y - spacing / 2);
      else C->VertLine(box.left + offset + 2, box.top + f, box.bottom - f);
    }
  }
}

// Must follow the layout and drawing, which work from the uncut plot. A custom plot rectangle, a
// custom legend position or ResizeChart turned off leaves the plot alone.
void TLegendPainter::AdjustPlot() {
  if (Chart.CustomPlotRect || !L.GetResizeChart() || L.GetCustomPosition()) return;
  TRect& plot = Chart.PlotRect;
  const TRect& box = L.ShapeBounds;
  switch (L.GetAlignment()) {
    case laLeft: plot.left = box.right; break;
    case laRight: plot.right = box.left; break;
    case laTop: plot.top = box.bottom + VertShadow(Chart.Shadow()); break;
    case laBottom: plot.bottom = box.top; break;
  }
  if (L.IsVertical()) {
    // A margin of 0 means a share of the plot: 3 percent of a width of 400 is 12 pixels. PlotWidth
    // is not touched by the cut above.
    const int m = L.GetHorizMargin() ? L.GetHorizMargin() : 3 * Chart.PlotWidth / 100;
    if (L.GetAlignment() == laLeft) plot.left += m;
    else plot.right -= m;
  } else {
    const int m = L.GetVertMargin() ? L.GetVertMargin() : 4 * Chart.PlotHeight / 100;
    if (L.GetAlignment() == laTop) plot.top += m;
    else plot.bottom -= m;
  }
}

// A custom position is held relative to the panel, so the box is shifted by the panel's corner for
// the draw and shifted back afterwards; without the second shift it would wander with each draw.
void TLegendPainter::Run() {
  TRect& box = L.ShapeBounds;
  const bool custom = L.GetCustomPosition();
  if (custom && L.GetPositionUnits() == muPercent) {
    // Percent units move only the corner; the size is carried over.
    const int w = box.right - box.left, h = box.bottom - box.top;
    box.left = rnd(L.GetLeftPercent() * (Chart.PanelBounds.right - Chart.PanelBounds.left) * 0.01);
    box.top = rnd(L.GetTopPercent() * (Chart.PanelBounds.bottom - Chart.PanelBounds.top) * 0.01);
    box.right = box.left + w;
    box.bottom = box.top + h;
  }
  const TPoint origin{Chart.PanelBounds.left, Chart.PanelBounds.top};
  if (custom) OffsetRect(&box, origin.x, origin.y);
  Measure();
  if (Layout()) {
    if (Chart.OnGetLegendRect) Chart.OnGetLegendRect(&Chart, box);
    L.Draw();
    if (L.TitleDrawn) DrawTitle();
    DrawItems();
    AdjustPlot();
  }
  if (custom) OffsetRect(&box, -origin.x, -origin.y);
  Chart.UpdatePlotSize();
}

}  // namespace

// Runs one painter between BeginEntity and EndEntity. A failure in the draw, such as an exception
// from an event handler, still restores the repaint flag and closes the entity before it is passed
// on.
void TChartLegend::DrawLegend() {
  auto* chart = dynamic_cast<TCustomChart*>(FParent);
  if (!chart) return;
  TCanvas3D* c = chart->Canvas3D();
  c->BeginEntity("Legend");
  // The layout changes settings through their setters; that must not repaint the chart.
  const bool repaint = chart->RepaintOnChange;
  chart->RepaintOnChange = false;
  try {
    TLegendPainter(this, chart).Run();
  } catch (...) {
    chart->RepaintOnChange = repaint;
    c->EndEntity();
    throw;
  }
  chart->RepaintOnChange = repaint;
  c->EndEntity();
}
