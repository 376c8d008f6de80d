#pragma once
// A component whose form text holds the published properties of up to four chart parts it does
// not own ("A.Font.Color = clRed"): how a test writes and reads a part that only a chart or a
// series stores. The text is split into its properties by name for comparisons.
#include <map>
#include <string>

#include "platform/rtl/Component.h"

class TPartsHolder : public TComponent {
  DECLARE_METACLASS(TPartsHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPartsHolder(TPersistent* PartA = nullptr, TPersistent* PartB = nullptr, TPersistent* PartC = nullptr,
                        TPersistent* PartD = nullptr)
      : TComponent(nullptr), A(PartA), B(PartB), C(PartC), D(PartD) {}
  TPersistent* GetA() const { return A; }
  TPersistent* GetB() const { return B; }
  TPersistent* GetC() const { return C; }
  TPersistent* GetD() const { return D; }
  TPersistent *A, *B, *C, *D;
};

// The properties of a form text by their path ("A.Font.Color", "object Bar1" for a child
// component), each with its value as written, continuation lines included.
std::map<std::string, std::string> FormProperties(const std::string& Text);
