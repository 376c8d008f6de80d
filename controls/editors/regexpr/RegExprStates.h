#pragma once
// States of the regular-expression automaton. Simple states bear a character matcher; block
// states are the entries and exits of groups and pass a character on without consuming it.
// A set of states holds each state once, in first-seen order; each walk over block states crosses
// a block once per character, so a step costs at most the automaton's size.
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/editors/regexpr/RegExprMatchers.h"

class TuiRegExprState;

class TuiRegExprStates {
 public:
  TuiRegExprStates();
  TuiRegExprStates(const TuiRegExprStates&) = delete;
  TuiRegExprStates& operator=(const TuiRegExprStates&) = delete;

  // Appends AState unless the set holds it already.
  void Add(TuiRegExprState* AState);
  std::size_t Count() const { return FStates.size(); }
  TuiRegExprState* operator[](std::size_t AIndex) const { return FStates[AIndex]; }
  bool Empty() const { return FStates.empty(); }
  // The states of this set that accept Ch, as a new set.
  std::unique_ptr<TuiRegExprStates> StepAll(char& Ch, bool CaseInsensitive) const;
  // The character-bearing states that follow this set's states.
  std::unique_ptr<TuiRegExprStates> NextClosure() const;
  bool HasFinal() const;
  // True with the character when every state is a literal or separator of that one character.
  bool ForcedChar(char& Ch) const;
  std::uint64_t Walk() const { return FWalk; }

 private:
  std::vector<TuiRegExprState*> FStates;
  std::uint64_t FWalk;
};

class TuiRegExprState {
 public:
  virtual ~TuiRegExprState() = default;
  // Adds to Into the states that accept Ch here.
  virtual void Consume(char& Ch, bool CaseInsensitive, TuiRegExprStates& Into) {}
  virtual std::unique_ptr<TuiRegExprState> Duplicate() const { return std::make_unique<TuiRegExprState>(); }
  // Adds to Into the character-bearing states this state stands for.
  virtual void Closure(TuiRegExprStates& Into) { Into.Add(this); }

  void AddSuccessor(TuiRegExprState* AState) { FNext.push_back(AState); }
  void StepAll(char& Ch, bool CaseInsensitive, TuiRegExprStates& Into);
  void NextClosure(TuiRegExprStates& Into);
  const std::vector<TuiRegExprState*>& Successors() const { return FNext; }

 protected:
  friend class TuiRegExprStates;
  std::vector<TuiRegExprState*> FNext;
  std::uint64_t FMemberOf = 0;  // the walk of the set that holds this state last
  std::uint64_t FVisited = 0;   // the walk that crossed this block last, with the character it had
  char FVisitedCh = 0;
};

class TuiRegExprSimpleState : public TuiRegExprState {
 public:
  // AItem is null only for the start state.
  explicit TuiRegExprSimpleState(std::unique_ptr<TuiRegExprItem> AItem) : FItem(std::move(AItem)) {}
  void Consume(char& Ch, bool CaseInsensitive, TuiRegExprStates& Into) override;
  std::unique_ptr<TuiRegExprState> Duplicate() const override;
  const TuiRegExprItem* Item() const { return FItem.get(); }
  bool Final = false;

 private:
  std::unique_ptr<TuiRegExprItem> FItem;
};

class TuiRegExprBlockState : public TuiRegExprState {
 public:
  void Consume(char& Ch, bool CaseInsensitive, TuiRegExprStates& Into) override;
  std::unique_ptr<TuiRegExprState> Duplicate() const override { return std::make_unique<TuiRegExprBlockState>(); }
  void Closure(TuiRegExprStates& Into) override;
};
