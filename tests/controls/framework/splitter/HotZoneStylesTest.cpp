// The splitter's hot zones: their rectangles, their pictures against a model drawn from the drawing
// tables, their registry, and the press that collapses and reopens the control.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SplitterFixture.h"
#include "controls/framework/splitter/HotZoneStyles.h"
#include "controls/framework/painters/StandardPainters.h"
#include "support/Tools.h"

namespace {

// The colours the pictures are drawn in and the model's letters for them.
struct TLetter {
  TColor Color;
  char Letter;
};
// The colours are all different, so a pixel stands for one letter at most. The tests that compare
// letters give a style colours from this table before drawing it.
const TLetter kLetters[] = {
    {clWhite, 's'}, {clRed, 'l'}, {clBlue, 'd'}, {clLime, 'a'}, {clYellow, 'h'}, {clAqua, 'o'}, {clFuchsia, 'p'},
    // The MediaPlayer9 shading: its two start colours shifted by 0, -30 and -60.
    {TColor(RGB(100, 100, 100)), '1'}, {TColor(RGB(70, 70, 70)), '2'}, {TColor(RGB(40, 40, 40)), '3'},
    {TColor(RGB(200, 200, 200)), '4'}, {TColor(RGB(170, 170, 170)), '5'}, {TColor(RGB(140, 140, 140)), '6'},
};

// The styles are built directly on a bare splitter and drawn to a bitmap, so SetUp neither shows
// the form nor attaches a control to the splitter.
class HotZoneTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = new TForm(Application);
    Splitter = new TuiSplitter(Form);
    Splitter->SetParent(Form);
    Splitter->SetParentColor(false);
    // White is also the background Picture fills in, so whatever a style paints in the splitter's
    // own colour reads as 's', like the untouched bar.
    Splitter->SetColor(clWhite);
  }
  // The style's picture on a white bitmap, as rows of the model's letters.
  std::string Picture(TuiHotZoneStyle* AStyle, int W, int H, bool AHighlighted, bool AClicked) {
    TBitmap bitmap;
    // Eight bits per channel bring every colour back exactly as drawn. The lookup below compares
    // for equality, so a coarser format that rounds would turn pixels into '?'.
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(W, H);
    TuiCanvas canvas(bitmap.Canvas());
    canvas.FillRect(TRect{0, 0, W, H}, clWhite);
    // Receives the rectangle DrawHotZone hands back; only the pixels matter here, so it is
    // dropped.
    TRect r;
    AStyle->DrawHotZone(&canvas, TRect{0, 0, W, H}, AHighlighted, AClicked, r);
    std::string rows;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const TColor c = bitmap.Canvas()->Pixels(x, y);
        const auto known = std::find_if(std::begin(kLetters), std::end(kLetters),
                                        [&](const TLetter& L) { return L.Color == c; });
        // A colour outside the table becomes '?' instead of being skipped, so the rows keep their
        // length and a wrong colour shows up at its place.
        rows += known != std::end(kLetters) ? known->Letter : '?';
      }
      rows += '\n';
    }
    return rows;
  }
  TForm* Form = nullptr;
  TuiSplitter* Splitter = nullptr;
};

// Indexed by the direction number, 0 right, 1 left, 2 down, 3 up: the alignment that makes a style
// report that direction. Index 1 holds salLeft, since the arrow of an open control on the left
// points left.
const TuiSplitterAlign AlignOfDirection[4] = {salRight, salLeft, salBottom, salTop};

}  // namespace

TEST_F(HotZoneTest, TheZoneIsASevenPixelBandInTheMiddleOfTheBar) {
  TuiHotZoneStyle style(Splitter);
  TRect r;
  Splitter->SetAlignSplitter(salLeft);
  // No size is set, so the default applies: 120 of 400 pixels, which is 30 percent, centred from
  // (400 - 120) / 2 = 140 to 260. Across the bar the zone covers 7 of the 8 pixels.
  style.CalculateHotZoneRect(TRect{0, 0, 8, 400}, r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 140);
  EXPECT_EQ(r.right, 7);
  EXPECT_EQ(r.bottom, 260);
  Splitter->SetAlignSplitter(salTop);
  style.CalculateHotZoneRect(TRect{0, 0, 400, 8}, r);
  EXPECT_EQ(r.left, 140);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 260);
  EXPECT_EQ(r.bottom, 7);
}

