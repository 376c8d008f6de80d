// The classic drawing helpers: edges, frame controls, focus rectangles.
#include <gtest/gtest.h>

#include "GdiTestUtil.h"

// Draws edges, focus rectangles and frame controls on small canvases, then checks single pixels or
// colour counts against the system colours. Several tests draw one state over another on the same
// canvas, so a check can depend on the draw before it. A green fill marks pixels that a call must
// cover or must leave alone. The last test sends one list of drawing calls both to a canvas and
// through an enhanced metafile, then compares the two pixel by pixel.
TEST(GdiEdges, RaisedAndSunkenEdgesUseTheClassicColours) {
  const COLORREF light = GetSysColor(COLOR_3DLIGHT), hi = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    UINT edge;
    COLORREF outerTL, outerBR, innerTL, innerBR;
  } cases[] = {
      {EDGE_RAISED, light, dark, hi, shadow},
      {EDGE_SUNKEN, shadow, hi, dark, light},
      {EDGE_ETCHED, shadow, hi, hi, shadow},
      {EDGE_BUMP, light, dark, dark, light},
  };
  // On a 6 x 6 canvas the outer ring is row and column 0 and 5, the inner ring 1 and 4, which
  // leaves only 2 and 3 for the face.
  for (const Case& k : cases) {
    Canvas c(6, 6);
    RECT r{0, 0, 6, 6};
    EXPECT_TRUE(DrawEdge(c.dc, &r, k.edge, BF_RECT | BF_MIDDLE | BF_ADJUST));
    EXPECT_EQ(c.At(0, 0), k.outerTL);
    // Row 4 is the last pixel of the left side; row 5 already belongs to the bottom side, as the
    // check of (0, 5) shows.
    EXPECT_EQ(c.At(0, 4), k.outerTL);
    EXPECT_EQ(c.At(5, 5), k.outerBR);
    EXPECT_EQ(c.At(5, 0), k.outerBR) << "the top-right corner takes the bottom-right colour";
    EXPECT_EQ(c.At(0, 5), k.outerBR);
    EXPECT_EQ(c.At(1, 1), k.innerTL);
    EXPECT_EQ(c.At(4, 4), k.innerBR);
    EXPECT_EQ(c.At(2, 3), face);
    // BF_ADJUST moves the rectangle in by the two-pixel border, so left goes from 0 to 2 and
    // bottom from 6 to 4.
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 4);
  }
  // Only the sides asked for; a flat edge is shadow outside, face inside.
  Canvas c(4, 4);
  RECT r{0, 0, 4, 4};
  // With BF_BOTTOM alone the border takes rows 3 and 2. Without BF_MIDDLE nothing is filled, so
  // row 0 keeps the canvas white.
  DrawEdge(c.dc, &r, EDGE_SUNKEN, BF_BOTTOM | BF_FLAT);
  EXPECT_EQ(c.At(1, 3), shadow);
  EXPECT_EQ(c.At(1, 2), face);
  EXPECT_EQ(c.At(1, 0), RGB(255, 255, 255));
}

TEST(GdiEdges, FocusRectangleIsADottedInversionThatUndoesItself) {
  Canvas c(6, 5);
  RECT r{0, 0, 6, 5};
  DrawFocusRect(c.dc, &r);
  // Pixels where x + y is even are inverted.
  EXPECT_EQ(c.Picture(), Rows({"#.#.#.", ".....#", "#.....", ".....#", "#.#.#."}));
  // The inversion is its own inverse, so a second call with the same rectangle must bring back all
  // 6 * 5 = 30 white pixels.
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(c.Count(RGB(255, 255, 255)), 30);
}

