// Copying one chart part onto a fresh one: every published setting, given a value other than its
// default through a form text, comes out of the copy as the form writes it, except the settings
// that copying leaves to the target.
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChartFormSupport.h"
#include "FormText.h"
#include "PartsHolder.h"
#include "chart/series/SeriesPointer.h"
#include "chart/series/SeriesSupport.h"
#include "platform/rtl/PropInfo.h"

namespace {

// The entries of a property (its own and those of its parts); "Groups[].Name" is the Name lines of
// the items of the collection Groups.
std::map<std::string, std::string> Of(const std::map<std::string, std::string>& Props, const std::string& Name) {
  // An empty result means that the form text writes nothing under Name, which is how a property at
  // its default shows up. The test relies on this when it compares the result for a changed part
  // with the one for a fresh part.
  std::map<std::string, std::string> out;
  // In the "[]." form the entry looked up is the collection itself: "SeriesGroups[].Name" reads
  // the value of "SeriesGroups" and keeps its lines that start with Name. A collection missing
  // from Props gives an empty stream and so an empty result.
  if (const size_t at = Name.find("[]."); at != std::string::npos) {
    auto c = Props.find(Name.substr(0, at));
    std::istringstream lines(c == Props.end() ? std::string() : c->second);
    const std::string prop = Name.substr(at + 3);
    // The keys here are running numbers, not property paths, so two results compare by the order
    // in which the items write the property. With two groups, the Name lines come out under "0"
    // and "1".
    int n = 0;
    // A line counts only when the name stands at its very start and a space or a dot follows, so a
    // longer name with the same beginning does not match. Of a value spread over several lines,
    // only the first, which carries the name, is taken.
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(prop + " ", 0) == 0 || line.rfind(prop + ".", 0) == 0) out[std::to_string(n++)] = line;
    return out;
  }
  // The dot after Name keeps neighbours apart: "LeftAxis.Title" takes "LeftAxis.Title.Caption" but
  // not "LeftAxis.TitleSize". The keys stay full paths, so the results for several parts can be
  // merged without clashing.
  for (auto& [k, v] : Props)
    if (k == Name || k.rfind(Name + ".", 0) == 0) out[k] = v;
  return out;
}

// One chart with a bar series, as a test of copying needs it on both sides; a pointer, which no form
// of a chart part holds, stands in a holder.
struct World {
  World() {
    Chart = std::make_unique<TChart>(nullptr);
    // All component names are fixed, so every World writes the same names in its text. That lets
    // the text of one be read into another and lets the texts be compared entry by entry.
    Chart->SetName("Chart1");
    Bar = new TBarSeries(Chart.get());
    Bar->SetName("Bar1");
    Bar->AlwaysStoreData = true;  // the points go with the form text too
    Chart->AddSeries(Bar);
    Function = std::make_unique<TPlotFunction>(nullptr);
    Function->SetName("Function1");
    Holder = std::make_unique<TPartsHolder>(&Pointer);
    Holder->SetName("Holder1");
  }
  ~World() {
    // The body of the destructor runs before the members are destroyed, so the chart is still
    // alive here. The series leaves the chart's list first, and only then is it deleted, so the
    // list never holds a deleted series.
    Chart->RemoveSeries(Bar);
    delete Bar;
  }
  std::unique_ptr<TChart> Chart;
  // Created with the chart as its owner but deleted by the destructor of World, before Chart goes.
  TBarSeries* Bar;
  std::unique_ptr<TPlotFunction> Function;
  TSeriesPointer Pointer{nullptr};
  // Holds the address of Pointer and is declared after it, so it is destroyed first. A World can
  // be neither copied nor moved, because of its unique_ptr members and its own destructor, so that
  // address stays right.
  std::unique_ptr<TPartsHolder> Holder;
};

