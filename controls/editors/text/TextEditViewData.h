#pragma once
// The text editor's view calculation: where the text lies, its output flags, whether it wraps, the
// part shown selected and the content size for auto-sizing.
#include "controls/editors/text/TextEditProperties.h"
#include "controls/editors/text/TextEditViewInfo.h"
#include "controls/editors/viewdata/EditViewData.h"

class TuiCustomTextEditViewData : public TuiCustomEditViewData {
  DECLARE_METACLASS(TuiCustomTextEditViewData, TuiCustomEditViewData)
 public:
  TuiCustomTextEditViewData(TuiCustomEditProperties* AProperties, TuiCustomEditStyle* AStyle, bool AIsInplace);

  // New virtual operations, in their slot order.
  virtual bool IsInnerEditShown() { return Edit != nullptr && Edit->InnerControlVisible(); }
  virtual Integer GetMaxLineCount() { return MaxLineCount; }
  virtual bool IsComboLook() { return false; }
  virtual void CalculateTextFlags(TuiCanvas* ACanvas, TuiCustomTextEditViewInfo* AViewInfo);
  virtual void SetViewInfoText(const Variant& AValue, TuiCustomTextEditViewInfo* AViewInfo);
  virtual Integer GetTextFlags();
  virtual void GetTextMargins(TRect& R);

  // Overrides.
  void CalculateButtonNativeInfo(TuiEditButtonViewInfo* AButtonViewInfo) override;
  void InitializeData() override;
  void PrepareDisplayText(const Variant& AValue, AnsiString& AText) override;
  // ASize comes in holding the width limit (negative: none).
  void GetEditContentSize(TuiCanvas* ACanvas, const Variant& AValue, TSize& ASize) override;
  void CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TuiEditMouseButton AButton,
                             TShiftState AShift, TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(TuiCanvas* ACanvas, const Variant& AValue, TuiCustomEditViewInfo* AViewInfo) override;
  void GetClientExtent(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TRect& R) override;
  TuiCustomEditViewInfo* CreateViewInfo() override { return new TuiCustomTextEditViewInfo(); }

  TuiCustomTextEditProperties* TextProperties() const {
    return static_cast<TuiCustomTextEditProperties*>(Properties());
  }
  bool ProviderFormatting() const { return FProviderFormatting; }

  // The most rows the text may take (0: no limit).
  Integer MaxLineCount = 0;
  // The rows a content-size request allows (0: no limit).
  Integer RequestedLineCount = 0;
  // The part an in-place host shows selected; clDefault colours are derived.
  Integer SelStart = 0, SelLength = 0;
  TColor SelTextColor = clDefault, SelBackgroundColor = clDefault;

 private:
  void CheckMultiLine(TuiCanvas* ACanvas, TuiCustomTextEditViewInfo* AViewInfo);
  bool FProviderFormatting = false;
};
