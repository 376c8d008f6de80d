// Device-context transfers and fills on full-HD 32-bit surfaces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

// A memory DC with its own 32-bit bitmap selected. The destructor puts the old bitmap back first,
// because GDI does not delete a bitmap that is still selected into a DC.
struct Surface {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  Surface(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bmp);
    auto* p = static_cast<DWORD*>(bits);
    // The odd multiplier gives each pixel a different value modulo 2^32: i = 2 yields 5308871522 -
    // 4294967296 = 1013904226.
    for (long i = 0; i < long(w) * h; ++i) p[i] = DWORD(i * 2654435761u);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

void BM_BitBltSrcCopy1080p(benchmark::State& state) {
  Surface src(1920, 1080), dst(1920, 1080);
  for (auto _ : state) BitBlt(dst.dc, 0, 0, 1920, 1080, src.dc, 0, 0, SRCCOPY);
  state.SetBytesProcessed(state.iterations() * 1920LL * 1080 * 4);
}
BENCHMARK(BM_BitBltSrcCopy1080p)->Unit(benchmark::kMillisecond);

void BM_StretchBltHalftone1080pToHalf(benchmark::State& state) {
  Surface src(1920, 1080), dst(960, 540);
  // The stretch mode belongs to the destination DC, so it is set there and not on the source.
  SetStretchBltMode(dst.dc, HALFTONE);
  for (auto _ : state) StretchBlt(dst.dc, 0, 0, 960, 540, src.dc, 0, 0, 1920, 1080, SRCCOPY);
  // Counts destination pixels, 518400 a pass, not the four times as many that are read.
  state.SetItemsProcessed(state.iterations() * 960LL * 540);
}
BENCHMARK(BM_StretchBltHalftone1080pToHalf)->Unit(benchmark::kMillisecond);

void BM_FilledPolygon1080p(benchmark::State& state) {
  Surface dst(1920, 1080);
  // A 64-pointed star filling most of the surface.
  std::vector<POINT> pts;
  // Even points lie at radius 530, odd ones at 300, and 128 steps of pi / 64 close the circle. The
  // topmost tip is at y = 540 - 530 = 10.
  for (int i = 0; i < 128; ++i) {
    double a = i * M_PI / 64, r = (i & 1) ? 300 : 530;
    pts.push_back({LONG(960 + r * std::cos(a)), LONG(540 + r * std::sin(a))});
  }
  SelectObject(dst.dc, GetStockObject(BLACK_BRUSH));
  // Without a pen no outline is drawn, so the fill alone is timed.
  SelectObject(dst.dc, GetStockObject(NULL_PEN));
  SetPolyFillMode(dst.dc, WINDING);
  for (auto _ : state) Polygon(dst.dc, pts.data(), int(pts.size()));
}
BENCHMARK(BM_FilledPolygon1080p)->Unit(benchmark::kMillisecond);

void BM_FillRect1080p(benchmark::State& state) {
  Surface dst(1920, 1080);
  RECT r{0, 0, 1920, 1080};
  HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
  for (auto _ : state) FillRect(dst.dc, &r, b);
  DeleteObject(b);
}
BENCHMARK(BM_FillRect1080p)->Unit(benchmark::kMillisecond);

}  // namespace
