// A long menu's rows: what a window that fits the room shows, where its rows and scroll arrows lie,
// how far it scrolls; and where a menu opens on its monitor. Every figure worked by hand from rows of
// 19 and 9 pixels, the 3-pixel edge and the 16-pixel arrow strips.
#include "UiTestSupport.h"
#include "platform/ui/MenuRows.h"

TEST(MenuRows, ALongListScrollsBetweenArrowsInTheRoom) {
  // Ten rows of 19 (190) and the edges (6) in a room of 120: 82 between the arrows, 4 rows show.
  TMenuRows rows(std::vector<int>(10, 19), 120);
  EXPECT_TRUE(rows.Scrolls());
  EXPECT_EQ(rows.Height(), 120);
  EXPECT_EQ(rows.Shown(), 4);
  const int y[] = {2, 3, 18, 19, 93, 94, 95, 100, 101, 116, 117};
  const int row[] = {-1, -1, -1, 0, 3, 3, -1, -1, -1, -1, -1};
  const int arrow[] = {0, -1, -1, 0, 0, 0, 0, 0, 1, 1, 0};
  for (std::size_t i = 0; i < std::size(y); ++i) {
    SCOPED_TRACE(y[i]);
    EXPECT_EQ(rows.RowAt(y[i]), row[i]);
    EXPECT_EQ(rows.ArrowAt(y[i]), arrow[i]);
  }
  EXPECT_FALSE(rows.CanScroll(-1));
  EXPECT_TRUE(rows.ScrollPage(1));
  EXPECT_EQ(rows.Top(), 4);
  // The last page starts at row 6 (114 + 76 = 190): the page after 4 stops there.
  EXPECT_TRUE(rows.ScrollPage(1));
  EXPECT_EQ(rows.Top(), 6);
  EXPECT_FALSE(rows.ScrollPage(1));
  EXPECT_FALSE(rows.CanScroll(1));
  EXPECT_EQ(rows.RowAt(19 + 3 * 19), 9);
  EXPECT_EQ(rows.RowRect(9, 80).top, 19 + 3 * 19);
  EXPECT_EQ(rows.RowRect(5, 80).bottom, 0);  // not shown
  // Shown the least scroll: up to the row, or down until it ends in the room.
  EXPECT_TRUE(rows.ShowRow(1));
  EXPECT_EQ(rows.Top(), 1);
  EXPECT_FALSE(rows.ShowRow(4));
  EXPECT_TRUE(rows.ShowRow(5));
  EXPECT_EQ(rows.Top(), 2);
  EXPECT_TRUE(rows.ScrollBy(-3));
  EXPECT_EQ(rows.Top(), 0);
}

TEST(MenuRows, AListThatFitsHasNoArrows) {
  // 19, a separator of 9, 19: 47 and the edges.
  TMenuRows rows({19, 9, 19}, 1000);
  EXPECT_FALSE(rows.Scrolls());
  EXPECT_EQ(rows.Height(), 53);
  EXPECT_EQ(rows.Shown(), 3);
  EXPECT_EQ(rows.RowAt(3), 0);
  EXPECT_EQ(rows.RowAt(22), 1);
  EXPECT_EQ(rows.RowAt(31), 2);
  EXPECT_EQ(rows.RowAt(50), -1);
  EXPECT_EQ(rows.ArrowAt(5), 0);
  EXPECT_FALSE(rows.ScrollBy(1));
  EXPECT_FALSE(rows.ShowRow(2));
}

class MenuPlace : public UiTest {};

TEST_F(MenuPlace, AMenuOpensOnItsMonitorAndNoTallerThanIt) {
  Host().SetMonitors({{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 1024}},
                      {RECT{1280, 0, 2560, 768}, RECT{1280, 0, 2560, 740}}});
  struct TCase {
    const char* Name;
    SIZE Wanted;
    POINT At;
    int ExcludeTop;
    RECT Place;
  };
  const TCase cases[] = {
      {"fits below and right", {100, 200}, {50, 60}, 60, {50, 60, 150, 260}},
      {"past the right and bottom edges: left and above", {100, 200}, {1250, 900}, 900, {1150, 700, 1250, 900}},
      {"taller than the monitor: all of its height", {100, 2000}, {300, 500}, 500, {300, 0, 400, 1024}},
      {"a drop-down too tall for either side: below", {100, 2000}, {10, 50}, 30, {10, 50, 110, 1024}},
      {"a drop-down near the bottom: above what it drops from", {100, 300}, {10, 1000}, 980, {10, 680, 110, 980}},
      {"on the second monitor, above its panel", {100, 100}, {1300, 700}, 700, {1300, 600, 1400, 700}},
      {"on the second monitor, as tall as its work area", {100, 5000}, {1300, 100}, 100, {1300, 0, 1400, 740}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const RECT r = PlaceMenu(c.Wanted, c.At, c.ExcludeTop);
    EXPECT_EQ(r.left, c.Place.left);
    EXPECT_EQ(r.top, c.Place.top);
    EXPECT_EQ(r.right, c.Place.right);
    EXPECT_EQ(r.bottom, c.Place.bottom);
  }
  Host().SetMonitors({});
}
