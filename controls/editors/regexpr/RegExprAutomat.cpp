/*
 * Runs the linked pattern as a set of simultaneous states: a step replaces the current set with
 * its successors and pushes the old one on the history, so going back only pops. Completion drives
 * the same history, which lets forced characters be taken back like typed ones.
 */
#include "controls/editors/regexpr/RegExprAutomat.h"

TuiRegExprAutomat::TuiRegExprAutomat(TuiRegExprParserAlts AAlts)
    : FAlts(std::move(AAlts)), FStart(std::make_unique<TuiRegExprSimpleState>(nullptr)) {
  LinkAlts(FAlts);
  FlagFinalAlts(FAlts);
  AddEntrySet(FStart.get(), FAlts);
  for (const auto& alt : FAlts) {
    // An alternative whose items may all be absent matches empty input, so the position before the
    // first character is already complete.
    if (AllMayBeAbsent(alt)) FStart->Final = true;
    for (const auto& item : alt) FStateCount += item->StateCount();
  }
  Restart();
}

bool TuiRegExprAutomat::Step(char& Ch, bool CaseInsensitive) {
  auto next = FCurrent->StepAll(Ch, CaseInsensitive);
  // A refused character leaves the current set and the history untouched.
  if (next->Empty()) return false;
  FHistory.push_back(std::move(FCurrent));
  FCurrent = std::move(next);
  return true;
}

bool TuiRegExprAutomat::StepBack() {
  if (FHistory.empty()) return false;
  FCurrent = std::move(FHistory.back());
  FHistory.pop_back();
  return true;
}

void TuiRegExprAutomat::Restart() {
  FHistory.clear();
  FCurrent = std::make_unique<TuiRegExprStates>();
  FCurrent->Add(FStart.get());
}

bool TuiRegExprAutomat::AtStart() const { return !FCurrent->Empty() && (*FCurrent)[0] == FStart.get(); }

void TuiRegExprAutomat::CompleteForward(const TCharInserted& AInserted) {
  // Every state a forced walk passes is a new one unless it loops; the bound keeps a walk that
  // could only go round from going on for ever.
  for (std::size_t steps = 0; steps <= FStateCount && !FCurrent->HasFinal(); ++steps) {
    auto closure = FCurrent->NextClosure();
    char ch = 0;
    if (!closure->ForcedChar(ch)) return;
    if (AInserted) AInserted(ch);
    FHistory.push_back(std::move(FCurrent));
    FCurrent = std::move(closure);
  }
}

void TuiRegExprAutomat::UncompleteBackward(const TCharRemoved& ARemoved) {
  char ch = 0;
  while (!FHistory.empty() && FCurrent->ForcedChar(ch)) {
    const TuiRegExprStates& before = *FHistory.back();
    char forced = 0;
    // A completed position, or one offering a choice, is where completion would have stopped, so
    // the character after it was not inserted.
    if (before.HasFinal() || !before.NextClosure()->ForcedChar(forced)) return;
    if (ARemoved) ARemoved();
    FCurrent = std::move(FHistory.back());
    FHistory.pop_back();
  }
}
