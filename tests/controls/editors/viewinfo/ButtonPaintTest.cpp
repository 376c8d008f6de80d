// Editor buttons on a bitmap: the border table of every style and state against an independent
// Python model, the content (dots, arrow, caption), gradient buttons, and the host's events.
#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <sstream>
#include <string>

#include "EditViewFixture.h"
#include "controls/editors/painting/EditPaintHelpers.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "platform/ui/Rects.h"
#include "support/Tools.h"

namespace {

// Paints one editor button at a time onto a bitmap and compares the pixels with expected pictures,
// bounds or counts. OneButton fills a view info by hand, so most tests skip the layout calculation
// and set just the fields that matter; the caption test also goes through Make and Calc.
// DrawEditButton then paints on the fixture's Surface or on surfaces of the test's own. Tests that
// reuse a surface fill it with kUntouched first, so that pixels left alone can be told from
// painted ones. The border test takes its expected pictures from a Python script, through Model.
class ButtonPaintTest : public EditViewTest {
 protected:
  // A view info of one button over Bounds, inside a bordered editor.
  TuiEditButtonViewInfo* OneButton(TuiCustomEditViewInfo& V, const TRect& ABounds, TuiEditButtonStyle AStyle,
                                   TuiEditButtonState AState, TuiEditButtonKind AKind = bkGlyph) {
    V.InteriorColor = clWindow;
    V.EditBorderStyle = ebsSingle;
    // The default inside border is the whole current Surface, so Surface must already have its
    // final size. A test that wants another rectangle or border style has to set it after this
    // call, which would overwrite it.
    V.InsideBorderRect = TRect{0, 0, Surface->Bitmap.Width(), Surface->Bitmap.Height()};
    V.SetButtonCount(1);
    // The view info keeps ownership of the button: the returned pointer is good only as long as V
    // and its ButtonInfos stay as they are.
    TuiEditButtonViewInfo* b = V.ButtonInfos[0].get();
    b->Bounds = b->VisibleBounds = ABounds;
    b->Style = AStyle;
    b->State = AState;
    b->Kind = AKind;
    return b;
  }
};

// The model's pictures of the cases, one a line, in their order.
std::vector<std::string> Model(const std::vector<std::string>& ACases) {
  std::string input;
  // The doubled backslash puts the two characters \n into the command, and the shell's printf
  // turns them into line ends. The text sits in single quotes as printf's format, so a case must
  // not contain a quote or a percent sign.
  for (const std::string& c : ACases) input += c + "\\n";
  const std::string out = ShOutput("printf '" + input + "' | python3 " +
                                   SourcePath("tests/controls/editors/viewinfo/button_border_model.py"));
  // Starts with one open picture. An empty line closes the current picture and opens the next, so
  // a script that ends each picture with an empty line leaves one unused entry at the end, which
  // pop_back removes. With no output at all the result is an empty list.
  std::vector<std::string> pictures(1);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) pictures.emplace_back();
    else pictures.back() += line + "\n";
  }
  pictures.pop_back();
  return pictures;
}

