/*
 * Draws the view's cursors in code and makes them available under fixed resource names. Each shape
 * function fills a TPicture32 with strokes, whose Register turns the ink into a pair of cursor
 * masks. IELoadViewCursors first makes sure the names are registered and then puts the loaded
 * handles into Screen under consecutive numbers. The names used in RegisterAll must therefore
 * match those in CursorNames.
 */
#include "image/view/IEViewCursors.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "image/view/IEViewTypes.h"
#include "platform/forms/Forms.h"
#include "platform/ui/WinUser.h"

namespace {

// 1778 + index; two pairs load the same resource.
constexpr std::array<const char*, IECursorCount> CursorNames = {
    "ZOOMMENO", "ZOOMPIU", "CROCE",   "GOMMA",   "MANO",    "PENNA",   "CROCE1",  "CROCE3",  "MOVE2",
    "MOVEY",    "MOVE1",   "MOVEX",   "MOVE",    "CROCE3+", "CROCE3-", "CROCE2",  "CROCE2+", "CROCE2-",
    "CROCE2-",  "1795",    "1796",    "1797",    "1798",    "1799",    "1800",    "1801",    "1802",
    "1803",     "1803",    "1805",    "1806",    "1807",    "1808"};

constexpr int Size = 32;

// A 32 x 32 drawing: black strokes with a one-pixel white rim so they show on any background.
class TPicture32 {
 public:
  // Dots outside the grid are dropped, so shapes may run over the edge.
  void Dot(int x, int y) {
    if (x >= 0 && y >= 0 && x < Size && y < Size) FInk[y][x] = true;
  }
  void Line(int x0, int y0, int x1, int y1) {
    // One dot per step along the longer axis leaves no gaps: (0,0) to (4,2) takes 4 steps. When
    // both ends coincide n is 0, and the checks below avoid dividing by it and set a single dot.
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
      Dot(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0));
  }
  void Circle(int cx, int cy, int r) {
    // Steps of 3 degrees give 120 dots, well above the roughly 50 pixels around the largest circle
    // drawn here, radius 8.
    for (int a = 0; a < 360; a += 3) {
      const double t = a * 3.14159265358979 / 180;
      Dot(cx + static_cast<int>(std::lround(r * std::cos(t))), cy + static_cast<int>(std::lround(r * std::sin(t))));
    }
  }
  void Box(int x0, int y0, int x1, int y1) {
    Line(x0, y0, x1, y0);
    Line(x1, y0, x1, y1);
    Line(x1, y1, x0, y1);
    Line(x0, y1, x0, y0);
  }
  // An arrow head at (x, y) pointing along (dx, dy), each of -1, 0, 1.
  void Head(int x, int y, int dx, int dy) {
    for (int i = 1; i <= 4; ++i) {
      if (dx != 0 && dy != 0) {
        Line(x - dx * i, y, x, y - dy * i);  // a triangle with its right angle at the tip
      } else {
        // Four bars across the direction, each two pixels longer than the one before: 3 pixels
        // wide just behind the tip, 9 at the back.
        Line(x - dx * i - dy * i, y - dy * i - dx * i, x - dx * i + dy * i, y - dy * i + dx * i);
      }
    }
  }
  void Register(const char* Name, int HotX, int HotY) const {
    std::array<Byte, Size * Size / 8> andMask, xorMask;
    // AND 1 with XOR 0 leaves the screen as it is, so the cursor starts fully transparent. Ink
    // becomes AND 0, XOR 0 (black) and the rim AND 0, XOR 1 (white).
    andMask.fill(0xFF);
    xorMask.fill(0);
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        bool rim = false;
        // A pixel belongs to the cursor if it or any of its eight neighbours has ink.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) rim = rim || Ink(x + dx, y + dy);
        if (!rim) continue;
        // Rows take 4 bytes with the leftmost pixel in the highest bit: x = 10, y = 3 is byte 13,
        // bit 0x20.
        const int at = y * (Size / 8) + x / 8;
        const auto bit = static_cast<Byte>(0x80 >> (x % 8));
        andMask[at] = static_cast<Byte>(andMask[at] & ~bit);
        if (!FInk[y][x]) xorMask[at] = static_cast<Byte>(xorMask[at] | bit);
      }
    RegisterCursorResource(Name, HotX, HotY, Size, Size, andMask.data(), xorMask.data());
  }

 private:
  // Pixels outside the grid count as empty, which lets Register look past the edges.
  bool Ink(int x, int y) const { return x >= 0 && y >= 0 && x < Size && y < Size && FInk[y][x]; }
  bool FInk[Size][Size] = {};
};

// The thin cross of the selection cursors, hot spot at (15, 15), with a mark in the lower right.
enum class TMark { None, Plus, Minus, Square, Circle, Dot };
// The arms stop two pixels from the centre, so the spot pointed at stays visible; only the Dot
// mark fills it. Arm must be above 2 for the strokes to point outwards.
TPicture32 Cross(TMark Mark, int Arm = 10) {
  TPicture32 p;
  p.Line(15, 15 - Arm, 15, 13);
  p.Line(15, 17, 15, 15 + Arm);
  p.Line(15 - Arm, 15, 13, 15);
  p.Line(17, 15, 15 + Arm, 15);
  switch (Mark) {
    case TMark::Plus:
      p.Line(24, 27, 30, 27);
      p.Line(27, 24, 27, 30);
      break;
    case TMark::Minus:
      p.Line(24, 27, 30, 27);
      break;
    case TMark::Square:
      p.Box(23, 23, 29, 29);
      break;
    case TMark::Circle:
      p.Circle(26, 26, 3);
      break;
    case TMark::Dot:
      p.Dot(15, 15);
      break;
    case TMark::None:
      break;
  }
  return p;
}

