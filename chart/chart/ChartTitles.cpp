// Chart titles and feet: their settings, and laying them out and drawing them above or below the
// chart, taking their room from the plot rectangle.
#include "chart/chart/Chart.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StringList.h"

// Keeps the settings of the chart's titles and feet and draws them. DrawTextElements works in two
// passes: before the series it draws the texts and the legend at automatic positions, after them
// those at custom positions and the 3D walls that stand in front. DrawTitle lays a title out anew
// at each drawing, leaves the result in ShapeBounds for TitleClicked, and cuts the used room off
// PlotRect. Each title starts from what the one before has left, so the order of drawing is the
// order of stacking.
DEFINE_METACLASS(TChartTitle)
DEFINE_METACLASS(TChartFootTitle)

#define CHART_TITLE_PROPS                                                                                   \
  Prop("AdjustFrame", &Self::GetAdjustFrame, &Self::SetAdjustFrame).Default(true),                          \
  Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Default(taCenter),                            \
  Prop("Bevel", &Self::GetBevel, &Self::SetBevel).Default(bvNone),                                          \
  Prop("BevelWidth", &Self::GetBevelWidth, &Self::SetBevelWidth).Default(2),                                \
  Prop("Brush", &Self::Brush, &Self::SetBrush),                                                             \
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWhite).WithIdents(ColorIdents()),               \
  Prop("CustomPosition", &Self::GetCustomPosition, &Self::SetCustomPosition).Default(false),                \
  Prop("Font", &Self::Font, &Self::SetFont),                                                                \
  Prop("Frame", &Self::Pen, &Self::SetPen),                                                                 \
  Prop("Gradient", &Self::Gradient, &Self::SetGradient),                                                    \
  Prop("Left", &Self::GetLeft, &Self::SetLeft).Stored(&Self::GetCustomPosition),                            \
  Prop("Top", &Self::GetTop, &Self::SetTop).Stored(&Self::GetCustomPosition),                               \
  Prop("Picture", &Self::Picture, &Self::SetPicture),                                                       \
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),                                                          \
  Prop("ShapeStyle", &Self::GetShapeStyle, &Self::SetShapeStyle).Default(fosRectangle),                     \
  Prop("Text", &Self::Text, &Self::SetText),                                                                \
  Prop("TextFormat", &Self::GetTextFormat, &Self::SetTextFormat).Default(ttfNormal),                        \
  Prop("Transparency", &Self::GetTransparency, &Self::SetTransparency).Default(0),                          \
  Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Stored(&Self::IsTransparentStored),     \
  Prop("VertMargin", &Self::GetVertMargin, &Self::SetVertMargin).Default(5),                                \
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true)

BEGIN_PUBLISHED_TABLE(TChartTitle)
  CHART_TITLE_PROPS,
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TChartFootTitle)
  CHART_TITLE_PROPS,
END_PUBLISHED_TABLE

TChartTitle::TChartTitle(TCustomPlotPanel* Chart) : TPlotCustomShapePosition(Chart) {
  auto list = std::make_unique<TStringList>();
  // The handler keeps a plain pointer to the chart, so the lines must not change once the chart is
  // gone. A title made without a chart just stays silent.
  list->OnChange = [Chart](TObject* S) {
    if (Chart) Chart->HandleCanvasChange(S);
  };
  FText = std::move(list);
  // Here and for the font, the value and its recorded default change together, so that a new title
  // counts as unaltered.
  FTransparent = true;
  TransparentDefault = true;
  FFont->SetColor(clBlue);
  FFont->StoredDefaultColor = clBlue;
}

TChartTitle::~TChartTitle() = default;

TChartFootTitle::TChartFootTitle(TCustomPlotPanel* Chart) : TChartTitle(Chart) {
  // Makes DrawTitle work from the bottom edge of the plot upwards. The colours below replace those
  // the base constructor has just set.
  IsHeader = false;
  FFont->SetColor(clRed);
  FFont->StoredDefaultColor = clRed;
  FFont->SetStyle(TFontStyles{fsItalic});
  FFont->DefaultStyle = TFontStyles{fsItalic};
}

