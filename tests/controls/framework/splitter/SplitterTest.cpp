// The two splitters of the results page tried as a user would: read from the description, hovered,
// dragged with the line window, clipped at both ends, cancelled with Esc or by losing the mouse.
#include <set>
#include <vector>

#include "SplitterFixture.h"
#include "controls/framework/control/ControlScrollBars.h"
#include "controls/framework/splitter/HotZoneStyles.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// Drives the two splitters of a form with simulated hovering, pressing, moving, releasing and key
// presses, then checks sizes, cursors, pixels and events. A drag is Press, then MoveTo, then
// Release, with points given relative to the bar, so the unclipped new size is the old one plus
// the distance from the press point. The expected numbers rest on the form as it loads: left panel
// 253 wide, histogram 137 high, both bars 8 thick. The helpers turn bounds, the written form and
// recorded painting into text or bytes to compare.
std::string RectText(const TRect& R) {
  return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
         std::to_string(R.bottom);
}

// The component is written in binary form first and then converted to the text form. The position
// goes back to 0 in between because writing leaves the stream at its end, where the converter
// would find nothing to read.
std::string SplitterWrittenText(TComponent* C) {
  TMemoryStream bin, text;
  WriteComponent(&bin, C);
  bin.SetPosition(0);
  ObjectBinaryToText(&bin, &text);
  return std::string(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
}

// Reads four bytes as a little-endian value, so 28 00 00 00 gives 0x28. There is no bounds check:
// the caller must know that At + 3 lies within B.
DWORD U32(const std::vector<BYTE>& B, std::size_t At) {
  return DWORD(B[At]) | DWORD(B[At + 1]) << 8 | DWORD(B[At + 2]) << 16 | DWORD(B[At + 3]) << 24;
}

// What a control's paint does to the device context it is given, recorded in a metafile.
std::vector<BYTE> RecordedPaint(TWinControl* C) {
  // With no file name the metafile is kept in memory, so nothing is left on disk.
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  C->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  // Closing ends the recording and gives up the device context; the bytes can be read only through
  // the handle it returns.
  HENHMETAFILE mf = CloseEnhMetaFile(dc);
  // The call without a buffer returns the size needed, and the next one fills the vector.
  std::vector<BYTE> b(GetEnhMetaFileBits(mf, 0, nullptr));
  GetEnhMetaFileBits(mf, UINT(b.size()), b.data());
  DeleteEnhMetaFile(mf);
  return b;
}

}  // namespace

TEST_F(SplitterFormTest, ReadFromTheDescriptionWithControlsAndBuiltInParts) {
  ASSERT_NE(Splitter1, nullptr);
  ASSERT_NE(Splitter2, nullptr);
  EXPECT_EQ(Splitter1->GetControl(), Panel2);
  EXPECT_EQ(Splitter2->GetControl(), LevelChart);
  EXPECT_EQ(Splitter1->GetAlignSplitter(), salLeft);
  EXPECT_EQ(Splitter1->GetAlign(), alLeft);
  EXPECT_EQ(Splitter2->GetAlignSplitter(), salTop);
  EXPECT_EQ(Splitter2->GetAlign(), alTop);
  // Left, top, right, bottom in the parent: the bar starts at 253, where the panel ends, and 261 -
  // 253 makes it 8 wide.
  EXPECT_EQ(RectText(Splitter1->BoundsRect()), "253,0,261,536");
  EXPECT_EQ(RectText(Splitter2->BoundsRect()), "0,137,408,145");
  EXPECT_FALSE(Splitter1->GetTabStop());
  // The bar follows its parent's colour.
  EXPECT_EQ(Splitter1->GetColor(), clBtnFace);
  EXPECT_EQ(Splitter2->GetColor(), clWhite);
  // Every base control makes its hidden bars, grip and the settings controller's window.
  for (TuiSplitter* s : {Splitter1, Splitter2}) {
    ASSERT_NE(s->HScrollBar(), nullptr);
    ASSERT_NE(s->SizeGrip(), nullptr);
    EXPECT_EQ(s->HScrollBar()->Parent(), s);
    EXPECT_FALSE(s->HScrollBar()->GetVisible());
    EXPECT_FALSE(s->VScrollBar()->GetVisible());
    EXPECT_FALSE(s->SizeGrip()->GetVisible());
  }
  EXPECT_TRUE(IsWindow(uiSettingsControllerWindow()));
  // Written back: the splitter's own alignment and its control, never Align.
  const std::string text = SplitterWrittenText(Form);
  EXPECT_NE(text.find("AlignSplitter = salTop"), std::string::npos);
  EXPECT_NE(text.find("Control = LevelChart"), std::string::npos);
  EXPECT_NE(text.find("Control = Panel2"), std::string::npos);
  EXPECT_EQ(text.find("Align = alLeft\n    Constraints"), std::string::npos);
  const std::size_t splitter = text.find("object uiSplitter1");
  ASSERT_NE(splitter, std::string::npos);
  // The search is cut at the first "end" after the object's header, so the Align of another
  // control cannot match. "AlignSplitter =" does not match either, since "Align" must be followed
  // directly by a space.
  EXPECT_EQ(text.substr(splitter, text.find("end", splitter) - splitter).find("Align ="), std::string::npos);
}

