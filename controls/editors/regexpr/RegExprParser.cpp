/*
 * Builds the tree of alternatives from the lexems by recursive descent, group by group. One cursor
 * moves forward through the lexems, and a quantifier or count works on the item appended last.
 * Counted repeats and back-references are expanded into copies, and a running total of states
 * bounds that growth. A fault is recorded and parsing goes on, so the returned tree can lack
 * pieces and is meaningful only when no fault was added.
 */
#include "controls/editors/regexpr/RegExprParser.h"

#include "controls/editors/regexpr/RegExprTexts.h"

namespace {

class TParser {
 public:
  TParser(const TuiLexems& ALexems, TuiRegExprErrors& AErrors) : FLexems(ALexems), FErrors(AErrors) {}

  TuiRegExprParserAlts Run() {
    TuiRegExprParserAlts alts;
    while (ParseAlternative(alts.emplace_back(), false)) {
    }
    return alts;
  }

 private:
  const TuiLexem* Next() { return FIndex < FLexems.size() ? &FLexems[FIndex++] : nullptr; }
  void Error(const TuiLexem* AAt, const AnsiString& AMessage) {
    FErrors.Add(AAt ? static_cast<Integer>(AAt->Line) : 0, AAt ? static_cast<Integer>(AAt->Column) : 0, AMessage);
  }
  // Counts ACount more states; over the bound the pattern is refused (reported once).
  bool Reserve(std::size_t ACount, const TuiLexem* AAt) {
    // A refused request leaves the total unchanged, so a smaller one may still fit; FTooBig only
    // keeps the report from repeating.
    if (FStates + ACount <= RegExprMaxStates) {
      FStates += ACount;
      return true;
    }
    if (!FTooBig) Error(AAt, RegExprText(sRegExprIncorrectParameter));
    FTooBig = true;
    return false;
  }
  void AppendSimple(TuiRegExprParserAlt& AAlt, std::unique_ptr<TuiRegExprItem> AMatcher, const TuiLexem* AAt) {
    if (Reserve(1, AAt)) AAlt.push_back(std::make_unique<TuiRegExprParserSimpleItem>(std::move(AMatcher)));
  }

  static std::unique_ptr<TuiRegExprItem> MatcherOf(const TuiLexem& L) {
    switch (L.Kind) {
      case lkAll: return std::make_unique<TuiRegExprAll>();
      case lkIdLetter: case lkNotIdLetter: return std::make_unique<TuiRegExprIdLetter>(L.Kind == lkNotIdLetter);
      case lkDigit: case lkNotDigit: return std::make_unique<TuiRegExprDigit>(L.Kind == lkNotDigit);
      case lkSpace: case lkNotSpace: return std::make_unique<TuiRegExprSpace>(L.Kind == lkNotSpace);
      case lkDateSeparator: return std::make_unique<TuiRegExprDateSeparator>();
      case lkTimeSeparator: return std::make_unique<TuiRegExprTimeSeparator>();
      // Literals land here, and so does an operator lexem standing as a set member: in [^-a] the
      // hyphen after ^ becomes a plain symbol.
      default: return std::make_unique<TuiRegExprSymbol>(L.Text.empty() ? '\0' : L.Text[0]);
    }
  }