void TChartTitle::SetAdjustFrame(bool Value) {
  // The chart is given the field itself to write. Without a chart the value is simply stored.
  if (FParent) FParent->SetBooleanValue(FAdjustFrame, Value);
  else FAdjustFrame = Value;
}

void TChartTitle::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  if (FParent) FParent->Invalidate();
}

void TChartTitle::SetText(TStrings* Value) {
  // Copies the lines into the title's own list, which keeps its OnChange handler.
  FText->Assign(Value);
  if (FParent) FParent->Invalidate();
}

void TChartTitle::SetVertMargin(int Value) {
  if (FVertMargin == Value) return;
  FVertMargin = Value;
  if (FParent) FParent->Invalidate();
}

// Tests the box from the last drawing, edges included, so a changed text or position counts only
// after the next paint.
bool TChartTitle::TitleClicked(int X, int Y) {
  return GetVisible() && X >= ShapeBounds.left && X <= ShapeBounds.right && Y >= ShapeBounds.top &&
         Y <= ShapeBounds.bottom;
}

void TChartTitle::Assign(TPersistent* Source) {
  // Writes the fields directly instead of through the setters, which would each ask for a repaint.
  // A source of another type skips this block and is left to the base class.
  if (auto* t = dynamic_cast<TChartTitle*>(Source)) {
    FAdjustFrame = t->FAdjustFrame;
    FAlignment = t->FAlignment;
    FText->Assign(t->FText.get());
    FVertMargin = t->FVertMargin;
  }
  TPlotCustomShapePosition::Assign(Source);
}

void TCustomChart::DrawTitle(TChartTitle* Title) {
  TStrings* text = Title->Text();
  const int lines = text->Count();
  if (!Title->GetVisible() || lines == 0) return;
  TCanvas3D* c = Canvas3D();
  TChartPen* frame = Title->Pen();
  // f is the border width that all the sums below allow for. A bevel replaces the frame's width
  // rather than adding to it.
  int f = frame->GetVisible() && frame->GetColor() != clDefault ? frame->GetWidth() : 0;
  if (Title->GetBevel() != bvNone) f = Title->GetBevelWidth();
  const bool custom = Title->GetCustomPosition();
  TRect& b = Title->ShapeBounds;
  if (!custom) {
    b = PlotRect;
    if (Title->IsHeader) b.top += f;
  }
  c->ApplyFont(Title->Font());
  c->SetTextAlign(0);
  // Every line gets the height of a "W", so the box height depends only on the number of lines.
  const int h = c->TextHeight("W");
  // A header grows downwards from its top and a foot upwards from its bottom. With the plot's top
  // at 10, a border of 2 and two lines of 15, a header's text takes 12 to 42, and the border then
  // widens the box to 10 to 44.
  if (Title->IsHeader || custom) b.bottom = b.top + lines * h;
  else b.top = b.bottom - lines * h;
  if (!custom) InflateRect(&b, f, f);
  const int w = c->TextWidth("W");
  if (Title->GetAdjustFrame()) {
    int widest = 0;
    for (int i = 0; i < lines; ++i) widest = std::max(widest, c->TextWidth(text->Strings(i)));
    // The width of one "W" is shared out as half a letter of space on either side. With w = 12, f
    // = 2 and a widest line of 100, the box is 114 wide.
    const int m = w + f + widest;
    switch (Title->GetAlignment()) {
      case taLeftJustify: b.right = b.left + m; break;
      case taRightJustify: b.left = b.right - m; break;
      default: {
        // A custom box has no width of its own yet. Giving it one from its left edge means that
        // the centring below leaves it in place: left 50 and m 114 give 50 to 164 both before and
        // after.
        if (custom) b.right = b.left + m;
        const int centre = (b.left + b.right) / 2;
        b.left = centre - m / 2;
        b.right = centre + m / 2;
        break;
      }
    }
  }
  // The box has to come before the text, and the transparent mode set next keeps the letters from
  // painting a background over it.
  Title->Draw();
  c->SelectBackMode(TRANSPARENT);
  const int x = b.left + w / 2;
  if (Title->GetTextFormat() == ttfHtml) {
    // HTML text goes out whole in a single call, starting at the left margin.
    c->TextOutEx(x, Title->IsHeader ? b.top + f : b.bottom - h - f, text->Text(), true);
  } else {
    for (int i = 0; i < lines; ++i) {
      const AnsiString& line = text->Strings(i);
      const int y = Title->IsHeader ? b.top + i * h + f : b.bottom - h - (i * h + f);
      int at = x;
      if (Title->GetAlignment() == taRightJustify) at = b.right - c->TextWidth(line) - w / 2;
      else if (Title->GetAlignment() == taCenter) at = (b.left + b.right) / 2 - c->TextWidth(line) / 2;
      c->TextOut(at, y, line);
    }
  }
  // A title at a custom position lies over the chart and takes no room from the plot.
  if (custom) return;
  int g = Title->GetVertMargin() + f;
  // A title whose shadow was set to nil has none.
  TPlotShadow* shadow = Title->Shadow();
  // The shadow needs room only under a filled box.
  if (!Title->GetTransparent() && shadow && shadow->GetVisible()) g += shadow->GetVertSize();
  // A plot rectangle fixed by the user is left as it is. Otherwise a header box ending at 44 with
  // a margin of 5 and a border of 2 moves the plot's top to 51.
  if (!CustomPlotRect) {
    if (Title->IsHeader) PlotRect.top = b.bottom + g;
    else PlotRect.bottom = b.bottom - g - lines * h;
  }
  UpdatePlotSize();
}