// A chart part where a form text keeps it: in the text of Form under the paths given ("Legend.Title",
// or a collection's "SeriesGroups" for one of its items), or the whole of Form when there are none.
struct Written {
  // Borrowed from a World, like the parts below, so a Written must not outlive the World it was
  // made from.
  TComponent* Form;
  // Each path must be spelt as the form text spells it, since Properties finds the entries by path
  // alone. The part pointer serves to list the published properties in Expected; after a read that
  // replaces collection items it may no longer point to a living one.
  std::vector<std::pair<std::string, TPersistent*>> Parts;
  std::string Text() const { return ::Text(Form); }
  // The part's properties in the form's text.
  std::map<std::string, std::string> Properties() const {
    // The text is written anew on every call, so the result shows the state at that moment. The
    // test calls this before and after a change to get its snapshots.
    auto all = FormProperties(Text());
    if (Parts.empty()) return all;
    std::map<std::string, std::string> out;
    // Several parts end up in one map, as the four walls do. Their entries carry different paths,
    // such as "BackWall.Size" and "LeftWall.Size", so merge drops none of them.
    for (auto& [path, part] : Parts) out.merge(Of(all, path));
    return out;
  }
  void Read(const std::string& Text) const { ::Read(Form, Text); }
  // The settings of a form text without its first and last lines.
  void ReadSettings(const std::string& Body) const {
    // The first line is built from the form's own name and class so that the text addresses this
    // very form. Body must end with a line break, or the closing "end" would run into its last
    // setting.
    Read("object " + Form->Name() + ": " + Form->ClassName() + "\n" + Body + "end\n");
  }
};

// One row of the test. The rows fill the fields by position, so a change in their order has to be
// made in every row as well.
struct AssignCase {
  const char* Name;
  // Called once for each World of a case: source, target and the one read back. It may also create
  // the part when the World does not have it yet, as the series group row does.
  std::function<Written(World&)> Part;
  // The target comes first and the source second. Both are looked up in the Worlds at the time of
  // the call, so parts made anew by reading the settings are the ones copied.
  std::function<void(World& To, World& From)> Assign;
  // Settings other than the defaults, for every published property of the part, read through the
  // form reader after Prepare (what a form text cannot give: points, pictures).
  std::string Settings;
  // May be null. It runs on the source alone, so the target and the World read back get what it
  // sets up only through the copy or the form text.
  std::function<void(World&)> Prepare;
  // Properties copying leaves alone, as the text names them.
  std::set<std::string> NotCopied;
  // Published properties the settings leave at their defaults, and the class whose properties
  // (the platform's own) the check of the settings passes over.
  std::set<std::string> Unset;
  TClass Platform;
};

// The names of the published properties of the part that the settings must reach.
std::vector<std::string> Expected(const Written& W, const AssignCase& C) {
  std::vector<std::pair<std::string, TPersistent*>> parts = W.Parts;
  // With no parts given, the form itself is the part, and its empty path leaves the property names
  // without a prefix.
  if (parts.empty()) parts.push_back({"", W.Form});
  std::set<std::string> platform;
  // The platform's properties are passed over by name, so a property that the part's class
  // publishes again under the same name is passed over too.
  for (const TPropInfo* p : GetPropList(C.Platform)) platform.insert(p->Name);
  std::vector<std::string> names;
  for (auto& [path, part] : parts) {
    // Only an item that stands in a collection gets the "[]." form, as in "SeriesGroups[].Name".
    // An item without a collection is written under its own path like any other part, so it takes
    // the plain dot.
    auto* item = dynamic_cast<TCollectionItem*>(part);
    const std::string prefix = path.empty() ? "" : path + (item && item->Collection() ? "[]." : ".");
    for (const TPropInfo* p : GetPropList(part->ClassType())) {
      // Events are left out, since the settings give values and no handlers.
      if (p->Kind == TTypeKind::tkMethod || platform.count(p->Name) || C.Unset.count(p->Name)) continue;
      // A read-only property cannot be given by a form text, so it is not expected. One that holds
      // an object stays in even without a setter, because the text reaches the settings inside it,
      // as "Pen.Width" does for Pen.
      if (p->Kind != TTypeKind::tkClass && !p->Writable()) continue;
      names.push_back(prefix + p->Name);
    }
  }
  return names;
}

// The properties that differ between two texts, each with both values.
std::string Differences(const std::map<std::string, std::string>& From, const std::map<std::string, std::string>& To) {
  std::string out;
  // Names from both sides are gathered, so an entry that only one side writes is reported too. The
  // set also puts the report in a fixed order.
  std::set<std::string> names;
  for (auto& e : From) names.insert(e.first);
  for (auto& e : To) names.insert(e.first);
  for (const std::string& n : names) {
    auto f = From.find(n), t = To.find(n);
    // An entry missing on one side is shown as "(default)". A Size of 6 that was not copied reads
    // "Size: 6 -> (default)"; a result that is empty means the two sides agree.
    const std::string fv = f == From.end() ? "(default)" : f->second, tv = t == To.end() ? "(default)" : t->second;
    if (fv != tv) out += n + ": " + fv + " -> " + tv + "\n";
  }
  return out;
}

