// The standard icons in the classic colours, laid out on a 32 by 32 grid and scaled to the box: a
// window with a blue title bar (application), a red disc with a white cross (error), a yellow
// triangle with an exclamation mark (warning), a white disc with a blue "i" (information) or "?"
// (question). Each sits on a grey drop shadow.
#include "platform/ui/SystemIcons.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/rtl/Numbers.h"

namespace {
constexpr int kGrid = 32;
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);

// The box an icon is drawn into: grid units to device pixels.
struct TBox {
  HDC DC;
  int X, Y, W, H;
  int Px(int U) const { return X + MulDiv(U, W, kGrid); }
  int Py(int U) const { return Y + MulDiv(U, H, kGrid); }
  int Pen(int U) const { return std::max(1, MulDiv(U, std::min(W, H), kGrid)); }
};

// Pen and brush selected for the lifetime of the object.
class TTools {
 public:
  TTools(const TBox& B, COLORREF Line, COLORREF SystemIconsFill, int Width = 1)
      : FDC(B.DC), FPen(CreatePen(PS_SOLID, B.Pen(Width), Line)), FBrush(CreateSolidBrush(SystemIconsFill)) {
    FOldPen = SelectObject(FDC, FPen);
    FOldBrush = SelectObject(FDC, FBrush);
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

void SystemIconsFill(const TBox& B, int L, int T, int R, int Bt, COLORREF Color) {
  RECT r{B.Px(L), B.Py(T), B.Px(R), B.Py(Bt)};
  HBRUSH brush = CreateSolidBrush(Color);
  FillRect(B.DC, &r, brush);
  DeleteObject(brush);
}

void Oval(const TBox& B, int L, int T, int R, int Bt, COLORREF Line, COLORREF Face) {
  TTools tools(B, Line, Face);
  Ellipse(B.DC, B.Px(L), B.Py(T), B.Px(R), B.Py(Bt));
}

void Disc(const TBox& B, COLORREF Line, COLORREF Face) {
  Oval(B, 3, 3, 32, 32, kShadow, kShadow);
  Oval(B, 1, 1, 30, 30, Line, Face);
}

void Shape(const TBox& B, std::initializer_list<POINT> Points, COLORREF Line, COLORREF Face) {
  std::vector<POINT> p(Points);
  for (POINT& q : p) q = POINT{B.Px(q.x), B.Py(q.y)};
  TTools tools(B, Line, Face);
  Polygon(B.DC, p.data(), static_cast<int>(p.size()));
}

void Application(const TBox& B) {
  SystemIconsFill(B, 4, 6, 31, 31, kShadow);
  {
    TTools frame(B, kBlack, kWhite);
    Rectangle(B.DC, B.Px(1), B.Py(3), B.Px(28), B.Py(28));
  }
  SystemIconsFill(B, 2, 4, 27, 9, kNavy);
  SystemIconsFill(B, 22, 5, 26, 8, kSilver);
}

void Error(const TBox& B) {
  Disc(B, kDarkRed, kRed);
  Shape(B, {{9, 11}, {11, 9}, {22, 20}, {20, 22}}, kWhite, kWhite);
  Shape(B, {{20, 9}, {22, 11}, {11, 22}, {9, 20}}, kWhite, kWhite);
}

void Warning(const TBox& B) {
  Shape(B, {{17, 3}, {31, 31}, {3, 31}}, kShadow, kShadow);
  Shape(B, {{15, 1}, {30, 29}, {1, 29}}, kBlack, kYellow);
  SystemIconsFill(B, 14, 10, 17, 21, kBlack);
  SystemIconsFill(B, 14, 23, 17, 26, kBlack);
}

void Information(const TBox& B) {
  Disc(B, kBlack, kWhite);
  SystemIconsFill(B, 14, 6, 18, 10, kBlue);
  SystemIconsFill(B, 12, 12, 18, 14, kBlue);
  SystemIconsFill(B, 14, 14, 18, 23, kBlue);
  SystemIconsFill(B, 12, 23, 20, 25, kBlue);
}

void Question(const TBox& B) {
  Disc(B, kBlack, kWhite);
  {
    TTools hook(B, kBlue, kBlue, 3);
    // From the bottom of the bowl round the right and over the top to the left.
    Arc(B.DC, B.Px(10), B.Py(5), B.Px(22), B.Py(17), B.Px(16), B.Py(17), B.Px(10), B.Py(11));
  }
  SystemIconsFill(B, 14, 16, 17, 21, kBlue);
  SystemIconsFill(B, 14, 23, 17, 26, kBlue);
}

struct TIconName {
  const char* Name;
  int Id;
};
constexpr TIconName kNames[] = {{"IDI_APPLICATION", IDI_APPLICATION}, {"IDI_HAND", IDI_HAND},
                                {"IDI_ERROR", IDI_ERROR},             {"IDI_QUESTION", IDI_QUESTION},
                                {"IDI_EXCLAMATION", IDI_EXCLAMATION}, {"IDI_WARNING", IDI_WARNING},
                                {"IDI_ASTERISK", IDI_ASTERISK},       {"IDI_INFORMATION", IDI_INFORMATION}};
}  // namespace

int SystemIconId(const char* Name) {
  if (Name == nullptr) return 0;
  for (const TIconName& n : kNames) {
    if (std::strcmp(Name, n.Name) == 0) return n.Id;
    // A numbered resource name: '#' and the number in decimal.
    if (Name[0] == '#' && std::strcmp(Name + 1, std::to_string(n.Id).c_str()) == 0) return n.Id;
  }
  return 0;
}

BOOL DrawSystemIcon(HDC DC, int X, int Y, int Width, int Height, int Id) {
  if (Width <= 0 || Height <= 0) return FALSE;
  const TBox box{DC, X, Y, Width, Height};
  switch (Id) {
    case IDI_APPLICATION: Application(box); break;
    case IDI_HAND: Error(box); break;
    case IDI_EXCLAMATION: Warning(box); break;
    case IDI_ASTERISK: Information(box); break;
    case IDI_QUESTION: Question(box); break;
    default: return FALSE;
  }
  return TRUE;
}
