#pragma once
// A chart canvas drawing on a 24-bit bitmap, with the canvas layer started and its bindings in the
// state a test asks for.
#include <gtest/gtest.h>

#include <string>

#include "chart/canvas/Canvas3D.h"
#include "chart/base/PlotConst.h"

inline bool operator==(const RECT& A, const RECT& B) {
  return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}
inline bool operator==(const POINT& A, const POINT& B) { return A.x == B.x && A.y == B.y; }
inline void PrintTo(const POINT& P, std::ostream* Os) { *Os << "(" << P.x << ", " << P.y << ")"; }
inline void PrintTo(const RECT& R, std::ostream* Os) {
  *Os << "(" << R.left << ", " << R.top << ", " << R.right << ", " << R.bottom << ")";
}

// The colour of a bitmap's pixel.
inline COLORREF At(TBitmap& B, int X, int Y) { return ColorToRGB(B.Canvas()->Pixels(X, Y)); }

// Starts the message table and the canvas unit for each test; NoBindings clears the bound system
// functions so the fallbacks run.
class ChartCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlotAssignMessages();
    PlotCanvasInitialization();
  }
  void TearDown() override {
    PlotCanvasFinalization();
    PlotClearMessages();
  }
  static void NoBindings() {
    BoundSetDCBrushColor = nullptr;
    BoundAlphaBlend = nullptr;
    UseAlphaBlend = false;
  }
};

// A white bitmap of W x H with an unbuffered canvas drawing on it.
struct BitmapCanvas {
  TBitmap bitmap;
  TPlotCanvas3D canvas;
  BitmapCanvas(int W, int H) {
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(W, H);
    canvas.SetBufferedDisplay(false);
    canvas.BeginDraw(bitmap.Canvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
    canvas.ResetState();
  }
  COLORREF At(int X, int Y) { return ColorToRGB(bitmap.Canvas()->Pixels(X, Y)); }
};

// Pixels of a bitmap as text: '.' white, '#' black, 'r', 'g', 'b' pure colours, '?' anything else.
inline std::string Picture(TBitmap& B) {
  std::string s;
  for (int y = 0; y < B.Height(); ++y) {
    for (int x = 0; x < B.Width(); ++x) {
      switch (ColorToRGB(B.Canvas()->Pixels(x, y))) {
        case RGB(255, 255, 255): s += '.'; break;
        case RGB(0, 0, 0): s += '#'; break;
        case RGB(255, 0, 0): s += 'r'; break;
        case RGB(0, 255, 0): s += 'g'; break;
        case RGB(0, 0, 255): s += 'b'; break;
        default: s += '?'; break;
      }
    }
    s += '\n';
  }
  return s;
}

// The columns and rows that hold pixels other than white (only of one colour when given).
inline TRect Ink(TBitmap& B, COLORREF Only = CLR_INVALID) {
  TRect r{B.Width(), B.Height(), -1, -1};
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      COLORREF p = ColorToRGB(B.Canvas()->Pixels(x, y));
      if (p == RGB(255, 255, 255) || (Only != CLR_INVALID && p != Only)) continue;
      r.left = std::min<int>(r.left, x), r.top = std::min<int>(r.top, y);
      r.right = std::max<int>(r.right, x + 1), r.bottom = std::max<int>(r.bottom, y + 1);
    }
  return r;
}

// Pixels where the two pictures differ, other than those next to a pixel of the same colour in the
// other picture (an outline off by one pixel).
inline int Misplaced(TBitmap& A, TBitmap& B) {
  auto px = [](TBitmap& In, int X, int Y) { return ColorToRGB(In.Canvas()->Pixels(X, Y)); };
  auto near = [&](TBitmap& In, int X, int Y, COLORREF C) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = X + dx, y = Y + dy;
        if (x >= 0 && y >= 0 && x < In.Width() && y < In.Height() && px(In, x, y) == C) return true;
      }
    return false;
  };
  int n = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) {
      const COLORREF a = px(A, x, y), b = px(B, x, y);
      if (a != b && (!near(B, x, y, a) || !near(A, x, y, b))) ++n;
    }
  return n;
}

// Enhanced-metafile recording of what a canvas draws, and the records read back.
#include "platform/forms/Metafile.h"
#include "platform/gdi/MetaRecorder.h"

struct EmfRecord {
  DWORD Type;
  std::vector<DWORD> Params;  // the record's data after type and size, as 32-bit values
};

inline std::vector<EmfRecord> EmfRecords(TMetafile& M) {
  std::vector<Byte> b = M.Bits();
  auto u32 = [&](size_t at) {
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
  };
  std::vector<EmfRecord> out;
  for (size_t pos = 0; pos + 8 <= b.size() && u32(pos + 4) >= 8; pos += u32(pos + 4)) {
    EmfRecord r{u32(pos), {}};
    for (size_t i = pos + 8; i + 4 <= pos + u32(pos + 4); i += 4) r.Params.push_back(u32(i));
    out.push_back(std::move(r));
  }
  return out;
}

// A canvas recording into a metafile of W x H pixels; Records() ends the recording.
struct MetafileCanvas {
  TMetafile metafile;
  std::unique_ptr<TMetafileCanvas> recorder;
  TPlotCanvas3D canvas;
  MetafileCanvas(int W, int H) {
    metafile.SetWidth(W);
    metafile.SetHeight(H);
    recorder = std::make_unique<TMetafileCanvas>(&metafile, nullptr);
    canvas.SetBufferedDisplay(false);
    canvas.BeginDraw(recorder.get(), nullptr, clWhite, false, TRect{0, 0, W, H});
    canvas.Metafiling = true;
    canvas.ResetState();
  }
  std::vector<EmfRecord> Records() {
    canvas.SetReferenceCanvas(nullptr);
    recorder.reset();
    return EmfRecords(metafile);
  }
};

inline int CountRecords(const std::vector<EmfRecord>& R, DWORD Type) {
  int n = 0;
  for (auto& r : R) n += r.Type == Type;
  return n;
}
