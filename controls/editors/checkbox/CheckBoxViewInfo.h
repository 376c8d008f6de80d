#pragma once
// The check box's calculated look: the box with its alignment, border, button and check state, the
// caption's rectangle and the focus rectangle; it paints the box and the caption itself.
#include "controls/editors/checkbox/CheckBoxPainting.h"
#include "controls/editors/text/TextEditViewInfo.h"

class TuiCustomCheckBoxViewInfo : public TuiCustomTextEditViewInfo {
  DECLARE_METACLASS(TuiCustomCheckBoxViewInfo, TuiCustomTextEditViewInfo)
 public:
  TuiCustomCheckBoxViewInfo() = default;

  void CopyLayoutFrom(const TObject* Source) override;
  TuiRegion* RegionToRepaint(const TuiContainerViewInfo* AViewInfo) override;
  void ShiftBy(Integer DX, Integer DY) override;
  bool RepaintChanges(HWND AWnd, const TRect& AInnerEditRect, TuiCustomEditViewInfo* AOld) override;
  // The whole editor counts as hot-tracked.
  bool FindHotButton() override { return true; }
  bool IsPointOverButton(const TPoint& P) override { return FindHotButton(); }
  bool GetHintText(const TPoint& P, AnsiString& AText) override {
    AText.clear();
    return false;
  }
  void PaintBackground(TuiCanvas* ACanvas) override;
  void PaintDisplayText(TuiCanvas* ACanvas) override { PaintCaption(ACanvas); }

  void PaintCaption(TuiCanvas* ACanvas);
  bool BoxStatesDiffer(const TuiCustomCheckBoxViewInfo* AOther) const {
    return BoxButtonState != AOther->BoxButtonState || BoxCheckState != AOther->BoxCheckState;
  }

  TAlignment BoxAlignment = taLeftJustify;
  Integer BoxMargin = 0;
  TuiEditBorderStyle BoxBorderStyle = ebsNone;
  TBitmap* BoxGlyph = nullptr;  // the properties'
  Integer BoxGlyphCount = 6;
  TRect BoxBounds{};
  Byte BoxButtonState = cbbsNormal;
  TRect FocusBounds{};
  bool GlyphUsable = false;
  bool TextColorAssigned = false;
  TuiCheckBoxNullValueShowingStyle BoxNullStyle = nssGrayedChecked;
  TuiCheckBoxState BoxCheckState = TuiCheckBoxState::cbsUnchecked;
  // Whether the view data was Enabled (the caption is drawn embossed otherwise).
  bool CaptionEnabled = true;
};
