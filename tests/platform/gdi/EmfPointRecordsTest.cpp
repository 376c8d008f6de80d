// Records other programs write and our recorder does not: the shapes of 16-bit points and ANSI
// text. Each file is built byte by byte after a recorded set-up (pens, brushes, fonts); played
// pixels are checked against the same drawing made by the calls, against pixels that must and must
// not be inked, and against emf2svg-conv as an independent reader. Damaged counts and offsets
// draw nothing and leave the next record to play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "platform/gdi/EmfBytes.h"
#include "platform/gdi/MetaRecorder.h"
#include "support/SvgShapes.h"
#include "support/Tools.h"

namespace {

using namespace gdi;  // record type numbers, EmfWriter

constexpr int kPointsW = 120, kPointsH = 90;
constexpr COLORREF kPen = RGB(0, 0, 200), kBrush = RGB(200, 0, 0);

using Prelude = std::function<void(HDC)>;

// Pens, brushes and fonts are made by the calls (and left selected, so the recording keeps them).
void SelectPenAndBrush(HDC dc) {
  SelectObject(dc, CreatePen(PS_SOLID, 1, kPen));
  SelectObject(dc, CreateSolidBrush(kBrush));
}

// The smallest rectangle holding the points, right and bottom included.
RECT PointsBox(const std::vector<POINT>& pts) {
  RECT b = pts.empty() ? RECT{0, 0, -1, -1} : RECT{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (POINT p : pts) b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
  return b;
}

// A metafile of a kPointsW x kPointsH frame: what a set-up records, then the records built here, then EOF.
struct EmfFile {
  EmfWriter w;
  DWORD records = 0;

  EmfFile& Rec(DWORD type, const std::function<void(EmfWriter&)>& body) {
    const size_t at = w.b.size();
    w.U32(type), w.U32(0);
    body(w);
    w.Pad();
    w.Put32(at + 4, DWORD(w.b.size() - at));
    ++records;
    return *this;
  }
  static void Points16(EmfWriter& w, const std::vector<POINT>& pts) {
    for (const POINT& p : pts) w.U16(WORD(std::int16_t(p.x))), w.U16(WORD(std::int16_t(p.y)));
  }
  // POLYGON16, POLYLINE16, POLYLINETO16, POLYBEZIER16, POLYBEZIERTO16.
  EmfFile& Poly16(DWORD type, const std::vector<POINT>& pts) {
    return Rec(type, [&](EmfWriter& w) {
      w.Rect(PointsBox(pts));
      w.U32(DWORD(pts.size()));
      Points16(w, pts);
    });
  }
  // POLYPOLYGON16, POLYPOLYLINE16.
  EmfFile& PolyPoly16(DWORD type, const std::vector<std::vector<POINT>>& polys) {
    return Rec(type, [&](EmfWriter& w) {
      std::vector<POINT> all;
      for (auto& p : polys) all.insert(all.end(), p.begin(), p.end());
      w.Rect(PointsBox(all));
      w.U32(DWORD(polys.size())), w.U32(DWORD(all.size()));
      for (auto& p : polys) w.U32(DWORD(p.size()));
      Points16(w, all);
    });
  }
  EmfFile& Point(DWORD type, int x, int y) {
    return Rec(type, [&](EmfWriter& w) { w.I32(x), w.I32(y); });
  }
  EmfFile& Bare(DWORD type) {
    return Rec(type, [](EmfWriter&) {});
  }
  // EXTTEXTOUTA: the text at `ref`, advances (x only, or x and y with ETO_PDY) after it.
  EmfFile& TextA(POINT ref, const std::string& s, UINT options = 0, RECT box = {0, 0, -1, -1},
                 const std::vector<LONG>& dx = {}) {
    return Rec(EMR_EXTTEXTOUTA, [&](EmfWriter& w) {
      w.Rect({0, 0, -1, -1});
      w.U32(1), w.U32(0), w.U32(0);  // graphics mode, scales
      w.I32(ref.x), w.I32(ref.y);
      const DWORD stringAt = 76, dxAt = DWORD(stringAt + (s.size() + 3) / 4 * 4);
      w.U32(DWORD(s.size())), w.U32(stringAt), w.U32(options);
      w.Rect(box);
      w.U32(dx.empty() ? 0 : dxAt);
      w.Bytes(s.data(), s.size());
      w.Pad();
      for (LONG a : dx) w.I32(a);
    });
  }

  std::vector<BYTE> Bytes(const Prelude& setup) const {
    RECT frame{0, 0, LONG(kPointsW * 2540 / 96), LONG(kPointsH * 2540 / 96)};
    HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    const HGDIOBJ stock[3] = {GetCurrentObject(rec, OBJ_PEN), GetCurrentObject(rec, OBJ_BRUSH),
                              GetCurrentObject(rec, OBJ_FONT)};
    if (setup) setup(rec);
    const HGDIOBJ made[3] = {GetCurrentObject(rec, OBJ_PEN), GetCurrentObject(rec, OBJ_BRUSH),
                             GetCurrentObject(rec, OBJ_FONT)};
    HENHMETAFILE mf = CloseEnhMetaFile(rec);  // with the set-up's objects still selected
    for (int i = 0; i < 3; ++i)
      if (made[i] != stock[i]) DeleteObject(made[i]);
    std::vector<BYTE> b(GetEnhMetaFileBits(mf, 0, nullptr));
    GetEnhMetaFileBits(mf, UINT(b.size()), b.data());
    DeleteEnhMetaFile(mf);
    const DWORD count = U32(b, 52);
    b.resize(b.size() - 20);  // EOF
    b.insert(b.end(), w.b.begin(), w.b.end());
    EmfWriter eof;
    eof.U32(EMR_EOF), eof.U32(20), eof.U32(0), eof.U32(16), eof.U32(20);
    b.insert(b.end(), eof.b.begin(), eof.b.end());
    Put(b, 48, DWORD(b.size()));
    Put(b, 52, count + records);
    b[56] = std::max<BYTE>(b[56], 32);  // object table: room for the objects the records make
    return b;
  }

  static DWORD U32(const std::vector<BYTE>& b, size_t at) {
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
  }
  static void Put(std::vector<BYTE>& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) b[at + i] = BYTE(v >> (8 * i));
  }
};

// Plays the bytes onto a white kPointsW x kPointsH canvas.
void Play(const std::vector<BYTE>& bits, Canvas& c) {
  HENHMETAFILE mf = SetEnhMetaFileBits(UINT(bits.size()), bits.data());
  ASSERT_NE(mf, nullptr);
  RECT r{0, 0, kPointsW, kPointsH};
  EXPECT_TRUE(PlayEnhMetaFile(c.dc, mf, &r));
  DeleteEnhMetaFile(mf);
}

// The calls' own drawing, with the set-up's objects made the same way.
void Direct(Canvas& c, const Prelude& setup, const std::function<void(HDC)>& draw) {
  SaveDC(c.dc);
  const HGDIOBJ stock[3] = {GetCurrentObject(c.dc, OBJ_PEN), GetCurrentObject(c.dc, OBJ_BRUSH),
                            GetCurrentObject(c.dc, OBJ_FONT)};
  if (setup) setup(c.dc);
  draw(c.dc);
  for (int i = 0; i < 3; ++i) {
    HGDIOBJ made = SelectObject(c.dc, stock[i]);
    if (made != stock[i]) DeleteObject(made);
  }
  RestoreDC(c.dc, -1);
}

int Differences(const Canvas& a, const Canvas& b) {
  int n = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// Ink within a pixel of (x, y): curves and slanted lines are rounded to pixels.
bool InkNear(const Canvas& c, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (x + dx >= 0 && y + dy >= 0 && x + dx < c.w && y + dy < c.h && c.At(x + dx, y + dy) != RGB(255, 255, 255))
        return true;
  return false;
}

std::vector<POINT> Circle(int cx, int cy, int r) {  // four Bezier quarters after the start point
  const int k = int(std::lround(r * 0.5523));
  return {{cx + r, cy - k}, {cx + k, cy - r}, {cx, cy - r}, {cx - k, cy - r}, {cx - r, cy - k}, {cx - r, cy},
          {cx - r, cy + k}, {cx - k, cy + r}, {cx, cy + r}, {cx + k, cy + r}, {cx + r, cy + k}, {cx + r, cy}};
}

struct ShapeCase {
  const char* what;
  std::function<void(EmfFile&)> records;
  std::function<void(HDC)> calls;
  std::vector<POINT> inked, blank;
};

TEST(EmfPointRecords, SixteenBitShapesDrawWhatTheCallsDraw) {
  const std::vector<POINT> tri{{10, 10}, {70, 15}, {30, 60}};
  const std::vector<POINT> zig{{5, 80}, {25, 60}, {45, 80}, {65, 60}};
  const std::vector<POINT> to{{40, 5}, {40, 40}};
  const std::vector<POINT> curve{{10, 70}, {10, 20}, {100, 20}, {100, 70}};
  const std::vector<POINT> circle = Circle(60, 45, 25);
  const std::vector<std::vector<POINT>> lines{{{5, 5}, {50, 5}}, {{5, 20}, {50, 40}}};
  const std::vector<std::vector<POINT>> squares{{{10, 10}, {40, 10}, {40, 40}, {10, 40}},
                                                {{60, 10}, {100, 10}, {100, 50}, {60, 50}}};
  const std::vector<POINT> negative{{-20, -20}, {50, -20}, {-20, 50}};
  const ShapeCase cases[] = {
      {"polygon", [&](EmfFile& f) { f.Poly16(EMR_POLYGON16, tri); },
       [&](HDC dc) { Polygon(dc, tri.data(), 3); }, {{36, 28}, {10, 10}, {70, 15}, {30, 60}}, {{80, 60}, {10, 50}}},
      {"polyline", [&](EmfFile& f) { f.Poly16(EMR_POLYLINE16, zig); },
       [&](HDC dc) { Polyline(dc, zig.data(), 4); }, {{15, 70}, {25, 60}, {55, 70}}, {{25, 80}, {5, 60}}},
      {"polyline to",
       [&](EmfFile& f) { f.Point(EMR_MOVETOEX, 5, 5).Poly16(EMR_POLYLINETO16, to); },
       [&](HDC dc) {
         MoveToEx(dc, 5, 5, nullptr);
         PolylineTo(dc, to.data(), 2);
       },
       {{20, 5}, {40, 20}}, {{20, 20}, {60, 5}}},
      {"bezier", [&](EmfFile& f) { f.Poly16(EMR_POLYBEZIER16, curve); },
       [&](HDC dc) { PolyBezier(dc, curve.data(), 4); },
       // t = 1/2 lies at (55, 32.5); t = 1/4 at (27.3, 41.9)
       {{10, 69}, {55, 32}, {27, 42}, {100, 69}}, {{55, 21}, {55, 45}, {12, 30}}},
      {"filled path of bezier quarters",
       [&](EmfFile& f) {
         f.Bare(EMR_BEGINPATH).Point(EMR_MOVETOEX, 85, 45).Poly16(EMR_POLYBEZIERTO16, circle);
         f.Bare(EMR_CLOSEFIGURE).Bare(EMR_ENDPATH).Rec(EMR_FILLPATH, [](EmfWriter& w) { w.Rect({35, 20, 85, 70}); });
       },
       [&](HDC dc) {
         BeginPath(dc);
         MoveToEx(dc, 85, 45, nullptr);
         PolyBezierTo(dc, circle.data(), DWORD(circle.size()));
         CloseFigure(dc);
         EndPath(dc);
         FillPath(dc);
       },
       {{60, 45}, {60, 22}, {37, 45}, {82, 45}, {60, 68}}, {{38, 24}, {82, 66}, {60, 18}, {90, 45}}},
      {"polypolyline", [&](EmfFile& f) { f.PolyPoly16(EMR_POLYPOLYLINE16, lines); },
       [&](HDC dc) {
         DWORD counts[2] = {2, 2};
         std::vector<POINT> all{lines[0][0], lines[0][1], lines[1][0], lines[1][1]};
         PolyPolyline(dc, all.data(), counts, 2);
       },
       {{25, 5}, {27, 30}}, {{25, 15}, {60, 5}}},
      {"polypolygon", [&](EmfFile& f) { f.PolyPoly16(EMR_POLYPOLYGON16, squares); },
       [&](HDC dc) {
         INT counts[2] = {4, 4};
         std::vector<POINT> all = squares[0];
         all.insert(all.end(), squares[1].begin(), squares[1].end());
         PolyPolygon(dc, all.data(), counts, 2);
       },
       {{25, 25}, {80, 30}}, {{50, 25}, {80, 60}}},
      {"negative coordinates", [&](EmfFile& f) { f.Poly16(EMR_POLYGON16, negative); },
       [&](HDC dc) { Polygon(dc, negative.data(), 3); }, {{5, 5}, {0, 30}}, {{60, 60}, {20, 30}}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EmfFile f;
    c.records(f);
    Canvas played(kPointsW, kPointsH), direct(kPointsW, kPointsH);
    Play(f.Bytes([](HDC dc) { SelectPenAndBrush(dc); }), played);
    Direct(direct, [](HDC dc) { SelectPenAndBrush(dc); }, c.calls);
    EXPECT_EQ(Differences(played, direct), 0);
    for (POINT p : c.inked) EXPECT_TRUE(InkNear(played, p.x, p.y)) << "ink at " << p.x << "," << p.y;
    for (POINT p : c.blank) EXPECT_EQ(played.At(p.x, p.y), RGB(255, 255, 255)) << "blank at " << p.x << "," << p.y;
  }
  // A filled polygon's interior is the brush's, its edge the pen's.
  EmfFile f;
  f.Poly16(EMR_POLYGON16, tri);
  Canvas played(kPointsW, kPointsH);
  Play(f.Bytes([](HDC dc) { SelectPenAndBrush(dc); }), played);
  EXPECT_EQ(played.At(36, 28), kBrush);
  EXPECT_EQ(played.At(10, 10), kPen);
}

struct TextCase {
  const char* what;
  std::string bytes;            // as the file holds them (code page 1251)
  std::u16string text;          // what the calls draw
  UINT options = 0;
  std::vector<LONG> fileDx;     // advances in the file
  std::vector<INT> callDx;      // advances the calls take
  RECT box{0, 0, -1, -1};
};

TEST(EmfPointRecords, AnsiTextDrawsAsTheSystemCodePage) {
  const TextCase cases[] = {
      {"latin", "Word", u"Word", 0, {}, {}},
      {"cyrillic", "\xD1\xEB\xEE\xE2\xEE", u"Слово", 0, {}, {}},
      {"advances", "Word", u"Word", 0, {14, 9, 12, 10}, {14, 9, 12, 10}},
      // With ETO_PDY each character has an x and a y advance.
      {"x and y advances", "Word", u"Word", ETO_PDY, {14, 0, 9, 0, 12, 0, 10, 0}, {14, 9, 12, 10}},
      {"clipped to its box", "Word", u"Word", ETO_CLIPPED, {}, {}, {20, 20, 40, 32}},
  };
  const Prelude font = [](HDC dc) {
    SelectObject(dc, MakeFont("Liberation Sans", -16));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    EmfFile f;
    f.TextA({20, 20}, c.bytes, c.options, c.box, c.fileDx);
    Canvas played(kPointsW, kPointsH), direct(kPointsW, kPointsH);
    Play(f.Bytes(font), played);
    Direct(direct, font, [&](HDC dc) {
      ExtTextOutW(dc, 20, 20, c.options & ~UINT(ETO_PDY), c.box.right > c.box.left ? &c.box : nullptr,
                  reinterpret_cast<const WCHAR*>(c.text.data()), UINT(c.text.size()), c.callDx.empty() ? nullptr : c.callDx.data());
    });
    EXPECT_EQ(Differences(played, direct), 0);
    // Something is drawn, inside the text's box below and right of the reference point.
    RECT ink = InkBox(played);
    EXPECT_LT(ink.left, ink.right);
    EXPECT_GE(ink.left, 20);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 20 + 20);
    if (c.box.right > c.box.left) {
      EXPECT_LE(ink.right, c.box.right);
    }
  }
  // The code page matters: the same bytes read as Latin-1 draw other glyphs.
  Canvas played(kPointsW, kPointsH), latin1(kPointsW, kPointsH);
  EmfFile f;
  f.TextA({20, 20}, "\xD1\xEB\xEE\xE2\xEE");
  Play(f.Bytes(font), played);
  Direct(latin1, font, [](HDC dc) { ExtTextOutW(dc, 20, 20, 0, nullptr, reinterpret_cast<const WCHAR*>(u"Ñëîâî"), 5, nullptr); });
  EXPECT_GT(Differences(played, latin1), 0);
}

// One damaged record between two shapes: it draws nothing, and the shapes around it play.
TEST(EmfPointRecords, DamagedCountsAndOffsetsDrawNothing) {
  auto count = [](DWORD type, DWORD n, int points) {
    return [=](EmfFile& f) {
      f.Rec(type, [&](EmfWriter& w) {
        w.Rect({0, 0, 100, 80});
        w.U32(n);
        for (int i = 0; i < points; ++i) w.U16(WORD(10 + 30 * (i % 3))), w.U16(WORD(60 - 25 * (i % 2)));
      });
    };
  };
  // Polygon counts and total; 16-bit points unless `wide`.
  auto polys = [](DWORD type, std::vector<DWORD> counts, DWORD total, int points, bool wide, DWORD polygons = 0) {
    return [=](EmfFile& f) {
      f.Rec(type, [&](EmfWriter& w) {
        w.Rect({0, 0, 100, 80});
        w.U32(polygons ? polygons : DWORD(counts.size())), w.U32(total);
        for (DWORD c : counts) w.U32(c);
        for (int i = 0; i < points; ++i) {
          const int x = 10 + 30 * (i % 3), y = 60 - 25 * (i % 2);
          if (wide) w.I32(x), w.I32(y);
          else w.U16(WORD(x)), w.U16(WORD(y));
        }
      });
    };
  };
  auto text = [](DWORD chars, DWORD stringAt) {
    return [=](EmfFile& f) {
      f.Rec(EMR_EXTTEXTOUTA, [&](EmfWriter& w) {
        w.Rect({0, 0, -1, -1});
        w.U32(1), w.U32(0), w.U32(0);
        w.I32(20), w.I32(20);
        w.U32(chars), w.U32(stringAt), w.U32(0);
        w.Rect({0, 0, -1, -1});
        w.U32(0);
        w.Bytes("Word", 4);
      });
    };
  };
  const std::pair<const char*, std::function<void(EmfFile&)>> cases[] = {
      {"polygon counting more points than it holds", count(EMR_POLYGON16, 1000, 3)},
      {"polyline of 2^32 - 1 points", count(EMR_POLYLINE16, 0xFFFFFFFF, 3)},
      {"polyline to with half its points", count(EMR_POLYLINETO16, 4, 2)},
      {"bezier with half its points", count(EMR_POLYBEZIER16, 4, 2)},
      {"bezier to past the record", count(EMR_POLYBEZIERTO16, 3000, 3)},
      {"bezier of a wrong count", count(EMR_POLYBEZIER16, 3, 3)},
      {"polygon cut before its count", [](EmfFile& f) { f.Rec(EMR_POLYGON16, [](EmfWriter& w) { w.Rect({0, 0, 9, 9}); }); }},
      {"polypolygon of 2^30 polygons", polys(EMR_POLYPOLYGON16, {3, 3}, 6, 6, false, 1u << 30)},
      {"polypolygon with more points than it holds", polys(EMR_POLYPOLYGON16, {3, 3}, 6, 4, false)},
      {"polypolygon whose counts miss the total", polys(EMR_POLYPOLYGON16, {3, 4}, 6, 6, false)},
      {"polypolygon whose counts wrap 32 bits", polys(EMR_POLYPOLYGON16, {0x7FFFFFFF, 0x7FFFFFFF, 3}, 1, 1, false)},
      {"32-bit polypolygon whose counts wrap 32 bits", polys(EMR_POLYPOLYGON, {0x7FFFFFFF, 0x7FFFFFFF, 3}, 1, 1, true)},
      {"polypolyline whose counts wrap 32 bits", polys(EMR_POLYPOLYLINE16, {0xFFFFFFFF, 3}, 2, 2, false)},
      {"32-bit polypolyline whose counts wrap 32 bits", polys(EMR_POLYPOLYLINE, {0xFFFFFFFF, 3}, 2, 2, true)},
      {"text longer than its record", text(5000, 76)},
      {"text past its record", text(4, 0xFFFFFFF0)},
      {"text of 2^32 - 1 characters", text(0xFFFFFFFF, 76)},
  };
  // A square before the damaged record and one after it, clear of where the damaged shapes would go.
  auto marked = [](EmfFile& f, int top) {
    f.Rec(EMR_POLYGON, [&](EmfWriter& w) {
      w.Rect({100, top, 115, top + 15});
      w.U32(4);
      for (POINT p : {POINT{100, top}, POINT{115, top}, POINT{115, top + 15}, POINT{100, top + 15}}) w.I32(p.x), w.I32(p.y);
    });
  };
  const Prelude setup = [](HDC dc) {
    SelectPenAndBrush(dc);
    SelectObject(dc, MakeFont("Liberation Sans", -16));
  };
  Canvas expected(kPointsW, kPointsH);
  {
    EmfFile f;
    marked(f, 5);
    marked(f, 70);
    Play(f.Bytes(setup), expected);
  }
  ASSERT_EQ(InkBox(expected), (RECT{100, 5, 116, 86}));
  for (const auto& [what, damaged] : cases) {
    SCOPED_TRACE(what);
    EmfFile f;
    marked(f, 5);
    damaged(f);
    marked(f, 70);
    Canvas played(kPointsW, kPointsH);
    Play(f.Bytes(setup), played);
    EXPECT_EQ(Differences(played, expected), 0);
  }
}

// emf2svg-conv reads the same 16-bit records: its shapes lie on the points the file holds, and the
// player's pixels lie there too.
TEST(EmfPointRecords, Emf2svgPutsTheShapesWhereThePlayerDraws) {
  RequireTools({"emf2svg-conv"});
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 160, 0), blue = RGB(0, 0, 255), grey = RGB(90, 90, 90),
                 purple = RGB(160, 0, 160);
  const std::vector<POINT> tri{{10, 10}, {50, 12}, {25, 40}};
  const std::vector<POINT> zig{{60, 10}, {75, 30}, {90, 10}, {105, 30}};
  const std::vector<std::vector<POINT>> squares{{{10, 50}, {30, 50}, {30, 70}, {10, 70}},
                                                {{40, 55}, {60, 55}, {60, 80}, {40, 80}}};
  auto select = [](EmfFile& f, DWORD index, COLORREF c, bool brush) {
    f.Rec(EMR_CREATEPEN, [&](EmfWriter& w) { w.U32(index), w.U32(PS_SOLID), w.I32(1), w.I32(0), w.U32(c); });
    f.Rec(EMR_SELECTOBJECT, [&](EmfWriter& w) { w.U32(index); });
    f.Rec(EMR_CREATEBRUSHINDIRECT, [&](EmfWriter& w) { w.U32(index + 1), w.U32(brush ? BS_SOLID : BS_NULL), w.U32(c), w.U32(0); });
    f.Rec(EMR_SELECTOBJECT, [&](EmfWriter& w) { w.U32(index + 1); });
  };
  EmfFile f;
  select(f, 10, red, true);
  f.Poly16(EMR_POLYGON16, tri);
  select(f, 12, blue, false);
  f.Poly16(EMR_POLYLINE16, zig);
  select(f, 14, green, true);
  f.PolyPoly16(EMR_POLYPOLYGON16, squares);
  const std::vector<POINT> curve{{65, 86}, {75, 72}, {105, 88}, {115, 74}};
  select(f, 16, purple, false);
  f.Poly16(EMR_POLYBEZIER16, curve);
  f.Rec(EMR_SETTEXTCOLOR, [&](EmfWriter& w) { w.U32(grey); });
  f.Rec(EMR_SETBKMODE, [&](EmfWriter& w) { w.U32(TRANSPARENT); });
  f.TextA({70, 50}, "Word");
  std::vector<BYTE> bits = f.Bytes([](HDC dc) { SelectObject(dc, MakeFont("Liberation Sans", -16)); });
  Canvas played(kPointsW, kPointsH);
  Play(bits, played);

  std::string base = "emf16-" + std::to_string(getpid());
  std::ofstream(base + ".emf", std::ios::binary).write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
  ASSERT_EQ(ShStatus("emf2svg-conv -i " + base + ".emf -o " + base + ".svg 2>/dev/null"), 0);
  std::stringstream svg;
  svg << std::ifstream(base + ".svg").rdbuf();
  std::remove((base + ".emf").c_str());
  std::remove((base + ".svg").c_str());
  std::map<std::string, svg_shapes::Shape> clips;
  std::vector<svg_shapes::Shape> shapes = svg_shapes::ParseSvg(svg.str(), clips);

  std::vector<POINT> both = squares[0];
  both.insert(both.end(), squares[1].begin(), squares[1].end());
  const std::pair<COLORREF, RECT> expected[] = {{red, PointsBox(tri)}, {blue, PointsBox(zig)}, {green, PointsBox(both)}};
  for (const auto& [color, box] : expected) {
    SCOPED_TRACE(color);
    const svg_shapes::Shape* s = nullptr;
    for (const svg_shapes::Shape& k : shapes)
      if (k.color == color && k.tag != "text") s = &k;
    ASSERT_NE(s, nullptr);
    // The SVG's points are the file's.
    EXPECT_DOUBLE_EQ(s->l, box.left);
    EXPECT_DOUBLE_EQ(s->t, box.top);
    EXPECT_DOUBLE_EQ(s->r, box.right);
    EXPECT_DOUBLE_EQ(s->b, box.bottom);
    // The played pixels of this colour cover the same box, to a pixel (a polyline leaves out
    // its last point).
    Canvas only(kPointsW, kPointsH);
    for (int y = 0; y < kPointsH; ++y)
      for (int x = 0; x < kPointsW; ++x) only.Put(x, y, played.At(x, y) == color ? RGB(0, 0, 0) : RGB(255, 255, 255));
    const RECT ink = InkBox(only);
    EXPECT_NEAR(ink.left, box.left, 1);
    EXPECT_NEAR(ink.top, box.top, 1);
    EXPECT_NEAR(ink.right, box.right + 1, 1);
    EXPECT_NEAR(ink.bottom, box.bottom + 1, 1);
  }
  // The curve: the SVG's control points are the file's; the played curve runs from the start
  // through its middle (90, 80) to the end, inside the control points' box.
  std::smatch m;
  const std::string text = svg.str();
  ASSERT_TRUE(std::regex_search(text, m, std::regex(R"re(<path d="([^"]*)"[^>]*stroke="#A000A0")re")));
  std::string d = m[1];
  d = d.substr(d.rfind('M'));
  std::vector<double> numbers;
  std::regex number(R"(-?[0-9.]+)");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), number); it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stod(it->str()));
  std::vector<double> points;
  for (POINT p : curve) points.push_back(p.x), points.push_back(p.y);
  EXPECT_EQ(numbers, points) << d;
  Canvas curveOnly(kPointsW, kPointsH);
  for (int y = 0; y < kPointsH; ++y)
    for (int x = 0; x < kPointsW; ++x) curveOnly.Put(x, y, played.At(x, y) == purple ? RGB(0, 0, 0) : RGB(255, 255, 255));
  const RECT curveInk = InkBox(curveOnly);
  EXPECT_EQ(curveInk.left, 65);
  EXPECT_NEAR(curveInk.right, 115, 1);
  EXPECT_GE(curveInk.top, 72);
  EXPECT_LE(curveInk.bottom, 89);
  EXPECT_TRUE(InkNear(curveOnly, 90, 80));
  EXPECT_TRUE(InkNear(curveOnly, 65, 86));

  const svg_shapes::Shape* word = nullptr;
  for (const svg_shapes::Shape& k : shapes)
    if (k.tag == "text") word = &k;
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->text, "Word");
  EXPECT_DOUBLE_EQ(word->l, 70);
  // The text's ink starts where the SVG puts it, below the reference point (nothing else is drawn
  // right of x = 65 between y = 40 and 70).
  Canvas only(kPointsW, kPointsH);
  for (int y = 40; y < 70; ++y)
    for (int x = 65; x < kPointsW; ++x) only.Put(x, y, played.At(x, y));
  const RECT ink = InkBox(only);
  EXPECT_NEAR(ink.left, word->l, 2);
  EXPECT_GE(ink.top, 50);
  EXPECT_LE(ink.bottom, 70);
}

}  // namespace
