#include "app/measure/MedianFilters.h"

#include <array>
#include <atomic>
#include <barrier>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include "platform/rtl/Exceptions.h"

namespace {

// Below this size threads cost more than they save.
constexpr std::size_t kParallelPixels = 1 << 14;

template <class Fn>
void ForEachChannel(bool Parallel, Fn&& fn) {
  if (!Parallel) {
    for (int c = 0; c < 3; ++c) fn(c);
    return;
  }
  std::jthread t1([&] { fn(1); });
  std::jthread t2([&] { fn(2); });
  fn(0);
}

}  // namespace

void MedianFilterRows(int N, const TRgbRowSource& Row, int Width, int Height, TMedianVisit Visit,
                      TMeasureHost& Host) {
  if (N < 1 || N > 255 || N % 2 == 0) throw EInvalidOperation("Median window must be odd, 1 to 255");
  if (Width <= 0 || Height <= 0) {
    Host.Progress(0);
    return;
  }
  const int w = Width, h = Height;
  const std::size_t planeSize = static_cast<std::size_t>(w) * h;
  const std::unique_ptr<Byte[]> buffer(new Byte[planeSize * 3]);  // every byte is copied in below
  std::array<TBytePlane, 3> planes;
  for (int c = 0; c < 3; ++c) planes[c] = TBytePlane{buffer.get() + c * planeSize, w, h, w};
  for (int y = 0; y < h; ++y) {
    const Byte* src = Row(y);
    Byte* b = planes[0].Row(y);
    Byte* g = planes[1].Row(y);
    Byte* r = planes[2].Row(y);
    for (int x = 0; x < w; ++x, src += 3) {
      b[x] = src[0];
      g[x] = src[1];
      r[x] = src[2];
    }
  }

  const bool parallel = planeSize >= kParallelPixels;
  std::array<std::optional<TMedianInnerPass>, 3> passes;
  ForEachChannel(parallel, [&](int c) {
    MedianPlaneEdges(planes[c], N, Visit);
    passes[c].emplace(planes[c], N);
  });

  // After each row of window tops: progress, messages, and the abort flag.
  auto poll = [&](int y0) {
    Host.Progress(h == N ? 100 : static_cast<int>(static_cast<Int64>(y0) * 100 / (h - N)));
    Host.ProcessMessages();
    return Host.AbortFlag();
  };
  std::exception_ptr failure;
  const int rows = passes[0]->RowCount();
  if (!parallel) {
    try {
      for (int y0 = 0; y0 < rows; ++y0) {
        for (auto& p : passes) p->Row(y0);
        if (poll(y0)) break;
      }
    } catch (...) {
      failure = std::current_exception();
    }
  } else if (rows > 0) {
    // The channels run side by side in lockstep: all three finish a row, then this thread polls
    // while the others wait, so an abort stops every channel after the same row.
    std::barrier sync(3);
    std::atomic<bool> stop{false};
    auto worker = [&](int c) {
      for (int y0 = 0; y0 < rows; ++y0) {
        passes[c]->Row(y0);
        sync.arrive_and_wait();
        sync.arrive_and_wait();
        if (stop.load(std::memory_order_relaxed)) break;
      }
    };
    std::jthread t1(worker, 1);
    std::jthread t2(worker, 2);
    for (int y0 = 0; y0 < rows; ++y0) {
      passes[0]->Row(y0);
      sync.arrive_and_wait();
      bool s = true;
      try {
        s = poll(y0);
      } catch (...) {
        failure = std::current_exception();
      }
      stop.store(s, std::memory_order_relaxed);
      sync.arrive_and_wait();
      if (s) break;
    }
  }

  for (int y = 0; y < h; ++y) {
    Byte* dst = Row(y);
    const Byte* b = planes[0].Row(y);
    const Byte* g = planes[1].Row(y);
    const Byte* r = planes[2].Row(y);
    for (int x = 0; x < w; ++x, dst += 3) {
      dst[0] = b[x];
      dst[1] = g[x];
      dst[2] = r[x];
    }
  }
  Host.Progress(0);
  if (failure) std::rethrow_exception(failure);
}

void HistogramMedian(Byte N, TIEBitmap& Bitmap, TMeasureHost& Host) {
  MedianFilterRows(N, RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), TMedianVisit::Histogram, Host);
}

void SortingMedian(Byte N, TIEBitmap& Bitmap, TMeasureHost& Host) {
  MedianFilterRows(N, RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), TMedianVisit::Sorting, Host);
}
