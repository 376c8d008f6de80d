#pragma once
// The classic fixed-position edit mask: one item per character of the edited text, a literal or a
// data position of a character class (required or optional) with an optional case conversion.
// Letter classes and case conversion are ASCII only. Characters are bytes of code page 1251.
#include <memory>
#include <vector>

#include "platform/rtl/Types.h"

class TuiStandardMaskCustomItem {
 public:
  virtual ~TuiStandardMaskCustomItem() = default;
  virtual bool Accepts(char& Ch) const = 0;
};

class TuiStandardMaskLiteralItem : public TuiStandardMaskCustomItem {
 public:
  explicit TuiStandardMaskLiteralItem(char ALiteral) : Literal(ALiteral) {}
  bool Accepts(char& Ch) const override { return Ch == Literal; }
  char Literal;
};

class TuiStandardMaskManyItem : public TuiStandardMaskCustomItem {
 public:
  TuiStandardMaskManyItem(Byte ACaseMode, bool AOptional) : CaseMode(ACaseMode), Optional(AOptional) {}
  // Decides on Ch as given, then converts Ch by CaseMode whatever the answer.
  bool Accepts(char& Ch) const override;
  Byte CaseMode;  // 0 upper case, 1 lower case, 2 unchanged
  bool Optional;

 protected:
  virtual bool InClass(char Ch) const = 0;
};

class TuiStandardMaskAlphaItem : public TuiStandardMaskManyItem {
 public:
  using TuiStandardMaskManyItem::TuiStandardMaskManyItem;
 protected:
  bool InClass(char Ch) const override;
};

class TuiStandardMaskAlphaNumericItem : public TuiStandardMaskManyItem {
 public:
  using TuiStandardMaskManyItem::TuiStandardMaskManyItem;
 protected:
  bool InClass(char Ch) const override;
};

class TuiStandardMaskASCIIItem : public TuiStandardMaskManyItem {
 public:
  using TuiStandardMaskManyItem::TuiStandardMaskManyItem;
 protected:
  bool InClass(char) const override { return true; }
};

class TuiStandardMaskNumericItem : public TuiStandardMaskManyItem {
 public:
  using TuiStandardMaskManyItem::TuiStandardMaskManyItem;
 protected:
  bool InClass(char Ch) const override { return Ch >= '0' && Ch <= '9'; }
};

// A digit, plus or minus; always optional.
class TuiStandardMaskNumericSymbolItem : public TuiStandardMaskManyItem {
 public:
  explicit TuiStandardMaskNumericSymbolItem(Byte ACaseMode) : TuiStandardMaskManyItem(ACaseMode, true) {}
 protected:
  bool InClass(char Ch) const override { return (Ch >= '0' && Ch <= '9') || Ch == '+' || Ch == '-'; }
};

class TuiStandardMask {
 public:
  void SetMask(const AnsiString& AMask);
  void ClearMask();
  const AnsiString& Mask() const { return FMask; }
  std::size_t ItemCount() const { return FItems.size(); }
  const TuiStandardMaskCustomItem& Items(std::size_t AIndex) const { return *FItems[AIndex]; }
  // Places the characters of AText on the positions that take them; AText gets one character per
  // position. AUseItemChars keeps the items' case conversion; AWithLiterals says AText holds the
  // literals even where the stored value leaves them out.
  void FitText(AnsiString& AText, bool AUseItemChars, bool AWithLiterals) const;
  // The stored value of a fitted text: blanks become spaces, literals kept or left out.
  void ToEditValue(AnsiString& AText) const;
  // Every required position filled and every character in its place (AText gets the case conversion).
  bool IsComplete(AnsiString& AText) const;
  AnsiString EmptyEditValue() const;
  AnsiString EmptyDisplayText() const;

  char BlankChar = '_';
  bool FillFromRight = false;
  bool KeepLiterals = true;

 private:
  bool IsData(std::size_t AIndex) const;
  std::vector<std::unique_ptr<TuiStandardMaskCustomItem>> FItems;
  AnsiString FMask;
};
