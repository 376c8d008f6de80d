#pragma once
// The character matchers of the regular-expression automaton. Ch travels by reference through
// every matcher of a step: a case-insensitive literal hands back its own letter case.
#include <memory>
#include <vector>

#include "platform/rtl/Types.h"

class TuiRegExprItem {
 public:
  virtual ~TuiRegExprItem() = default;
  virtual bool Matches(char& Ch, bool CaseInsensitive) const = 0;
  virtual std::unique_ptr<TuiRegExprItem> Duplicate() const = 0;
  // The one character a literal or separator stands for now; false for every other matcher.
  virtual bool ForcedChar(char& Ch) const { return false; }
};

class TuiRegExprSymbol : public TuiRegExprItem {
 public:
  explicit TuiRegExprSymbol(char ASymbol) : FSymbol(ASymbol) {}
  bool Matches(char& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TuiRegExprItem> Duplicate() const override;
  bool ForcedChar(char& Ch) const override;
  char Symbol() const { return FSymbol; }

 private:
  char FSymbol;
};

// The locale's time separator at the moment of matching.
class TuiRegExprTimeSeparator : public TuiRegExprItem {
 public:
  bool Matches(char& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TuiRegExprItem> Duplicate() const override;
  bool ForcedChar(char& Ch) const override;
};

// The locale's date separator at the moment of matching.
class TuiRegExprDateSeparator : public TuiRegExprItem {
 public:
  bool Matches(char& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TuiRegExprItem> Duplicate() const override;
  bool ForcedChar(char& Ch) const override;
};

// A byte range; no case folding.
class TuiRegExprSubrange : public TuiRegExprItem {
 public:
  TuiRegExprSubrange(char AFirst, char ALast) : FFirst(AFirst), FLast(ALast) {}
  bool Matches(char& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TuiRegExprItem> Duplicate() const override;

 private:
  char FFirst, FLast;
};

class TuiRegExprEnumeration : public TuiRegExprItem {
 public:
  explicit TuiRegExprEnumeration(bool AInverse) : Inverse(AInverse) {}
  bool Inverse;
};

// A bracketed set: the members are asked in the order written.
class TuiRegExprUserEnumeration : public TuiRegExprEnumeration {
 public:
  using TuiRegExprEnumeration::TuiRegExprEnumeration;
  bool Matches(char& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TuiRegExprItem> Duplicate() const override;
  void Add(std::unique_ptr<TuiRegExprItem> AItem) { FMembers.push_back(std::move(AItem)); }

 private:
  std::vector<std::unique_ptr<TuiRegExprItem>> FMembers;
};

class TuiRegExprDigit : public TuiRegExprEnumeration {
 public:
  using TuiRegExprEnumeration::TuiRegExprEnumeration;
  bool Matches(char& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TuiRegExprItem> Duplicate() const override;
};

// ASCII letters, digits and the underscore.
class TuiRegExprIdLetter : public TuiRegExprEnumeration {
 public:
  using TuiRegExprEnumeration::TuiRegExprEnumeration;
  bool Matches(char& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TuiRegExprItem> Duplicate() const override;
};

// The bytes 0, 9, 10, 12, 13 and 32.
class TuiRegExprSpace : public TuiRegExprEnumeration {
 public:
  using TuiRegExprEnumeration::TuiRegExprEnumeration;
  bool Matches(char& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TuiRegExprItem> Duplicate() const override;
};

class TuiRegExprAll : public TuiRegExprItem {
 public:
  bool Matches(char& Ch, bool CaseInsensitive) const override { return true; }
  std::unique_ptr<TuiRegExprItem> Duplicate() const override { return std::make_unique<TuiRegExprAll>(); }
};

// The whitespace of the pattern language and of \s.
bool IsRegExprSpace(char Ch);
