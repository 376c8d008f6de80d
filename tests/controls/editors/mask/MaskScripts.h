#pragma once
// Key scripts for the mask tests. A script types every character
// as it stands, except {L} {R} {H} {E} {D} {B} {N} (Left, Right, Home, End, Delete, Backspace,
// Enter), the same keys with Shift ({SL} ...) or Ctrl ({^L} ...), {^V} (paste), {^Z} (undo) and
// {C<n>} (a click before character n).
#include <string>
#include <vector>

#include "platform/rtl/Types.h"
#include "platform/ui/VirtualKeys.h"

struct TMaskScriptStep {
  char Char = 0;      // a typed character, or
  Word Key = 0;       // a key (VK_ code; 'V' for the paste), or
  Integer Click = -1;  // a click before this character
  bool Shift = false, Ctrl = false;
};

inline std::vector<TMaskScriptStep> ParseMaskScript(const AnsiString& AScript) {
  std::vector<TMaskScriptStep> steps;
  for (std::size_t i = 0; i < AScript.size(); ++i) {
    TMaskScriptStep step;
    if (AScript[i] != '{') {
      step.Char = AScript[i];
      steps.push_back(step);
      continue;
    }
    const std::size_t close = AScript.find('}', i);
    const AnsiString token = AScript.substr(i + 1, close - i - 1);
    i = close;
    step.Shift = token.size() == 2 && token[0] == 'S';
    step.Ctrl = token.size() == 2 && token[0] == '^';
    switch (step.Shift || step.Ctrl ? token[1] : token[0]) {
      case 'L': step.Key = VK_LEFT; break;
      case 'R': step.Key = VK_RIGHT; break;
      case 'H': step.Key = VK_HOME; break;
      case 'E': step.Key = VK_END; break;
      case 'D': step.Key = VK_DELETE; break;
      case 'B': step.Key = VK_BACK; break;
      case 'N': step.Key = VK_RETURN; break;
      case 'V': step.Key = 'V'; break;
      case 'Z': step.Key = 'Z'; break;
      case 'C': step.Click = std::stoi(token.substr(1)); break;
      default: continue;
    }
    steps.push_back(step);
  }
  return steps;
}

// The characters random keys type for a pattern: digits, a space, a letter and the pattern's own.
inline AnsiString AlphabetOfPattern(const AnsiString& APattern) {
  AnsiString alphabet = "0123456789 x";
  for (char c : APattern) {
    if (AnsiString("\\'|(){}[]?*+").find(c) == AnsiString::npos && alphabet.find(c) == AnsiString::npos) alphabet += c;
  }
  return alphabet;
}
