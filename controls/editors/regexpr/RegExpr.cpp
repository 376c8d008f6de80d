/*
 * Compiles a pattern from a stream into an automaton, then steps it through text one character at
 * a time. Compilation copies the source, lexes, parses and builds, and throws at the first stage
 * that records errors. The stepping methods go through CheckReady, so they throw until a compile
 * has succeeded.
 */
#include "controls/editors/regexpr/RegExpr.h"

#include "controls/editors/regexpr/RegExprParser.h"
#include "controls/editors/regexpr/RegExprTexts.h"

TuiRegExpr::TuiRegExpr() = default;
TuiRegExpr::~TuiRegExpr() { Discard(); }

void TuiRegExpr::CheckReady() const {
  if (!FReady) throw EuiEditError(RegExprText(sRegExprNotCompiled));
}

void TuiRegExpr::Fail() { throw EuiRegExprError(&FErrors); }

void TuiRegExpr::CompileFromStream(TStream* AStream) {
  if (FFirstCompile) FFirstCompile = false;
  else Discard();
  try {
    // Thrown to share the handler below, so a null stream and a failed copy give the same error.
    if (AStream == nullptr) throw EStreamError("");
    FSource.Clear();
    FSource.CopyFrom(AStream, 0);
  } catch (const Exception&) {
    FSource.Clear();
    FErrors.Add(0, 0, RegExprText(sRegExprStreamNotAssigned));
    Fail();
  }
  const AnsiString source(static_cast<const char*>(FSource.Memory()), static_cast<std::size_t>(FSource.Size()));
  // Stays true for an empty source too, which is thus rejected like one of only white space.
  bool blank = true;
  for (char c : source) blank = blank && IsRegExprSpace(c);
  if (blank) {
    FErrors.Add(0, 0, RegExprText(sRegExprStreamEmpty));
    Fail();
  }
  LexRegExpr(source, FLexems, FErrors);
  if (FErrors.Count() > 0) Fail();
  TuiRegExprParserAlts alts = ParseRegExpr(FLexems, FErrors);
  if (FErrors.Count() > 0) Fail();
  FAutomat = std::make_unique<TuiRegExprAutomat>(std::move(alts));
  FReady = true;
  if (FAutoComplete) FAutomat->CompleteForward(OnCharInserted);
}

bool TuiRegExpr::AtFinalState() const {
  CheckReady();
  return FAutomat->HasFinal();
}

bool TuiRegExpr::AtStartState() const {
  CheckReady();
  return FAutomat->AtStart();
}

bool TuiRegExpr::StepForward(char& Ch) {
  CheckReady();
  if (!FAutomat->Step(Ch, CaseInsensitive)) return false;
  // Completion is skipped at a final state, where the pattern may already end.
  if (FAutoComplete && !FAutomat->HasFinal()) FAutomat->CompleteForward(OnCharInserted);
  return true;
}

// Works from the current state and leaves the automaton moved on; call Restart first to filter a
// text from the pattern's beginning.
AnsiString TuiRegExpr::FilterText(const AnsiString& AText) {
  CheckReady();
  AnsiString accepted;
  for (char c : AText) {
    char ch = c;
    if (FAutomat->Step(ch, CaseInsensitive)) accepted += c;
  }
  return accepted;
}

bool TuiRegExpr::StepBack() {
  CheckReady();
  if (FAutoComplete) FAutomat->UncompleteBackward(OnCharRemoved);
  return FAutomat->StepBack();
}

bool TuiRegExpr::NextForcedChar(char& Ch) const {
  CheckReady();
  return FAutomat->NextClosure()->ForcedChar(Ch);
}

void TuiRegExpr::Restart() {
  CheckReady();
  FAutomat->Restart();
}

void TuiRegExpr::Discard() {
  FSource.Clear();
  FErrors.Clear();
  FLexems.clear();
  FAutomat.reset();
  FReady = false;
}

void TuiRegExpr::SetAutoComplete(bool AValue) {
  FAutoComplete = AValue;
  // Before a compile only the flag is kept, and CompileFromStream acts on it later.
  if (AValue && FReady) FAutomat->CompleteForward(OnCharInserted);
}
