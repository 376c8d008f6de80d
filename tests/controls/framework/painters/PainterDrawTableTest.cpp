// Every drawing operation of every painter, at two sizes and two states, drawn into a bitmap: each
// draws something inside its rectangle and nothing outside it. With UI_TEST_PICTURES set, a montage
// of all of them is written there (one row per operation, one column per painter, size and state).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "PainterSurface.h"
#include "controls/framework/painters/PainterResources.h"
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "controls/framework/painters/WinXPPainter.h"
#include "platform/forms/ImgList.h"
#include "platform/gdi/Gdi.h"

namespace {

using P = TuiCustomLookAndFeelPainter;
using TDraw = std::function<void(const P*, TuiCanvas*, const TRect&, TuiButtonPaintState)>;

// One row of the drawing table. Operations() builds the list, and the table test runs each entry
// for each painter in kPainters and each cell in kCells, on a fresh surface every time. The fields
// after Draw loosen the checks for that entry; leaving them out gives the strict rule: something
// must be drawn, the full cell is used, and nothing may go past the rectangle.
struct TDrawOperation {
  // Shown in failure messages and also matched against the DrawNothing lists, so renaming an entry
  // means renaming it there too; otherwise the exception silently stops applying.
  const char* Name;
  // Must paint relative to the rectangle it receives, which does not start at (0, 0) but inside a
  // margin.
  TDraw Draw;
  // Draws only where it has something to show (a mark), or only in the skin and themed painters.
  bool MayLeaveUntouched = false;
  // Drawn in the largest square of the cell: the cross and arrow sizes follow the width.
  bool Square = false;
  // Pixels the painters' own descriptions draw beyond the rectangle (left, top, right, bottom).
  TRect Beyond{};
};

// The lambdas copy the font pointer, not the font, and the view parameters hold the same pointer.
// The font must therefore live as long as the returned list.
std::vector<TDrawOperation> Operations(TFont* AFont) {
  const TuiViewParams view{nullptr, clInfoBk, AFont, clWindowText};
  const TuiBorders all = uiBordersAll;
  return {
      {"Header", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // The content rectangle is asked from the painter being tested, because each may have its
         // own border width.
         p->PaintHeader(c, r, p->HeaderContentBounds(r, all), {}, all, s, taLeftJustify, vaCenter, false, true,
                        "Name", AFont, clBtnText, clBtnFace, nullptr, false, false);
       }},
      {"HeaderLast", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // A second header with a neighbour on the left, centred text and the last two flags set,
         // so that it takes other paths than the first.
         p->PaintHeader(c, r, p->HeaderContentBounds(r, all), {bLeft}, all, s, taCenter, vaCenter, false, true,
                        "Sum", AFont, clBtnText, clBtnFace, nullptr, true, true);
       }},
      {"Section", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintSection(c, r, p->SectionTextBounds(r, s), {}, all, s, taLeftJustify, vaCenter, false, true, "Row",
                         AFont, clBtnText, clBtnFace);
       }},
      {"SortMarkUp", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) { p->DrawSortMark(c, r, true); },
       true},
      {"SortMarkDown",
       [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) { p->DrawSortMark(c, r, false); }, true},
      {"RecessedCell", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->PaintRecessedCell(c, r, taLeftJustify, vaCenter, false, "12", AFont, clWindowText, clWindow, nullptr);
       }},
      {"RecessedPanel", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->FillRecessedPanel(c, r, view);
         p->DrawRecessedPanelFrame(c, r);
       }},
      {"IndicatorCell", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // The hot cell shows another indicator than the rest. Operations without a state of their
         // own use the cell's state in this way to cover a second variant.
         p->PaintIndicatorCell(c, r, s == bpsHot ? 2 : 1, clBtnFace, nullptr);
       }},
      {"Tab", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintTab(c, r, {bLeft, bTop, bRight}, "Tab", s, false, AFont, clBtnText, clBtnFace, false);
       }, true},
      {"TabStrip", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->DrawTabStrip(c, r, uiBordersAll, false);
       }},
      {"NavigatorHeader", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->PaintNavigatorHeader(c, r, "May", {}, view, 3, 12, nullptr);
       }},
      {"NavigatorFrame", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         // The frame goes over a filled rectangle. The fill already counts as drawing, so what
         // this entry shows about the frame itself is that it stays inside.
         c->FillRect(r, clWindow);
         p->DrawNavigatorFrame(c, r);
       }},
      {"SizeGrip", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->PaintSizeGrip(c, r, clBtnFace);
       }},
      {"ToolButton", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // An entry with a fill of its own cannot be listed in DrawNothing, because the fill alone
         // makes the drawn area non-empty.
         c->FillRect(r, clBtnFace);
         p->PaintToolButton(c, r, s);
       }},
      {"GroupedButton", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintGroupedButton(c, r, s, 3, 1, clBtnShadow);
       }},
      {"Button", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintButton(c, r, "OK", s, true, clDefault, clDefault, false);
       }},
      {"DividerBar", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->DrawDividerBar(c, r, view, true);
       }, false, false, TRect{2, 0, 2, 0}},  // the bar's inner lines reach one pixel further each
      {"ExpandBox", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // Expanded in the hot cell, collapsed in the others.
         p->DrawExpandBox(c, r, s == bpsHot, clWindow);
       }, false, true},
      {"SmallExpandBox", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->DrawSmallExpandBox(c, r, s == bpsHot, clBtnShadow, clWindow);
       }, false, true},
      {"GroupExpandButton", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->DrawGroupExpandButton(c, r, s == bpsHot, s);
       }, false, true},
      {"CloseButton", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintCloseButton(c, r, s);
       }},
      {"DropDownButton", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintDropDownButton(c, r, s, s == bpsHot);
       }},
      {"ToggleCheck", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         c->FillRect(r, clWindow);
         p->DrawToggleCheck(c, r, s, s == bpsHot);
       }},
      {"ScrollThumb", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // The cells contain no disabled state, so a thumb is expected in each of them; the
         // classic and ultra-flat painters draw none when it is disabled.
         p->PaintScrollBarPart(c, true, r, sbaThumb, s);
       }},
      {"ScrollLine", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintScrollBarPart(c, false, r, sbaLineDown, s);
       }, false, true},
      {"ScrollPage", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintScrollBarPart(c, true, r, sbaPageUp, s);
       }},
      {"StepButton", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // The glyph area is the button less 2 pixels on each side, for example 18 x 12 in a cell
         // of 22 x 16.
         TRect glyph{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
         p->DrawStepButton(c, r, glyph, true, s);
       }},
      {"VerticalStepButton", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         TRect glyph{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
         p->PaintVerticalStepButton(c, r, false, s, "", r, glyph);
       }},
      {"EditorButton", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintEditorButton(c, r, 0, s);
       }, true},
      {"ArrowButton", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->DrawArrowButton(c, r, s, aoRight, true);
       }},
      {"ControlBorder", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         c->FillRect(r, clWindow);
         p->PaintControlBorder(c, r);
       }},
      {"CheckBox", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintCheckBoxButton(c, r, s, TuiCheckBoxState::cbsChecked);
       }},
      {"SplitterBar", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // The last flag says that the bar is wider than high. With cells of 22 x 16 and 64 x 36
         // it is true each time, so only the state varies the call.
         p->PaintSplitterBar(c, r, s == bpsHot, false, r.right - r.left > r.bottom - r.top);
       }, true},
      {"TextArea", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->DrawTextArea(c, r, uiRectInset(r, 2), s, taLeftJustify, vaCenter, false, true, "Text", AFont,
                         clWindowText, clWindow, nullptr, true);
       }, false, false, TRect{1, 0, 0, 1}},  // Office 2003's hot underline
      {"HeaderPlain", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // Right-aligned and at the top, where the header entries above use left, centred and the
         // vertical middle.
         p->PaintHeaderPlain(c, r, p->HeaderContentBounds(r, all), {}, all, s, taRightJustify, vaTop, false, true,
                             "Plain", AFont, clBtnText, clBtnFace, nullptr);
       }, false, false, TRect{1, 0, 0, 1}},  // Office 2003's hot underline under the whole header
      {"HeaderFrame", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->DrawHeaderFrame(c, r, {bRight}, uiBordersAll);
       }},
      {"SectionFrame", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->DrawSectionFrame(c, r, uiBordersAll, s);
       }},
      {"SectionContent", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintSectionContent(c, r, r, s, taCenter, vaCenter, false, true, "Col", AFont, clBtnText, clBtnFace);
       }},
      {"BandedBar", [=](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         // Bands of 4 at both ends leave 14 of the small cell's 22 columns for the bar itself.
         p->PaintBandedBar(c, r, 4, clBtnFace, view);
       }},
      {"InvertArea", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) { p->InvertArea(c, r); }},
      {"PanelBackground", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         // Not transparent and without a bitmap, so the plain colour has to fill the area; a
         // transparent call without a bitmap may leave it untouched.
         p->FillPanelBackground(c, r, false, clInfoBk, nullptr);
       }},
      {"StripBackground", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->FillStripBackground(c, r, false, clInfoBk, nullptr);
       }},
      {"WindowArea", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) { p->FillWindowArea(c, r); }},
      {"RecessedCellFrame", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->DrawRecessedCellFrame(c, r);
       }},
      {"RecessedSeparator", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->DrawRecessedSeparator(c, r);
       }},
      {"TabFrame", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->DrawTabFrame(c, r, bTop, {bLeft, bTop, bRight}, false);
       }},
      {"CustomizationMark", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->DrawCustomizationMark(c, r, clBtnText);
       }},
      {"IndicatorCellPlain", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintIndicatorCellPlain(c, r, s == bpsHot ? 3 : 6, clBtnFace, nullptr);
       }},
      {"IndicatorGlyph", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->DrawIndicatorGlyph(c, r, 2);
       }},
      {"CheckBoxFrame", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         p->PaintCheckBoxFrame(c, r, s);
       }, false, true},
      {"ButtonGroupFrame", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // Both flags come from the state, so the normal cells pass false twice. A painter not
         // excused in kPainters has to draw a frame even then.
         p->DrawButtonGroupFrame(c, r, s == bpsPressed, s == bpsHot);
       }},
      {"Arrow", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         p->PaintArrow(c, r, aoDown, clBtnText);
       }},
      {"StepGlyph", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // The glyph points right in all cells but the hot one, where it is mirrored.
         p->DrawStepGlyph(c, r, s != bpsHot, clBtnText);
       }},
      {"ClockFace", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState) {
         // A time of 0.3 days is 7.2 hours, 7:12, so the hands point in slanting directions,
         // unlike the noon used in the clock test.
         p->PaintClockFace(c, r, 0.3, clBtnText);
       }, false, true},
      {"ListImage", [](const P* p, TuiCanvas* c, const TRect& r, TuiButtonPaintState s) {
         // The picture is placed by its corner: centred so that it fits even the small cell.
         TImageList* images = uiIndicatorImages();
         const TPoint at{(r.left + r.right - images->GetWidth()) / 2, (r.top + r.bottom - images->GetHeight()) / 2};
         p->DrawListImage(c, images, 1, 0, at, s != bpsPressed, 0);
       }},
  };
}

