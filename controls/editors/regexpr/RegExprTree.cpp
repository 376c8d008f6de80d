/*
 * Turns the parse tree into an automaton by filling the successor lists of the states its items
 * own. LinkAlts joins the items of each alternative from left to right and, for a group, descends
 * and ties the inner alternatives to the group's entry and exit. Quantifiers add edges, not
 * states: one that allows absence makes the linking look past the item, one that allows repetition
 * adds an edge back. The lists hold bare pointers, so the tree must outlive every walk over its
 * states.
 */
#include "controls/editors/regexpr/RegExprTree.h"

std::unique_ptr<TuiRegExprQuantifier> TuiRegExprSimpleQuantifier::Duplicate() const {
  return std::make_unique<TuiRegExprSimpleQuantifier>();
}
std::unique_ptr<TuiRegExprQuantifier> TuiRegExprQuestionQuantifier::Duplicate() const {
  return std::make_unique<TuiRegExprQuestionQuantifier>();
}
std::unique_ptr<TuiRegExprQuantifier> TuiRegExprStarQuantifier::Duplicate() const {
  return std::make_unique<TuiRegExprStarQuantifier>();
}
std::unique_ptr<TuiRegExprQuantifier> TuiRegExprPlusQuantifier::Duplicate() const {
  return std::make_unique<TuiRegExprPlusQuantifier>();
}

TuiRegExprParserItem::TuiRegExprParserItem() : FQuantifier(std::make_unique<TuiRegExprSimpleQuantifier>()) {}

bool TuiRegExprParserItem::HasNoQuantifier() const {
  return dynamic_cast<const TuiRegExprSimpleQuantifier*>(FQuantifier.get()) != nullptr;
}

void TuiRegExprParserItem::ReplaceQuantifier(std::unique_ptr<TuiRegExprQuantifier> AQuantifier) {
  // Ignoring null keeps FQuantifier set from construction on, which lets the other methods use it
  // without a test.
  if (AQuantifier) FQuantifier = std::move(AQuantifier);
}

TuiRegExprParserSimpleItem::TuiRegExprParserSimpleItem(std::unique_ptr<TuiRegExprItem> AMatcher)
    : FState(std::make_unique<TuiRegExprSimpleState>(std::move(AMatcher))) {}

std::unique_ptr<TuiRegExprParserItem> TuiRegExprParserSimpleItem::Duplicate() const {
  // The copy gets a state of its own with no successors and Final unset, so items have to be
  // duplicated before the tree is linked and flagged.
  auto copy = std::make_unique<TuiRegExprParserSimpleItem>(FState->Item()->Duplicate());
  copy->ReplaceQuantifier(FQuantifier->Duplicate());
  return copy;
}

AnsiString TuiRegExprParserSimpleItem::AsText() const { return "item --> " + FQuantifier->AsText() + "\r\n"; }

TuiRegExprParserBlockItem::TuiRegExprParserBlockItem()
    : FEntry(std::make_unique<TuiRegExprBlockState>()), FExit(std::make_unique<TuiRegExprBlockState>()) {}

// An alternative without items counts as absent too, since the loop then finds nothing to object
// to.
bool AllMayBeAbsent(const TuiRegExprParserAlt& AAlt) {
  for (const auto& item : AAlt)
    if (!item->MayBeAbsent()) return false;
  return true;
}

// Looks deeper than the quantifiers of the direct items: ((a?)) has none on either group, yet it
// may match nothing because a may be left out.
bool TuiRegExprParserBlockItem::MayMatchEmpty() const {
  if (MayBeAbsent()) return true;
  for (const auto& alt : FAlts) {
    bool all = true;
    for (const auto& item : alt)
      if (!item->MayMatchEmpty()) {
        all = false;
        break;
      }
    if (all) return true;
  }
  return false;
}

std::unique_ptr<TuiRegExprParserItem> TuiRegExprParserBlockItem::Duplicate() const {
  auto copy = std::make_unique<TuiRegExprParserBlockItem>();
  copy->ReplaceQuantifier(FQuantifier->Duplicate());
  for (const auto& alt : FAlts) {
    TuiRegExprParserAlt& into = copy->AddAlt();
    for (const auto& item : alt) into.push_back(item->Duplicate());
  }
  return copy;
}

AnsiString TuiRegExprParserBlockItem::AsText() const {
  AnsiString text = "<Start_Block>\r\n";
  for (const auto& alt : FAlts) {
    text += "<Start_Alt>\r\n";
    for (const auto& item : alt) text += item->AsText();
    text += "<Finish_Alt>\r\n";
  }
  return text + "<Finish_Block> --> " + FQuantifier->AsText() + "\r\n";
}

void TuiRegExprParserBlockItem::FlagFinal() { FlagFinalAlts(FAlts); }

TuiRegExprParserAlt& TuiRegExprParserBlockItem::AddAlt() { return FAlts.emplace_back(); }

std::size_t TuiRegExprParserBlockItem::StateCount() const {
  // The entry and the exit come first; (ab|c) gives 2 + 2 + 1 = 5.
  std::size_t count = 2;
  for (const auto& alt : FAlts)
    for (const auto& item : alt) count += item->StateCount();
  return count;
}

// For the alternative a?bc this adds a and b: a may be skipped, b may not, so c cannot come first.
void AddEntrySet(TuiRegExprState* AState, const TuiRegExprParserAlts& AAlts) {
  for (const auto& alt : AAlts)
    for (const auto& item : alt) {
      AState->AddSuccessor(item->Entry());
      if (!item->MayBeAbsent()) break;
    }
}

void LinkAlts(TuiRegExprParserAlts& AAlts) {
  for (auto& alt : AAlts)
    for (std::size_t i = 0; i < alt.size(); ++i) {
      TuiRegExprParserItem& item = *alt[i];
      // In ab?c, a leads to b and also to c, because b may be left out; the first item that must
      // be present ends the search.
      for (std::size_t j = i + 1; j < alt.size(); ++j) {
        item.Exit()->AddSuccessor(alt[j]->Entry());
        if (!alt[j]->MayBeAbsent()) break;
      }
      auto* block = dynamic_cast<TuiRegExprParserBlockItem*>(&item);
      if (block == nullptr) {
        if (item.MayRepeat()) item.Exit()->AddSuccessor(item.Entry());
        continue;
      }
      if (block->MayRepeat()) block->Exit()->AddSuccessor(block->Entry());
      AddEntrySet(block->Entry(), block->Alts());
      // One direct edge from entry to exit is enough, however many alternatives could be skipped.
      // A nested group such as the inner one of ((a?)) gets this edge on its own level, and the
      // outer group is crossed through it.
      for (const auto& inner : block->Alts())
        if (AllMayBeAbsent(inner)) {
          block->Entry()->AddSuccessor(block->Exit());
          break;
        }
      LinkAlts(block->Alts());
      // Walks back from the end of each alternative: in (ab?) both b and a lead to the exit, and
      // the first item that must be present is the last one linked.
      for (const auto& inner : block->Alts())
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
          (*it)->Exit()->AddSuccessor(block->Exit());
          if (!(*it)->MayBeAbsent()) break;
        }
    }
}

// In ab? both b and a are flagged. A group passes the flag down to its inner alternatives, because
// Final exists on simple states only.
void FlagFinalAlts(TuiRegExprParserAlts& AAlts) {
  for (auto& alt : AAlts)
    for (auto it = alt.rbegin(); it != alt.rend(); ++it) {
      (*it)->FlagFinal();
      if (!(*it)->MayBeAbsent()) break;
    }
}
