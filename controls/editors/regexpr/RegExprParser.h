#pragma once
// The second pass of a compile: lexems become the parse tree, every fault collected with its
// position. Sizes are bounded so that a hostile pattern is refused instead of exhausting memory.
#include "controls/editors/regexpr/RegExprLexer.h"
#include "controls/editors/regexpr/RegExprTree.h"

// Repeat counts above this are refused.
inline constexpr Integer RegExprMaxRepeat = 255;
// Patterns whose automaton would hold more states are refused.
inline constexpr std::size_t RegExprMaxStates = 4096;
// Groups nested deeper are refused at the parenthesis that opens one level too many.
inline constexpr Integer RegExprMaxNesting = 64;

// The top-level alternatives of ALexems; faults go to AErrors (the tree is then of no use).
TuiRegExprParserAlts ParseRegExpr(const TuiLexems& ALexems, TuiRegExprErrors& AErrors);