// Every style in every direction, hovered or not, pressed or not, at zone lengths from too short for
// the style's layout to long enough for several dots, pixel for pixel against the model.
TEST_F(HotZoneTest, PicturesFollowTheDescriptionsOfTheStyles) {
  RequireTools({"python3"});
  const std::string script = SourcePath("tests/controls/framework/oracles/hotzone.py");
  const auto mp8 = std::make_unique<TuiMediaPlayer8Style>(Splitter);
  // Each part of a style gets a colour of its own from kLetters, so two parts painted in each
  // other's colour change the picture.
  mp8->SetLightColor(clRed);
  mp8->SetShadowColor(clBlue);
  mp8->SetArrowColor(clLime);
  mp8->SetArrowHighlightColor(clYellow);
  const auto mp9 = std::make_unique<TuiMediaPlayer9Style>(Splitter);
  mp9->SetLightColor(clRed);
  mp9->SetBorderColor(clBlue);
  mp9->SetArrowColor(clLime);
  mp9->SetArrowHighlightColor(clYellow);
  // The shades run 100, 70, 40 normally and 200, 170, 140 when highlighted, which are the letters
  // 1 to 3 and 4 to 6. The two ranges do not overlap, so a wrong start colour cannot pass
  // unnoticed.
  mp9->SetShadowStartColor(TColor(RGB(100, 100, 100)));
  mp9->SetShadowHighlightStartColor(TColor(RGB(200, 200, 200)));
  const auto xp = std::make_unique<TuiXPTaskBarStyle>(Splitter);
  xp->SetLightColor(clRed);
  xp->SetShadowColor(clBlue);
  const auto simple = std::make_unique<TuiSimpleStyle>(Splitter);
  simple->SetLightColor(clRed);
  simple->SetShadowColor(clBlue);
  simple->SetArrowColor(clLime);
  simple->SetArrowHighlightColor(clYellow);
  simple->SetDotsColor(clAqua);
  simple->SetDotsShadowColor(clFuchsia);
  // The names are the ones passed to the script. The pointers are borrowed from the unique_ptrs
  // above, which outlive the loops.
  const std::pair<const char*, TuiHotZoneStyle*> styles[] = {
      {"mp8", mp8.get()}, {"mp9", mp9.get()}, {"xp", xp.get()}, {"simple", simple.get()}};
  struct TCase {
    const char* Style;
    TuiHotZoneStyle* Object;
    int Direction, Percent, Highlighted, Clicked;
  };
  // Four styles, four directions, four sizes and three mouse states make 192 cases. They are
  // collected first so that one run of the script draws them all; the order of this list is what
  // ties each case to its block of output.
  std::vector<TCase> cases;
  std::string arguments;
  for (const auto& [name, style] : styles)
    for (int direction = 0; direction < 4; ++direction)
      for (int percent : {30, 60, 10, 18})
        for (const auto& [highlighted, clicked] : {std::pair{0, 0}, {1, 0}, {1, 1}}) {
          cases.push_back({name, style, direction, percent, highlighted, clicked});
          // Directions 0 and 1 belong to an upright bar, 2 and 3 to a lying one. Along the 160
          // pixels, 30 percent makes a zone of 48.
          const int w = direction < 2 ? 8 : 160, h = direction < 2 ? 160 : 8;
          arguments += std::string(" ") + name;
          // The script takes clicked before highlighted, the reverse of the order in TCase. The
          // first case is passed as "mp8 8 160 30 0 0 0", and the hovered one after it ends in "0
          // 1".
          for (int v : {w, h, percent, direction, clicked, highlighted}) arguments += " " + std::to_string(v);
        }
  const std::string all = ShOutput("python3 " + script + arguments);
  std::size_t at = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Style) + ", direction " + std::to_string(c.Direction) + ", " +
                 std::to_string(c.Percent) + "%, highlighted " + std::to_string(c.Highlighted) + ", clicked " +
                 std::to_string(c.Clicked));
    // The blocks are separated by an empty line. They carry no label, so they must be taken in the
    // order in which the cases were added.
    const std::size_t end = all.find("\n\n", at);
    std::string expected = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // The last block runs to the end of the output and may keep its final newline, which the
    // earlier ones lose to the separator.
    if (!expected.empty() && expected.back() == '\n') expected.pop_back();
    // Skips both newlines of the separator. When none is left, the position stops at the end of
    // the text, where substr still returns an empty string; past the end it would throw. Missing
    // output thus fails as a mismatch.
    at = end == std::string::npos ? all.size() : end + 2;
    Splitter->SetAlignSplitter(AlignOfDirection[c.Direction]);
    // The alignment decides the direction drawn. If the two disagree, the test stops here rather
    // than compare pictures of different directions.
    ASSERT_EQ(c.Object->GetDirection(), c.Direction);
    c.Object->SetSizePercent(c.Percent);
    std::string picture = Picture(c.Object, c.Direction < 2 ? 8 : 160, c.Direction < 2 ? 160 : 8,
                                  c.Highlighted != 0, c.Clicked != 0);
    // Picture ends its last row with a newline, while the expected block has none.
    picture.pop_back();
    EXPECT_EQ(picture, expected);
  }
}

