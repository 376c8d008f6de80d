#include "app/measure/MedianFilters.h"

#include <array>
#include <atomic>
#include <cstring>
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
    // Channels 1 and 2 run on their own threads, up to kAhead rows ahead of the last row this
    // thread polled; this thread filters channel 0 and polls after each row once all three have
    // done it. A row of window tops writes only its centre row, so each worker keeps the centre
    // rows as they were before it filtered them: after an abort at row k the rows it did beyond k
    // are put back, and every channel ends as if it had stopped after row k.
    constexpr int kAhead = 32;
    const int half = N / 2;
    std::atomic<int> acked{-1};         // the last row polled that let the filter go on
    std::atomic<int> stopAt{rows - 1};  // the last row to keep
    std::atomic<int> done[3] = {-1, -1, -1};
    std::vector<Byte> saved[3];
    auto worker = [&](int c) {
      saved[c].resize(static_cast<std::size_t>(kAhead) * w);
      for (int y0 = 0; y0 < rows; ++y0) {
        for (int a = acked.load(); y0 > a + kAhead; a = acked.load()) acked.wait(a);
        if (y0 > stopAt.load()) break;
        std::memcpy(saved[c].data() + static_cast<std::size_t>(y0 % kAhead) * w, planes[c].Row(y0 + half), w);
        passes[c]->Row(y0);
        done[c].store(y0);
        done[c].notify_all();
      }
    };
    {
      std::jthread t1(worker, 1);
      std::jthread t2(worker, 2);
      for (int y0 = 0; y0 < rows; ++y0) {
        passes[0]->Row(y0);
        for (int c = 1; c < 3; ++c)
          for (int d = done[c].load(); d < y0; d = done[c].load()) done[c].wait(d);
        bool stop = true;
        try {
          stop = poll(y0);
        } catch (...) {
          failure = std::current_exception();
        }
        if (stop) {
          stopAt.store(y0);
          acked.store(rows);  // release workers that wait, so that they see the stop
          acked.notify_all();
          break;
        }
        acked.store(y0);
        acked.notify_all();
      }
    }
    const int keep = stopAt.load();
    for (int c = 1; c < 3; ++c)
      for (int y0 = keep + 1; y0 <= done[c].load(); ++y0)
        std::memcpy(planes[c].Row(y0 + half), saved[c].data() + static_cast<std::size_t>(y0 % kAhead) * w, w);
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