  // Parses one alternative into AAlt; true when another alternative follows.
  bool ParseAlternative(TuiRegExprParserAlt& AAlt, bool AInGroup) {
    // The first lexem is checked apart because an alternative must hold something: a| fails at the
    // end of input, |a at its first lexem, after which a is still parsed.
    const TuiLexem* lx = Next();
    if (lx == nullptr) {
      Error(nullptr, RegExprText(sRegExprEmptyAlternative));
      return false;
    }
    if (lx->IsOperator('|')) {
      Error(lx, RegExprText(sRegExprEmptyAlternative));
      return true;
    }
    // Covers (a|) as well as (), since each alternative of a group starts with this check.
    if (AInGroup && lx->IsOperator(')')) {
      Error(lx, RegExprText(sRegExprEmptyBlock));
      return false;
    }
    for (; lx != nullptr; lx = Next()) {
      switch (lx->Kind) {
        // Digits outside braces are literals, so a number gets here only when its braces had no
        // item in front and were not read by Repeat.
        case lkNumber: Error(lx, RegExprText(sRegExprIncorrectInteger)); break;
        case lkBackReference: BackReference(AAlt, lx); break;
        case lkOperator: {
          const char op = lx->Text[0];
          if (op == '(') Group(AAlt, lx);
          else if (op == ')') {
            if (AInGroup) return false;
            Error(lx, RegExprText(sRegExprIncorrect, ")"));
          } else if (op == '|') return true;
          else if (op == '[') Set(AAlt);
          else if (op == '*' || op == '+' || op == '?') Quantify(AAlt, lx);
          else if (op == '{') {
            if (AAlt.empty()) Error(lx, RegExprText(sRegExprIncorrectParameter));
            else Repeat(AAlt, lx);
          } else if (op == '}') Error(lx, RegExprText(sRegExprIncorrect, "}"));
          break;  // ',' and '^' are passed over
        }
        default: AppendSimple(AAlt, MatcherOf(*lx), lx);
      }
    }
    return false;
  }

  void BackReference(TuiRegExprParserAlt& AAlt, const TuiLexem* AAt) {
    const std::size_t n = static_cast<std::size_t>(AAt->Text[0] - '0');
    if (n > FGroups.size()) return Error(AAt, RegExprText(sRegExprTooBigReference));
    // The group as it stands now: its pattern and quantifier, or the expansion that replaced it.
    const TuiRegExprParserItem* group = FGroups[n - 1];
    // The pattern is copied, not the text it matched: (\d)\1 accepts 12 as well as 11.
    if (Reserve(group->StateCount(), AAt)) AAlt.push_back(group->Duplicate());
  }

  void Group(TuiRegExprParserAlt& AAlt, const TuiLexem* AOpen) {
    // Each level recurses through ParseAlternative, so the bound also limits the call stack. A
    // skipped group gets no number.
    if (FDepth >= RegExprMaxNesting) {
      Error(AOpen, RegExprText(sRegExprIncorrect, "("));
      return SkipGroup();
    }
    auto block = std::make_unique<TuiRegExprParserBlockItem>();
    const bool counted = Reserve(2, AOpen);
    // Listed before its content is parsed, which numbers groups by opening parenthesis: in ((a)b)
    // the outer one is 1 and (a) is 2.
    FGroups.push_back(block.get());
    ++FDepth;
    while (ParseAlternative(block->AddAlt(), true)) {
    }
    --FDepth;
    if (counted) AAlt.push_back(std::move(block));
    else FReplaced.push_back(std::move(block));  // still named by the group list
  }

  // Passes over a group nested too deep, up to its closing parenthesis.
  void SkipGroup() {
    // Starts at 1 for the parenthesis already read. Parentheses in quotes or sets are literals and
    // do not count.
    int depth = 1;
    while (const TuiLexem* lx = Next()) {
      if (lx->IsOperator('(')) ++depth;
      else if (lx->IsOperator(')') && --depth == 0) return;
    }
  }

  void Set(TuiRegExprParserAlt& AAlt) {
    const TuiLexem* open = FIndex > 0 ? &FLexems[FIndex - 1] : nullptr;
    auto set = std::make_unique<TuiRegExprUserEnumeration>(false);
    const TuiLexem* L = Next();
    if (L != nullptr && L->IsOperator('^')) {
      set->Inverse = true;
      L = Next();
    }
    if (L != nullptr && L->IsOperator(']')) Error(L, RegExprText(sRegExprEmptyEnumeration));
    // L is the member in hand and M the lexem after it. In [a-c_], a meets a hyphen and takes c as
    // E, giving a range; then L is _, M is the closing bracket, and _ is added alone.
    while (L != nullptr && !L->IsOperator(']')) {
      const TuiLexem* M = Next();
      if (M == nullptr || !M->IsOperator('-')) {
        set->Add(MatcherOf(*L));
        L = M;
        continue;
      }
      const TuiLexem* E = Next();
      if (E == nullptr) break;
      const auto first = static_cast<unsigned char>(L->Text.empty() ? 0 : L->Text[0]);
      const auto last = static_cast<unsigned char>(E->Text.empty() ? 0 : E->Text[0]);
      // The ends must differ, so a-a is refused like c-a.
      if (first < last) set->Add(std::make_unique<TuiRegExprSubrange>(static_cast<char>(first), static_cast<char>(last)));
      else Error(E, RegExprText(sRegExprSubrangeOrder));
      L = Next();
      // In [a-c-e] the second hyphen has no left end; it is reported and e is read as a new
      // member.
      while (L != nullptr && L->IsOperator('-')) {
        Error(L, RegExprText(sRegExprIncorrect, "-"));
        L = Next();
      }
    }
    AppendSimple(AAlt, std::move(set), open);
  }

