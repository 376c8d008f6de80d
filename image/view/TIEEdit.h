#pragma once
// The single-line edit that the vector view opens over a text object: it keeps Tab, the page and
// arrow keys for itself.
#include "platform/forms/Edit.h"

class TIEEdit : public TEdit {
  DECLARE_METACLASS(TIEEdit, TEdit)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TIEEdit(TComponent* AOwner) : TEdit(AOwner) {}

 protected:
  void KeyPress(char& Key) override;

 private:
  void CMWantSpecialKey(TMessage& M);
};

// Tab (9) and the page and arrow keys (33 to 40) are wanted by the in-place editors.
inline bool IEEditorWantsKey(WPARAM Key) { return Key == 9 || (Key >= 33 && Key <= 40); }
