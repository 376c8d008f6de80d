#pragma once
// Assertion failures: a check that reports a broken internal rule as an exception carrying the
// text and the name of the source that made the check.
#include "platform/rtl/Exceptions.h"

class EAssertionFailed : public Exception {
 public:
  EAssertionFailed(const AnsiString& Text, AnsiString SourceName)
      : Exception(Text + " (" + SourceName + ")"), FText(Text), FSourceName(std::move(SourceName)) {}
  AnsiString ClassName() const override { return "EAssertionFailed"; }
  const AnsiString& Text() const { return FText; }
  const AnsiString& SourceName() const { return FSourceName; }

 private:
  AnsiString FText;
  AnsiString FSourceName;
};

// Raises EAssertionFailed (Text, SourceName) unless Condition holds.
void Assert(bool Condition, const AnsiString& Text, const AnsiString& SourceName);
