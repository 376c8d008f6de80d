#pragma once
// 24-bit test pictures for the bitmap filters and their bytes as the oracles (ImageMagick, the
// Python transcription) read and write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/canvas/PlotFilters.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

using TPixels = std::vector<Byte>;  // blue, green, red, rows top-down, no padding

inline TPixels PixelsOf(TBitmap& B) {
  TPixels out;
  for (int y = 0; y < B.Height(); ++y) {
    const Byte* row = static_cast<const Byte*>(B.ScanLine(y));
    out.insert(out.end(), row, row + 3 * B.Width());
  }
  return out;
}

inline void SetPixels(TBitmap& B, int W, int H, const TPixels& P) {
  B.SetPixelFormat(pf24bit);
  B.SetSize(W, H);
  for (int y = 0; y < H; ++y) std::copy_n(&P[size_t(y) * 3 * W], 3 * W, static_cast<Byte*>(B.ScanLine(y)));
}

// Noise with the values that matter to colour filters mixed in: black, white, greys, pure colours.
inline void NoisePicture(TBitmap& B, int W, int H, unsigned Seed = 1) {
  TPixels p(size_t(3) * W * H);
  unsigned s = Seed * 2654435761u + 1;
  static const Byte special[][3] = {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {0, 255, 0}, {0, 0, 255}, {255, 0, 0}, {1, 2, 250}};
  for (size_t i = 0; i < p.size(); i += 3) {
    s = s * 1103515245u + 12345u;
    if ((s >> 28) == 0) {
      const Byte* c = special[(s >> 20) % 7];
      std::copy_n(c, 3, &p[i]);
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      s = s * 1103515245u + 12345u;
      p[i + size_t(k)] = Byte(s >> 23);
    }
  }
  SetPixels(B, W, H, p);
}

// "W H\n", then the pixels (the Python oracle's format).
inline std::vector<Byte> RawFile(TBitmap& B) {
  const std::string head = std::to_string(B.Width()) + " " + std::to_string(B.Height()) + "\n";
  std::vector<Byte> out(head.begin(), head.end());
  const TPixels p = PixelsOf(B);
  out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline bool ReadRawFile(const std::vector<Byte>& F, TBitmap& B) {
  const auto nl = std::find(F.begin(), F.end(), Byte('\n'));
  if (nl == F.end()) return false;
  int w = 0, h = 0;
  if (std::sscanf(std::string(F.begin(), nl).c_str(), "%d %d", &w, &h) != 2) return false;
  const TPixels p(nl + 1, F.end());
  if (p.size() != size_t(3) * w * h) return false;
  SetPixels(B, w, h, p);
  return true;
}

// Jobs for the Python transcription, run in one call (the interpreter starts slowly on a busy
// machine): each job filters a picture over a rectangle (inclusive bounds) with its arguments.
class TPythonFilters {
 public:
  void Add(TBitmap& In, const std::string& Name, const TRect& R, const std::string& Args) {
    const std::string n = std::to_string(FCount++);
    WriteFile(FDir / ("in" + n), RawFile(In));
    FJobs += FDir / ("in" + n) + " " + FDir / ("out" + n) + " " + Name + " " + std::to_string(R.left) + " " +
             std::to_string(R.top) + " " + std::to_string(R.right) + " " + std::to_string(R.bottom) + " " + Args + "\n";
  }
  // False (and a failed or skipped test) when the transcription fails.
  bool Run() {
    RequireTools({"python3"});
    WriteFile(FDir / "jobs", FJobs.data(), FJobs.size());
    return Sh("python3 " + SourcePath("tests/chart/filters/filter_oracle.py") + " '" + (FDir / "jobs") + "'");
  }
  bool Result(int Job, TBitmap& Out) { return ReadRawFile(ReadFile(FDir / ("out" + std::to_string(Job))), Out); }

 private:
  TScratchDir FDir;
  std::string FJobs;
  int FCount = 0;
};

// Binary PPM (red, green, blue) for ImageMagick.
inline std::vector<Byte> PpmFile(TBitmap& B) {
  const std::string head = "P6\n" + std::to_string(B.Width()) + " " + std::to_string(B.Height()) + "\n255\n";
  std::vector<Byte> out(head.begin(), head.end());
  const TPixels p = PixelsOf(B);
  for (size_t i = 0; i < p.size(); i += 3) out.insert(out.end(), {p[i + 2], p[i + 1], p[i]});
  return out;
}

inline bool ReadPpm(const std::vector<Byte>& F, TBitmap& B) {
  int w = 0, h = 0, max = 0, n = 0;
  if (F.size() < 2 || std::sscanf(reinterpret_cast<const char*>(F.data()), "P6 %d %d %d%n", &w, &h, &max, &n) != 3 ||
      max != 255)
    return false;
  const size_t at = size_t(n) + 1, size = size_t(3) * w * h;
  if (F.size() < at + size) return false;
  TPixels p(size);
  for (size_t i = 0; i < size; i += 3) p[i] = F[at + i + 2], p[i + 1] = F[at + i + 1], p[i + 2] = F[at + i];
  SetPixels(B, w, h, p);
  return true;
}

// Where two pictures first differ, or success.
inline ::testing::AssertionResult SamePixels(TBitmap& Expected, TBitmap& Actual) {
  if (Expected.Width() != Actual.Width() || Expected.Height() != Actual.Height())
    return ::testing::AssertionFailure() << "size " << Actual.Width() << " x " << Actual.Height() << ", expected "
                                         << Expected.Width() << " x " << Expected.Height();
  const TPixels e = PixelsOf(Expected), a = PixelsOf(Actual);
  for (size_t i = 0; i < e.size(); ++i)
    if (e[i] != a[i]) {
      const size_t px = i / 3;
      return ::testing::AssertionFailure() << "pixel (" << px % Expected.Width() << ", " << px / Expected.Width()
                                           << ") channel " << i % 3 << ": " << int(a[i]) << ", expected " << int(e[i]);
    }
  return ::testing::AssertionSuccess();
}