TEST_F(ButtonPaintTest, BorderTableOfEveryStyleAndStateMatchesTheModel) {
  const std::pair<const char*, TuiEditButtonStyle> styles[] = {{"3d", bts3D},           {"flat", btsFlat},
                                                               {"simple", btsSimple},   {"hotflat", btsHotFlat},
                                                               {"ultraflat", btsUltraFlat}, {"office11", btsOffice11}};
  const std::pair<const char*, TuiEditButtonState> states[] = {
      {"disabled", ebsDisabled}, {"normal", ebsNormal}, {"pressed", ebsPressed}, {"hot", ebsHot}};
  // Side and flags: ends, touching the inside border, the editor's border.
  const std::pair<const char*, const char*> places[] = {{"R", "rbe"}, {"R", "le"},  {"R", "lrbe"}, {"L", "lae"},
                                                        {"L", "re"},  {"L", "lrae"}, {"R", "rb"},  {"L", "la"}};
  // The letters the script draws with. The dot stands for kUntouched, so a pixel the button must
  // leave alone is checked like the others. G, P and Q depend on the style and are added case by
  // case below.
  const std::map<char, TColor> key = {
      {'F', clBtnFace},          {'S', clBtnShadow},     {'H', clBtnHighlight},
      {'D', cl3DDkShadow},       {'L', cl3DLight},       {'T', clBtnText},
      {'W', clWindow},           {'N', Office11Colors[2]}, {'.', kUntouched}};
  const Integer w = 14, h = 10;
  struct Case {
    std::string Args;
    TuiEditButtonStyle Style;
    TuiEditButtonState State;
    std::string Side, Flags;
  };
  std::vector<Case> cases;
  std::vector<std::string> args;
  for (auto [styleName, style] : styles)
    for (auto [stateName, state] : states)
      for (auto [side, flags] : places) {
        // One line for the script, such as "3d disabled R rbe 14 10". The case and its line are
        // pushed together, so picture i belongs to case i.
        std::ostringstream a;
        a << styleName << " " << stateName << " " << side << " " << flags << " " << w << " " << h;
        cases.push_back({a.str(), style, state, side, flags});
        args.push_back(a.str());
      }
  // All cases go to the script in a single run, rather than one process for each of the 192.
  const std::vector<std::string> pictures = Model(args);
  // The loop below indexes pictures by case number, so a wrong count has to stop the test here.
  ASSERT_EQ(pictures.size(), cases.size());
  int checked = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string& f = c.Flags;
    const bool office = c.Style == btsOffice11;
    std::map<char, TColor> colours = key;
    colours['G'] = GetHotBorderColor(office);
    colours['P'] = GetHotButtonColor(true, office);
    colours['Q'] = GetHotButtonColor(false, office);
    Surface->Fill(kUntouched);
    TuiCustomEditViewInfo v;
    TuiEditButtonViewInfo* b = OneButton(v, TRect{1, 1, 1 + w, 1 + h}, c.Style, c.State);
    b->LeftAligned = c.Side == "L";
    b->LeftEnd = f.find('l') != std::string::npos;
    b->RightEnd = f.find('r') != std::string::npos;
    // The button spans x 1 to 15. Flag a moves the inside border's left edge from 0 to 1 and flag
    // b its right edge from 16 to 15, so that it touches the button. Top and bottom, 0 and 12,
    // stay one pixel clear of the button's 1 and 11.
    v.InsideBorderRect = TRect{f.find('a') != std::string::npos ? 1 : 0, 0,
                               f.find('b') != std::string::npos ? 1 + w : 2 + w, 2 + h};
    v.EditBorderStyle = f.find('e') != std::string::npos ? ebsSingle : ebsNone;
    v.DrawEditButton(Surface->Canvas.get(), 0);
    std::istringstream rows(pictures[i]);
    std::string row, got, want;
    for (int y = 0; y < h && std::getline(rows, row); ++y) {
      for (int x = 0; x < w; ++x) {
        // ColorToRGB resolves system colours such as clBtnFace to the plain values read back from
        // the bitmap. A letter without a colour, or a row that is too short, throws from at().
        const TColor expected = TColor(ColorToRGB(colours.at(row.at(x))));
        want += row.at(x);
        // A wrong pixel becomes # in the picture, so the failure message shows where the border
        // differs and which letter was expected there.
        got += Surface->At(1 + x, 1 + y) == expected ? row.at(x) : '#';
      }
      want += '\n';
      got += '\n';
    }
    EXPECT_EQ(got, want) << c.Args;
    ++checked;
  }
  // Six styles, four states and eight places make 192 cases; a list that loses an entry fails
  // here.
  EXPECT_EQ(checked, 6 * 4 * 8);
}

// Draws the same ellipsis button in both styles on two surfaces and compares the pictures: they
// must differ in the normal state and agree in the hot and pressed ones.
TEST_F(ButtonPaintTest, SimpleButtonsTurnFlatWhenHotOrPressed) {
  for (TuiEditButtonState state : {ebsNormal, ebsHot, ebsPressed}) {
    TPainterSurface flat(20, 12), simple(20, 12);
    TuiCustomEditViewInfo a, b;
    // Nothing is drawn on this surface. It is replaced because OneButton takes the inside border
    // from its size, which must match the 20 by 12 of the two painted surfaces.
    Surface = std::make_unique<TPainterSurface>(20, 12);
    OneButton(a, TRect{2, 1, 18, 11}, btsFlat, state, bkEllipsis);
    OneButton(b, TRect{2, 1, 18, 11}, btsSimple, state, bkEllipsis);
    a.DrawEditButton(flat.Canvas.get(), 0);
    b.DrawEditButton(simple.Canvas.get(), 0);
    const TRect all{0, 0, 20, 12};
    const std::map<char, TColor> key{{'F', clBtnFace}, {'S', clBtnShadow}, {'H', clBtnHighlight}, {'W', clWindow}};
    if (state == ebsNormal) EXPECT_NE(flat.Picture(all, key), simple.Picture(all, key));
    else EXPECT_EQ(flat.Picture(all, key), simple.Picture(all, key)) << state;
  }
}

