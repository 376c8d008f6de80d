// Layout arithmetic against a reference written from the formulas alone (data/view_geometry.py),
// over random image sizes, zooms, client sizes and scroll positions.
#include <fstream>
#include <random>

#include "ImageViewFixture.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
// Writes one case as one text line: twelve inputs, eighteen computed layout values, then four runs
// of coordinate lookups. The order is the script's only key to the numbers, so a value added or
// moved here has to be matched there.
void Dump(std::ofstream& Out, TIEImageView* V, bool NoBars) {
  // Settle rectangles and tables the way the reference does.
  for (int i = 0; i < 3; ++i) {
    V->CalcVisibleRects();
    V->UpdateZoomTables();
  }
  Integer mx = 0, my = 0;
  V->GetMaxViewXY(mx, my);
  Out << V->ImageWidth() << ' ' << V->ImageHeight() << ' ' << V->GetZoomX() << ' ' << V->GetZoomY() << ' '
      << V->ClientWidth() << ' ' << V->ClientHeight() << ' ' << V->GetWidth() << ' ' << V->GetHeight() << ' '
      << (V->GetCenter() ? 1 : 0) << ' ' << (NoBars ? 1 : 0) << ' ' << V->GetViewX() << ' ' << V->GetViewY();
  for (Integer v : {V->ExtentX(), V->ExtentY(), V->OffsetX(), V->OffsetY(), V->VisibleW(), V->VisibleH(),
                    V->FirstBmpX(), V->FirstBmpY(), V->BmpVisW(), V->BmpVisH(), V->DispW(), V->DispH(),
                    V->CountScrX(), V->CountScrY(), V->CountBmpX(), V->CountBmpY(), mx, my})
    Out << ' ' << v;
  // Each run starts three places before the range and ends three after it, so lookups outside the
  // image are compared too. Its length is the matching count plus six; a CountScrX of 200 gives
  // 206 numbers.
  for (Integer x = V->OffsetX() - 3; x < V->OffsetX() + V->CountScrX() + 3; ++x) Out << ' ' << V->XScr2Bmp(x);
  for (Integer y = V->OffsetY() - 3; y < V->OffsetY() + V->CountScrY() + 3; ++y) Out << ' ' << V->YScr2Bmp(y);
  for (Integer x = V->FirstBmpX() - 3; x < V->FirstBmpX() + V->CountBmpX() + 3; ++x) Out << ' ' << V->XBmp2Scr(x);
  for (Integer y = V->FirstBmpY() - 3; y < V->FirstBmpY() + V->CountBmpY() + 3; ++y) Out << ' ' << V->YBmp2Scr(y);
  Out << '\n';
}
}  // namespace

TEST_F(ImageViewTest, LayoutMatchesTheReferenceFormulas) {
  RequireTools({"python3"});
  TScratchDir dir;
  const std::string cases = dir / "cases.txt";
  {
    // The inner block closes the stream, so the whole file is written out before the script reads
    // it.
    std::ofstream out(cases);
    // Seventeen significant digits let a double be read back as exactly the same value.
    out.precision(17);
    // The fixed seed repeats the cases from run to run. Another standard library may still draw
    // different ones, since the distribution's algorithm is not laid down.
    std::mt19937 rng(20261212);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    MakeForm(900, 800);
    for (int i = 0; i < 150; ++i) {
      TIEImageView* v = MakeView(pick(20, 640), pick(20, 560));
      const bool noBars = pick(0, 5) == 0;
      if (noBars) v->SetScrollBars(ssNone);
      v->SetCenter(pick(0, 3) != 0);
      v->GetIEBitmap()->Allocate(pick(1, 1500), pick(1, 1200), ie24RGB);
      v->Update();
      const double zooms[] = {100, 50, 200, 400, 33.33, 12.5, 800, 150};
      const double zx = pick(0, 1) ? zooms[pick(0, 7)] : pick(500, 160000) / 100.0;
      // About a quarter of the cases get a separate zoom for each axis.
      if (pick(0, 3) == 0) {
        v->ApplyZoomX(zx);
        v->ApplyZoomY(pick(500, 160000) / 100.0);
      } else {
        v->SetZoom(zx);
      }
      Integer mx = 0, my = 0;
      v->GetMaxViewXY(mx, my);
      // Up to five past the limit, so clamping is exercised; max with 0 keeps the bounds in order.
      v->SetViewXY(pick(0, std::max(mx, 0) + 5), pick(0, std::max(my, 0) + 5));
      Dump(out, v, noBars);
      delete v;
    }
  }
  const std::string script = SourcePath("tests/image/view/data/view_geometry.py");
  const std::string report = ShOutput("python3 " + script + " " + cases + " 2>&1; echo exit=$?");
  // The 150 is the loop's count above: change both together.
  EXPECT_NE(report.find("150 cases, 0 differ"), std::string::npos) << report;
  EXPECT_NE(report.find("exit=0"), std::string::npos) << report;
}
