// Objects and handles: creation, selection, deletion, GetObject, stock objects, threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "GdiTestUtil.h"

// Follows GDI objects from creation through selection to deletion, using nothing but the public
// calls. GetObjectType doubles as the liveness probe: it answers the object's type while the
// handle is valid and 0 once the object is gone. Selection ties an object to a DC, so the tests
// keep what SelectObject returns, or know the stock object it replaced, and put that back before
// they expect a deletion to finish. Stock objects and system colour brushes stand outside this
// cycle, as deleting them leaves them usable.
TEST(GdiObjects, HandlesHaveTheirTypeAndStockObjectsSurviveDeletion) {
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HBITMAP bmp = CreateBitmap(3, 2, 1, 32, nullptr);
  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
  EXPECT_EQ(GetObjectType(brush), DWORD(OBJ_BRUSH));
  EXPECT_EQ(GetObjectType(bmp), DWORD(OBJ_BITMAP));
  EXPECT_EQ(GetObjectType(rgn), DWORD(OBJ_REGION));
  EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
  EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), DWORD(OBJ_FONT));
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), DWORD(OBJ_PAL));

  // Deleting a stock object reports success but changes nothing, so code that deletes whatever it
  // got back from SelectObject does no harm.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), DWORD(OBJ_PEN));

  for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(bmp), HGDIOBJ(rgn)}) {
    EXPECT_TRUE(DeleteObject(o));
    EXPECT_EQ(GetObjectType(o), 0u) << "a deleted handle is no longer valid";
    EXPECT_FALSE(DeleteObject(o));
  }
  // A new object reusing the slot gets a different handle.
  HBRUSH again = CreateSolidBrush(0);
  // The old brush value is stale here and serves for comparison alone. Were it handed out again
  // unchanged, a forgotten copy of the deleted handle would name the new brush.
  EXPECT_NE(HGDIOBJ(again), HGDIOBJ(brush));
  DeleteObject(again);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjects, SelectObjectReturnsThePreviousAndDeletionWaitsForDeselection) {
  Canvas c(2, 2);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ prev = SelectObject(c.dc, pen);
  EXPECT_EQ(prev, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), HGDIOBJ(pen));
  // Success here means the deletion was accepted, not finished: the pen stays usable until the DC
  // lets go of it, which the red line below relies on.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN)) << "still selected, so still alive";
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 2, 0);
  EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(c.dc, prev), HGDIOBJ(pen));
  EXPECT_EQ(GetObjectType(pen), 0u) << "deselecting completes the deletion";
}

TEST(GdiObjects, ABitmapLivesInOneMemoryDCAtATime) {
  HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ oldA = SelectObject(a, bmp);
  EXPECT_NE(oldA, nullptr);
  EXPECT_EQ(SelectObject(b, bmp), nullptr);
  HDC screen = GetScreenDC();
  EXPECT_EQ(SelectObject(screen, bmp), nullptr) << "only memory DCs take bitmaps";
  // Putting the old bitmap back takes bmp out of the first DC, which is what lets the second one
  // accept it on the next line.
  SelectObject(a, oldA);
  EXPECT_NE(SelectObject(b, bmp), nullptr);
  DeleteDC(a);
  DeleteDC(b);  // releases the bitmap
  ReleaseScreenDC(screen);
  // No DC holds the bitmap any more, so this deletion takes effect at once and the type reads 0
  // right after.
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(GetObjectType(bmp), 0u);
}

TEST(GdiObjects, GetObjectDescribesEachKind) {
  HPEN pen = CreatePen(PS_DOT, 1, RGB(9, 8, 7));
  LOGPEN lp;
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
  EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
  // Without a buffer the call answers the size a caller must provide.
  EXPECT_EQ(GetObject(pen, 0, nullptr), int(sizeof(LOGPEN)));

  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(1, 1, 1));
  LOGBRUSH lb;
  GetObject(hatch, sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, UINT(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, std::uintptr_t(HS_CROSS));

  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 5;
  bi.bmiHeader.biHeight = 3;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  DIBSECTION ds;
  // The size passed in picks the structure: the same handle fills a DIBSECTION here and the
  // shorter BITMAP below.
  ASSERT_EQ(GetObject(dib, sizeof ds, &ds), int(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmWidth, 5);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 16) << "5 x 3 bytes padded to 32 bits";
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBmih.biBitCount, 24);
  BITMAP bm;
  ASSERT_EQ(GetObject(dib, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmHeight, 3);

  LOGFONTA lf{};
  lf.lfHeight = -12;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  Canvas c(1, 1);
  EXPECT_EQ(SelectObject(c.dc, font), GetStockObject(SYSTEM_FONT)) << "fonts are selectable";
  LOGFONTA back{};
  GetObject(font, sizeof back, &back);
  EXPECT_STREQ(back.lfFaceName, "Arial");
  // The font has to leave the DC before the loop below, or its deletion would be put off while it
  // is still selected.
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(hatch), HGDIOBJ(dib), HGDIOBJ(font)}) DeleteObject(o);
}

TEST(GdiObjects, ObjectsCanBeCreatedFromWorkerThreads) {
  std::vector<std::thread> threads;
  std::vector<std::vector<HGDIOBJ>> made(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&made, t] {
      // Each thread appends to its own vector, and the outer one was sized before the threads
      // began, so the test needs no lock and what they contend for is handle creation itself.
      for (int i = 0; i < 500; ++i) made[size_t(t)].push_back(CreateSolidBrush(RGB(t, i & 0xFF, 0)));
    });
  for (auto& th : threads) th.join();
  std::vector<HGDIOBJ> all;
  for (auto& m : made) all.insert(all.end(), m.begin(), m.end());
  std::sort(all.begin(), all.end());
  // Sorting brings equal handles together, so unique returns the end only if all 2,000 differ.
  // Nothing has been deleted yet, so a repeat would mean two living brushes under one handle.
  EXPECT_EQ(std::unique(all.begin(), all.end()), all.end()) << "every handle distinct";
  for (HGDIOBJ o : all) {
    EXPECT_EQ(GetObjectType(o), DWORD(OBJ_BRUSH));
    DeleteObject(o);
  }
}

TEST(GdiObjects, SystemColoursAreTheFixedClassicTable) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  LOGBRUSH lb;
  GetObject(face, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
  // The brush is deleted on purpose: the handle must stay valid, and asking for the same colour
  // again must return that very handle.
  DeleteObject(face);
  EXPECT_EQ(GetObjectType(face), DWORD(OBJ_BRUSH)) << "system colour brushes are shared";
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
}
