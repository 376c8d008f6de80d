#pragma once
// The text editor's calculated look: the edit frame and buttons plus the text, its rectangle,
// flags, selection and a layout kept from one paint to the next.
#include <functional>

#include "controls/editors/text/TextEditProperties.h"
#include "controls/editors/viewinfo/EditViewInfo.h"
#include "controls/framework/canvas/TextLayout.h"

// The text laid out once per calculation and drawn on every paint.
struct TuiTextOutData {
  bool EndEllipsis = false;
  bool Initialized = false;
  Integer RowCount = 0;
  Integer SelStart = 0, SelLength = 0;
  TColor SelBackgroundColor = clDefault, SelTextColor = clDefault;
  TuiTextLayoutParams Params;
  TRect Rect{};
  TuiTextRows Rows;
};

using TuiEditCustomDrawEvent = std::function<void(TuiCanvas* ACanvas, TRect& R)>;

class TuiCustomTextEditViewInfo : public TuiCustomEditViewInfo {
  DECLARE_METACLASS(TuiCustomTextEditViewInfo, TuiCustomEditViewInfo)
 public:
  TuiCustomTextEditViewInfo() = default;

  void PaintBackground(TuiCanvas* ACanvas) override;
  void ShiftBy(Integer DX, Integer DY) override;
  // Whether the text does not fit where P points (then the hint shows AText in AHintRect).
  virtual bool NeedsTextHint(TCanvas* ACanvas, const TPoint& P, const TRect& R, bool& AIsMultiLine,
                             AnsiString& AText, TRect& AHintRect);
  virtual void PaintDisplayText(TuiCanvas* ACanvas);
  virtual Integer GetTextBaseline();

  bool ComboLook = false;
  TuiEditCustomDrawEvent CustomDrawHandler;
  bool SelectionBar = false;
  Integer TextFlags = 0;
  TuiTextEditingKind EditingKind = tekEdit;
  bool PopupShown = false;
  bool InnerEditVisible = false;
  bool CustomDrawn = false;
  Integer LineLimit = 0;
  Integer SelectionStart = 0, SelectionLength = 0;
  TColor SelectionTextColor = clDefault, SelectionBackgroundColor = clDefault;
  AnsiString DisplayText;
  TuiTextOutData TextLayout;
  TRect TextBounds{};
  // The vertical alignment the baseline follows (the Properties').
  TuiEditVertAlignment VertAlignment = taTopJustify;

 private:
  void LayOutText(TuiCanvas* ACanvas);
};