// One painter with its exceptions. The painter pointer refers to a shared instance that the table
// does not own.
struct TPainterCase {
  const char* Name;
  const P* Painter;
  // Operations whose default in this painter draws nothing at all.
  std::vector<std::string> DrawNothing = {};
};

// The order sets the order of the columns in the montage. The table is a namespace-scope object,
// normally initialised before main runs, so each Instance() must work without any set-up from a
// fixture. When a painter starts to draw an operation listed for it, that name has to be removed
// here.
const TPainterCase kPainters[] = {
    {"base", TuiCustomLookAndFeelPainter::Instance(),
     {"SortMarkUp", "SortMarkDown", "Tab", "TabStrip", "HeaderFrame", "SectionFrame", "RecessedCellFrame", "TabFrame",
      "ExpandBox", "DropDownButton", "ScrollThumb", "ScrollLine", "ScrollPage", "EditorButton", "CheckBoxFrame",
      "ButtonGroupFrame", "DividerBar", "SplitterBar"}},
    // The classic painters keep the base's empty button group frame.
    {"standard", TuiStandardLookAndFeelPainter::Instance(), {"ButtonGroupFrame"}},
    {"flat", TuiFlatLookAndFeelPainter::Instance(), {"ButtonGroupFrame"}},
    {"ultra-flat", TuiUltraFlatLookAndFeelPainter::Instance()},
    {"Office 2003", TuiOffice11LookAndFeelPainter::Instance()},
    {"themed", TuiWinXPLookAndFeelPainter::Instance(), {"ButtonGroupFrame", "InvertArea"}},
};

