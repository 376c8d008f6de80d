#pragma once
// The automaton built from a parse tree: the current set of states and a history of one set per
// forward step, so that a step can be taken back.
#include <functional>

#include "controls/editors/regexpr/RegExprTree.h"

class TuiRegExprAutomat {
 public:
  using TCharInserted = std::function<void(char)>;
  using TCharRemoved = std::function<void()>;

  // Links the tree, flags its final states and starts at the start state.
  explicit TuiRegExprAutomat(TuiRegExprParserAlts AAlts);
  TuiRegExprAutomat(const TuiRegExprAutomat&) = delete;
  TuiRegExprAutomat& operator=(const TuiRegExprAutomat&) = delete;

  bool Step(char& Ch, bool CaseInsensitive);
  bool StepBack();
  void Restart();
  bool HasFinal() const { return FCurrent->HasFinal(); }
  bool AtStart() const;
  // Consumes the characters the pattern forces, each told to AInserted, until the position is
  // complete or offers a choice.
  void CompleteForward(const TCharInserted& AInserted);
  // Takes back the trailing characters the completion could have inserted, each told to ARemoved.
  void UncompleteBackward(const TCharRemoved& ARemoved);
  std::unique_ptr<TuiRegExprStates> NextClosure() const { return FCurrent->NextClosure(); }
  const TuiRegExprStates& Current() const { return *FCurrent; }
  std::size_t HistoryCount() const { return FHistory.size(); }
  std::size_t StateCount() const { return FStateCount; }

 private:
  TuiRegExprParserAlts FAlts;
  std::unique_ptr<TuiRegExprSimpleState> FStart;
  std::unique_ptr<TuiRegExprStates> FCurrent;
  std::vector<std::unique_ptr<TuiRegExprStates>> FHistory;
  std::size_t FStateCount = 1;
};