TEST_F(ButtonPaintTest, EllipsisDotsAreOnePixelUpToElevenAndTwoAbove) {
  struct Case {
    Integer Width;
    const char* Row;
  };
  // The content is the whole button (no border); dots centred, 10 pixels high: row 4 (and 5).
  for (const Case& c : {Case{11, "..#..#..#.."}, Case{12, ".##..##..##."}}) {
    Surface->Fill(kUntouched);
    TuiCustomEditViewInfo v;
    OneButton(v, TRect{0, 0, c.Width, 10}, btsDefault, ebsNormal, bkEllipsis);
    v.DrawEditButton(Surface->Canvas.get(), 0);
    const std::map<char, TColor> key{{'#', clBtnText}, {'.', clBtnFace}};
    // Reads one row through the dots. At width 11 they start at columns 2, 5 and 8; at width 12 at
    // columns 1, 5 and 9, each two pixels wide.
    EXPECT_EQ(Surface->Picture(TRect{0, 4, c.Width, 5}, key), std::string(c.Row) + "\n") << c.Width;
    // Three dots of 2 by 2 pixels make 12, three single pixels make 3. The count also rules out
    // stray text-coloured pixels in the other rows.
    EXPECT_EQ(Surface->Count(clBtnText), c.Width > 11 ? 12 : 3);
    // Pressed, the block moves one right and one down.
    Surface->Fill(kUntouched);
    v.ButtonInfos[0]->State = ebsPressed;
    // Only left and top matter: the first dot's column, as in the row strings, and the first dot
    // row.
    const TRect before = TRect{c.Width > 11 ? 1 : 2, c.Width > 11 ? 4 : 4, 0, 0};
    v.DrawEditButton(Surface->Canvas.get(), 0);
    const TRect dots = Surface->BoundsOf(clBtnText);
    EXPECT_EQ(dots.left, before.left + 1);
    EXPECT_EQ(dots.top, before.top + 1);
  }
}

// A disabled button draws its dots in the shadow colour with a highlight copy one pixel right and
// down, and none in the normal text colour.
TEST_F(ButtonPaintTest, DisabledContentIsEmbossed) {
  TuiCustomEditViewInfo v;
  OneButton(v, TRect{0, 0, 16, 12}, btsDefault, ebsDisabled, bkEllipsis);
  v.DrawEditButton(Surface->Canvas.get(), 0);
  EXPECT_EQ(Surface->Count(clBtnText), 0);
  const TRect shadow = Surface->BoundsOf(clBtnShadow), light = Surface->BoundsOf(clBtnHighlight);
  EXPECT_EQ(light.left, shadow.left + 1);
  EXPECT_EQ(light.top, shadow.top + 1);
}

TEST_F(ButtonPaintTest, TheArrowShiftsWhenPressed) {
  TRect normal, pressed;
  for (TuiEditButtonState state : {ebsNormal, ebsPressed}) {
    Surface->Fill(kUntouched);
    TuiCustomEditViewInfo v;
    OneButton(v, TRect{0, 0, 16, 16}, bts3D, state, bkDown);
    v.DrawEditButton(Surface->Canvas.get(), 0);
    // The arrow is the only button-text colour inside the bevel.
    (state == ebsNormal ? normal : pressed) = Surface->BoundsOf(clBtnText);
  }
  EXPECT_FALSE(IsRectEmpty(&normal));
  EXPECT_EQ(pressed.left, normal.left + 1);
  EXPECT_EQ(pressed.top, normal.top + 1);
  EXPECT_EQ(pressed.right - pressed.left, normal.right - normal.left);
}

TEST_F(ButtonPaintTest, AcceleratorCaptionIsUnderlinedWhileItsWidthIgnoresThePrefix) {
  AddButton(bkText)->SetCaption("&Go");
  Make();
  Calc(TRect{0, 0, 120, 24});
  // Copied by value, because the next Calc lays the same button out again.
  const TRect withPrefix = Info(0)->Bounds;
  Props->Buttons()->Items(0)->SetCaption("Go");
  Calc(TRect{0, 0, 120, 24});
  EXPECT_EQ(Info(0)->Bounds, withPrefix) << "measured on the visible caption";

  // The text's ink, antialiased: everything but the face.
  auto render = [&](const char* ACaption) {
    Surface = std::make_unique<TPainterSurface>(40, 20);
    TuiCustomEditViewInfo v;
    // This view info never goes through Calc, so the font has to be set by hand.
    v.Font = Style()->ComposeVisibleFont();
    v.TextColor = clWindowText;
    TuiEditButtonViewInfo* b = OneButton(v, TRect{0, 0, 40, 20}, btsDefault, ebsNormal, bkText);
    b->Caption = ACaption;
    // Differs from the view info's own text colour, so the search for blue below also shows that
    // the button's colour is the one used.
    b->TextColor = clBlue;
    v.DrawEditButton(Surface->Canvas.get(), 0);
    return Surface->BoundsOfAllBut(clBtnFace);
  };
  const TRect plain = render("Go");
  const TRect underlined = render("&Go");
  // The bottom of a rectangle is exclusive, so the last inked row is underlined.bottom - 1. That
  // is the row scanned below.
  EXPECT_EQ(underlined.bottom, plain.bottom + 2) << "an underline below the text";
  EXPECT_EQ(underlined.left, plain.left);
  EXPECT_EQ(underlined.right, plain.right);
  // Under the first letter only.
  int first = -1, last = -1;
  for (int x = 0; x < 40; ++x)
    if (Surface->At(x, underlined.bottom - 1) == TColor(clBlue)) {
      if (first < 0) first = x;
      last = x;
    }
  EXPECT_EQ(first, plain.left);
  // The line is at least four pixels long, yet ends more than three pixels before the text does,
  // so it does not run on under the second letter.
  EXPECT_GE(last - first, 3);
  EXPECT_LT(last, plain.right - 3);
}

