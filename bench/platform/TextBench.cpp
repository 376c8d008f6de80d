// Text: a chart label drawn and measured with a mapped face, and a paragraph laid out by DrawText.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/gdi/Gdi.h"

namespace {

// The initialisers run in declaration order, so dc must stay above bmp and bmp above oldBmp; the
// font follows in the constructor body.
struct TextSurface {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = Surface32(dc);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  static HBITMAP Surface32(HDC dc) {
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = 400;
    // A negative height makes the bitmap top-down, with row 0 at the top.
    bi.bmiHeader.biHeight = -300;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    return CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  HFONT font;
  HGDIOBJ oldFont;
  explicit TextSurface(int escapement = 0) {
    LOGFONTA lf;
    // Negative means the height of the characters; a positive value would be the cell height.
    lf.lfHeight = -13;
    lf.lfEscapement = escapement;
    std::strcpy(lf.lfFaceName, "Arial");
    font = CreateFontIndirectA(&lf);
    oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
  }
  ~TextSurface() {
    // Both old objects go back before the deletes, as the font and bitmap must not be selected
    // when they are deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(font);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

const char kLabel[] = "Vitreousness, % of kernels: 87.5";

void BM_TextOutLabel(benchmark::State& state) {
  TextSurface s(int(state.range(0)));
  // Subtracting 1 leaves out the terminating zero: 32 characters are drawn.
  for (auto _ : state) TextOutA(s.dc, 20, 150, kLabel, int(sizeof kLabel - 1));
}
// Escapement is in tenths of a degree, so 900 draws the label running straight up.
BENCHMARK(BM_TextOutLabel)->Arg(0)->Arg(900);

void BM_TextExtent(benchmark::State& state) {
  TextSurface s;
  SIZE sz;
  for (auto _ : state) {
    GetTextExtentPoint32A(s.dc, kLabel, int(sizeof kLabel - 1), &sz);
    benchmark::DoNotOptimize(sz);
  }
}
BENCHMARK(BM_TextExtent);

void BM_DrawTextWordBreak(benchmark::State& state) {
  TextSurface s;
  const char text[] =
      "Kernels are sorted on the light table; each image is thresholded, the masks are cleaned and the "
      "vitreous share of every kernel is measured and summed into the sample's result.";
  for (auto _ : state) {
    RECT r{10, 10, 210, 290};
    // The length -1 makes the call find the terminating zero itself.
    DrawTextA(s.dc, text, -1, &r, DT_WORDBREAK | DT_END_ELLIPSIS);
  }
}
BENCHMARK(BM_DrawTextWordBreak);

}  // namespace
