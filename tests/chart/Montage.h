#pragma once
// Pictures a test draws, laid side by side in rows into one bitmap; with VLET_CHART_PNG=<dir> set
// the montage is kept there as a PNG (through ImageMagick) for a look by eye.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Bitmap.h"
#include "support/Tools.h"

class Montage {
 public:
  explicit Montage(int PerRow) : PerRow(PerRow) {}
  void Add(TBitmap& B) {
    auto copy = std::make_unique<TBitmap>();
    copy->SetPixelFormat(pf24bit);
    copy->SetSize(B.Width(), B.Height());
    copy->Canvas()->Draw(0, 0, &B);
    Pictures.push_back(std::move(copy));
  }
  void Save(const std::string& Name) {
    const char* dir = std::getenv("VLET_CHART_PNG");
    if (!dir || Pictures.empty()) return;
    int cellW = 0, cellH = 0;
    for (auto& p : Pictures) cellW = std::max(cellW, p->Width()), cellH = std::max(cellH, p->Height());
    const int n = int(Pictures.size()), cols = std::min(n, PerRow), rows = (n + PerRow - 1) / PerRow;
    TBitmap sheet;
    sheet.SetPixelFormat(pf24bit);
    sheet.SetSize(cols * (cellW + 4), rows * (cellH + 4));
    sheet.Canvas()->Brush()->SetColor(clGray);
    sheet.Canvas()->FillRect(TRect{0, 0, sheet.Width(), sheet.Height()});
    for (int i = 0; i < n; ++i)
      sheet.Canvas()->Draw((i % PerRow) * (cellW + 4), (i / PerRow) * (cellH + 4), Pictures[size_t(i)].get());
    const std::string base = std::string(dir) + "/" + Name;
    sheet.SaveToFile((base + ".bmp").c_str());
    Sh("convert '" + base + ".bmp' '" + base + ".png' && rm '" + base + ".bmp'");
  }

 private:
  int PerRow;
  std::vector<std::unique_ptr<TBitmap>> Pictures;
};