TEST_F(HotZoneTest, TooShortForMediaPlayer8TheDotsAreLeftOut) {
  TuiMediaPlayer8Style style(Splitter);
  style.SetLightColor(clRed);
  style.SetShadowColor(clBlue);
  style.SetSizePercent(10);  // 16 pixels of a 160-pixel bar
  TRect r;
  style.CalculateHotZoneRect(TRect{0, 0, 8, 160}, r);
  // Equal top and bottom mean a rectangle of no height, which is how the layout leaves out the
  // dots at either end.
  EXPECT_EQ(style.LTDotsRect().bottom, style.LTDotsRect().top);
  EXPECT_EQ(style.RBDotsRect().bottom, style.RBDotsRect().top);
}

TEST_F(HotZoneTest, SimpleStyleShowsDotsFromThirtyPixelsOn) {
  TuiSimpleStyle style(Splitter);
  // Yellow is the letter 'h'. The arrow is lime and no highlight is asked for, so each 'h' counted
  // below is a pixel of a dot, and one dot is one pixel.
  style.SetDotsColor(clYellow);
  style.SetArrowColor(clLime);
  Splitter->SetAlignSplitter(salLeft);
  const auto dotsFor = [&](int length) {
    // SizePercent 100 makes the zone as long as the bar.
    style.SetSizePercent(100);
    const std::string picture = Picture(&style, 8, length, false, false);
    return static_cast<int>(std::count(picture.begin(), picture.end(), 'h'));
  };
  EXPECT_EQ(dotsFor(29), 0);
  // The formula below holds here too, as the division truncates towards zero: (30 - 32) div 3 + 1
  // = 1, while 29 gives -1 + 1 = 0.
  EXPECT_EQ(dotsFor(30), 1);
  EXPECT_EQ(dotsFor(38), 3);  // (38 - 32) div 3 + 1
}

TEST_F(HotZoneTest, MediaPlayer9HighlightsItsArrowAndShading) {
  TuiMediaPlayer9Style style(Splitter);
  style.SetArrowColor(clLime);
  style.SetArrowHighlightColor(clYellow);
  Splitter->SetAlignSplitter(salLeft);
  // Only the arrow colours are set, so the checks look for their letters instead of comparing
  // whole pictures; other parts may read as '?'.
  const std::string normal = Picture(&style, 8, 160, false, false);
  const std::string hot = Picture(&style, 8, 160, true, false);
  const std::string pressed = Picture(&style, 8, 160, true, true);
  EXPECT_NE(normal.find('a'), std::string::npos);
  EXPECT_EQ(normal.find('h'), std::string::npos);
  EXPECT_NE(hot.find('h'), std::string::npos);
  EXPECT_EQ(hot.find('a'), std::string::npos);
  EXPECT_NE(pressed.find('a'), std::string::npos);  // pressed: the plain arrow again
  EXPECT_NE(hot, pressed);
}

