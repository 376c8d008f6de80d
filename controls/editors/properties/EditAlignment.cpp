/*
 * Stores an editor's two alignments and reports changes through OnChanged. The horizontal one also
 * records whether it was assigned, apart from its value.
 */
#include "controls/editors/properties/EditAlignment.h"

DEFINE_METACLASS(TuiEditAlignment)

BEGIN_PUBLISHED_TABLE(TuiEditAlignment)
  Prop("Horz", &Self::GetHorz, &Self::SetHorz).NoDefault().Stored(&Self::IsHorzStored),
  Prop("Vert", &Self::GetVert, &Self::SetVert).Default(taTopJustify),
END_PUBLISHED_TABLE

void TuiEditAlignment::DoChanged() {
  if (OnChanged) OnChanged(this);
}

void TuiEditAlignment::SetHorz(TAlignment Value) {
  // Assigning the value already held still counts the first time, because it sets the flag.
  if (FIsHorzAssigned && FHorz == Value) return;
  FIsHorzAssigned = true;
  FHorz = Value;
  DoChanged();
}

void TuiEditAlignment::SetVert(TuiEditVertAlignment Value) {
  if (FVert == Value) return;
  FVert = Value;
  DoChanged();
}

void TuiEditAlignment::ClearHorzAssigned() {
  // FHorz keeps its old value; only the flag drops.
  FIsHorzAssigned = false;
  DoChanged();
}

void TuiEditAlignment::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TuiEditAlignment*>(Source);
  if (src == nullptr) return TPersistent::Assign(Source);
  // Copies the fields directly, so listeners hear one change, not several.
  FVert = src->FVert;
  FHorz = src->FHorz;
  FIsHorzAssigned = src->FIsHorzAssigned;
  DoChanged();
}
