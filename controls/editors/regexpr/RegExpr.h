#pragma once
// A pattern compiled into a nondeterministic automaton that its owner walks one typed character
// at a time, forward and back, asking whether the characters so far form a complete match. It is
// no search engine: no captures, no anchors. Characters are bytes of code page 1251.
#include <functional>
#include <memory>

#include "controls/editors/regexpr/RegExprAutomat.h"
#include "controls/editors/regexpr/RegExprErrors.h"
#include "controls/editors/regexpr/RegExprLexer.h"
#include "platform/rtl/MemoryStream.h"

class TuiRegExpr {
 public:
  TuiRegExpr();
  ~TuiRegExpr();
  TuiRegExpr(const TuiRegExpr&) = delete;
  TuiRegExpr& operator=(const TuiRegExpr&) = delete;

  // Compiles the whole content of AStream; raises EuiRegExprError (Errors() tells why).
  void CompileFromStream(TStream* AStream);
  bool Ready() const { return FReady; }
  bool AtFinalState() const;
  bool AtStartState() const;
  // Consumes Ch when the pattern allows it here (Ch may come back in the pattern's letter case);
  // with AutoComplete the forced characters that follow are consumed too.
  bool StepForward(char& Ch);
  // The characters of AText the pattern accepts in turn from here, as they stood in AText.
  AnsiString FilterText(const AnsiString& AText);
  bool StepBack();
  // The character the pattern allows next when it allows only one literal or separator.
  bool NextForcedChar(char& Ch) const;
  void Restart();
  void Discard();
  // The compiled pattern's text, or null before a compile.
  TStream* SourceStream() { return FReady ? &FSource : nullptr; }
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool AValue);
  const TuiRegExprErrors& Errors() const { return FErrors; }
  // The automaton of the last compile (null before one).
  const TuiRegExprAutomat* Automat() const { return FAutomat.get(); }

  bool CaseInsensitive = false;
  std::function<void()> OnCharRemoved;
  std::function<void(char)> OnCharInserted;

 private:
  void CheckReady() const;
  [[noreturn]] void Fail();

  std::unique_ptr<TuiRegExprAutomat> FAutomat;
  bool FReady = false;
  TuiRegExprErrors FErrors;
  bool FFirstCompile = true;
  TuiLexems FLexems;
  TMemoryStream FSource;
  bool FAutoComplete = false;
};