TEST_F(ButtonPaintTest, GradientButtonsUseTheLandedGradientFill) {
  for (TuiEditButtonState state : {ebsNormal, ebsHot, ebsPressed}) {
    TuiCustomEditViewInfo v;
    Surface->Fill(kUntouched);
    TuiEditButtonViewInfo* b = OneButton(v, TRect{2, 1, 18, 21}, btsOffice11, state);
    b->GradientButtons = true;
    v.EditBorderStyle = ebsNone;
    v.InsideBorderRect = TRect{0, 1, 40, 21};
    v.DrawEditButton(Surface->Canvas.get(), 0);
    // The same fill drawn directly over the band, under the same frame.
    TPainterSurface expected(Surface->Bitmap.Width(), Surface->Bitmap.Height());
    // Each state uses two neighbouring entries of the colour table: 24 and 25 pressed, 22 and 23
    // hot, 0 and 1 normal.
    const int first = state == ebsPressed ? 24 : state == ebsHot ? 22 : 0;
    TRect band{3, 1, 17, 21};
    // The normal fill runs from row 2 to 20, the hot and pressed ones from 1 to 21. The clip below
    // shows the same rows either way, but the band's extent decides which shade falls on each row.
    if (state == ebsNormal) InflateRect(&band, 0, -1);
    expected.Canvas->SaveDC();
    expected.Canvas->IntersectClipRect(TRect{3, 2, 17, 20});
    FillTwoColorGradient(expected.Canvas->Handle(), band, Office11Colors[first], Office11Colors[first + 1], false);
    expected.Canvas->RestoreDC();
    for (int y = 2; y < 20; ++y)
      for (int x = 3; x < 17; ++x) ASSERT_EQ(Surface->At(x, y), expected.At(x, y)) << x << "," << y << " " << state;
  }
}

TEST_F(ButtonPaintTest, HostEventsTakeButtonsOver) {
  TuiCustomEditViewInfo v;
  OneButton(v, TRect{0, 0, 16, 12}, bts3D, ebsNormal, bkEllipsis);
  int calls = 0;
  v.OnPaintButton = [&](TuiCustomEditViewInfo*, TuiCanvas* C, Integer, bool& H) {
    ++calls;
    // Claims the button only when there is a canvas to paint on, so the handler also copes with a
    // call without one.
    H = C != nullptr;
    if (C) C->FillRect(TRect{0, 0, 16, 12}, clRed);
  };
  v.DrawEditButton(Surface->Canvas.get(), 0);
  EXPECT_EQ(Surface->Count(clRed), 16 * 12);
  // The counter goes up before the canvas is looked at, so one call means the drawing asked the
  // host exactly once.
  EXPECT_EQ(calls, 1);
  // The border event hands its own rectangles to the background and content steps.
  v.OnPaintButton = nullptr;
  Surface->Fill(kUntouched);
  v.OnPaintButtonBorder = [](TuiCustomEditViewInfo*, TuiCanvas*, Integer, TRect& B, TRect& C, bool& H) {
    B = TRect{4, 4, 12, 8};
    // An empty content rectangle keeps the dots away, so the background in B is all that may
    // appear.
    C = TRect{};
    H = true;
  };
  v.DrawEditButton(Surface->Canvas.get(), 0);
  EXPECT_EQ(Surface->BoundsOfAllBut(kUntouched), (TRect{4, 4, 12, 8}));
  EXPECT_TRUE(v.IsButtonDrawnByEvents(0));
  // A button sticking out of the editor is clipped to what is visible.
  v.OnPaintButtonBorder = nullptr;
  Surface->Fill(kUntouched);
  v.InsideBorderRect = TRect{0, 0, 10, 12};
  // Bounds stays 16 wide while the visible part ends at 10, so the last six columns must remain
  // untouched.
  v.ButtonInfos[0]->VisibleBounds = TRect{0, 0, 10, 12};
  v.DrawEditButton(Surface->Canvas.get(), 0);
  EXPECT_EQ(Surface->BoundsOfAllBut(kUntouched), (TRect{0, 0, 10, 12}));
}

}  // namespace
