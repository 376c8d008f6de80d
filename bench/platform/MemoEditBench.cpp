// A shown memo holding megabytes of 80-character lines: a typed character until it shows, and one
// line added through Lines(). Both should cost what the change touches, not the whole text. The memo
// wraps its words (the default) or scrolls both ways (the main window's report).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchSize.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Memo.h"
#include "platform/host/HeadlessHost.h"

namespace {

struct TMemoSession {
  THeadlessHost Host;
  bool BeganForms = Application == nullptr;
  std::unique_ptr<TForm> Form;
  TMemo* Memo = nullptr;
  TMemoSession(Integer Bytes, bool Wrap) {
    InitFormsUnit();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 340, 480);
    Memo = new TMemo(Form.get());
    Memo->SetParent(Form.get());
    Memo->SetBounds(10, 10, 300, 420);  // a line of the text wraps once
    if (!Wrap) Memo->SetScrollBars(ssBoth);
    Memo->SetWordWrap(Wrap);
    Form->Show();
    Memo->SetText(Text(Bytes));
    Host.ProcessMessages();
  }
  ~TMemoSession() {
    Form.reset();
    if (BeganForms) DoneFormsUnit();
  }
  // Lines of 78 characters and a line break, words of 1 to 9 letters.
  static AnsiString Text(Integer Bytes) {
    AnsiString text;
    text.reserve(static_cast<std::size_t>(Bytes) + 80);
    for (Integer line = 0; static_cast<Integer>(text.size()) < Bytes; ++line) {
      AnsiString row;
      for (Integer word = line; row.size() < 78; ++word) row += AnsiString(static_cast<std::size_t>(word % 9 + 1), 'a' + word % 26) + ' ';
      row.resize(78);
      text += row + "\r\n";
    }
    return text;
  }
};

// 1 MB wrapping and scrolling, 10 MB wrapping.
void MemoSizes(benchmark::internal::Benchmark* Bench) {
  Bench->ArgNames({"bytes", "wrap"})->Args({1 << 20, 1})->Args({1 << 20, 0})->Args({10 << 20, 1})->Unit(benchmark::kMillisecond);
}

Integer MemoBytes(const benchmark::State& State) { return BenchSmokeRun() ? 64 * 1024 : static_cast<Integer>(State.range(0)); }

void BM_MemoTypedCharacterShows(benchmark::State& State) {
  TMemoSession session(MemoBytes(State), State.range(1) != 0);
  HWND wnd = session.Memo->Handle();
  session.Memo->SetSelStart(static_cast<Integer>(SendMessage(wnd, WM_GETTEXTLENGTH, 0, 0) / 2));
  for (auto _ : State) {
    SendMessage(wnd, WM_CHAR, 'x', 0);
    UpdateWindow(wnd);
  }
}
BENCHMARK(BM_MemoTypedCharacterShows)->Apply(MemoSizes);

void BM_MemoLinesAdd(benchmark::State& State) {
  TMemoSession session(MemoBytes(State), State.range(1) != 0);
  HWND wnd = session.Memo->Handle();
  const AnsiString line(78, 'k');
  for (auto _ : State) {
    session.Memo->Lines()->Add(line);
    UpdateWindow(wnd);
  }
}
BENCHMARK(BM_MemoLinesAdd)->Apply(MemoSizes);

}  // namespace
