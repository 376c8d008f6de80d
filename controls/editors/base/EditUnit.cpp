/*
 * Creates what the editors share at start-up and takes it down at shut-down. The screen must exist
 * first, and the Properties lists go before the style controller.
 */
#include "controls/editors/base/EditUnit.h"

#include "controls/editors/EditorResources.h"
#include "controls/editors/properties/EditProperties.h"
#include "controls/editors/styles/EditStyle.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/Resources.h"
#include "platform/ui/WinUser.h"

void InitEditUnit() {
  // The cursor loaded below is one of these resources, so they must be registered first.
  EnsureEditorsResources();
  if (Screen == nullptr) throw Exception("The screen must exist before the editors' cursor loads");
  HCURSOR wheel = LoadCursor(nullptr, "UIEDIT_MOUSEWHEEL");
  if (wheel == nullptr) throw EResNotFound("Resource %s not found", {AnsiString("UIEDIT_MOUSEWHEEL")});
  Screen->SetCursors(crUiEditMouseWheel, wheel);
  // One controller serves as both defaults, so shut-down has to clear both before deleting it.
  auto* controller = new TuiEditStyleController(nullptr);
  SetDefaultEditStyleController(controller);
  uiSetDefaultStyleController(controller);
  InitEditPropertiesLists();
}

void DoneEditUnit() {
  DoneEditPropertiesLists();
  // Fetched before the defaults are cleared, since no other pointer to it is kept here.
  TuiEditStyleController* controller = GetDefaultEditStyleController();
  uiSetDefaultStyleController(nullptr);
  SetDefaultEditStyleController(nullptr);
  delete controller;
}

const TUnitStep uiEditUnit{"controls/editors: editor base", &InitEditUnit, &DoneEditUnit};