  static std::unique_ptr<TuiRegExprQuantifier> QuantifierOf(char AOp) {
    if (AOp == '*') return std::make_unique<TuiRegExprStarQuantifier>();
    if (AOp == '+') return std::make_unique<TuiRegExprPlusQuantifier>();
    return std::make_unique<TuiRegExprQuestionQuantifier>();
  }

  // Works on the last item alone, so in ab* the star covers b. The first quantifier is set in
  // place without new states; a further one wraps the item in a block, which makes a+? mean an
  // optional a+.
  void Quantify(TuiRegExprParserAlt& AAlt, const TuiLexem* AAt) {
    const char op = AAt->Text[0];
    if (AAlt.empty()) return Error(AAt, RegExprText(sRegExprIncorrectQuantifier, AnsiString(1, op)));
    TuiRegExprParserItem& last = *AAlt.back();
    if (op == '*' && last.MayMatchEmpty()) return Error(AAt, RegExprText(sRegExprStarNotHere));
    if (op == '+' && last.MayMatchEmpty()) return Error(AAt, RegExprText(sRegExprPlusNotHere));
    if (last.HasNoQuantifier()) return last.ReplaceQuantifier(QuantifierOf(op));
    if (!Reserve(2, AAt)) return;
    auto wrapper = std::make_unique<TuiRegExprParserBlockItem>();
    wrapper->ReplaceQuantifier(QuantifierOf(op));
    wrapper->AddAlt().push_back(std::move(AAlt.back()));
    AAlt.back() = std::move(wrapper);
  }

  // A number lexem's value, saturated above the largest count allowed.
  static Integer NumberOf(const TuiLexem& L) {
    Integer value = 0;
    for (char c : L.Text) {
      value = value * 10 + (c - '0');
      // Leaving at the first value over the bound keeps a long run of digits from overflowing.
      if (value > RegExprMaxRepeat) return RegExprMaxRepeat + 1;
    }
    return value;
  }

  // Reads "n}", "n,}" or "n,m}" after '{'; false (reported) when the form breaks.
  bool ReadCount(Integer& n, Integer& m) {
    // A null lexem means the input ended; the loop then stops at once, and it also stops when the
    // offending lexem is the closing brace itself.
    auto fail = [this](const TuiLexem* at) {
      Error(at, RegExprText(sRegExprIncorrectParameter));
      // Pass over the rest of the braces.
      for (const TuiLexem* lx = at; lx != nullptr && !lx->IsOperator('}'); lx = Next()) {
      }
      return false;
    };
    const TuiLexem* lx = Next();
    if (lx == nullptr || lx->Kind != lkNumber) return fail(lx);
    n = NumberOf(*lx);
    if (n > RegExprMaxRepeat) return fail(lx);
    lx = Next();
    if (lx != nullptr && lx->IsOperator('}')) {
      m = n;
      return true;
    }
    if (lx == nullptr || !lx->IsOperator(',')) return fail(lx);
    lx = Next();
    if (lx != nullptr && lx->IsOperator('}')) {
      // Minus one stands for no upper limit; Repeat tests for m below 0.
      m = -1;
      return true;
    }
    if (lx == nullptr || lx->Kind != lkNumber) return fail(lx);
    m = NumberOf(*lx);
    if (m < n || m > RegExprMaxRepeat) return fail(lx);
    lx = Next();
    if (lx == nullptr || !lx->IsOperator('}')) return fail(lx);
    return true;
  }

