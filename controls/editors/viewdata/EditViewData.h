#pragma once
// Turns an editor's Properties, style and state into a view info: the state and border, colours,
// the place, state and look of every button and the content rectangle left over, and the
// editor's preferred size. Editors without a window (a host painting values in place) use the same
// calculation with no editor.
#include <functional>
#include <memory>

#include "controls/editors/properties/EditAlignment.h"
#include "controls/editors/viewinfo/EditViewInfo.h"
#include "platform/rtl/Variant.h"

class TuiCustomEditProperties;

// The mouse button of the event a calculation runs for.
enum TuiEditMouseButton { embNone, embLeft, embRight, embMiddle };

// Computed once by an editor and handed to every view data of its in-place editors.
struct TuiEditContentParams {
  TRect Rect{};  // a non-empty one sets paint option 4
  TRect Offsets{1, 1, 1, 3};  // text offsets: left, top, right, bottom
  // Bit 1: the content of a pressed button shifts by a pixel; bit 0 sets paint option 0x10.
  Byte Flags = 2;
  Integer WidthCorrection = 0;
  Integer HeightCorrection = 0;
  Byte Extra = 0;
};

// A scroll bar's part in the client extent.
struct TuiEditScrollBarExtent {
  bool Visible = false;
  Integer Size = 0;
};

using TuiEditGetDefaultButtonWidthEvent = std::function<void(TObject* Sender, Integer AIndex, Integer& AWidth)>;
using TuiEditPrepareDisplayTextEvent = std::function<void(TObject* Sender, AnsiString& AText)>;

class TuiCustomEditViewData : public TPersistent {
  DECLARE_METACLASS(TuiCustomEditViewData, TPersistent)
 public:
  TuiCustomEditViewData(TuiCustomEditProperties* AProperties, TuiCustomEditStyle* AStyle, bool AIsInplace);
  ~TuiCustomEditViewData() override;

