// Every message of a measurement passes the container unit's three hooks. With no popup shown a
// sent message should cost the same with the hooks (range 1) as without them (range 0): each hook
// tests one counter and passes the call on.
#include <benchmark/benchmark.h>

#include "controls/framework/containers/ContainerUnit.h"
#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"

namespace {

LRESULT CountingProc(HWND, UINT, WPARAM w, LPARAM) { return static_cast<LRESULT>(w + 1); }

void BM_SentMessageThroughContainerHooks(benchmark::State& state) {
  THeadlessHost host;
  // Other benchmarks of the run may keep forms of their own: the forms unit is ended only here
  // when this benchmark began it.
  const bool beganForms = Application == nullptr;
  InitFormsUnit();
  if (state.range(0) != 0) InitContainerUnit();
  WNDCLASSEX wc{};
  wc.lpfnWndProc = &CountingProc;
  wc.lpszClassName = "ContainerHooksBench";
  RegisterClassEx(&wc);
  HWND wnd = CreateWindowEx(0, "ContainerHooksBench", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(wnd, WM_USER + 1, i++, 0));
  DestroyWindow(wnd);
  if (state.range(0) != 0) DoneContainerUnit();
  if (beganForms) DoneFormsUnit();
}
BENCHMARK(BM_SentMessageThroughContainerHooks)->Arg(0)->Arg(1);

}  // namespace
