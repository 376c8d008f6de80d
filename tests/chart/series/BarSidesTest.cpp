// Pointed bars (pyramid, cone and their inverted forms) flat, in the oblique 3-D view and in the
// rotated one, drawn to PNG files that a Python script reads through ImageMagick: each side is a
// straight line whose edge keeps one colour from end to end (no notches where a face seen almost
// edge-on drew some pixels and not others), and an inverted cone is shaded like a cone, not
// nearly black. VLET_CHART_PNG=<dir> keeps a montage of the pictures.
#include <sstream>
#include <string>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "Montage.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

class BarSidesTest : public BarChartTest {};

struct Sides {
  double LeftResidual = 99, RightResidual = 99;
  int LeftChanges = 99, RightChanges = 99;
  double MeanRed = 0, MeanGreen = 255;
};

}  // namespace

TEST_F(BarSidesTest, PointedBarsHaveStraightUnbrokenSidesAndTheirColour) {
  RequireTools({"python3", "convert"});
  TBarSeries* bar = Add({9});
  const TBarStyle styles[] = {bsPyramid, bsInvPyramid, bsCone, bsInvCone};
  const char* views[] = {"flat", "oblique", "rotated"};
  TScratchDir dir;
  Montage montage(4);
  std::string files;
  for (int view = 0; view < 3; ++view)
    for (TBarStyle style : styles) {
      bar->SetBarStyle(style);
      Chart->SetView3D(view != 0);
      Chart->View3DOptions()->SetOrthogonal(view != 2);
      Chart->View3DOptions()->SetElevation(345);
      Chart->View3DOptions()->SetRotation(345);
      auto b = Draw(400, 320);
      montage.Add(*b);
      const std::string name = dir / (std::string(views[view]) + "-" + std::to_string(int(style)));
      b->SaveToFile((name + ".bmp").c_str());
      ASSERT_TRUE(Sh("convert '" + name + ".bmp' '" + name + ".png'"));
      files += " '" + name + ".png'";
    }
  montage.Save("bar-sides");
  const std::string report =
      ShOutput("python3 '" + SourcePath("tests/chart/series/bar_sides.py") + "'" + files);
  std::istringstream lines(report);
  double coneRed[3] = {};
  for (int view = 0; view < 3; ++view)
    for (TBarStyle style : styles) {
      SCOPED_TRACE(std::string(views[view]) + " style " + std::to_string(int(style)));
      std::string file;
      Sides s;
      lines >> file >> s.LeftResidual >> s.RightResidual >> s.LeftChanges >> s.RightChanges >> s.MeanRed >> s.MeanGreen;
      ASSERT_TRUE(lines) << report;
      EXPECT_LE(s.LeftResidual, 0.75);
      EXPECT_LE(s.RightResidual, 0.75);
      EXPECT_LE(s.LeftChanges, 1) << "the left edge changes colour along the side";
      EXPECT_LE(s.RightChanges, 1) << "the right edge changes colour along the side";
      EXPECT_EQ(s.MeanGreen, 0);
      if (style == bsCone) coneRed[view] = s.MeanRed;
      // The series' red, shaded in 3-D as the cone beside it is.
      if (style == bsInvCone) {
        EXPECT_NEAR(s.MeanRed, view == 0 ? 255 : coneRed[view], 12);
      }
    }
}
