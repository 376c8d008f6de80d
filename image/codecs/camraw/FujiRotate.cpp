// SuperCCD sensors deliver their image turned by 45 degrees, with black corners; the rotation puts
// it upright on a grid twice as fine horizontally, filling the new pixels from their neighbours.
#include <cstring>
#include <vector>

#include "image/codecs/camraw/CameraRawCodec.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {

template <typename T>
bool IsBlack(const T* P) {
  return P[0] == 0 && P[1] == 0 && P[2] == 0;
}

template <typename T>
void FujiRotate(TIEBitmap& Bitmap, TIEPixelFormat Format) {
  if (Bitmap.GetPixelFormat() != Format) return;
  const Integer W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
  if (W < 1 || H < 1) return;
  // The black margin of row 0 tells where the turned image starts and how wide it is.
  const T* top = reinterpret_cast<const T*>(Bitmap.GetScanline(0));
  Integer i = 0;
  while (i < W && IsBlack(top + 3 * i)) ++i;
  Integer b = 1;
  for (Integer x = W - 1; x >= 0; --x)
    if (!IsBlack(top + 3 * x)) {
      b = x + 1;
      break;
    }
  const Integer N = b - 1, M = 2 * W - 2 * i - 4;
  // A black or one-pixel first row, or a row all margin, gives no image to turn.
  if (N < 1 || M < 1) return;

  std::vector<T> mid(std::size_t(N) * M * 3, 0);
  for (Integer y = 0; y < H; ++y) {
    const T* row = reinterpret_cast<const T*>(Bitmap.GetScanline(y));
    for (Integer x = 0; x < W; ++x) {
      const Word d = static_cast<Word>(x + y - b + 6);
      const Word f = static_cast<Word>((x - y + N - 1) / 2);
      if (d < M && f < N) std::memcpy(&mid[(std::size_t(d) * N + f) * 3], row + 3 * x, 3 * sizeof(T));
    }
  }
  auto at = [&](Integer K, Integer Col) { return &mid[(std::size_t(K) * N + Col) * 3]; };

  TIEBitmap result;
  result.Allocate(2 * N, M, Format);
  for (Integer y = 0; y < M; ++y) std::memset(result.GetScanline(y), 0, std::size_t(2 * N) * 3 * sizeof(T));
  for (Integer k = 1; k < M; ++k) {
    T* out = reinterpret_cast<T*>(result.GetScanline(k - 1));
    const T* previous = k >= 2 ? reinterpret_cast<const T*>(result.GetScanline(k - 2)) : nullptr;
    for (Integer m = 1; m < 2 * N; ++m) {
      const T* r = at(k, m / 2);
      T* o = out + 3 * m;
      if ((k + m) % 2 == 0) {
        std::memcpy(o, r, 3 * sizeof(T));
      } else if (k - 1 < 2 * W - 2 * i - 6 && m - 1 < 2 * N - 2) {
        const T* above = at(k - 1, m / 2);
        const T* below = at(k + 1, m / 2);
        const T* left = k % 2 ? at(k, m / 2 - 1) : r;
        const T* right = k % 2 ? r : at(k, m / 2 + 1);
        for (Integer c = 0; c < 3; ++c)
          o[c] = static_cast<T>((Cardinal(above[c]) + below[c] + left[c] + right[c]) >> 2);
      } else if (previous) {
        std::memcpy(o, previous + 3 * m, 3 * sizeof(T));
      }
    }
  }
  Bitmap.Assign(result);
}

}  // namespace

void FujiRotate24(TIEBitmap& Bitmap) { FujiRotate<Byte>(Bitmap, ie24RGB); }
void FujiRotate48(TIEBitmap& Bitmap) { FujiRotate<Word>(Bitmap, ieRGB48); }