  // Virtual operations, in their slot order.
  virtual void CalculateButtonNativeInfo(TuiEditButtonViewInfo* AButtonViewInfo);
  virtual bool CanPressButton(TuiCustomEditViewInfo* AViewInfo, Integer AIndex) { return true; }
  virtual TuiContainerStateFlags GetContainerState(const TRect& ABounds, const TPoint& P, TShiftState AShift);
  virtual void GetTextOffsets(TRect& R);
  virtual Integer NativeStateOf();
  virtual void InitializeData();
  virtual void GetContentParams(TuiEditContentParams& P);
  virtual void ClearContentRect();
  virtual void PrepareDisplayText(const Variant& AValue, AnsiString& AText) { AText.clear(); }
  virtual void MeasureButtonsArea(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TSize& ANonClientSize,
                                  TSize& AMinContentSize);
  virtual void GetEditContentSize(TuiCanvas* ACanvas, const Variant& AValue, TSize& ASize) { ASize = TSize{0, 0}; }
  virtual bool IsButtonPressedByCode(TuiCustomEditViewInfo* AViewInfo, Integer AIndex) { return false; }
  virtual void CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                     TuiEditMouseButton AButton, TShiftState AShift, TuiCustomEditViewInfo* AViewInfo,
                                     bool AIsMouseEvent);
  virtual void PlaceButton(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TRect& R, Integer AIndex);
  virtual void CalculateButtonsViewInfo(TuiCanvas* ACanvas, const TPoint& P, TuiEditMouseButton AButton,
                                        TShiftState AShift, TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  virtual void CalculateButtonViewInfo(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TRect& R,
                                       Integer AIndex);
  virtual void EditValueToDrawValue(TuiCanvas* ACanvas, const Variant& AValue, TuiCustomEditViewInfo* AViewInfo) {}
  virtual TColor GetBorderColor();
  virtual void BorderWidths(TRect& R);
  virtual TuiEditBorderStyle EffectiveBorderStyle();
  virtual void GetButtonsExtent(TuiCanvas* ACanvas, TRect& R);
  virtual void GetClientExtent(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TRect& R);
  // Without a view info one is calculated for an unbounded rectangle and dropped afterwards.
  virtual void MeasureNonClientArea(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TSize& ANonClientSize,
                                    TSize& AMinContentSize);
  virtual void GetEditContentSizeEx(TuiCanvas* ACanvas, const Variant& AValue, TSize& ASize);
  virtual void GetTextExtras(TSize& ASize);
  virtual bool WantsShadow();
  // The view info this view data calculates (descendants make their own kind).
  virtual TuiCustomEditViewInfo* CreateViewInfo() { return new TuiCustomEditViewInfo(); }
  // Visual styles apply to ALookAndFeel's NativeStyle for the edit theme class.
  static bool DrawsNatively(TuiLookAndFeel* ALookAndFeel);

  void PrepareDisplayTextAndNotify(const Variant& AValue, AnsiString& AText);
  bool IsValueEditFocused();
  Integer PaintOptionBits() const;
  TuiEditButtonStyle EffectiveButtonStyle();
  TuiCustomEditStyle* GetStyle() const { return FStyle; }
  void SetStyle(TuiCustomEditStyle* Value) { FStyle = Value; }
  TuiCustomEditProperties* Properties() const { return FProperties; }
  bool IsInplace() const { return FIsInplace; }
  // Buttons-only layouts: the Properties draw no text.
  bool ButtonsOnly() const { return !FDrawAsText; }

  IuiEditViewHost* Edit = nullptr;
  TuiEditGetDefaultButtonWidthEvent OnGetDefaultButtonWidth;
  TuiEditPrepareDisplayTextEvent OnPrepareDisplayText;
  // Edge indices among the visible buttons, -1 when none.
  Integer LeftButtonsLeftIndex = -1, LeftButtonsRightIndex = -1, RightButtonsLeftIndex = -1,
          RightButtonsRightIndex = -1;
  TRect Bounds{};
  bool ButtonsFillContent = false;
  Integer VisibleButtonCount = 0;
  TuiContainerStateFlags ContainerState{uicsNormal};
  TuiEditContentParams ContentParams;
  bool Enabled = true, Focused = false, InDesignMode = false;
  bool MouseOverSelected = false;
  bool NativeStyle = false;
  bool Preview = false;
  Integer PaintOptions = 0;
  HWND WindowHandle = nullptr;
  TuiEditScrollBarExtent HScrollBar, VScrollBar;
  // The border and buttons extent of an in-place editor (a host may set it).
  TRect InPlaceBorderRect{};
  TAlignment HorzAlignment = taLeftJustify;
  TuiEditVertAlignment VertAlignment = taTopJustify;
  // Read by descendant view data.
  TColor ContentColor = clDefault, ContentTextColor = clDefault;

 protected:
  // The button style in effect, the look-and-feel kind deciding for btsDefault.
  TuiEditButtonStyle DefaultButtonStyle();
  void CalculateButtonStates(TuiCustomEditViewInfo* AViewInfo, const TPoint& P, TuiEditMouseButton AButton,
                             TShiftState AShift, Integer APrevPressed);
  void StretchButtons(TuiCustomEditViewInfo* AViewInfo, Integer AExtra);
  void SetButtonEnds(TuiCustomEditViewInfo* AViewInfo);
  TuiEditPopupBorderStyle PopupBorderStyleFor(TuiCustomEditViewInfo* AViewInfo);
  TColor BackgroundColorFor(TuiCustomEditViewInfo* AViewInfo);
  // The room text has in AWidthLimit: 3 less, 2 more outside a host, 1 more without a list's
  // adjustment.
  Integer TextRoomInWidth(Integer AWidthLimit, bool AListAdjust) const;
  // The height of AText broken into rows of ALineHeight in that room, as auto-sizing measures a
  // content for a width (at most AMaxRows rows when positive). No room or an empty text takes one
  // row; an empty one none where the paint options make it flat. The text extras are not included.
  Integer WrappedTextHeight(TuiCanvas* ACanvas, const AnsiString& AText, Integer AWidthLimit, bool AListAdjust,
                            Integer ATextFlags, Integer AMaxRows, Integer ALineHeight);

 private:
  TuiCustomEditProperties* FProperties;
  TuiCustomEditStyle* FStyle;
  bool FIsInplace;
  bool FDrawAsText = false;
};

// The editor's preferred size for ASize's requested width (negative: free), clamped by the
// editor's Constraints when it is not in place.
void CalculateEditSize(TuiCustomEditViewData* AViewData, TuiCanvas* ACanvas, const Variant& AValue, TSize& ASize,
                       Integer ARequestedWidth);
