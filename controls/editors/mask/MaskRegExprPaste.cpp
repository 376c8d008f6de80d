#include "controls/editors/mask/MaskRegExprPaste.h"

#include "platform/rtl/StrUtils.h"

namespace {

// The walk of the engine over the text before the selection, the pasted text and the text after
// it, building the new text.
class TPasteWalk {
 public:
  TPasteWalk(TuiRegExpr& AEngine, bool AComplete) : FEngine(AEngine), FComplete(AComplete) {
    FEngine.OnCharInserted = [this](char Ch) { FInserted += Ch; };
  }
  ~TPasteWalk() { FEngine.OnCharInserted = nullptr; }
  TPasteWalk(const TPasteWalk&) = delete;
  TPasteWalk& operator=(const TPasteWalk&) = delete;

  // The text before the selection as it stands, and the forced characters at its end when the
  // pasted text may repeat them. Those the completion types after it may stand at the start of the
  // text after the selection (a caret before the forced prefix): they are taken from there.
  bool StepBefore(const AnsiString& AText, bool ARepeatable, AnsiString& AAfter) {
    FEngine.SetAutoComplete(false);
    FEngine.Restart();
    for (char c : AText) {
      char forced = 0;
      const bool isForced = FEngine.NextForcedChar(forced);
      char ch = c;
      if (!FEngine.StepForward(ch)) return false;
      FOut += ch;
      if (isForced && forced == ch) FRun += ch;
      else FRun.clear();
    }
    if (!ARepeatable) FRun.clear();
    FBefore = FRun.size();
    if (FComplete) {
      FEngine.SetAutoComplete(true);
      std::size_t typed = 0;
      while (typed < FInserted.size() && typed < AAfter.size() && FInserted[typed] == AAfter[typed]) ++typed;
      AAfter.erase(0, typed);
      TakeInserted();
    }
    return true;
  }

  // The pasted text may begin with the forced characters that stand before it, or with their end.
  std::size_t SkipRepeatedRun(const AnsiString& AText) {
    for (std::size_t k = std::min(FRun.size(), AText.size()); k > 0; --k) {
      if (Same(AText.substr(0, k), FRun.substr(FRun.size() - k))) {
        DropRun(FRun.size());
        return k;
      }
    }
    return 0;
  }

  // One character of the pasted text, which may repeat or leave out forced characters.
  bool TakePasted(char C) {
    if (!FRun.empty() && Same(C, FRun[0])) {
      DropRun(1);
      return true;
    }
    if (StepAndTake(C) || TakeFromRun(C)) return true;
    // The forced characters left out go in as a whole: a character the pattern refused at their
    // start is data after them, or one of them.
    if (!TypeForcedChain()) return false;
    return StepAndTake(C) || TakeFromRun(C);
  }

  // One character of the text after the selection: it stands as it is, or repeats a forced
  // character that the completion has just typed.
  bool TakeAfter(char C) {
    if (FBefore < FRun.size() && Same(C, FRun[FBefore])) {
      DropRun(FBefore + 1);
      return true;
    }
    return StepAndTake(C);
  }

  const AnsiString& Out() const { return FOut; }

 private:
  bool StepAndTake(char C) {
    char ch = C;
    if (!FEngine.StepForward(ch)) return false;
    FOut += ch;
    DropRun(FRun.size());
    TakeInserted();
    return true;
  }
  // C as one of the forced characters placed last, those before it left out by the pasted text.
  bool TakeFromRun(char C) {
    for (std::size_t i = 0; i < FRun.size(); ++i) {
      if (Same(C, FRun[i])) {
        DropRun(i + 1);
        return true;
      }
    }
    return false;
  }
  // The forced characters from here on, placed as the run the pasted text may repeat.
  bool TypeForcedChain() {
    AnsiString chain;
    // A pattern that repeats a forced text would force characters for ever: the chain is cut at
    // the automaton's size.
    char forced = 0;
    for (std::size_t n = FEngine.Automat()->StateCount(); n > 0 && FEngine.NextForcedChar(forced); --n) {
      char ch = forced;
      if (!FEngine.StepForward(ch)) break;
      chain += ch + FInserted;
      FInserted.clear();
    }
    if (chain.empty()) return false;
    FOut += chain;
    DropRun(FRun.size());
    FRun = chain;
    return true;
  }
  void TakeInserted() {
    FOut += FInserted;
    FRun += FInserted;
    FInserted.clear();
  }
  void DropRun(std::size_t ACount) {
    FRun.erase(0, ACount);
    FBefore -= std::min(FBefore, ACount);
  }
  bool Same(char A, char B) const { return Same(AnsiString(1, A), AnsiString(1, B)); }
  bool Same(const AnsiString& A, const AnsiString& B) const {
    return FEngine.CaseInsensitive ? AnsiUpperCase(A) == AnsiUpperCase(B) : A == B;
  }

  TuiRegExpr& FEngine;
  bool FComplete;
  AnsiString FOut;
  // The forced characters placed last, which the text that follows may repeat: the first FBefore
  // of them stood before the selection, the others the completion has typed since.
  AnsiString FRun;
  std::size_t FBefore = 0;
  AnsiString FInserted;
};

// One reading of the paste: with the forced characters before the selection repeatable or not.
bool PasteOnce(TuiRegExpr& AEngine, bool AComplete, bool ARepeatBefore, const AnsiString& ABefore,
               const AnsiString& AText, const AnsiString& AAfter, TuiMaskPasteResult& AResult) {
  TPasteWalk walk(AEngine, AComplete);
  AnsiString after = AAfter;
  if (!walk.StepBefore(ABefore, ARepeatBefore, after)) return false;
  for (std::size_t i = walk.SkipRepeatedRun(AText); i < AText.size(); ++i)
    if (!walk.TakePasted(AText[i])) return false;
  const Integer caret = static_cast<Integer>(walk.Out().size());
  for (char c : after)
    if (!walk.TakeAfter(c)) return false;
  AResult.Text = walk.Out();
  AResult.Caret = caret;
  return true;
}

}  // namespace

bool PasteIntoPattern(TuiRegExpr& AEngine, bool AComplete, const AnsiString& ABefore, const AnsiString& AText,
                      const AnsiString& AAfter, TuiMaskPasteResult& AResult) {
  // Typed in as it stands first; a text that then does not fit may begin with literals the user
  // copied along with it ("+7 (" pasted after the "+7 (" already shown).
  return PasteOnce(AEngine, AComplete, false, ABefore, AText, AAfter, AResult) ||
         PasteOnce(AEngine, AComplete, true, ABefore, AText, AAfter, AResult);
}
