#include "app/measure/MedianFilters.h"

#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace {

// Below this size threads cost more than they save.
constexpr std::size_t kParallelPixels = 1 << 14;

// Starts Fn(Channel) on a thread of its own; empty where the system gives no thread (memory or
// threads that ran out), and the caller runs it itself.
template <class Fn>
std::optional<std::jthread> StartChannel(Fn& fn, int Channel) {
  std::optional<std::jthread> thread;
  try {
    thread.emplace(std::ref(fn), Channel);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  return thread;
}

// Fn for channels 0, 1 and 2, the last two on threads of their own when Parallel; what one of them
// raised is raised here once all have ended.
template <class Fn>
void ForEachChannel(bool Parallel, Fn&& fn) {
  std::array<std::exception_ptr, 3> failed;
  auto guarded = [&](int c) {
    try {
      fn(c);
    } catch (...) {
      failed[c] = std::current_exception();
    }
  };
  {
    std::array<std::optional<std::jthread>, 3> threads;
    if (Parallel)
      for (int c = 1; c < 3; ++c) threads[c] = StartChannel(guarded, c);
    guarded(0);
    for (int c = 1; c < 3; ++c)
      if (!threads[c]) guarded(c);
  }
  for (const std::exception_ptr& f : failed)
    if (f) std::rethrow_exception(f);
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
  auto serial = [&] {
    try {
      for (int y0 = 0; y0 < rows; ++y0) {
        for (auto& p : passes) p->Row(y0);
        if (poll(y0)) break;
      }
    } catch (...) {
      failure = std::current_exception();
    }
  };
  bool threaded = parallel && rows > 0;
  if (threaded) {
    // Channels 1 and 2 run on their own threads, up to kAhead rows ahead of the last row this
    // thread polled; this thread filters channel 0 and polls after each row once all three have
    // done it. A row of window tops writes only its centre row, so each worker keeps the centre
    // rows as they were before it filtered them: after an abort at row k the rows it did beyond k
    // are put back, and every channel ends as if it had stopped after row k. A worker that cannot
    // be started stops the one that was, as an abort before the first row, and the rows are
    // filtered here instead. The workers allocate nothing.
    constexpr int kAhead = 32;
    const int half = N / 2;
    std::atomic<int> acked{-1};         // the last row polled that let the filter go on
    std::atomic<int> stopAt{rows - 1};  // the last row to keep
    std::atomic<int> done[3] = {-1, -1, -1};
    std::vector<Byte> saved[3];
    for (int c = 1; c < 3; ++c) saved[c].resize(static_cast<std::size_t>(kAhead) * w);
    auto worker = [&](int c) {
      for (int y0 = 0; y0 < rows; ++y0) {
        for (int a = acked.load(); y0 > a + kAhead; a = acked.load()) acked.wait(a);
        if (y0 > stopAt.load()) break;
        std::memcpy(saved[c].data() + static_cast<std::size_t>(y0 % kAhead) * w, planes[c].Row(y0 + half), w);
        passes[c]->Row(y0);
        done[c].store(y0);
        done[c].notify_all();
      }
    };
    auto stop = [&](int Row) {
      stopAt.store(Row);
      acked.store(rows);  // release workers that wait, so that they see the stop
      acked.notify_all();
    };
    {
      std::optional<std::jthread> t1 = StartChannel(worker, 1), t2;
      if (t1) t2 = StartChannel(worker, 2);
      threaded = t1 && t2;
      if (!threaded) stop(-1);
      for (int y0 = 0; threaded && y0 < rows; ++y0) {
        passes[0]->Row(y0);
        for (int c = 1; c < 3; ++c)
          for (int d = done[c].load(); d < y0; d = done[c].load()) done[c].wait(d);
        bool stopHere = true;
        try {
          stopHere = poll(y0);
        } catch (...) {
          failure = std::current_exception();
        }
        if (stopHere) {
          stop(y0);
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
    // The planes are as before the first row again; a pass that went ahead starts anew.
    if (!threaded)
      for (int c = 1; c < 3; ++c)
        if (done[c].load() >= 0) passes[c].emplace(planes[c], N);
  }
  if (!threaded) serial();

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