TEST_F(HotZoneTest, StylesAreRegisteredByNameAndAChangeOfStyleKeepsSizeAndVisibility) {
  TuiRegisteredClasses* registry = GetHotZoneStyleRegistry();
  // An assertion, so that the lookups by index below are not reached with a shorter list.
  ASSERT_EQ(registry->GetCount(), 4);
  EXPECT_EQ(registry->ClassAt(0), TuiMediaPlayer8Style::StaticClass());
  EXPECT_EQ(registry->ClassAt(3), TuiSimpleStyle::StaticClass());
  Splitter->SetHotZoneClassName("TuiSimpleStyle");
  ASSERT_NE(Splitter->GetHotZone(), nullptr);
  // 55 and hidden are set by hand so that the new style can only show them if they were carried
  // over; a fresh one starts at 30 percent.
  Splitter->GetHotZone()->SetSizePercent(55);
  Splitter->GetHotZone()->SetVisible(false);
  Splitter->SetHotZoneClassName("TuiXPTaskBarStyle");
  ASSERT_NE(Splitter->GetHotZone(), nullptr);
  // The change of name puts an object of another class in place, so the zone is fetched from the
  // splitter each time and no pointer to it is kept across the change.
  EXPECT_EQ(Splitter->GetHotZone()->ClassType(), TuiXPTaskBarStyle::StaticClass());
  EXPECT_EQ(Splitter->GetHotZone()->GetSizePercent(), 55);
  EXPECT_FALSE(Splitter->GetHotZone()->GetVisible());
  EXPECT_EQ(Splitter->GetHotZoneClassName(), "TuiXPTaskBarStyle");
  Splitter->SetHotZoneClassName("tuixptaskbarstyle");  // names are case-sensitive
  // A name that is not found leaves the splitter without a zone; the previous style does not stay.
  EXPECT_EQ(Splitter->GetHotZone(), nullptr);
}

using HotZonePressTest = SplitterFormTest;

TEST_F(HotZonePressTest, APressOnTheHotZoneCollapsesAndReopensTheControl) {
  // The form's description gives the panel a minimum width of 195, which would keep it from
  // collapsing to 0.
  Panel2->Constraints()->SetMinWidth(0);
  Splitter1->SetHotZoneClassName("TuiMediaPlayer9Style");
  // The bar is 536 pixels high, so 268 is its middle, where the zone lies.
  ASSERT_TRUE(Splitter1->IsPointInHotZone(3, 268));
  const TRect r = Splitter1->GetHotZone()->HotZoneRect();
  const int x = 3, y = (r.top + r.bottom) / 2;
  Press(Splitter1, x, y);
  MoveTo(Splitter1, x + 1, y);  // less than DragThreshold
  Release();
  EXPECT_EQ(Splitter1->OpenState(), 1);
  EXPECT_EQ(Panel2->GetWidth(), 0);
  EXPECT_EQ(Splitter1->GetLeft(), 0);
  Host().RunFor(600);  // the next press is no double click
  // The bar now stands at the left edge of the form. Press converts client points to the screen
  // anew, so the same x and y still hit the zone.
  Press(Splitter1, x, y);
  Release();
  EXPECT_EQ(Splitter1->OpenState(), 0);
  EXPECT_EQ(Panel2->GetWidth(), 253);
  // A press on the zone released after leaving it does nothing.
  Host().RunFor(600);
  // With dragging from the zone allowed, a move this long would start sizing. Turned off, the
  // press remains a press on the zone, and the release 200 pixels below its middle is outside it,
  // though still on the bar.
  Splitter1->SetAllowHotZoneDrag(false);
  Press(Splitter1, x, y);
  MoveTo(Splitter1, x, y + 200);
  Release();
  EXPECT_EQ(Splitter1->OpenState(), 0);
  EXPECT_EQ(Panel2->GetWidth(), 253);
}

