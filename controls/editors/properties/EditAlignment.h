#pragma once
// An editor's text alignment: a horizontal part that counts only once assigned (else the Properties
// supply a default) and a vertical part.
#include "platform/forms/ControlTypes.h"
#include "platform/rtl/NotifyEvent.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Persistent.h"

enum TuiEditVertAlignment { taTopJustify, taBottomJustify, taVCenter };
DECLARE_ENUM_NAMES(TuiEditVertAlignment, "taTopJustify", "taBottomJustify", "taVCenter")

class TuiEditAlignment : public TPersistent {
  DECLARE_METACLASS(TuiEditAlignment, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiEditAlignment(TPersistent* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() override { return FOwner; }

  TAlignment GetHorz() const { return FHorz; }
  void SetHorz(TAlignment Value);
  TuiEditVertAlignment GetVert() const { return FVert; }
  void SetVert(TuiEditVertAlignment Value);
  bool IsHorzAssigned() const { return FIsHorzAssigned; }
  void ClearHorzAssigned();
  // Shows a default in Horz without assigning it (the Properties' view of an unassigned value).
  void ShowHorz(TAlignment Value) { FHorz = Value; }
  bool IsHorzStored() const { return FIsHorzAssigned; }

  TNotifyEvent OnChanged;

 private:
  void DoChanged();
  TPersistent* FOwner;
  TAlignment FHorz = taLeftJustify;
  bool FIsHorzAssigned = false;
  TuiEditVertAlignment FVert = taTopJustify;
};