// The horizontal bar is drawn in both variants; Plus adds the upright that turns the minus into a
// plus. Two parallel lines make the handle thicker.
TPicture32 Magnifier(bool Plus) {
  TPicture32 p;
  p.Circle(12, 12, 8);
  p.Line(18, 18, 28, 28);
  p.Line(19, 18, 29, 28);
  p.Line(8, 12, 16, 12);
  if (Plus) p.Line(12, 8, 12, 16);
  return p;
}

// The shaft runs 10 steps each way from the hot spot (15, 15), and the second head gets the
// reversed direction.
TPicture32 DoubleArrow(int dx, int dy) {
  TPicture32 p;
  p.Line(15 - dx * 10, 15 - dy * 10, 15 + dx * 10, 15 + dy * 10);
  p.Head(15 + dx * 10, 15 + dy * 10, dx, dy);
  p.Head(15 - dx * 10, 15 - dy * 10, -dx, -dy);
  return p;
}

TPicture32 FourWay() {
  TPicture32 p = DoubleArrow(1, 0);
  p.Line(15, 5, 15, 25);
  p.Head(15, 5, 0, -1);
  p.Head(15, 25, 0, 1);
  return p;
}

TPicture32 Hand() {
  TPicture32 p;
  p.Box(8, 14, 24, 27);
  // Four fingers side by side, each 4 pixels wide; the outer two start 3 pixels lower than the
  // middle ones.
  for (int f = 0; f < 4; ++f) p.Box(8 + f * 4, 5 + (f == 0 || f == 3 ? 3 : 0), 11 + f * 4, 14);
  p.Line(8, 20, 4, 16);
  return p;
}

TPicture32 Pen() {
  TPicture32 p;
  // The point of the nib, (1, 30), is also the hot spot that RegisterAll passes.
  p.Line(1, 30, 4, 22);
  p.Line(1, 30, 9, 27);
  p.Line(4, 22, 24, 2);
  p.Line(9, 27, 29, 7);
  p.Line(24, 2, 29, 7);
  return p;
}

TPicture32 Eraser() {
  TPicture32 p;
  // This left corner, (3, 20), is the eraser's hot spot.
  p.Line(3, 20, 17, 6);
  p.Line(17, 6, 27, 16);
  p.Line(27, 16, 13, 30);
  p.Line(13, 30, 3, 20);
  p.Line(8, 15, 18, 25);
  return p;
}

void RegisterAll() {
  Magnifier(false).Register("ZOOMMENO", 12, 12);
  Magnifier(true).Register("ZOOMPIU", 12, 12);
  Cross(TMark::None, 14).Register("CROCE", 15, 15);
  Eraser().Register("GOMMA", 3, 20);
  Hand().Register("MANO", 15, 15);
  Pen().Register("PENNA", 1, 30);
  Cross(TMark::Dot).Register("CROCE1", 15, 15);
  Cross(TMark::None).Register("CROCE3", 15, 15);
  DoubleArrow(1, 1).Register("MOVE2", 15, 15);
  DoubleArrow(0, 1).Register("MOVEY", 15, 15);
  DoubleArrow(1, -1).Register("MOVE1", 15, 15);
  DoubleArrow(1, 0).Register("MOVEX", 15, 15);
  FourWay().Register("MOVE", 15, 15);
  Cross(TMark::Plus).Register("CROCE3+", 15, 15);
  Cross(TMark::Minus).Register("CROCE3-", 15, 15);
  Cross(TMark::Square).Register("CROCE2", 15, 15);
  // The small sign sits left of the square, in columns 20 to 22, to stay clear of its outline at
  // 23.
  TPicture32 plus = Cross(TMark::Square);
  plus.Line(20, 27, 22, 27);
  plus.Line(21, 26, 21, 28);
  plus.Register("CROCE2+", 15, 15);
  TPicture32 minus = Cross(TMark::Square);
  minus.Line(20, 27, 22, 27);
  minus.Register("CROCE2-", 15, 15);
  // The numbered ones: the cross with a circle, and the magnifiers and arrows in other sizes.
  const char* numbered[] = {"1795", "1796", "1797", "1798", "1799", "1800", "1801",
                            "1802", "1803", "1805", "1806", "1807", "1808"};
  for (int i = 0; i < 13; ++i) {
    // The arm length cycles through 6, 8, 10, 12 and 14. From the sixth name on a centred box
    // tells the repeats apart, its half-width growing from 2 to 9: i = 7 has arms of 10 and a box
    // from 11 to 19.
    TPicture32 p = Cross(TMark::Circle, 6 + (i % 5) * 2);
    if (i >= 5) p.Box(15 - (i - 3), 15 - (i - 3), 15 + (i - 3), 15 + (i - 3));
    p.Register(numbered[i], 15, 15);
  }
}

}  // namespace

void IERegisterViewCursors() {
  // The first name stands for the whole set: if it loads, nothing is drawn or registered again, so
  // repeated calls cost little.
  if (LoadCursor(nullptr, CursorNames[0]) == nullptr) RegisterAll();
}

void IELoadViewCursors() {
  // Without a Screen there is no table to fill, and registration is left out as well.
  if (Screen == nullptr) return;
  IERegisterViewCursors();
  for (int i = 0; i < IECursorCount; ++i) Screen->SetCursors(IECursorFirst + i, LoadCursor(nullptr, CursorNames[i]));
}

// Gives nullptr for numbers outside the view's own range, so callers must check; IECursorFirst + 2
// gives "CROCE".
const char* IEViewCursorName(int Cursor) {
  const int i = Cursor - IECursorFirst;
  return i >= 0 && i < IECursorCount ? CursorNames[static_cast<std::size_t>(i)] : nullptr;
}
