/*
 * Builds one ImageMagick draw string from the tray's discs, first each whole disc in the bright
 * colour and then its translucent part over it, and runs it in a single convert command.
 */
#include "KernelTrayFile.h"

#include "support/Tools.h"

bool WriteKernelTray(const std::string& FileName) {
  RequireTools({"convert"});
  const int r = TrayRadius;
  std::string draw;
  for (const TTrayDisc& d : TrayDiscs) {
    const int x = d.X, y = d.Y;
    const auto p = [](int a, int b) { return std::to_string(a) + "," + std::to_string(b); };
    draw += " fill rgb(200,170,120) circle " + p(x, y) + " " + p(x + r, y) + " fill rgb(200,70,120)";
    const std::string arc = " A " + p(r, r);
    switch (d.Quarters) {
      case 1: draw += " path 'M " + p(x, y) + " L " + p(x + r, y) + arc + " 0 0,0 " + p(x, y - r) + " Z'"; break;
      case 2: draw += " path 'M " + p(x, y - r) + arc + " 0 0,1 " + p(x, y + r) + " Z'"; break;
      // Clockwise from the top to the left: the large-arc flag selects three quarters, since the
      // same two ends also bound a single one.
      case 3: draw += " path 'M " + p(x, y) + " L " + p(x, y - r) + arc + " 0 1,1 " + p(x - r, y) + " Z'"; break;
      case 4: draw += " circle " + p(x, y) + " " + p(x + r, y); break;
      default: break;
    }
  }
  draw += " fill rgb(200,170,120) circle 790,350 865,350 circle 650,130 654,130";
  // Antialiasing is off, so the edges get no blended colours.
  return Sh("convert -size 800x500 'xc:rgb(10,10,10)' +antialias -draw \"" + draw +
            "\" -seed 2026 -channel G -fx 'u+(floor(rand()*9)-4)/255' +channel -units PixelsPerInch -density 600 "
            "PNG24:'" + FileName + "'");
}
