#pragma once
// The faults a compile found, each with the line and column of the pattern where it lies.
#include <memory>
#include <vector>

#include "controls/editors/EditErrors.h"

class TuiRegExprError {
 public:
  TuiRegExprError(Integer ALine, Integer AColumn, AnsiString AMessage)
      : Line(ALine), Column(AColumn), Message(std::move(AMessage)) {}
  // "Линия<line>, Символ<column>: <message>"; the column part only when it is above 0, the
  // whole prefix only when the line is above 0.
  AnsiString PositionedText() const;
  Integer Line;
  Integer Column;
  AnsiString Message;
};

class TuiRegExprErrors {
 public:
  void Add(Integer ALine, Integer AColumn, const AnsiString& AMessage) {
    FItems.emplace_back(ALine, AColumn, AMessage);
  }
  void Clear() { FItems.clear(); }
  std::size_t Count() const { return FItems.size(); }
  const TuiRegExprError& Items(std::size_t AIndex) const { return FItems[AIndex]; }

 private:
  std::vector<TuiRegExprError> FItems;
};

// A failed compile; the engine's error list tells what failed (the message is empty).
class EuiRegExprError : public EuiEditError {
 public:
  explicit EuiRegExprError(const TuiRegExprErrors* AErrors) : EuiEditError(""), Errors(AErrors) {}
  AnsiString ClassName() const override { return "EuiRegExprError"; }
  const TuiRegExprErrors* Errors;
};
