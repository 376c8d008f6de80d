/*
 * Copying by double dispatch: Assign hands the work to the source's AssignTo, whose default goes
 * back to the destination's AssignError, so the message can name both classes.
 */
#include "platform/rtl/Persistent.h"

DEFINE_METACLASS(TPersistent)

void TPersistent::Assign(TPersistent* Source) {
  if (Source != nullptr) Source->AssignTo(this);
  else AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  AnsiString sourceName = Source != nullptr ? Source->ClassName() : AnsiString("nil");
  throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}

AnsiString TPersistent::GetNamePath() {
  AnsiString result = ClassName();
  if (TPersistent* owner = GetOwner()) {
    AnsiString ownerPath = owner->GetNamePath();
    // An owner with an empty path adds no leading dot.
    if (!ownerPath.empty()) result = ownerPath + "." + result;
  }
  return result;
}
