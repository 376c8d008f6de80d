#pragma once
// The parse tree of a pattern: alternatives of items, each item with a quantifier; a simple item
// owns one character-bearing state, a block item (a group) an entry and an exit state and its
// inner alternatives. Linking turns the tree into the automaton's successor lists.
#include <memory>
#include <vector>

#include "controls/editors/regexpr/RegExprStates.h"

class TuiRegExprQuantifier {
 public:
  virtual ~TuiRegExprQuantifier() = default;
  virtual bool MayBeAbsent() const = 0;
  virtual bool MayRepeat() const = 0;
  virtual std::unique_ptr<TuiRegExprQuantifier> Duplicate() const = 0;
  virtual AnsiString AsText() const = 0;
};

// Exactly once.
class TuiRegExprSimpleQuantifier : public TuiRegExprQuantifier {
 public:
  bool MayBeAbsent() const override { return false; }
  bool MayRepeat() const override { return false; }
  std::unique_ptr<TuiRegExprQuantifier> Duplicate() const override;
  AnsiString AsText() const override { return ""; }
};

class TuiRegExprQuestionQuantifier : public TuiRegExprQuantifier {
 public:
  bool MayBeAbsent() const override { return true; }
  bool MayRepeat() const override { return false; }
  std::unique_ptr<TuiRegExprQuantifier> Duplicate() const override;
  AnsiString AsText() const override { return "?"; }
};

class TuiRegExprStarQuantifier : public TuiRegExprQuantifier {
 public:
  bool MayBeAbsent() const override { return true; }
  bool MayRepeat() const override { return true; }
  std::unique_ptr<TuiRegExprQuantifier> Duplicate() const override;
  AnsiString AsText() const override { return "*"; }
};

class TuiRegExprPlusQuantifier : public TuiRegExprQuantifier {
 public:
  bool MayBeAbsent() const override { return false; }
  bool MayRepeat() const override { return true; }
  std::unique_ptr<TuiRegExprQuantifier> Duplicate() const override;
  AnsiString AsText() const override { return "+"; }
};

class TuiRegExprParserItem {
 public:
  TuiRegExprParserItem();
  virtual ~TuiRegExprParserItem() = default;
  virtual bool MayMatchEmpty() const = 0;
  virtual std::unique_ptr<TuiRegExprParserItem> Duplicate() const = 0;
  virtual AnsiString AsText() const = 0;
  virtual void FlagFinal() = 0;
  virtual TuiRegExprState* Entry() const = 0;
  virtual TuiRegExprState* Exit() const = 0;
  // The automaton states this item owns, nested ones included.
  virtual std::size_t StateCount() const = 0;

  bool MayBeAbsent() const { return FQuantifier->MayBeAbsent(); }
  bool MayRepeat() const { return FQuantifier->MayRepeat(); }
  bool HasNoQuantifier() const;
  // Keeps AQuantifier in place of the old one; a missing one changes nothing.
  void ReplaceQuantifier(std::unique_ptr<TuiRegExprQuantifier> AQuantifier);
  const TuiRegExprQuantifier& Quantifier() const { return *FQuantifier; }

 protected:
  std::unique_ptr<TuiRegExprQuantifier> FQuantifier;
};

using TuiRegExprParserAlt = std::vector<std::unique_ptr<TuiRegExprParserItem>>;
using TuiRegExprParserAlts = std::vector<TuiRegExprParserAlt>;

class TuiRegExprParserSimpleItem : public TuiRegExprParserItem {
 public:
  explicit TuiRegExprParserSimpleItem(std::unique_ptr<TuiRegExprItem> AMatcher);
  bool MayMatchEmpty() const override { return MayBeAbsent(); }
  std::unique_ptr<TuiRegExprParserItem> Duplicate() const override;
  AnsiString AsText() const override;
  void FlagFinal() override { FState->Final = true; }
  TuiRegExprState* Entry() const override { return FState.get(); }
  TuiRegExprState* Exit() const override { return FState.get(); }
  std::size_t StateCount() const override { return 1; }

 private:
  std::unique_ptr<TuiRegExprSimpleState> FState;
};

class TuiRegExprParserBlockItem : public TuiRegExprParserItem {
 public:
  TuiRegExprParserBlockItem();
  bool MayMatchEmpty() const override;
  std::unique_ptr<TuiRegExprParserItem> Duplicate() const override;
  AnsiString AsText() const override;
  void FlagFinal() override;
  TuiRegExprState* Entry() const override { return FEntry.get(); }
  TuiRegExprState* Exit() const override { return FExit.get(); }
  std::size_t StateCount() const override;

  TuiRegExprParserAlt& AddAlt();
  TuiRegExprParserAlts& Alts() { return FAlts; }
  const TuiRegExprParserAlts& Alts() const { return FAlts; }

 private:
  std::unique_ptr<TuiRegExprBlockState> FEntry, FExit;
  TuiRegExprParserAlts FAlts;
};

// Every item of the alternative may be absent (by its quantifier).
bool AllMayBeAbsent(const TuiRegExprParserAlt& AAlt);
// Joins the states of the alternatives into successor lists (once, on the top level).
void LinkAlts(TuiRegExprParserAlts& AAlts);
// The entries of the items each alternative may begin with, added to AState's successors.
void AddEntrySet(TuiRegExprState* AState, const TuiRegExprParserAlts& AAlts);
// Flags final the trailing items of each alternative.
void FlagFinalAlts(TuiRegExprParserAlts& AAlts);
