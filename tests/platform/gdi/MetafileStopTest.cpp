// A metafile's playback asks its stop before each record: the records after the one that made the
// stop answer true are not drawn, and the playback says it was not whole. A load's cancel reaches a
// drawing of many records this way.
#include <gtest/gtest.h>

#include "GdiTestUtil.h"

TEST(MetafileStop, PlaybackEndsAtTheRecordAfterTheStop) {
  const int w = 60, h = 20;
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
  RECT frame{0, 0, LONG(w * 2540 / 96), LONG(h * 2540 / 96)};
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  const RECT left{0, 0, 20, 20}, right{40, 0, 60, 20};
  HBRUSH redBrush = CreateSolidBrush(red), blueBrush = CreateSolidBrush(blue);
  FillRect(rec, &left, redBrush);
  FillRect(rec, &right, blueBrush);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  DeleteObject(redBrush);
  DeleteObject(blueBrush);
  const RECT r{0, 0, w, h};
  {
    Canvas whole(w, h);
    EXPECT_TRUE(PlayEnhMetaFile(whole.dc, mf, &r, [] { return false; }));
    EXPECT_EQ(whole.At(10, 10), red);
    EXPECT_EQ(whole.At(50, 10), blue);
  }
  {
    // Stopped once the left square is drawn: the right one never is.
    Canvas stopped(w, h);
    EXPECT_FALSE(PlayEnhMetaFile(stopped.dc, mf, &r, [&] { return stopped.At(10, 10) == red; }));
    EXPECT_EQ(stopped.At(10, 10), red);
    EXPECT_EQ(stopped.At(50, 10), white);
  }
  DeleteEnhMetaFile(mf);
}