TEST(GdiEdges, FrameControlsDrawTheirStates) {
  Canvas c(16, 16);
  RECT r{0, 0, 16, 16};
  // A push button has the highlight outermost, unlike EDGE_RAISED in the first test, where the
  // light colour is outside and the highlight inside.
  DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
  EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << "soft raised edge";
  EXPECT_EQ(c.At(15, 15), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.At(8, 8), GetSysColor(COLOR_BTNFACE));
  // Drawn over the raised button without a fill, so the dark corner also shows that the pushed
  // state repaints the edge.
  DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_BTNSHADOW));

  // Check box: unchecked is an empty window-coloured box, checked shows a mark.
  c.Fill(RGB(0, 255, 0));
  DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 0);
  EXPECT_EQ(c.At(8, 8), GetSysColor(COLOR_WINDOW));
  // The count runs over the whole canvas, so a border pixel in the window-text colour would add to
  // it; the bound is a minimum, not the exact size of the mark.
  DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  EXPECT_GT(c.Count(GetSysColor(COLOR_WINDOWTEXT)), 12);

  // Scroll arrow: a black triangle on the face, grey and embossed when inactive.
  c.Fill(RGB(0, 255, 0));
  DrawFrameControl(c.dc, &r, DFC_SCROLL, DFCS_SCROLLUP);
  int black = c.Count(RGB(0, 0, 0));
  EXPECT_GT(black, 5);
  // There is no fill in between: a black count of 0 means the inactive arrow has painted over
  // every pixel of the active one.
  DrawFrameControl(c.dc, &r, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 0);
  EXPECT_EQ(c.At(8, 7), GetSysColor(COLOR_BTNSHADOW)) << "the grey arrow where the black one was";

  // Radio button: round, so the corners keep the background.
  c.Fill(RGB(0, 255, 0));
  // The button is smaller than the 16 x 16 canvas, so its last column is 11. Shadow at the left
  // (0, 5) and highlight at the right (11, 6) make the ring look sunken.
  RECT small{0, 0, 12, 12};
  DrawFrameControl(c.dc, &small, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(c.At(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(c.At(0, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.At(11, 6), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST(GdiEdges, CaptionButtonsAndSizeGrip) {
  Canvas c(16, 14);
  RECT r{0, 0, 16, 14};
  DrawFrameControl(c.dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  EXPECT_GT(c.Count(RGB(0, 0, 0)), 10) << "the cross";
  EXPECT_EQ(c.At(7, 6), RGB(0, 0, 0)) << "its centre";
  // Drawn straight over the close button, so the face colour at (7, 6) also proves that the centre
  // of the cross was erased.
  DrawFrameControl(c.dc, &r, DFC_CAPTION, DFCS_CAPTIONMIN);
  EXPECT_EQ(c.At(7, 6), GetSysColor(COLOR_BTNFACE)) << "minimize is a bar at the bottom";
  c.Fill(RGB(0, 255, 0));
  DrawFrameControl(c.dc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  EXPECT_EQ(c.At(15, 13), GetSysColor(COLOR_BTNFACE)) << "the corner pixel itself is face";
  EXPECT_GT(c.Count(GetSysColor(COLOR_BTNSHADOW)), 10);
  EXPECT_GT(c.Count(GetSysColor(COLOR_BTNHIGHLIGHT)), 5);
  // No green may remain: the size grip paints its whole rectangle, not just the ridges.
  EXPECT_EQ(c.Count(RGB(0, 255, 0)), 0);
}

TEST(GdiEdges, DiagonalEdgesRunCornerToCorner) {
  Canvas c(6, 6, RGB(0, 255, 0));
  RECT r{0, 0, 6, 6};
  // The line splits the square and BF_MIDDLE fills one side only; the green background tells the
  // untouched triangle from the filled one.
  DrawEdge(c.dc, &r, BDR_RAISEDOUTER, BF_DIAGONAL_ENDTOPRIGHT | BF_MIDDLE);
  const COLORREF line = GetSysColor(COLOR_3DLIGHT), face = GetSysColor(COLOR_BTNFACE);
  // The diagonal holds the pixels where x + y is 5, from (0, 5) at the bottom left to (5, 0) at
  // the top right.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.At(i, 5 - i), line) << i;
  EXPECT_EQ(c.At(5, 5), face) << "the inside is the bottom-right triangle";
  EXPECT_EQ(c.At(0, 0), RGB(0, 255, 0));
}

TEST(GdiEdges, FrameControlStatesOfTheControlLibrarysPainters) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // The radio mask (0x4002) covers the whole rectangle: only the circle stays black, so a
  // black-filled cell shows the circle's columns and rows alone.
  Canvas c(13, 13, RGB(0, 0, 0));
  RECT r{0, 0, 13, 13};
  DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_FLAT);
  // The circle spans 0 to 11 in a 13-pixel rectangle, so row and column 12 lie outside it and must
  // be white from end to end.
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(c.At(12, i), RGB(255, 255, 255)) << i;
    EXPECT_EQ(c.At(i, 12), RGB(255, 255, 255)) << i;
  }
  EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(c.At(0, 6), RGB(0, 0, 0));
  EXPECT_EQ(c.At(6, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.At(11, 6), RGB(0, 0, 0));

  // The checked flat radio image (0x4401): one shadow ring all round, a window-text dot.
  c.Fill(RGB(0, 255, 0));
  DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIOIMAGE | DFCS_CHECKED | DFCS_FLAT);
  EXPECT_EQ(c.At(0, 6), shadow);
  EXPECT_EQ(c.At(11, 6), shadow) << "no lit half when flat";
  EXPECT_EQ(c.Count(GetSysColor(COLOR_3DDKSHADOW)), 0);
  // Window colour directly beside the ring at x = 0 shows that the ring is one pixel thick.
  EXPECT_EQ(c.At(1, 6), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(c.At(6, 6), GetSysColor(COLOR_WINDOWTEXT));

  // Scroll arrows flat (a pressed button of the standard painter) and inactive and flat.
  Canvas a(16, 16, RGB(0, 255, 0));
  RECT ar{0, 0, 16, 16};
  DrawFrameControl(a.dc, &ar, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_FLAT);
  EXPECT_EQ(a.Count(GetSysColor(COLOR_3DDKSHADOW)), 0) << "no 3-D bevel";
  EXPECT_GT(a.Count(GetSysColor(COLOR_BTNTEXT)), 5);
  EXPECT_EQ(a.Count(RGB(0, 255, 0)), 0);
  // Painted over the flat arrow without a fill, so a text-colour count of 0 shows that the earlier
  // arrow is gone.
  DrawFrameControl(a.dc, &ar, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE | DFCS_FLAT);
  EXPECT_EQ(a.Count(GetSysColor(COLOR_BTNTEXT)), 0);
  EXPECT_GT(a.Count(shadow), 5);
}

// A metafile of edges and frame controls plays back what was drawn directly.
TEST(GdiEdges, MetafilesRecordEdgesAndFrameControls) {
  const int w = 120, h = 40;
  // Both targets get their calls from this one lambda, so any difference in pixels comes from
  // recording or playing.
  auto draw = [](HDC dc) {
    RECT a{2, 2, 30, 20}, b{34, 2, 60, 20};
    DrawEdge(dc, &a, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    DrawEdge(dc, &b, EDGE_SUNKEN, BF_DIAGONAL_ENDBOTTOMRIGHT | BF_MIDDLE);
    RECT check{64, 4, 77, 17}, radio{80, 4, 93, 17}, grip{96, 4, 116, 36};
    DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    DrawFrameControl(dc, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    // Over the raised edge's face and over the white background.
    RECT focus{5, 5, 27, 17}, outside{62, 20, 94, 37};
    DrawFocusRect(dc, &focus);
    DrawFocusRect(dc, &outside);
  };
  Canvas direct(w, h), played(w, h);
  draw(direct.dc);
  // The frame is in hundredths of a millimetre: at 96 pixels per inch, 120 pixels give 120 * 2540
  // / 96 = 3175 and 40 give 1058.
  RECT frame{0, 0, LONG(w * 2540 / 96), LONG(h * 2540 / 96)};
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  draw(rec);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  // Played into a rectangle of the recorded size, so nothing is scaled and the pixels can be
  // compared one to one.
  RECT r{0, 0, w, h};
  ASSERT_TRUE(PlayEnhMetaFile(played.dc, mf, &r));
  DeleteEnhMetaFile(mf);
  int differences = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differences += direct.At(x, y) != played.At(x, y);
  EXPECT_EQ(differences, 0);
  // Two blank canvases would also be equal, so these checks make sure something was played. (62,
  // 20) is the focus rectangle's top-left corner, which is an inverted pixel.
  EXPECT_NE(played.At(70, 10), RGB(255, 255, 255)) << "the check box is in the metafile";
  EXPECT_NE(played.At(62, 20), RGB(255, 255, 255)) << "the focus rectangle is in the metafile";
}
