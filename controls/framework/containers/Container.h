#pragma once
// TuiContainer: a base control that draws a styled frame (border, optional shadow, background)
// around one inner window control and keeps that control placed, coloured, fonted and focused as if
// the two were one control. One refresh routine recalculates the view info on every mouse move,
// focus change, resize, style or system change; painting only draws what the view info holds.
#include <functional>
#include <memory>
#include <vector>

#include "controls/framework/control/Control.h"
#include "controls/framework/containers/ContainerStyle.h"
#include "controls/framework/containers/ContainerViewInfo.h"

class TuiContainer;

// An inner control that knows its container (the container then finds the size-grip square).
class IuiContainerInnerControl {
 public:
  virtual ~IuiContainerInnerControl() = default;
  virtual TWinControl* HostedControl() = 0;
  virtual TuiContainer* OwningContainer() = 0;
};

// Private messages: the first refresh after the window is made, and mirroring the inner scroll bars.
inline constexpr UINT UIM_CONTAINERFIRSTREFRESH = 0x807F;
inline constexpr UINT UIM_MIRRORSCROLLBARS = 0x8080;

using TuiContainerViewInfoFactory = std::function<TuiContainerViewInfo*()>;

// The remembered visible part of the inner control (its own coordinates).
struct TuiVisibleArea {
  bool Whole = true;
  TRect Rect{};
};

class TuiContainer : public TuiControl, public IuiStyledContainer {
  DECLARE_METACLASS(TuiContainer, TuiControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiContainer(TComponent* AOwner);
  ~TuiContainer() override;

  TuiContainerStyles* Styles() const { return FStyles.get(); }
  TuiContainerStyle* Style() const { return FStyles->Style(); }
  TuiContainerStyle* StyleFocused() const { return FStyles->StyleFocused(); }
  TuiContainerStyle* StyleDisabled() const { return FStyles->StyleDisabled(); }
  TuiContainerStyle* StyleHot() const { return FStyles->StyleHot(); }
  TuiContainerViewInfo* ViewInfo() const { return FViewInfo.get(); }
  TWinControl* InnerControl() const { return FInnerControl; }
  void SetInnerControl(TWinControl* Value);
  TuiStyleController* GetFakeStyleController() const { return Style()->ResolveStyleController(); }
  void SetFakeStyleController(TuiStyleController*) {}
  TDragKind ReadDragKind() const { return GetDragKind(); }
  void HoldAlignControls(bool ALock);
  bool QuickRecalcContainer(bool AIsMouseEvent);
  void EnsureViewInfo();
  bool IsBeingDestroyed() const;
  void SetInnerMouseDown(bool Value) { FInnerControlMouseDown = Value; }
  bool InnerMouseDown() const { return FInnerControlMouseDown; }
  const TuiVisibleArea& RememberedInnerArea() const { return FInnerArea; }
  bool SizeGripShown() const { return FSizeGripVisible; }
  const TRect& SizeGripRect() const { return FSizeGripRect; }

  // Virtual operations, in their slot order.
  virtual bool ContainerHasFocus() { return Focused(); }
  virtual void SyncInnerControlLook();
  virtual void ComputeViewInfo(const TPoint& P, bool AIsHotTrackAllowed);
  virtual bool MovesFocusOnTab() { return true; }
  virtual bool UsesWindowRegion();
  virtual bool CanShowPopupMenu(const TPoint& P) { return true; }
  virtual void StyleObjectChanged(TObject* Sender);
  bool UsesParentColorByDefault() override { return false; }
  virtual void TrackedMouseLeft(TControl* AControl);
  virtual TuiContainerStyle* StyleForCurrentState();
  virtual void BorderWidths(TRect& R);
  virtual void VisiblePartOf(const TRect& R, TControl* AControl, TuiVisibleArea& AInfo);
  virtual void VisibleRect(TRect& R);
  virtual bool HasShadow();
  virtual void ForwardToInnerWndProc(TMessage& Message);
  virtual TuiContainerStyle* ComputeStyleForState();
  virtual TuiContainerStyleValues IgnoredStyleValues() { return {}; }
  virtual bool PlainChildHandling() { return false; }
  virtual bool IsReadOnly() { return false; }
  virtual bool DependsOnParentBackground() { return false; }
  virtual bool RecalcContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AIsMouseEvent);
  virtual void ApplyShadowRegion();
  virtual void PlaceInnerControl();
  virtual void ClipCanvasToVisible();
  virtual void MirrorInnerScrollBar(TuiControlScrollBar* AScrollBar);
  virtual Byte ThemeObjectForBackground() { return toEdit; }
  virtual Integer ThemePartForBackground() { return 1; }
  virtual Integer ThemeStateForBackground();
  virtual void InnerScrollBarRect(const SCROLLBARINFO& AInfo, TRect& R);
  virtual bool InnerScrollBarEnabled(TuiControlScrollBar* AScrollBar, const SCROLLBARINFO& AInfo);
  virtual bool GetInnerScrollBarInfo(SCROLLBARINFO& AInfo, TScrollBarKind AKind);
  virtual bool InnerScrollBarShown(const SCROLLBARINFO& AInfo);
  virtual bool DrawsNatively();
  virtual void FocusInnerControl();
  virtual void ApplyDragKind(TDragKind Value);
  virtual void ShowInnerScrollBar(TuiControlScrollBar* AScrollBar, bool AVisible);
  virtual void ForgetInnerControlBounds() { FInnerArea = TuiVisibleArea{}; }
  virtual void TrackedMouseArea(TRect& R);
  virtual bool HasOpenPopup() { return false; }
  virtual bool FilterInnerMessage(TMessage& Message);
  virtual bool FilterInnerKey(TMessage& Message);
  bool IsInPlaceEditor() override { return false; }
  virtual void UpdateMirroredScrollBars(bool AIsScrolling);
  // While the inner control is the form's active control it takes the container's place in the
  // tab order, so that Shift+Tab from it goes back past the container, which would give it the
  // focus again.
  TWinControl* TabStandIn() override;