TEST_F(SplitterFormTest, WithoutControlTheAdjacentSiblingIsFoundAtLoading) {
  Splitter1->SetControl(nullptr);
  EXPECT_EQ(Splitter1->FindAdjacentControl(), Panel2);
  EXPECT_EQ(Splitter2->FindAdjacentControl(), LevelChart);
}

TEST_F(SplitterFormTest, CursorShapesOverTheBars) {
  Hover(Splitter1, 4, 100);
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(crHSplit));
  Hover(Splitter2, 100, 4);
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(crVSplit));
  // A cursor of the splitter's own replaces the resize shape.
  Splitter1->SetCursor(crHandPoint);
  Hover(Splitter1, 4, 120);
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(crHandPoint));
}

TEST_F(SplitterFormTest, BarsArePaintedInTheParentsColour) {
  Form->Update();
  HWND top = Form->Handle();
  // Pixels are read from the form's window, so a point on the bar goes through screen coordinates
  // into the form's. This works for either bar, whatever its direct parent is.
  const TPoint p1 = Form->ScreenToClient(At(Splitter1, 3, 200));
  const TPoint p2 = Form->ScreenToClient(At(Splitter2, 200, 3));
  EXPECT_EQ(Host().Pixel(top, p1.x, p1.y), ColorToRGB(clBtnFace));
  EXPECT_EQ(Host().Pixel(top, p2.x, p2.y), ColorToRGB(clWhite));
  Form->SetColor(clYellow);
  Form->Update();
  EXPECT_EQ(Host().Pixel(top, p1.x, p1.y), ColorToRGB(clYellow));
}

// Every paint is composed off screen: the window's device context receives one transfer of the
// whole bar, in the parent's colour, and no other drawing.
TEST_F(SplitterFormTest, EachBarReachesTheScreenInOneTransfer) {
  using namespace gdi;
  // Records that change the context's state without drawing.
  const std::set<DWORD> state{EMR_HEADER, EMR_EOF, EMR_SETWINDOWORGEX, EMR_SETVIEWPORTORGEX, EMR_SETBRUSHORGEX,
                              EMR_SETBKMODE, EMR_SETPOLYFILLMODE, EMR_SETROP2, EMR_SETSTRETCHBLTMODE,
                              EMR_SETTEXTALIGN, EMR_SETTEXTCOLOR, EMR_SETBKCOLOR, EMR_OFFSETCLIPRGN, EMR_MOVETOEX,
                              EMR_EXCLUDECLIPRECT, EMR_INTERSECTCLIPRECT, EMR_SAVEDC, EMR_RESTOREDC,
                              EMR_SELECTOBJECT, EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT, EMR_DELETEOBJECT,
                              EMR_EXTSELECTCLIPRGN, EMR_EXTCREATEFONTINDIRECTW, EMR_EXTCREATEPEN};
  struct TCase {
    TuiSplitter* Splitter;
    TColor Colour;
  };
  for (const TCase& c : {TCase{Splitter1, clBtnFace}, TCase{Splitter2, clWhite}}) {
    SCOPED_TRACE(c.Splitter->Name().c_str());
    const std::vector<BYTE> b = RecordedPaint(c.Splitter);
    std::vector<std::size_t> drawing;
    // Each metafile record begins with its type and its size in bytes, and the size leads to the
    // next record. Stopping at a size below 8 keeps a broken record from holding the loop in place
    // for ever.
    for (std::size_t at = 0; at + 8 <= b.size() && U32(b, at + 4) >= 8; at += U32(b, at + 4))
      if (!state.contains(U32(b, at))) drawing.push_back(at);
    // Must stop the test on failure, because the next line takes the first element.
    ASSERT_EQ(drawing.size(), 1u);
    const std::size_t r = drawing[0];
    ASSERT_EQ(U32(b, r), DWORD(EMR_STRETCHDIBITS));
    // Destination (0, 0) and the bar's whole size, copied as it is.
    EXPECT_EQ(U32(b, r + 24), 0u);
    EXPECT_EQ(U32(b, r + 28), 0u);
    EXPECT_EQ(static_cast<int>(U32(b, r + 72)), c.Splitter->GetWidth());
    EXPECT_EQ(static_cast<int>(U32(b, r + 76)), c.Splitter->GetHeight());
    EXPECT_EQ(U32(b, r + 68), DWORD(SRCCOPY));
    // Every pixel of the copy is the parent's colour.
    const std::size_t bits = r + U32(b, r + 56), count = U32(b, r + 60) / 4;
    const COLORREF want = ColorToRGB(c.Colour);
    std::size_t other = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const DWORD px = U32(b, bits + 4 * i);
      // A 32-bit pixel holds red in bits 16 to 23, while a COLORREF holds it in the lowest byte,
      // so the channels are swapped before comparing: pixel 0x00FFFF00 becomes 0x0000FFFF, yellow
      // in both.
      other += RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF) != want;
    }
    // Equality shows four bytes per pixel and no missing rows: 8 x 536 = 4288 for the first bar.
    // Without it, an empty copy would pass the colour check below.
    EXPECT_EQ(count, static_cast<std::size_t>(c.Splitter->GetWidth() * c.Splitter->GetHeight()));
    EXPECT_EQ(other, 0u);
  }
}

