/*
 * Carries the Ctl3D flag down the control tree: a change notifies the child controls, and those
 * following their parent copy its value.
 */
#include "platform/forms/Controls.h"

void TWinControl::SetCtl3D(bool Value) {
  if (FCtl3D == Value) return;
  FCtl3D = Value;
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (FParentCtl3D == Value) return;
  FParentCtl3D = Value;
  if (FParent != nullptr && !ComponentState().Contains(TComponentStateFlag::csReading))
    Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMCtl3DChanged(TMessage&) { NotifyControls(CM_PARENTCTL3DCHANGED); }

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  if (!FParentCtl3D || FParent == nullptr) return;
  SetCtl3D(FParent->GetCtl3D());
  // SetCtl3D clears this flag when the value changes; without restoring it, the control would
  // ignore the parent's next change.
  FParentCtl3D = true;
}