  std::unique_ptr<TuiRegExprParserItem> CopyWith(const TuiRegExprParserItem& AItem,
                                                 std::unique_ptr<TuiRegExprQuantifier> AQuantifier) {
    auto copy = AItem.Duplicate();
    copy->ReplaceQuantifier(std::move(AQuantifier));
    return copy;
  }

  // The optional tail of a count from depth ADepth up to AMax.
  std::unique_ptr<TuiRegExprParserItem> Chain(const TuiRegExprParserItem& AItem, Integer ADepth, Integer AMax) {
    // Each optional copy is nested in the one before, so a later copy is reached only through the
    // earlier: for {2,4} depth 2 gives a block (a a?)?, whose inner a? is depth 3. ADepth must be
    // below AMax.
    if (ADepth == AMax - 1) return CopyWith(AItem, std::make_unique<TuiRegExprQuestionQuantifier>());
    auto block = std::make_unique<TuiRegExprParserBlockItem>();
    block->ReplaceQuantifier(std::make_unique<TuiRegExprQuestionQuantifier>());
    TuiRegExprParserAlt& alt = block->AddAlt();
    alt.push_back(AItem.Duplicate());
    alt.push_back(Chain(AItem, ADepth + 1, AMax));
    return block;
  }

  void Repeat(TuiRegExprParserAlt& AAlt, const TuiLexem* AOpen) {
    Integer n = 0, m = 0;
    if (!ReadCount(n, m)) return;
    TuiRegExprParserItem& last = *AAlt.back();
    if (last.MayBeAbsent()) return Error(AOpen, RegExprText(sRegExprCannotApplyQuantifier));
    // An unbounded copy of an item that can match nothing would loop without consuming.
    if (m < 0 && last.MayMatchEmpty()) return Error(AOpen, RegExprText(sRegExprStarNotHere));
    // For {2,4} on a one-state item: 4 copies, 1 chain block, 4 * 1 + 2 + 2 * 1 = 8 states. For
    // {2,} it is 3 copies and no chain block, 5 states.
    const std::size_t copies = static_cast<std::size_t>(n + (m < 0 ? 1 : m - n));
    const std::size_t chainBlocks = m > n ? static_cast<std::size_t>(m - n - 1) : 0;
    if (!Reserve(copies * last.StateCount() + 2 + 2 * chainBlocks, AOpen)) return;
    auto expansion = std::make_unique<TuiRegExprParserBlockItem>();
    TuiRegExprParserAlt& alt = expansion->AddAlt();
    for (Integer i = 0; i < n; ++i) alt.push_back(last.Duplicate());
    if (m < 0) alt.push_back(CopyWith(last, std::make_unique<TuiRegExprStarQuantifier>()));
    else if (m > n) alt.push_back(Chain(last, n, m));
    // A back-reference to the replaced group repeats its expansion; the group itself stays
    // alive to the end of the parse because groups nested in it may still be referred to.
    for (auto*& group : FGroups)
      if (group == AAlt.back().get()) group = expansion.get();
    FReplaced.push_back(std::move(AAlt.back()));
    AAlt.back() = std::move(expansion);
  }

  const TuiLexems& FLexems;
  TuiRegExprErrors& FErrors;
  std::size_t FIndex = 0;
  std::vector<TuiRegExprParserBlockItem*> FGroups;  // by opening parenthesis; group 1 first
  // Owns items taken out of the tree, so that the raw pointers in FGroups stay valid.
  std::vector<std::unique_ptr<TuiRegExprParserItem>> FReplaced;
  std::size_t FStates = 1;  // the start state
  bool FTooBig = false;
  Integer FDepth = 0;
};

}  // namespace

TuiRegExprParserAlts ParseRegExpr(const TuiLexems& ALexems, TuiRegExprErrors& AErrors) {
  return TParser(ALexems, AErrors).Run();
}