TEST_F(SplitterFormTest, LineWindowFollowsTheMouseAndTheSizeChangesOnceAtRelease) {
  int moved = 0;
  Splitter1->OnMoved = [&](TObject*) { ++moved; };
  // Taken before the press, so that the check after it can tell whether showing the line window
  // moved the activation.
  HWND active = GetActiveWindow();
  Press(Splitter1, 4, 100);
  ASSERT_TRUE(Splitter1->Sizing());
  TuxSplitterDragImage* line = Splitter1->LineImage();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(IsWindowVisible(line->Handle()));
  EXPECT_EQ(GetActiveWindow(), active);  // shown without activation
  // The line is one pixel smaller than the 8 x 536 bar in each direction.
  EXPECT_EQ(line->GetWidth(), 7);
  EXPECT_EQ(line->GetHeight(), 535);
  // Translucent and click-through.
  Byte alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(line->Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, uiDragImageAlpha);
  EXPECT_EQ(SendMessage(line->Handle(), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  // A black-and-white checkerboard.
  line->Update();
  // Neighbours in a row must differ and diagonal neighbours must match. Which of the two colours
  // comes first is left open.
  const COLORREF a = Host().Pixel(line->Handle(), 0, 0), b = Host().Pixel(line->Handle(), 1, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(Host().Pixel(line->Handle(), 1, 1), a);
  EXPECT_TRUE((a == 0 && b == 0xFFFFFF) || (a == 0xFFFFFF && b == 0));

  // The press was at x = 4, so 54 is 50 pixels to the right. The line stands at the bar's left
  // edge plus that distance plus 1, and its top stays level with the bar because vertical movement
  // does not count.
  MoveTo(Splitter1, 54, 130);
  EXPECT_EQ(line->GetLeft(), At(Splitter1, 0, 0).x + 50 + 1);
  EXPECT_EQ(line->GetTop(), At(Splitter1, 0, 0).y);
  // Distances run from the press point and not from the last move: 34 - 4 = 30, although the mouse
  // has just gone left by 20.
  MoveTo(Splitter1, 34, 140);
  EXPECT_EQ(line->GetLeft(), At(Splitter1, 0, 0).x + 30 + 1);
  EXPECT_EQ(Panel2->GetWidth(), 253);  // nothing moves before the release
  EXPECT_EQ(moved, 0);
  Release();
  EXPECT_FALSE(Splitter1->Sizing());
  EXPECT_EQ(Splitter1->LineImage(), nullptr);
  // 253 + 30, taken from the last mouse position.
  EXPECT_EQ(Panel2->GetWidth(), 283);
  EXPECT_EQ(Splitter1->GetLeft(), 283);
  EXPECT_EQ(moved, 1);
}

TEST_F(SplitterFormTest, TheHistogramSplitterResizesHeights) {
  Press(Splitter2, 100, 4);
  MoveTo(Splitter2, 100, 44);
  Release();
  // 44 - 4 = 40 pixels down, so the height goes from 137 to 177 and the bar follows at the chart's
  // new lower edge.
  EXPECT_EQ(LevelChart->GetHeight(), 177);
  EXPECT_EQ(Splitter2->GetTop(), 177);
}

TEST_F(SplitterFormTest, SizesStopAtBothLimits) {
  struct TCase {
    const char* What;
    TuiSplitter* Splitter;
    TControl* Control;
    // A maximum width for the panel or height for the chart; 0 sets no maximum. Each row writes
    // its own value, so the 400 of one row does not limit another row of the same control.
    int MaxConstraint;
    // Relative to the bar and far past the limit, so that the clipping decides the result: -400
    // asks for 253 - 404, which is negative, and ends at 195.
    TPoint To;
    int Expected;
  };
  // Panel2: at least max(30, 195); at most what leaves 30 pixels beyond (669 - 8 - 30).
  // LevelChart: at least 100; at most 536 - 8 - 30.
  const TCase cases[] = {
      {"left panel to the far left", Splitter1, Panel2, 0, {-400, 100}, 195},
      {"left panel to the far right", Splitter1, Panel2, 0, {900, 100}, 631},
      {"left panel below its maximum width", Splitter1, Panel2, 400, {900, 100}, 400},
      {"histogram to the top", Splitter2, LevelChart, 0, {100, -300}, 100},
      {"histogram to the bottom", Splitter2, LevelChart, 0, {100, 900}, 498},
      {"histogram below its maximum height", Splitter2, LevelChart, 250, {100, 900}, 250},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TSizeConstraints* k = c.Control->Constraints();
    if (c.Splitter == Splitter1) k->SetMaxWidth(c.MaxConstraint);
    else k->SetMaxHeight(c.MaxConstraint);
    const int before = c.Splitter == Splitter1 ? c.Control->GetWidth() : c.Control->GetHeight();
    Press(c.Splitter, 4, 4);
    MoveTo(c.Splitter, c.To.x, c.To.y);
    Release();
    EXPECT_EQ(c.Splitter == Splitter1 ? c.Control->GetWidth() : c.Control->GetHeight(), c.Expected);
    // Back to where it was.
    c.Splitter->SetMinSize(1);
    if (c.Splitter == Splitter1) {
      // The minimum is lifted while the old size is written and then put back, since the next rows
      // count on it.
      k->SetMinWidth(0);
      c.Control->SetWidth(before);
      k->SetMinWidth(195);
    } else {
      k->SetMinHeight(0);
      c.Control->SetHeight(before);
      k->SetMinHeight(100);
    }
    // The expected 631 and 498 are computed with this margin of 30, so it has to be back before
    // the next row.
    c.Splitter->SetMinSize(30);
  }
}

TEST_F(SplitterFormTest, AutoSnapCollapsesBelowTheMinimum) {
  // The loaded minimum width of 195 would stop the panel long before it could collapse.
  Panel2->Constraints()->SetMinWidth(0);
  Splitter1->SetAutoSnap(true);
  Press(Splitter1, 4, 100);
  // Asks for 253 - 244 = 9 pixels, which is under the splitter's minimum of 30, so the panel snaps
  // to 0 instead of stopping at 30.
  MoveTo(Splitter1, -240, 100);
  Release();
  EXPECT_EQ(Panel2->GetWidth(), 0);
  EXPECT_EQ(Splitter1->OpenState(), 1);
}

TEST_F(SplitterFormTest, InASmallWindowTheControlNeverGrowsPastTheFarEdge) {
  // A 30-pixel window cannot keep 30 pixels beyond the splitter: the panel may only shrink.
  Panel2->Constraints()->SetMinWidth(0);
  Splitter1->SetMinSize(5);
  Panel2->SetWidth(10);
  Form->SetBounds(Form->GetLeft(), Form->GetTop(), 30, 536);
  Host().ProcessMessages();
  ASSERT_EQ(Splitter1->GetLeft(), 10);
  // Raised before the press, so that the limits of this drag are worked out with 30.
  Splitter1->SetMinSize(30);
  Press(Splitter1, 4, 100);
  // 30 - 8 - 30 would be -8; the limit is reported as 0 and not as a negative size.
  EXPECT_EQ(Splitter1->MaxSize(), 0);
  MoveTo(Splitter1, 200, 100);
  Release();
  // An upper bound and not an exact width, because the panel is allowed to shrink here.
  EXPECT_LE(Panel2->GetWidth(), 10);
  EXPECT_LE(Splitter1->GetLeft() + Splitter1->GetWidth(), Form->ClientWidth());
}

TEST_F(SplitterFormTest, EscWithAnActiveControlAbandonsTheDrag) {
  Form->SetActiveControl(Memo1);
  int memoKeys = 0;
  // Set before the press, so that the drag finds this handler in place, takes it over and has
  // something to give back.
  Memo1->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++memoKeys; };
  int moved = 0;
  Splitter1->OnMoved = [&](TObject*) { ++moved; };
  Press(Splitter1, 4, 100);
  EXPECT_EQ(Splitter1->HookedControl(), Memo1);
  MoveTo(Splitter1, 80, 100);
  Host().PressKey('A');  // other keys still reach the memo's own handler
  Host().ProcessMessages();
  EXPECT_EQ(memoKeys, 1);
  Host().PressKey(VK_ESCAPE);
  Host().ProcessMessages();
  EXPECT_FALSE(Splitter1->Sizing());
  EXPECT_EQ(Splitter1->LineImage(), nullptr);
  EXPECT_EQ(Splitter1->HookedControl(), nullptr);
  // Movement and release after the cancel must be ignored: the width stays 253 and OnMoved does
  // not fire.
  MoveTo(Splitter1, 120, 100);
  Release();
  EXPECT_EQ(Panel2->GetWidth(), 253);
  EXPECT_EQ(moved, 0);
  // The memo has its handler back.
  Host().PressKey('B');
  Host().ProcessMessages();
  // One more than before, from 'B' alone: the Esc that ended the drag was not passed on to the
  // memo.
  EXPECT_EQ(memoKeys, 2);
}

TEST_F(SplitterFormTest, EscWithoutAnActiveControlChangesNothing) {
  Form->SetActiveControl(nullptr);
  Press(Splitter1, 4, 100);
  // Esc is noticed through the active control's key handler. With no such control there is nothing
  // to hook, so the drag goes on and the release takes 253 + 40 = 293.
  EXPECT_EQ(Splitter1->HookedControl(), nullptr);
  MoveTo(Splitter1, 44, 100);
  Host().PressKey(VK_ESCAPE);
  Host().ProcessMessages();
  EXPECT_TRUE(Splitter1->Sizing());
  Release();
  EXPECT_EQ(Panel2->GetWidth(), 293);
}

// Unlike Esc, losing the mouse keeps the size reached so far: 253 - 20 = 233 for the panel and 137
// + 20 = 157 for the chart.
TEST_F(SplitterFormTest, LosingTheMouseEndsTheSizingWhereTheMouseWas) {
  struct TCase {
    TuiSplitter* Splitter;
    TControl* Control;
    TPoint From, To;
    int Expected;
  };
  const TCase cases[] = {{Splitter1, Panel2, {4, 100}, {-16, 100}, 233}, {Splitter2, LevelChart, {200, 4}, {200, 24}, 157}};
  for (const TCase& c : cases) {
    Press(c.Splitter, c.From.x, c.From.y);
    MoveTo(c.Splitter, c.To.x, c.To.y);
    // Another window takes the mouse (a message box disables the form).
    SendMessage(c.Splitter->Handle(), WM_CANCELMODE, 0, 0);
    Host().ProcessMessages();
    EXPECT_FALSE(c.Splitter->Sizing());
    EXPECT_EQ(c.Splitter->LineImage(), nullptr);
    EXPECT_EQ(c.Splitter == Splitter1 ? c.Control->GetWidth() : c.Control->GetHeight(), c.Expected);
    // Comes after the checks, so the size they see was set by WM_CANCELMODE and not by the
    // release.
    Release();
  }
}

TEST_F(SplitterFormTest, AReleaseWithoutMovementFiresNoMoved) {
  int moved = 0;
  Splitter1->OnMoved = [&](TObject*) { ++moved; };
  Press(Splitter1, 4, 100);
  Release();
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(Panel2->GetWidth(), 253);
}

TEST_F(SplitterFormTest, ResizeUpdateFollowsTheMouse) {
  Splitter1->SetResizeUpdate(true);
  int moved = 0;
  Splitter1->OnMoved = [&](TObject*) { ++moved; };
  Press(Splitter1, 4, 100);
  EXPECT_EQ(Splitter1->LineImage(), nullptr);
  MoveTo(Splitter1, 24, 100);
  EXPECT_EQ(Panel2->GetWidth(), 273);
  MoveTo(Splitter1, 14, 100);  // back to 10 pixels right of the press
  // 253 + 10: the distance still counts from where the bar stood at the press, although the bar
  // has already moved by 20. Counting from its new place would give 283.
  EXPECT_EQ(Panel2->GetWidth(), 263);
  EXPECT_EQ(Splitter1->GetLeft(), 263);
  Release();
  // One for each move that changed the size; the release adds none.
  EXPECT_EQ(moved, 2);
}

TEST_F(SplitterFormTest, SplitterFreedDuringADragGivesTheKeyHandlerBack) {
  Form->SetActiveControl(Memo1);
  int memoKeys = 0;
  Memo1->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++memoKeys; };
  Press(Splitter1, 4, 100);
  MoveTo(Splitter1, 30, 100);
  ASSERT_EQ(Splitter1->HookedControl(), Memo1);
  delete Splitter1;
  // Clears the fixture's member, which would otherwise point to the freed splitter.
  Splitter1 = nullptr;
  Host().ProcessMessages();
  Host().PressKey(VK_ESCAPE);
  Host().ProcessMessages();
  // With the drag gone, Esc is an ordinary key and reaches the memo's own handler. A handler still
  // pointing into the freed splitter would break here.
  EXPECT_EQ(memoKeys, 1);
}

TEST_F(SplitterFormTest, HookedControlFreedDuringADragIsForgotten) {
  Form->SetActiveControl(Memo1);
  Press(Splitter1, 4, 100);
  MoveTo(Splitter1, 30, 100);
  delete Memo1;
  Memo1 = nullptr;
  // The splitter must drop its pointer when the control goes, or ending the drag would write the
  // key handler back into freed memory. The drag itself goes on and gives 253 + 26 = 279.
  EXPECT_EQ(Splitter1->HookedControl(), nullptr);
  Release();
  EXPECT_EQ(Panel2->GetWidth(), 279);
}

namespace {

int gStylesAlive = 0;

// Counts its living instances, so a test can see when the splitter frees a style it was given.
class TCountedStyle : public TuiHotZoneStyle {
  DECLARE_METACLASS(TCountedStyle, TuiHotZoneStyle)
 public:
  explicit TCountedStyle(TuiCustomSplitter* AOwner) : TuiHotZoneStyle(AOwner) { ++gStylesAlive; }
  ~TCountedStyle() override { --gStylesAlive; }
};
DEFINE_METACLASS(TCountedStyle)

}  // namespace

TEST_F(SplitterFormTest, WritingHotZoneFreesThePreviousStyle) {
  Splitter1->SetHotZone(new TCountedStyle(Splitter1));
  // The splitter owns its style: taking the second frees the first, which leaves one alive.
  Splitter1->SetHotZone(new TCountedStyle(Splitter1));
  EXPECT_EQ(gStylesAlive, 1);
  // Writing back the style already held must not free it, or the splitter would keep a dangling
  // pointer and the count would drop to 0.
  Splitter1->SetHotZone(Splitter1->GetHotZone());
  EXPECT_EQ(gStylesAlive, 1);
  delete Splitter1;
  Splitter1 = nullptr;
  EXPECT_EQ(gStylesAlive, 0);
}

TEST_F(SplitterFormTest, OnCanResizeMayRefuseOrChangeASize) {
  // Sizes are rounded down to tens, and nothing above 300 is taken.
  Splitter1->OnCanResize = [](TObject*, Integer& NewSize, bool& Accept) {
    // NewSize is a reference, so the rounded value is what the splitter goes on with. Rounding
    // comes before the test: 353 becomes 350, which is still above 300 and is refused.
    NewSize -= NewSize % 10;
    Accept = NewSize <= 300;
  };
  Press(Splitter1, 4, 100);
  MoveTo(Splitter1, 31, 100);  // 280
  EXPECT_EQ(Splitter1->NewSize(), 280);
  MoveTo(Splitter1, 104, 100);  // 353: refused, the line stays
  EXPECT_EQ(Splitter1->NewSize(), 280);
  // The release takes the last accepted size, 280, and not the one under the mouse.
  Release();
  EXPECT_EQ(Panel2->GetWidth(), 280);
}
