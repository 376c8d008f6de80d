#pragma once
// A memo's Lines: the text split at line feeds (a CR just before a feed, or at the very end, ends
// its line too; a break at the end starts no line). One line is read or written through the edit
// window's line messages, or in the kept text while there is no window, never by splitting and
// joining the whole text; a line written goes in with CR LF breaks.
#include "platform/rtl/Strings.h"
#include "platform/ui/controls/EditTextLines.h"

class TCustomMemo;

class TMemoLines : public TStrings {
  DECLARE_METACLASS(TMemoLines, TStrings)
 public:
  explicit TMemoLines(TCustomMemo* Memo) : FMemo(Memo) {}
  void Clear() override;
  void Delete(Integer Index) override;
  void Insert(Integer Index, const AnsiString& S) override;
  void SetText(const AnsiString& Value) override;
  AnsiString Text() const override;

 protected:
  AnsiString Get(Integer Index) const override;
  Integer GetCount() const override;
  void Put(Integer Index, const AnsiString& S) override;

 private:
  // The characters of a line, which must be within 0..Last (else EStringListError).
  TEditCharRange Line(Integer Index, Integer Last) const;
  Integer Length() const;
  // The characters of Range become S, as the program's text.
  void Replace(const TEditCharRange& Range, const AnsiString& S);
  TCustomMemo* FMemo;
};
