/*
 * Finds an editor's drop-down interface by a run-time cast; a null AEdit raises the error too.
 */
#include "controls/editors/popup/DropDownEditHost.h"

#include "controls/editors/EditErrors.h"

IuiDropDownEditHost* RequireDropDownEditHost(TComponent* AEdit) {
  auto* host = dynamic_cast<IuiDropDownEditHost*>(AEdit);
  if (host == nullptr) throw EuiEditError("An editor popup window needs a drop-down editor");
  return host;
}