struct TSizeState {
  int W, H;
  TuiButtonPaintState State;
};
// The states are spread over the sizes instead of combined with them: hot is seen only in the
// small cell, pressed only in the large one, and normal in both.
const TSizeState kCells[] = {{22, 16, bpsNormal}, {22, 16, bpsHot}, {64, 36, bpsPressed}, {64, 36, bpsNormal}};

class PainterDrawTableTest : public FrameworkTest {};

TEST_F(PainterDrawTableTest, EveryOperationDrawsInsideItsRectangleOnly) {
  // The margin is where drawing outside the rectangle becomes visible. At 6 pixels it is wider
  // than the largest Beyond allowance, 2; anything further out than the margin is cut off by the
  // surface and goes unnoticed. A montage cell is 76 x 48.
  constexpr int kMargin = 6, kCellW = 64 + 2 * kMargin, kCellH = 36 + 2 * kMargin;
  // Exists only to lend its font to the operations, so it is declared before the list and outlives
  // it.
  TPainterSurface probe(1, 1);
  const std::vector<TDrawOperation> ops = Operations(probe.Canvas->Font());
  // Six painters with four cells each give 24 columns, a montage 24 * 76 = 1824 pixels wide.
  const int columns = int(std::size(kPainters) * std::size(kCells));
  TPainterSurface montage(columns * kCellW, int(ops.size()) * kCellH, clWhite);
  for (std::size_t o = 0; o < ops.size(); ++o) {
    for (std::size_t pi = 0; pi < std::size(kPainters); ++pi) {
      for (std::size_t ci = 0; ci < std::size(kCells); ++ci) {
        const TSizeState cell = kCells[ci];
        // A new surface for each combination, so no pixel of an earlier drawing can count for this
        // one. For the small cell it is 34 x 28.
        TPainterSurface s(cell.W + 2 * kMargin, cell.H + 2 * kMargin);
        // The square takes the shorter side, 16 or 36, and stays at the top left of the cell; it
        // is not centred.
        const int side = std::min(cell.W, cell.H);
        const TRect r = ops[o].Square ? TRect{kMargin, kMargin, kMargin + side, kMargin + side}
                                      : TRect{kMargin, kMargin, kMargin + cell.W, kMargin + cell.H};
        ops[o].Draw(kPainters[pi].Painter, s.Canvas.get(), r, cell.State);
        // The smallest rectangle around all changed pixels, with left equal to right when there
        // are none. Paint in exactly the kUntouched colour would not be noticed.
        const TRect drawn = s.BoundsOfAllBut(kUntouched);
        // Stays in force until the end of this pass, so each failure below names the operation,
        // painter, size and state it belongs to.
        SCOPED_TRACE(std::string(ops[o].Name) + " / " + kPainters[pi].Name + " / " + std::to_string(cell.W) + "x" +
                     std::to_string(cell.H) + " state " + std::to_string(int(cell.State)));
        const auto& none = kPainters[pi].DrawNothing;
        // Checked before MayLeaveUntouched, so the stricter rule wins where both apply: a sort
        // mark may draw or not in most painters, but in the base painter it must draw nothing.
        if (std::find(none.begin(), none.end(), ops[o].Name) != none.end()) {
          EXPECT_EQ(drawn.left, drawn.right) << "an empty default drew";
        } else if (!ops[o].MayLeaveUntouched) {
          EXPECT_LT(drawn.left, drawn.right) << "nothing drawn";
        }
        // The coordinates of an empty result say nothing about a position, so they are not
        // compared with the cell.
        if (drawn.left < drawn.right) {
          const TRect& b = ops[o].Beyond;
          // For the divider bar, allowed 2 more on the left and right, the small cell from 6 to 28
          // accepts drawing from 4 to 30.
          EXPECT_GE(drawn.left, r.left - b.left);
          EXPECT_GE(drawn.top, r.top - b.top);
          EXPECT_LE(drawn.right, r.right + b.right);
          EXPECT_LE(drawn.bottom, r.bottom + b.bottom);
        }
        // The cells of one painter stand next to each other: painter 2 with cell 1 starts at (2 *
        // 4 + 1) * 76 = 684.
        const int x0 = int(pi * std::size(kCells) + ci) * kCellW, y0 = int(o) * kCellH;
        // The margin is copied as well, so overshooting pixels can be seen in the picture. A large
        // surface fills its montage cell exactly; a small one leaves white to the right and below.
        BitBlt(montage.Bitmap.Canvas()->Handle(), x0, y0, s.Bitmap.Width(), s.Bitmap.Height(),
               s.Bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
      }
    }
  }
  // The variable decides only about saving; the montage is put together in any case. The checks
  // above do not stop the test when they fail, so the picture is also written for a failing run.
  if (const char* dir = std::getenv("UI_TEST_PICTURES"))
    montage.Bitmap.SaveToFile(AnsiString(dir) + "/painter-operations.bmp");
}

// The small expand box as described: a one-pixel frame in the frame colour, the inside filled,
// and a plus (collapsed) or minus (expanded) whose arms reach (width - 4) div 2 from the centre.
TEST_F(PainterDrawTableTest, SmallExpandBoxIsAFramedPlusOrMinus) {
  const P* standard = TuiStandardLookAndFeelPainter::Instance();
  const std::map<char, TColor> key{{'f', clBtnShadow}, {'w', clWindow}, {'x', clBtnText}, {'.', kUntouched}};
  TPainterSurface s(11, 11);
  // The box is 9 wide, so the arms reach (9 - 4) div 2 = 2 pixels from the centre (5, 5), to
  // columns and rows 3 to 7. The surface has one free pixel around the box to show any overshoot.
  standard->DrawSmallExpandBox(s.Canvas.get(), TRect{1, 1, 10, 10}, false, clBtnShadow, clWindow);
  EXPECT_EQ(s.Picture(TRect{0, 0, 11, 11}, key),
            PictureRows({"...........", ".fffffffff.", ".fwwwwwwwf.", ".fwwwxwwwf.", ".fwwwxwwwf.", ".fwxxxxxwf.",
                         ".fwwwxwwwf.", ".fwwwxwwwf.", ".fwwwwwwwf.", ".fffffffff.", "..........."}));
  // The next box is drawn without a fill, so the inside of the first one would otherwise still be
  // there and be taken for its own.
  s.Fill(kUntouched);
  standard->DrawSmallExpandBox(s.Canvas.get(), TRect{1, 1, 10, 10}, true, clBtnShadow, clDefault);
  // One row through the centre is enough to show the minus and the unfilled inside. The picture
  // ends each row with a line break, the last one too.
  EXPECT_EQ(s.Picture(TRect{0, 5, 11, 6}, key), ".f.xxxxx.f.\n");  // no fill with clDefault
}

}  // namespace
