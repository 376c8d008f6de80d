#pragma once
// A layers-and-objects file that cannot be loaded whole: cut short (At: the file's size, where its
// data end) or damaged (its structure or a check value does not hold).
#include "image/model/core/TIEAbortReason.h"
#include "image/view/IEVObjectRecord.h"

class EIEVObjectsFileError : public EIEVObjectsError {
 public:
  EIEVObjectsFileError(const AnsiString& Message, TIEAbortKind Kind, Int64 At = -1)
      : EIEVObjectsError(Message), FReason{Kind, At, 0} {}
  AnsiString ClassName() const override { return "EIEVObjectsFileError"; }
  const TIEAbortReason& Reason() const { return FReason; }

 private:
  TIEAbortReason FReason;
};
