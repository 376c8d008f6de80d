/*
 * Answers the special-key query with 1 for the keys the in-place editors want and leaves other
 * keys to the inherited handler.
 */
#include "image/view/TIEEdit.h"

#include "platform/forms/Messages.h"

DEFINE_METACLASS(TIEEdit)

BEGIN_MESSAGE_TABLE(TIEEdit)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, &TIEEdit::CMWantSpecialKey)
END_MESSAGE_TABLE

void TIEEdit::CMWantSpecialKey(TMessage& M) {
  if (IEEditorWantsKey(M.WParam)) {
    M.Result = 1;
    Word key = static_cast<Word>(M.WParam);
    KeyUp(key, KeyDataToShiftState(M.LParam));
  } else {
    Inherited(TIEEdit::StaticClass(), M);
  }
}

void TIEEdit::KeyPress(char& Key) {
  // A zero Key drops the character, so Tab enters no text.
  if (Key == '\t') Key = 0;
  TEdit::KeyPress(Key);
}