namespace {

// uiSplitter1 with a hot zone; the left panel may collapse to nothing.
class HotZoneSplitterTest : public SplitterFormTest {
 protected:
  void SetUp() override {
    SplitterFormTest::SetUp();
    Panel2->Constraints()->SetMinWidth(0);
    Splitter1->SetHotZoneClassName("TuiMediaPlayer9Style");
    TRect r;
    // Worked out from the client rectangle directly, so Zone does not depend on the bar having
    // been painted.
    Splitter1->GetHotZone()->CalculateHotZoneRect(Splitter1->GetClientRect(), r);
    Zone = TPoint{3, (r.top + r.bottom) / 2};
  }
  // A client point of Splitter1 in the middle of its zone, valid as long as the bar keeps its
  // height.
  TPoint Zone{};
};

}  // namespace

TEST_F(HotZoneSplitterTest, OpeningAndClosingAreAskedFirstAndMayBeRefused) {
  int afterClose = 0, afterOpen = 0;
  // The handlers capture these by reference, so each step below can change the answer without
  // setting the handlers again.
  bool allowClose = false, allowOpen = true;
  Splitter1->OnBeforeClose = [&](TObject*, bool& AllowClose) { AllowClose = allowClose; };
  Splitter1->OnAfterClose = [&](TObject*) { ++afterClose; };
  Splitter1->OnBeforeOpen = [&](TObject*, Integer& NewSize, bool& AllowOpen) {
    // Checked at the refused opening as well as at the accepted one. The refused one has already
    // written 150 to NewSize, so seeing 253 again shows that a refusal leaves the saved size
    // alone.
    EXPECT_EQ(NewSize, 253);  // the size it had when it closed
    NewSize = 150;
    AllowOpen = allowOpen;
  };
  Splitter1->OnAfterOpen = [&](TObject*) { ++afterOpen; };
  // Each step: what the handlers allow, then the state, the panel's width and the after-events.
  struct TStep {
    bool Close, Allow;
    Byte State;
    Integer Width;
    int AfterClose, AfterOpen;
  };
  // The steps build on each other and the counts add up. A refused step changes neither state,
  // width nor count; the accepted opening gives the 150 chosen by the handler, not the saved 253.
  const TStep steps[] = {
      {true, false, 0, 253, 0, 0}, {true, true, 1, 0, 1, 0}, {false, false, 1, 0, 1, 0}, {false, true, 0, 150, 1, 1}};
  for (const TStep& s : steps) {
    (s.Close ? allowClose : allowOpen) = s.Allow;
    if (s.Close) Splitter1->CloseSplitter();
    else Splitter1->OpenSplitter();
    EXPECT_EQ(Splitter1->OpenState(), s.State);
    EXPECT_EQ(Panel2->GetWidth(), s.Width);
    EXPECT_EQ(afterClose, s.AfterClose);
    EXPECT_EQ(afterOpen, s.AfterOpen);
  }
  // The bar follows the right edge of the panel, which starts at 0 and is now 150 wide.
  EXPECT_EQ(Splitter1->GetLeft(), 150);
}

TEST_F(HotZoneSplitterTest, OpeningRestoresTheSavedSizeOrTheFixedOneButNotBelowTheMinimum) {
  struct TCase {
    const char* What;
    bool AutoPosition;
    Integer PositionAfterOpen, MinWidth, Expected;
  };
  // PositionAfterOpen counts only with AutoPosition off: the first row has 30 there and still
  // expects 253. In the others the largest of the position, the panel's minimum and MinSize (30)
  // wins, so 40 becomes 195 and 10 becomes 30.
  const TCase cases[] = {
      {"the size it had", true, 30, 0, 253},
      {"the fixed size", false, 120, 0, 120},
      {"the fixed size below the panel's minimum", false, 40, 195, 195},
      {"the fixed size below MinSize", false, 10, 0, 30},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The previous case left the panel at its own expected width, so the size to be saved on
    // closing is set again.
    Panel2->SetWidth(253);
    Splitter1->SetAutoPosition(c.AutoPosition);
    Splitter1->SetPositionAfterOpen(c.PositionAfterOpen);
    Splitter1->CloseSplitter();
    ASSERT_EQ(Panel2->GetWidth(), 0);
    // Set only after closing, since a minimum of 195 would stop the panel from reaching 0. It is
    // cleared at the end of the loop for the same reason.
    Panel2->Constraints()->SetMinWidth(c.MinWidth);
    Splitter1->OpenSplitter();
    EXPECT_EQ(Panel2->GetWidth(), c.Expected);
    Panel2->Constraints()->SetMinWidth(0);
  }
}

