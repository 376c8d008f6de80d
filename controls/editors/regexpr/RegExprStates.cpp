/*
 * Runs the automaton on sets of states instead of backtracking: stepping a set offers the
 * character to the successors of its states and gathers those that accept it in a fresh set. Each
 * set draws its own walk number and stamps it on the states it adds and the blocks it crosses, so
 * a membership test is one comparison and nothing is cleared between steps. Because the stamps
 * live in the shared states, one set must be filled completely before another is begun.
 */
#include "controls/editors/regexpr/RegExprStates.h"

namespace {
// Numbering starts at 1, so the zero in a state that was never stamped matches no set.
std::uint64_t NewWalk() {
  static std::uint64_t walk = 0;
  return ++walk;
}
}  // namespace

TuiRegExprStates::TuiRegExprStates() : FWalk(NewWalk()) {}

void TuiRegExprStates::Add(TuiRegExprState* AState) {
  if (AState->FMemberOf == FWalk) return;
  AState->FMemberOf = FWalk;
  FStates.push_back(AState);
}

std::unique_ptr<TuiRegExprStates> TuiRegExprStates::StepAll(char& Ch, bool CaseInsensitive) const {
  auto into = std::make_unique<TuiRegExprStates>();
  for (TuiRegExprState* state : FStates) state->StepAll(Ch, CaseInsensitive, *into);
  return into;
}

std::unique_ptr<TuiRegExprStates> TuiRegExprStates::NextClosure() const {
  auto into = std::make_unique<TuiRegExprStates>();
  for (TuiRegExprState* state : FStates) state->NextClosure(*into);
  return into;
}

bool TuiRegExprStates::HasFinal() const {
  for (TuiRegExprState* state : FStates) {
    auto* simple = dynamic_cast<TuiRegExprSimpleState*>(state);
    if (simple != nullptr && simple->Final) return true;
  }
  return false;
}

// The first state sets Ch and the rest must agree with it, so Ch may already be overwritten when
// the answer is false.
bool TuiRegExprStates::ForcedChar(char& Ch) const {
  if (FStates.empty()) return false;
  for (std::size_t i = 0; i < FStates.size(); ++i) {
    auto* simple = dynamic_cast<TuiRegExprSimpleState*>(FStates[i]);
    char c = 0;
    if (simple == nullptr || simple->Item() == nullptr || !simple->Item()->ForcedChar(c)) return false;
    if (i == 0) Ch = c;
    else if (c != Ch) return false;
  }
  return true;
}

void TuiRegExprState::StepAll(char& Ch, bool CaseInsensitive, TuiRegExprStates& Into) {
  for (TuiRegExprState* next : FNext) next->Consume(Ch, CaseInsensitive, Into);
}

void TuiRegExprState::NextClosure(TuiRegExprStates& Into) {
  for (TuiRegExprState* next : FNext) next->Closure(Into);
}

void TuiRegExprSimpleState::Consume(char& Ch, bool CaseInsensitive, TuiRegExprStates& Into) {
  if (FItem && FItem->Matches(Ch, CaseInsensitive)) Into.Add(this);
}

std::unique_ptr<TuiRegExprState> TuiRegExprSimpleState::Duplicate() const {
  return std::make_unique<TuiRegExprSimpleState>(FItem ? FItem->Duplicate() : nullptr);
}

void TuiRegExprBlockState::Consume(char& Ch, bool CaseInsensitive, TuiRegExprStates& Into) {
  // A block crossed again with the same character adds nothing new.
  if (FVisited == Into.Walk() && FVisitedCh == Ch) return;
  // The stamp comes before the descent: in (a*)* the entry leads to the exit and the exit back to
  // the entry, and without it the recursion would not end.
  FVisited = Into.Walk();
  FVisitedCh = Ch;
  StepAll(Ch, CaseInsensitive, Into);
}

void TuiRegExprBlockState::Closure(TuiRegExprStates& Into) {
  if (FVisited == Into.Walk()) return;
  FVisited = Into.Walk();
  FVisitedCh = 0;
  NextClosure(Into);
}