// A component's form text without the components it holds (a copy does not take them along).
std::string WithoutChildren(const std::string& Text) {
  std::string out, line;
  std::istringstream in(Text);
  // True while the lines belong to a held component. The indent decides: "  object " with exactly
  // two spaces opens one and "  end" closes it, so components nested deeper, with a larger indent,
  // go out along with the one around them.
  bool child = false;
  while (std::getline(in, line)) {
    if (line.rfind("  object ", 0) == 0) child = true;
    if (!child) out += line + "\n";
    // Cleared only after the line has been dealt with, so the closing "  end" of the held
    // component is dropped as well. The "end" of the component itself has no indent and stays, and
    // so does the "    end>" of a collection.
    if (line == "  end") child = false;
  }
  return out;
}

// Every setting of a wall: the colour given, and Transparent and Visible turned from the wall's own
// defaults.
std::string WallSettings(const std::string& Slot, const std::string& Colour, bool Transparent, bool Visible) {
  // Slot brings its own dot: "BackWall." with "Size = 6" gives "  BackWall.Size = 6". The two
  // spaces are the indent of a property directly under the form's object line.
  std::string s;
  for (const char* line : {"AutoHide = True", "Brush.Style = bsBDiagonal", "Dark3D = False", "EndPosition = 80",
                           "Gradient.Visible = True", "Pen.Width = 2", "Size = 6", "StartPosition = 10",
                           "Transparency = 25"})
    s += "  " + Slot + line + "\n";
  // Transparent and Visible are parameters because the walls start out differently. A value equal
  // to a wall's default would leave no trace in the text, and the test would report that the
  // property keeps its default.
  s += "  " + Slot + "Transparent = " + (Transparent ? "True" : "False") + "\n";
  s += "  " + Slot + "Visible = " + (Visible ? "True" : "False") + "\n";
  return s + "  " + Slot + "Color = " + Colour + "\n";
}

using ChartAssignTest = ChartFormTest;

}  // namespace