TEST_F(HotZoneSplitterTest, APressOnTheZoneMovedPastTheThresholdSizesInstead) {
  Press(Splitter1, Zone.x, Zone.y);
  MoveTo(Splitter1, Zone.x + 2, Zone.y);  // within DragThreshold (3)
  EXPECT_FALSE(Splitter1->Sizing());
  MoveTo(Splitter1, Zone.x + 40, Zone.y);
  EXPECT_TRUE(Splitter1->Sizing());
  // While sizing, a separate line marks the position.
  EXPECT_NE(Splitter1->LineImage(), nullptr);
  MoveTo(Splitter1, Zone.x + 50, Zone.y);
  Release();
  EXPECT_EQ(Splitter1->OpenState(), 0);
  // The distance counts from the press, not from where the threshold was passed: 253 + 50 = 303.
  EXPECT_EQ(Panel2->GetWidth(), 303);
}

TEST_F(HotZoneSplitterTest, AClosedControlDraggedOpenEitherTakesTheSizeOrReopens) {
  Splitter1->CloseSplitter();
  ASSERT_EQ(Splitter1->GetLeft(), 0);
  // Off the zone, 100 pixels to the right: the panel opens 100 wide.
  Drag(Splitter1, {4, 20}, {104, 20});
  EXPECT_EQ(Splitter1->OpenState(), 0);
  EXPECT_EQ(Panel2->GetWidth(), 100);
  Splitter1->CloseSplitter();
  // Less than MinSize out: it opens to the size it had.
  Host().RunFor(600);
  Drag(Splitter1, {4, 20}, {14, 20});
  EXPECT_EQ(Splitter1->OpenState(), 0);
  // The closing before this drag saved 100. The drag goes only 10 pixels, below MinSize, so the
  // panel returns to 100 rather than to 10 or 30.
  EXPECT_EQ(Panel2->GetWidth(), 100);
}

TEST_F(HotZoneSplitterTest, TheArrowPointsAtAnOpenControlAndAwayFromAClosedOne) {
  // 0 right, 1 left, 2 down, 3 up.
  struct TCase {
    TuiSplitterAlign Align;
    int Open, Closed;
  };
  const TCase cases[] = {{salLeft, 1, 0}, {salRight, 0, 1}, {salTop, 3, 2}, {salBottom, 2, 3}};
  // A separate splitter and panel, so that the alignment can change freely without disturbing the
  // form's own layout.
  auto* s = new TuiSplitter(Form);
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  s->SetParent(Form);
  s->SetControl(panel);
  for (const TCase& c : cases) {
    s->SetAlignSplitter(c.Align);
    for (const bool invert : {false, true}) {
      SCOPED_TRACE(std::to_string(c.Align) + (invert ? " inverted" : ""));
      s->SetInvertDirection(invert);
      // The pass before ended closed, so each one opens first and then checks both states.
      s->OpenSplitter();
      ASSERT_EQ(s->OpenState(), 0);
      // Inverting swaps the two columns: for salLeft an open control gives 0 instead of 1, and a
      // closed one 1 instead of 0.
      EXPECT_EQ(s->GetHotZoneArrowDirection(), invert ? c.Closed : c.Open);
      s->CloseSplitter();
      ASSERT_EQ(s->OpenState(), 1);
      EXPECT_EQ(s->GetHotZoneArrowDirection(), invert ? c.Open : c.Closed);
    }
  }
}

