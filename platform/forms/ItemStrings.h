#pragma once
// The items of a list box or a combo box. While a change is announced (OnChange) it tells whether
// that change inserted one item, and where, so that the control puts just that item into its
// window: filling a shown list one Add at a time stays linear. Any other change (and whatever
// happened inside BeginUpdate) tells nothing, and the window is filled again.
#include <optional>

#include "platform/rtl/StringList.h"

class TItemStrings : public TStringList {
  DECLARE_METACLASS(TItemStrings, TStringList)
 public:
  // The index of the one item inserted by the change being announced.
  std::optional<Integer> InsertedItem() const { return FInserted; }

 protected:
  void InsertItem(Integer Index, const AnsiString& S, TObject* AObject) override;

 private:
  std::optional<Integer> FInserted;
};
