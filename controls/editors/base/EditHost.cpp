/*
 * Finds the editor interface by a cross-cast; a null component also casts to null and raises.
 */
#include "controls/editors/base/EditHost.h"

#include "controls/editors/EditErrors.h"

IuiEditHost* RequireEditHost(TComponent* AEdit, const char* ACompanion) {
  auto* host = dynamic_cast<IuiEditHost*>(AEdit);
  if (host == nullptr) throw EuiEditError("%s needs an editor", {AnsiString(ACompanion)});
  return host;
}
