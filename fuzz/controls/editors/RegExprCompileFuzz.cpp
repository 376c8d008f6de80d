// Edit-mask patterns come from forms and from the locale: every byte string either compiles into a
// bounded automaton or is refused with its errors; a compiled one is walked by the same bytes,
// completing forced characters, and walked back.
#include <cstdint>

#include "controls/editors/regexpr/RegExpr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMemoryStream source;
  if (Size > 0) source.WriteBuffer(Data, static_cast<Integer>(Size));
  TuiRegExpr re;
  re.SetAutoComplete(Size > 0 && (Data[0] & 1) != 0);
  re.CaseInsensitive = Size > 0 && (Data[0] & 2) != 0;
  try {
    re.CompileFromStream(&source);
  } catch (const EuiRegExprError& e) {
    for (std::size_t i = 0; i < e.Errors->Count(); ++i) e.Errors->Items(i).PositionedText();
    return 0;
  }
  re.AtFinalState();
  for (size_t i = 0; i < Size && i < 256; ++i) {
    char ch = static_cast<char>(Data[i]);
    re.StepForward(ch);
  }
  re.FilterText(AnsiString(reinterpret_cast<const char*>(Data), Size < 256 ? Size : 256));
  while (re.StepBack()) {
  }
  return 0;
}