  // IuiStyledContainer
  bool StyledParentColor() override { return GetParentColor(); }
  void SetStyledParentColor(bool Value) override { SetParentColor(Value); }
  bool StyledParentFont() override { return GetParentFont(); }
  void SetStyledParentFont(bool Value) override { SetParentFont(Value); }
  bool StyledParentControlColor(TColor& AColor) override;
  bool StyleValueIsShown(const AnsiString& APropertyName, bool ACheckExtended) override;

  // Overrides.
  void WndProc(TMessage& Message) override;
  void Invalidate() override;
  void Update() override;
  void SetFocus() override;
  bool Focused() override;
  void GetClientBounds(TRect& R) override { R = FViewInfo->InnerArea; }
  TuiLookAndFeel* EffectiveLookAndFeel() override { return Style()->ResolveLookAndFeel(); }
  bool HasScrollBars() override { return false; }
  bool DesignTimeAutoDragAllowed(Integer, Integer, TShiftState) override { return false; }
  bool ClickMayFocus() override;
  bool MayFocus() override;
  void FocusChanged() override;
  void CursorChanged() override;
  void DoColorChanged() override;
  void ChangeScale(Integer M, Integer D) override;
  virtual void EnabledChanged();

 protected:
  // The inner list box passes its input to the container's own handlers.
  friend class TuiCustomInnerListBox;
  // For descendants with their own style and view info classes.
  TuiContainer(TComponent* AOwner, const TuiContainerStyleFactory& AStyleClass,
               const TuiContainerViewInfoFactory& AViewInfoClass);
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AdjustClientRect(TRect& R) override;
  void AlignControls(TControl* AControl, TRect& R) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter(TControl* AControl) override;
  void MouseLeave(TControl* AControl) override;
  void Resize() override;
  void DoContextPopup(const TPoint& MousePos, bool& Handled) override;
  bool InternalSetting() const { return FInternalSetting; }
  // For a descendant that calculates its view info itself.
  void MarkViewInfoCalculated() { FViewInfoCalculated = true; }

 private:
  struct TTracker : IuiMouseTrackingCaller {
    TuiContainer* Owner;
    explicit TTracker(TuiContainer* AOwner) : Owner(AOwner) {}
    void MouseLeave() override { Owner->TrackedMouseLeft(nullptr); }
  };
  void StartTracking();
  void WMSetFocus(TMessage& M);
  void WMKillFocus(TMessage& M);
  void WMSetCursor(TMessage& M);
  void WMNCPaint(TMessage& M) { M.Result = 0; }
  void WMWindowPosChanging(TMessage& M);
  void WMWindowPosChanged(TMessage& M);
  void CMRecalc(TMessage& M);
  void CMEnabledChanged(TMessage& M);
  void CMFontChanged(TMessage& M);
  void CMParentColorChanged(TMessage& M);
  void CMParentFontChanged(TMessage& M);
  void UIMFirstRefresh(TMessage& M) { QuickRecalcContainer(false); }
  void UIMMirrorScrollBars(TMessage& M) { UpdateMirroredScrollBars(false); }

  TuiContainerStateFlags FActiveStyleState{uicsNormal};
  TuiContainerStyle* FActiveStyle = nullptr;
  TWinControl* FInnerControl = nullptr;
  TuiVisibleArea FInnerArea;
  bool FInnerControlMouseDown = false;
  bool FDestroying = false, FRefreshLock = false, FViewInfoCalculated = false;
  Integer FAlignLock = 0;
  bool FRefreshing = false, FCalculatingScrollBars = false;
  TRect FSizeGripRect{};
  bool FSizeGripVisible = false;
  bool FInternalSetting = false;
  bool FCreating = false;
  std::unique_ptr<TuiContainerStyles> FStyles;
  std::unique_ptr<TuiContainerViewInfo> FViewInfo;
  TTracker FTracker{this};
};

// Whether to draw natively: the style asks for it and a theme of that kind can be opened.
bool ThemedDrawingApplies(bool ANativeStyle, Byte AThemedObjectType);
