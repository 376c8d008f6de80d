#include "platform/rtl/Assertions.h"

void Assert(bool Condition, const AnsiString& Text, const AnsiString& SourceName) {
  if (!Condition) throw EAssertionFailed(Text, SourceName);
}
