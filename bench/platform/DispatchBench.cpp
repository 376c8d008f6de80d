/*
 * Times the dispatch of one message to a leaf class that declares no handler, so the lookup has to
 * go on to its base, whose table maps message 15 to Paint. Paint merely increments Result, leaving
 * the lookup as the main cost.
 */
#include <benchmark/benchmark.h>

#include "platform/rtl/Object.h"

namespace {
struct TBenchMessage {
  Cardinal Msg;
  int Result;
};

class TBenchBase : public TObject {
  DECLARE_METACLASS(TBenchBase, TObject)
  DECLARE_MESSAGE_TABLE
 public:
  void Paint(TBenchMessage& m) { ++m.Result; }
};

DEFINE_METACLASS(TBenchBase)

BEGIN_MESSAGE_TABLE(TBenchBase)
  MESSAGE_HANDLER(15, &TBenchBase::Paint)
END_MESSAGE_TABLE

class TBenchLeaf : public TBenchBase {
  DECLARE_METACLASS(TBenchLeaf, TBenchBase)
};

DEFINE_METACLASS(TBenchLeaf)
}  // namespace

// Every window message goes through Dispatch: its cost is paid once per message.
static void BM_DispatchTwoLevelsUp(benchmark::State& state) {
  TBenchLeaf leaf;
  TBenchMessage m{15, 0};
  for (auto _ : state) {
    leaf.Dispatch(&m);
    benchmark::DoNotOptimize(m.Result);
  }
}
BENCHMARK(BM_DispatchTwoLevelsUp);
