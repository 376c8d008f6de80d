#pragma once
// The calculated place, state and look of one visible editor button.
#include "controls/editors/buttons/EditButtons.h"
#include "controls/editors/styles/EditStyle.h"
#include "controls/framework/canvas/Canvas.h"

enum TuiEditButtonState { ebsDisabled, ebsNormal, ebsPressed, ebsHot };

class TuiEditButtonViewInfo : public TPersistent {
  DECLARE_METACLASS(TuiEditButtonViewInfo, TPersistent)
 public:
  TuiEditButtonViewInfo() = default;
  // Copies what decides a repaint: NativeState, BackgroundColor, Bounds, Style and State.
  void Assign(TPersistent* Source) override;
  // Bounds when any of those differs from AOld (owned by the caller; empty otherwise).
  virtual TuiRegion* RegionToRepaint(const TuiEditButtonViewInfo* AOld);
  // Invalidates Bounds moved by AOffset when any of those differs; whether it did.
  virtual bool Repaint(HWND AWnd, const TuiEditButtonViewInfo* AOld, const TPoint& AOffset);
  bool DiffersFrom(const TuiEditButtonViewInfo* AOld) const;

  TRect Bounds{};
  TRect VisibleBounds{};
  TColor BackgroundColor = clWindow;
  AnsiString Caption, VisibleCaption;
  TColor TextColor = clBtnText;
  TAlignment ContentAlignment = taCenter;
  bool IsDefault = false;
  TuiEditButtonKind Kind = bkDown;
  bool LeftAligned = false;
  bool Stretchable = true;
  Integer Width = 0;
  bool GradientButtons = false;
  bool InPlace = false;
  bool LeftEnd = false, RightEnd = false;
  bool NativeWanted = false;
  TuiEditButtonState State = ebsNormal;
  TuiEditButtonStyle Style = btsDefault;
  bool Transparent = false;
  bool PartlyTransparentTheme = false;
  bool IsComboButton = false;
  Integer NativePart = 0, NativeState = 0;
  TBitmap* Glyph = nullptr;  // the button's
  bool EraseBackground = false;
  Integer ButtonIndex = -1;
};