TEST_F(HotZoneSplitterTest, AZoneKeepsTheBarEightPixelsThickAndShowsTheArrowCursor) {
  Splitter1->SetWidth(20);
  EXPECT_EQ(Splitter1->GetWidth(), 8);
  Hover(Splitter1, Zone.x, Zone.y);
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(crDefault));
  EXPECT_TRUE(Splitter1->HotZoneHighlighted());
  // This point is on the bar but above the zone, so the highlight goes and the resize cursor
  // returns.
  Hover(Splitter1, 4, 20);
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(crHSplit));
  EXPECT_FALSE(Splitter1->HotZoneHighlighted());
  // Leaving the bar straight from the zone puts the highlight out too.
  Hover(Splitter1, Zone.x, Zone.y);
  Hover(Memo1, 20, 20);
  EXPECT_FALSE(Splitter1->HotZoneHighlighted());
  // Without a zone the thickness is free again.
  Splitter1->SetHotZoneClassName("");
  EXPECT_EQ(Splitter1->GetHotZone(), nullptr);
  Splitter1->SetWidth(20);
  EXPECT_EQ(Splitter1->GetWidth(), 20);
}

namespace {

// A skin that draws the splitter's bar itself, 12 pixels thick: red, yellow while hot, blue while
// pressed.
class TBarSkinPainter : public TuiStandardLookAndFeelPainter {
 public:
  void PaintSplitterBar(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked, bool) const override {
    // Pressed is tested before highlighted, because the mouse is over the bar during a press and
    // both flags may be set; the other way round blue would be hidden by yellow.
    ACanvas->FillRect(R, AClicked ? clBlue : AHighlighted ? clYellow : clRed);
  }
  // Only the thickness is given, as the height of a lying bar or the width of an upright one; the
  // length stays 0.
  TSize SplitterBarExtent(bool AHorizontal) const override { return AHorizontal ? TSize{0, 12} : TSize{12, 0}; }
};

}  // namespace

// With a skin the bar is as thick as the skin says, all of it is the hot zone, the skin paints it,
// and the resize cursor stays.
TEST_F(SplitterFormTest, ASkinPaintsTheWholeBarAndMakesItTheHotZone) {
  // Static, so that the lambda below can return its address without a capture and the painter
  // outlives every use by the splitter.
  static const TBarSkinPainter skin;
  SetSkinPainterFinder([](const AnsiString& AName) -> TuiLookAndFeelPainterClass {
    return AName == "Bar" ? &skin : nullptr;
  });
  Panel2->Constraints()->SetMinWidth(0);
  Splitter1->LookAndFeel()->SetSkinName("Bar");
  Host().ProcessMessages();
  EXPECT_EQ(Splitter1->GetWidth(), 12);
  EXPECT_TRUE(Splitter1->IsPointInHotZone(0, 0));
  // The far edges count as inside: the bar's pixels run from 0 to 11 and 0 to 535, yet 12 and 536
  // are accepted, and 13 is the first column refused.
  EXPECT_TRUE(Splitter1->IsPointInHotZone(12, 536));
  EXPECT_FALSE(Splitter1->IsPointInHotZone(13, 10));
  const auto pixel = [&] {
    // Carries out pending painting first; otherwise the pixel read could still show the previous
    // state.
    Form->Update();
    // The pixel is read from the form's window, so the point in the middle of the bar is converted
    // from the splitter to the form by way of the screen.
    const TPoint p = Form->ScreenToClient(At(Splitter1, 6, 100));
    return Host().Pixel(Form->Handle(), p.x, p.y);
  };
  EXPECT_EQ(pixel(), ColorToRGB(clRed));
  Hover(Splitter1, 6, 100);
  EXPECT_EQ(pixel(), ColorToRGB(clYellow));
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(crHSplit));
  Press(Splitter1, 6, 100);
  EXPECT_EQ(pixel(), ColorToRGB(clBlue));
  EXPECT_FALSE(Splitter1->Sizing());
  Release();  // a click anywhere on the bar collapses the panel
  EXPECT_EQ(Splitter1->OpenState(), 1);
  EXPECT_EQ(Panel2->GetWidth(), 0);
  Splitter1->LookAndFeel()->SetSkinName("");
  // The finder is not held by the fixture, so it is taken out here, after the splitter has given
  // up the skin, and later tests do not find "Bar".
  SetSkinPainterFinder(nullptr);
}
