// The icons of the message boxes, 32 by 32 pixels in the classic colours: a red disc with a white
// cross (error), a yellow triangle with an exclamation mark (warning), a white disc with a blue
// "i" (information) or "?" (question). Each sits on a grey drop shadow.
#include "platform/forms/Dialogs.h"

namespace {
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Pen and brush selected for the lifetime of the object.
class TTools {
 public:
  TTools(HDC DC, COLORREF Line, COLORREF Fill, int Width = 1)
      : FDC(DC), FPen(CreatePen(PS_SOLID, Width, Line)), FBrush(CreateSolidBrush(Fill)) {
    FOldPen = SelectObject(DC, FPen);
    FOldBrush = SelectObject(DC, FBrush);
  }
  ~TTools() {
    SelectObject(FDC, FOldPen);
    SelectObject(FDC, FOldBrush);
    DeleteObject(FPen);
    DeleteObject(FBrush);
  }
  TTools(const TTools&) = delete;
  TTools& operator=(const TTools&) = delete;

 private:
  HDC FDC;
  HPEN FPen;
  HBRUSH FBrush;
  HGDIOBJ FOldPen, FOldBrush;
};

void Fill(HDC DC, int X, int Y, RECT R, COLORREF Color) {
  OffsetRect(&R, X, Y);
  HBRUSH brush = CreateSolidBrush(Color);
  FillRect(DC, &R, brush);
  DeleteObject(brush);
}

void Disc(HDC DC, int X, int Y, COLORREF Line, COLORREF Face) {
  {
    TTools shadow(DC, kShadow, kShadow);
    Ellipse(DC, X + 3, Y + 3, X + 32, Y + 32);
  }
  TTools tools(DC, Line, Face);
  Ellipse(DC, X + 1, Y + 1, X + 30, Y + 30);
}

void Shape(HDC DC, int X, int Y, std::initializer_list<POINT> Points, COLORREF Line, COLORREF Face) {
  std::vector<POINT> p(Points);
  for (POINT& q : p) q.x += X, q.y += Y;
  TTools tools(DC, Line, Face);
  Polygon(DC, p.data(), static_cast<int>(p.size()));
}
}  // namespace

void DrawMessageIcon(HDC DC, int X, int Y, UINT Icon) {
  switch (Icon & MB_ICONMASK) {
    case MB_ICONHAND:
      Disc(DC, X, Y, kDarkRed, kRed);
      Shape(DC, X, Y, {{9, 11}, {11, 9}, {22, 20}, {20, 22}}, kWhite, kWhite);
      Shape(DC, X, Y, {{20, 9}, {22, 11}, {11, 22}, {9, 20}}, kWhite, kWhite);
      break;
    case MB_ICONEXCLAMATION:
      Shape(DC, X, Y, {{17, 3}, {32, 31}, {3, 31}}, kShadow, kShadow);
      Shape(DC, X, Y, {{15, 1}, {30, 29}, {1, 29}}, kBlack, kYellow);
      Fill(DC, X, Y, RECT{14, 10, 17, 21}, kBlack);
      Fill(DC, X, Y, RECT{14, 23, 17, 26}, kBlack);
      break;
    case MB_ICONASTERISK:
      Disc(DC, X, Y, kBlack, kWhite);
      Fill(DC, X, Y, RECT{14, 6, 18, 10}, kBlue);
      Fill(DC, X, Y, RECT{12, 12, 18, 14}, kBlue);
      Fill(DC, X, Y, RECT{14, 14, 18, 23}, kBlue);
      Fill(DC, X, Y, RECT{12, 23, 20, 25}, kBlue);
      break;
    case MB_ICONQUESTION: {
      Disc(DC, X, Y, kBlack, kWhite);
      {
        TTools hook(DC, kBlue, kBlue, 3);
        // From the bottom of the bowl round the right and over the top to the left.
        Arc(DC, X + 10, Y + 5, X + 22, Y + 17, X + 16, Y + 17, X + 10, Y + 11);
      }
      Fill(DC, X, Y, RECT{14, 16, 17, 21}, kBlue);
      Fill(DC, X, Y, RECT{14, 23, 17, 26}, kBlue);
      break;
    }
    default: break;
  }
}