void TCustomChart::DrawTextElements(bool BeforeSeries) {
  TCanvas3D* c = Canvas3D();
  // Keeps the texts flat while the chart is turned. Both ways out of this method must enable
  // rotation again, or what is drawn next would stay flat too.
  c->DisableRotation();
  // The subtitle lands below the title, and the subfoot above the foot, because each takes its
  // place from the plot rectangle the one before has cut.
  TChartTitle* titles[] = {Title(), SubTitle(), Foot(), SubFoot()};
  const char* names[] = {"title", "subtitle", "foot", "subfoot"};
  auto drawTitles = [&](bool Custom) {
    for (int i = 0; i < 4; ++i)
      if (titles[i]->GetCustomPosition() == Custom) {
        c->BeginEntity(names[i]);
        DrawTitle(titles[i]);
        c->EndEntity();
      }
  };
  TChartLegend* legend = Legend();
  auto drawLegend = [&] { legend->DrawLegend(); };
  if (BeforeSeries) {
    // Nothing makes the legend ask to come before the titles: it follows them.
    drawTitles(false);
    if (!legend->GetCustomPosition() && legend->ShouldDraw()) drawLegend();
    c->EnableRotation();
    return;
  }
  if (legend->GetCustomPosition() && legend->ShouldDraw()) drawLegend();
  drawTitles(true);
  c->EnableRotation();
  // DrawWalls leaves out the walls that stand between the viewer and the series. They are drawn
  // here, over the series, unless they hide themselves.
  if (GetView3D() && AnySeriesUsesAxes()) {
    if (RightSideVisible()) {
      if (WallVisible3D(RightWall())) DrawRightWall();
      if (RightAxis->IsVisible) RightAxis->DrawAxis(true);
    }
    if (LeftSideVisible()) {
      if (WallVisible3D(LeftWall())) DrawLeftWall();
      if (LeftAxis->IsVisible) LeftAxis->DrawAxis(true);
    }
    if (PlaneFacesViewer(ChartDepth)) {
      // Holds only for the two grid calls; left set, it would go on to affect later axis drawing.
      SuppressDepthGrid = true;
      if (TopAxis->IsVisible) TopAxis->DrawGridOnly();
      if (BottomAxis->IsVisible) BottomAxis->DrawGridOnly();
      SuppressDepthGrid = false;
      if (WallVisible3D(BackWall())) DrawBackWall();
    }
  }
}