// Each case builds its own source and target, changes the source by form text, proves that the
// text reads back and that every expected property really moved, then copies and compares the
// texts. A new published property that a row does not set fails here until it gets a setting or is
// listed in Unset.
TEST_F(ChartAssignTest, EverySettingOfAChartPartReachesItsCopy) {
  // The class whose properties a row passes over: none for parts that are not components
  // themselves, component for rows whose part is a whole component.
  const TClass none = TPersistent::StaticClass(), component = TComponent::StaticClass();
  const AssignCase cases[] = {
      {"chart, with its axis panel, extended panel and panel settings",
       [](World& W) { return Written{W.Chart.get(), {}}; },
       [](World& To, World& From) { To.Chart->Assign(From.Chart.get()); },
       "  Align = alTop\n"
       "  Anchors = [akLeft, akRight]\n"
       "  Constraints.MinHeight = 50\n"
       "  Visible = False\n"
       "  BevelInner = bvLowered\n"
       "  BevelOuter = bvNone\n"
       "  BevelWidth = 3\n"
       "  BorderWidth = 2\n"
       "  Color = clYellow\n"
       "  Border.Visible = True\n"
       "  BorderRound = 5\n"
       "  MarginBottom = 6\n"
       "  MarginLeft = 7\n"
       "  MarginRight = 8\n"
       "  MarginTop = 9\n"
       "  MarginUnits = muPixels\n"
       "  Monochrome = True\n"
       "  PrintProportional = False\n"
       "  Shadow.HorizSize = 4\n"
       "  View3D = False\n"
       "  View3DOptions.Elevation = 300\n"
       "  AllowPanning = pmVertical\n"
       "  BackImage.Left = 3\n"
       "  BackImageInside = True\n"
       "  BackImageMode = pbmTile\n"
       "  BackImageTransp = True\n"
       "  Gradient.Visible = True\n"
       "  Zoom.Animated = True\n"
       "  Zoom.MinimumPixels = 5\n"
       "  Zoom.UpLeftZooms = True\n"
       "  AxisBehind = False\n"
       "  AxisVisible = False\n"
       "  BottomAxis.Inverted = True\n"
       "  Chart3DPercent = 30\n"
       "  ClipPoints = False\n"
       "  CustomAxes = <\n    item\n      Horizontal = True\n      OtherSide = True\n    end>\n"
       "  DepthAxis.Visible = True\n"
       "  DepthTopAxis.Visible = True\n"
       "  LeftAxis.Grid.Visible = False\n"
       "  Pages.AutoScale = True\n"
       "  RightAxis.TickLength = 7\n"
       "  TopAxis.Title.Caption = 'Top'\n"
       "  View3DWalls = False\n"
       "  BackWall.Size = 3\n"
       "  BottomWall.Size = 4\n"
       "  Foot.Text.Strings = (\n    'Foot')\n"
       "  Frame.Color = clBlue\n"
       "  LeftWall.Size = 5\n"
       "  Legend.Alignment = laBottom\n"
       "  RightWall.Visible = True\n"
       "  ScrollMouseButton = mbMiddle\n"
       "  SubFoot.Text.Strings = (\n    'SubFoot')\n"
       "  SubTitle.Text.Strings = (\n    'SubTitle')\n"
       "  Title.Text.Strings = (\n    'Title')\n"
       "  PrintMargins = (\n    1\n    2\n    3\n    4)\n"
       "  SeriesGroups = <\n    item\n      Name = 'Pair'\n    end>\n"
       "  ColorPaletteIndex = 3\n",
       [](World& W) {
         // A picture cannot be given by the settings, so it is put in here, before BackImage.Left
         // and the other image settings are read.
         TBitmap b;
         b.SetSize(4, 4);
         W.Chart->BackImage()->Assign(&b);
       },
       // The target keeps its place on its form; a zoom keeps its own smallest drag and its own
       // direction of undoing; groups list the chart's own series, which a copy does not take along.
       {"Align", "Anchors", "Constraints", "Visible", "Zoom.MinimumPixels", "Zoom.UpLeftZooms", "SeriesGroups"},
       {},
       TCustomPanel::StaticClass()},
      {"chart page",
       [](World& W) { return Written{W.Chart.get(), {{"Pages", W.Chart->Pages()}}}; },
       [](World& To, World& From) { To.Chart->Pages()->Assign(From.Chart->Pages()); },
       "  Pages.MaxPointsPerPage = 10\n"
       "  Pages.AutoScale = True\n"
       "  Pages.Current = 2\n"
       "  Pages.ScaleLastPage = False\n",
       [](World& W) {
         // With 10 points a page, 25 points make pages of 10, 10 and 5, so Current = 2 names a
         // page that exists. The target has no points, yet the copy must still write Current = 2.
         for (int i = 0; i < 25; ++i) W.Bar->AddValue(i);
       },
       {},
       {},
       none},
      {"walls and wall list",
       [](World& W) {
         // The four walls are checked together because a single Assign of the wall list has to
         // bring all of them across.
         return Written{W.Chart.get(), {{"BackWall", W.Chart->BackWall()}, {"BottomWall", W.Chart->BottomWall()},
                               {"LeftWall", W.Chart->LeftWall()}, {"RightWall", W.Chart->RightWall()}}};
       },
       [](World& To, World& From) { To.Chart->Walls()->Assign(From.Chart->Walls()); },
       WallSettings("BackWall.", "clRed", false, false) + WallSettings("BottomWall.", "clGreen", true, false) +
           WallSettings("LeftWall.", "clBlue", true, false) + WallSettings("RightWall.", "clAqua", true, true),
       nullptr,
       {},
       {},
       none},
      {"title with a position of its own",
       [](World& W) { return Written{W.Chart.get(), {{"Foot", W.Chart->Foot()}}}; },
       [](World& To, World& From) { To.Chart->Foot()->Assign(From.Chart->Foot()); },
       "  Foot.AdjustFrame = False\n"
       "  Foot.Alignment = taLeftJustify\n"
       "  Foot.Bevel = bvRaised\n"
       "  Foot.BevelWidth = 3\n"
       "  Foot.Brush.Color = clLime\n"
       "  Foot.Color = clSilver\n"
       "  Foot.CustomPosition = True\n"
       "  Foot.Font.Name = 'Tahoma'\n"
       "  Foot.Frame.Visible = False\n"
       "  Foot.Gradient.Visible = True\n"
       "  Foot.Left = 12\n"
       "  Foot.Top = 8\n"
       "  Foot.Picture.Inside = True\n"
       "  Foot.Shadow.VertSize = 2\n"
       "  Foot.ShapeStyle = fosRoundRectangle\n"
       "  Foot.Text.Strings = (\n    'Foot')\n"
       "  Foot.TextFormat = ttfHtml\n"
       "  Foot.Transparency = 20\n"
       "  Foot.Transparent = False\n"
       "  Foot.VertMargin = 9\n"
       "  Foot.Visible = False\n",
       nullptr,
       {},
       {},
       none},
      {"axis",
       [](World& W) { return Written{W.Chart.get(), {{"LeftAxis", W.Chart->LeftAxis}}}; },
       [](World& To, World& From) { To.Chart->LeftAxis->Assign(From.Chart->LeftAxis); },
       "  LeftAxis.Automatic = False\n"
       "  LeftAxis.AutomaticMaximum = False\n"
       "  LeftAxis.AutomaticMinimum = False\n"
       "  LeftAxis.Axis.LineMode = lmCylinder\n"
       "  LeftAxis.AxisValuesFormat = '0.0'\n"
       "  LeftAxis.DateTimeFormat = 'hh:nn'\n"
       "  LeftAxis.ExactDateTime = False\n"
       "  LeftAxis.Grid.DrawEvery = 2\n"
       "  LeftAxis.GridCentered = True\n"
       "  LeftAxis.Increment = 2.5\n"
       "  LeftAxis.Inverted = True\n"
       "  LeftAxis.Labels = False\n"
       "  LeftAxis.LabelsAlign = alOpposite\n"
       "  LeftAxis.LabelsAlternate = True\n"
       "  LeftAxis.LabelsAngle = 90\n"
       "  LeftAxis.LabelsExponent = True\n"
       "  LeftAxis.LabelsFont.Color = clGreen\n"
       "  LeftAxis.LabelsMultiLine = True\n"
       "  LeftAxis.LabelsOnAxis = False\n"
       "  LeftAxis.LabelsSeparation = 20\n"
       "  LeftAxis.LabelsSize = 30\n"
       "  LeftAxis.LabelStyle = talValue\n"
       "  LeftAxis.Logarithmic = True\n"
       "  LeftAxis.LogarithmicBase = 2\n"
       "  LeftAxis.Maximum = 50\n"
       "  LeftAxis.MaximumOffset = 3\n"
       "  LeftAxis.MaximumRound = True\n"
       "  LeftAxis.Minimum = 5\n"
       "  LeftAxis.MinimumOffset = 4\n"
       "  LeftAxis.MinimumRound = True\n"
       "  LeftAxis.MinorGrid.Visible = True\n"
       "  LeftAxis.MinorTickCount = 5\n"
       "  LeftAxis.MinorTickLength = 3\n"
       "  LeftAxis.MinorTicks.Color = clRed\n"
       "  LeftAxis.StartPosition = 10\n"
       "  LeftAxis.EndPosition = 90\n"
       "  LeftAxis.PositionPercent = 5\n"
       "  LeftAxis.PositionUnits = muPixels\n"
       "  LeftAxis.RoundFirstLabel = False\n"
       "  LeftAxis.TickInnerLength = 2\n"
       "  LeftAxis.TickLength = 6\n"
       "  LeftAxis.Ticks.Width = 2\n"
       "  LeftAxis.TicksInner.Color = clBlue\n"
       "  LeftAxis.TickOnLabelsOnly = False\n"
       "  LeftAxis.Title.Caption = 'Extra'\n"
       "  LeftAxis.TitleSize = 12\n"
       "  LeftAxis.Visible = False\n"
       "  LeftAxis.ZPosition = 40\n",
       nullptr,
       {},
       // Kept for custom axes only: the chart's custom axis carries them.
       {"Horizontal", "OtherSide"},
       none},
      {"axis title",
       [](World& W) { return Written{W.Chart.get(), {{"LeftAxis.Title", W.Chart->LeftAxis->Title.get()}}}; },
       [](World& To, World& From) { To.Chart->LeftAxis->Title->Assign(From.Chart->LeftAxis->Title.get()); },
       "  LeftAxis.Title.Angle = 45\n"
       "  LeftAxis.Title.Caption = 'Count'\n"
       "  LeftAxis.Title.Font.Style = [fsBold]\n"
       "  LeftAxis.Title.Visible = False\n",
       nullptr,
       {},
       {},
       none},
      {"bar series, with its series and element settings and its points",
       [](World& W) { return Written{W.Bar, {}}; },
       [](World& To, World& From) { To.Bar->Assign(From.Bar); },
       "  Active = False\n"
       "  ColorEachPoint = True\n"
       "  ColorSource = 'Colours'\n"
       "  Cursor = crHandPoint\n"
       "  Depth = 12\n"
       "  HorizAxis = aTopAxis\n"
       "  Marks.Style = smsValue\n"
       "  PercentFormat = '0.0 %'\n"
       "  SeriesColor = clFuchsia\n"
       "  ShowInLegend = False\n"
       "  Title = 'Bars'\n"
       "  ValueFormat = '0.00'\n"
       "  VertAxis = aRightAxis\n"
       "  XLabelsSource = 'Names'\n"
       "  XValues.Order = loNone\n"
       "  YValues.DateTime = True\n"
       "  AutoBarSize = True\n"
       "  AutoMarkPosition = False\n"
       "  BarBrush.Style = bsDiagCross\n"
       "  BarPen.Width = 3\n"
       "  BarStyle = bsPyramid\n"
       "  BarWidthPercent = 55\n"
       "  BevelSize = 4\n"
       "  CustomBarWidth = 9\n"
       "  Dark3D = False\n"
       "  DarkPen = 20\n"
       "  DepthPercent = 60\n"
       "  Gradient.Relative = True\n"
       "  MultiBar = mbStacked\n"
       "  OffsetPercent = 15\n"
       "  Shadow.HorizSize = 2\n"
       "  SideMargins = False\n"
       "  StackGroup = 2\n"
       "  TickLines.Visible = True\n"
       "  UseYOrigin = False\n"
       "  YOrigin = 1.5\n",
       [](World& W) {
         // One point has a colour of its own and a positive value, the other the default colour
         // and a negative value. Since the series stores its data, the points stand in its text,
         // and the comparison after the copy covers them too.
         W.Bar->AddPoint(3, 10, "three", clRed);
         W.Bar->AddPoint(7, -4, "seven", clDefault);
       },
       {},
       // A series fed by a source has no points of its own, and its chart is not part of its settings.
       {"DataSource", "ParentChart"},
       component},
      {"callout",
       [](World& W) { return Written{W.Bar, {{"Marks.Callout", W.Bar->Marks()->Callout()}}}; },
       [](World& To, World& From) { To.Bar->Marks()->Callout()->Assign(From.Bar->Marks()->Callout()); },
       "  Marks.Callout.Brush.Color = clGreen\n"
       "  Marks.Callout.Dark3D = False\n"
       "  Marks.Callout.Draw3D = True\n"
       "  Marks.Callout.Gradient.Visible = True\n"
       "  Marks.Callout.HorizSize = 6\n"
       "  Marks.Callout.InflateMargins = False\n"
       "  Marks.Callout.Pen.Width = 2\n"
       "  Marks.Callout.Shadow.Visible = True\n"
       "  Marks.Callout.Style = psDiamond\n"
       "  Marks.Callout.Transparency = 30\n"
       "  Marks.Callout.VertSize = 7\n"
       "  Marks.Callout.Visible = True\n"
       "  Marks.Callout.Arrow.Color = clRed\n"
       "  Marks.Callout.ArrowHead = ahSolid\n"
       "  Marks.Callout.ArrowHeadSize = 12\n"
       "  Marks.Callout.Distance = 3\n"
       "  Marks.Callout.Length = 15\n",
       nullptr,
       {},
       {},
       none},
      {"series pointer",
       [](World& W) { return Written{W.Holder.get(), {{"A", &W.Pointer}}}; },
       [](World& To, World& From) { To.Pointer.Assign(&From.Pointer); },
       "  A.Brush.Color = clGreen\n"
       "  A.Dark3D = False\n"
       "  A.Draw3D = False\n"
       "  A.Gradient.Visible = True\n"
       "  A.HorizSize = 6\n"
       "  A.InflateMargins = False\n"
       "  A.Pen.Width = 2\n"
       "  A.Shadow.Visible = True\n"
       "  A.Style = psDiamond\n"
       "  A.Transparency = 30\n"
       "  A.VertSize = 7\n"
       "  A.Visible = False\n",
       nullptr,
       {},
       {},
       none},
      {"function",
       [](World& W) { return Written{W.Function.get(), {}}; },
       [](World& To, World& From) { To.Function->Assign(From.Function.get()); },
       "  Period = 3.5\n"
       "  PeriodAlign = paLast\n"
       "  PeriodStyle = psRange\n",
       nullptr,
       {},
       {},
       component},
      {"series group",
       [](World& W) {
         // The target needs a group to copy onto, and Properties of the fresh target must already
         // show it, so the group is added while the part is looked up. The check on Count keeps a
         // second call from adding another.
         if (W.Chart->SeriesGroups()->Count() == 0) W.Chart->SeriesGroups()->Add();
         return Written{W.Chart.get(), {{"SeriesGroups", W.Chart->SeriesGroups()->Group(0)}}};
       },
       [](World& To, World& From) {
         // The groups are fetched again by index, because reading the settings has replaced the
         // item that Part returned for the source.
         To.Chart->SeriesGroups()->Group(0)->Assign(From.Chart->SeriesGroups()->Group(0));
       },
       "  SeriesGroups = <\n    item\n      Name = 'Pair'\n      Series = (\n        'Bar1')\n    end>\n",
       nullptr,
       {},
       {},
       none},
      {"legend",
       [](World& W) { return Written{W.Chart.get(), {{"Legend", W.Chart->Legend()}}}; },
       [](World& To, World& From) { To.Chart->Legend()->Assign(From.Chart->Legend()); },
       "  Legend.Alignment = laBottom\n"
       "  Legend.Bevel = bvLowered\n"
       "  Legend.BevelWidth = 4\n"
       "  Legend.Brush.Style = bsCross\n"
       "  Legend.CheckBoxes = True\n"
       "  Legend.CheckBoxesStyle = cbsRadio\n"
       "  Legend.Color = clYellow\n"
       "  Legend.ColorWidth = 30\n"
       "  Legend.CurrentPage = False\n"
       "  Legend.CustomPosition = True\n"
       "  Legend.DividingLines.Visible = True\n"
       "  Legend.FirstValue = 2\n"
       "  Legend.Font.Height = -15\n"
       "  Legend.FontSeriesColor = True\n"
       "  Legend.Frame.Color = clBlue\n"
       "  Legend.Gradient.Visible = True\n"
       "  Legend.HorizMargin = 7\n"
       "  Legend.Inverted = True\n"
       "  Legend.Left = 40\n"
       "  Legend.LeftPercent = 11\n"
       "  Legend.LegendStyle = lsValues\n"
       "  Legend.MaxNumRows = 3\n"
       "  Legend.Picture.Mode = pbmTile\n"
       "  Legend.PositionUnits = muPercent\n"
       "  Legend.ResizeChart = False\n"
       "  Legend.Shadow.VertSize = 8\n"
       "  Legend.ShapeStyle = fosRoundRectangle\n"
       "  Legend.Symbol.Squared = True\n"
       "  Legend.TextStyle = ltsRightPercent\n"
       "  Legend.Title.Text.Strings = (\n    'Legend')\n"
       "  Legend.Top = 30\n"
       "  Legend.TopPercent = 12\n"
       "  Legend.TopPos = 25\n"
       "  Legend.Transparency = 40\n"
       "  Legend.Transparent = True\n"
       "  Legend.VertMargin = 6\n"
       "  Legend.VertSpacing = 2\n"
       "  Legend.Visible = False\n",
       nullptr,
       {},
       {},
       none},
      {"legend title",
       [](World& W) { return Written{W.Chart.get(), {{"Legend.Title", W.Chart->Legend()->Title()}}}; },
       [](World& To, World& From) { To.Chart->Legend()->Title()->Assign(From.Chart->Legend()->Title()); },
       "  Legend.Title.Bevel = bvRaised\n"
       "  Legend.Title.BevelWidth = 3\n"
       "  Legend.Title.Color = clAqua\n"
       "  Legend.Title.Font.Color = clRed\n"
       "  Legend.Title.Gradient.Visible = True\n"
       "  Legend.Title.Picture.Left = 4\n"
       "  Legend.Title.RoundSize = 9\n"
       "  Legend.Title.Shadow.HorizSize = 6\n"
       "  Legend.Title.ShapeStyle = fosEllipse\n"
       "  Legend.Title.Transparent = False\n"
       "  Legend.Title.Visible = False\n"
       "  Legend.Title.Text.Strings = (\n    'Series')\n"
       "  Legend.Title.TextAlignment = taCenter\n"
       "  Legend.Title.TextFormat = ttfHtml\n",
       [](World& W) {
         TBitmap b;
         b.SetSize(2, 2);
         // The title's picture comes before the settings, which then place it with Picture.Left.
         W.Chart->Legend()->Title()->Picture()->Assign(&b);
       },
       {},
       {},
       none},
      {"legend symbol",
       [](World& W) { return Written{W.Chart.get(), {{"Legend.Symbol", W.Chart->Legend()->Symbol()}}}; },
       [](World& To, World& From) { To.Chart->Legend()->Symbol()->Assign(From.Chart->Legend()->Symbol()); },
       "  Legend.Symbol.Continuous = True\n"
       "  Legend.Symbol.DefaultPen = False\n"
       "  Legend.Symbol.Gradient.Visible = True\n"
       "  Legend.Symbol.Pen.Color = clRed\n"
       "  Legend.Symbol.Position = spRight\n"
       "  Legend.Symbol.Shadow.HorizSize = 5\n"
       "  Legend.Symbol.Squared = True\n"
       "  Legend.Symbol.Visible = False\n"
       "  Legend.Symbol.Width = 33\n"
       "  Legend.Symbol.WidthUnits = lcsPixels\n",
       nullptr,
       {},
       {},
       none},
  };
  for (const AssignCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // New Worlds for every case, so nothing set by one row can reach the next.
    World from, to;
    const Written source = c.Part(from), target = c.Part(to);
    // Taken after Part, which may add to the target, and before Assign. It is the measure both for
    // "differs from the default" and for "was left alone".
    const auto fresh = target.Properties();
    if (c.Prepare) c.Prepare(from);
    source.ReadSettings(c.Settings);
    // Not const, because the entries that copying leaves alone are exchanged below for those of
    // the fresh target.
    auto written = source.Properties();
    // What the form keeps comes back when it is read.
    World back;
    const Written again = c.Part(back);
    // This World had no Prepare, so whatever Prepare gave the source must come back from the text
    // as well. Held components are cut out because this World already has its own, such as Bar1.
    again.Read(WithoutChildren(source.Text()));
    EXPECT_EQ(Differences(written, again.Properties()), "") << "read back";
    // The target's parts still stand: reading a collection's items into the source made new ones.
    for (const std::string& name : Expected(target, c))
      EXPECT_NE(Of(written, name), Of(fresh, name)) << name << " keeps its default";
    c.Assign(to, from);
    const auto copied = target.Properties();
    for (const std::string& name : c.NotCopied) {
      // Without this check a property in NotCopied could pass for the wrong reason: if the source
      // still had the default, a copy that did take it over would look just like one that did not.
      EXPECT_NE(Of(written, name), Of(fresh, name)) << name << " keeps its default";
      EXPECT_EQ(Of(copied, name), Of(fresh, name)) << name << " was copied";
      // Takes out the entry and everything below it: "Constraints" removes
      // "Constraints.MinHeight", while "Zoom.MinimumPixels" leaves "Zoom.Animated" to be compared.
      // The names in NotCopied must be plain paths, since the "[]." form gives numbered keys that
      // match nothing here.
      std::erase_if(written, [&](auto& e) { return e.first == name || e.first.rfind(name + ".", 0) == 0; });
      // Puts in what the fresh target wrote, so the last comparison expects the target's own
      // value. For a property the fresh text does not mention nothing is added, and the default is
      // expected.
      for (auto& [k, v] : Of(fresh, name)) written[k] = v;
    }
    // Nothing is passed over here: properties in Unset or of the platform count as well, so a copy
    // that changes something the source never set also fails.
    EXPECT_EQ(Differences(written, copied), "");
  }
}
