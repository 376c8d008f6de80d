/*
 * Computes what an edit needs to be painted and sized: state, borders, colours, button rectangles
 * and the area left for the content. CalculateEditViewInfo is the main pass: it settles the state
 * first, then borders and colours, then the buttons, and derives the client area from them.
 * Results go to the view info the caller passes, while ContainerState, Bounds and the button
 * indexes stay on the view data as working values, so the helpers depend on that order.
 * CalculateEditSize runs the same pass on a huge rectangle and adds the content's size.
 */
#include "controls/editors/viewdata/EditViewData.h"

#include <algorithm>
#include <climits>

#include "controls/editors/base/PopupLookAndFeelKind.h"
#include "controls/editors/painting/EditPaintHelpers.h"
#include "controls/editors/properties/EditProperties.h"
#include "controls/framework/base/Theme.h"
#include "controls/framework/canvas/Canvas.h"
#include "controls/framework/canvas/TextLayout.h"
#include "controls/framework/containers/Container.h"
#include "platform/ui/Rects.h"

DEFINE_METACLASS(TuiCustomEditViewData)

namespace {

// The property that BackgroundColorFor asks the theme for.
constexpr int TMT_FILLCOLOR = 3802;
const TShiftState kKeyboardShift{ssShift, ssAlt, ssCtrl};
const TShiftState kMouseButtons{ssLeft, ssRight, ssMiddle};

// Compares the whole set, so a second mouse button held down makes it false. A Shift, Alt or Ctrl
// key would too, which is why CalculateEditViewInfo removes those first.
bool IsLeftPress(TShiftState AShift) {
  return AShift == TShiftState{ssLeft} || AShift == TShiftState{ssLeft, ssDouble};
}

// Popup border styles by look.
TuiEditPopupBorderStyle PopupBorderStyleOfKind(TuiLookAndFeelKind AKind) {
  switch (AKind) {
    case lfFlat: return epbsFlat;
    case lfStandard: return epbsFrame3D;
    default: return epbsSingle;
  }
}

TuiEditPopupBorderStyle PopupBorderStyleOfBorder(TuiEditBorderStyle AStyle) {
  return AStyle == ebsNone || AStyle == ebsFlat ? epbsFlat : epbsSingle;
}

}  // namespace

// A null style is accepted here and leaves NativeStyle false, but the calculation reads the style
// and needs one. The properties must not be null, as InitializeData reads them at once.
TuiCustomEditViewData::TuiCustomEditViewData(TuiCustomEditProperties* AProperties, TuiCustomEditStyle* AStyle,
                                             bool AIsInplace)
    : FProperties(AProperties), FStyle(AStyle), FIsInplace(AIsInplace) {
  ClearContentRect();
  ContentColor = clDefault;
  ContentTextColor = clDefault;
  InitializeData();
}

TuiCustomEditViewData::~TuiCustomEditViewData() = default;

// Part 0 means that no theme draws the button. It stays so when native drawing is not wanted or no
// theme handle is found, which makes the early returns complete results.
void TuiCustomEditViewData::CalculateButtonNativeInfo(TuiEditButtonViewInfo* B) {
  B->NativePart = 0;
  B->PartlyTransparentTheme = false;
  B->NativeState = 0;
  if (!B->NativeWanted) return;
  const TuxThemedObject themeClass = B->IsComboButton ? toComboBox : toButton;
  HTHEME theme = ThemeHandleFor(themeClass);
  if (theme == nullptr) return;
  // Only a lone drop-down button of a standalone edit under composition gets part 6 or 7, by its
  // side. This reads LeftAligned, so it has to run before SetButtonEnds clears that flag.
  if (B->IsComboButton && !FIsInplace && CompositionActive()) B->NativePart = B->LeftAligned ? 7 : 6;
  else B->NativePart = 1;
  // Indexed by the button state, so the entries must follow the order of that enumeration.
  static constexpr Integer kStates[] = {4, 1, 3, 2};  // disabled, normal, pressed, hot
  B->NativeState = kStates[B->State];
  B->PartlyTransparentTheme = IsThemeBackgroundPartiallyTransparent(theme, B->NativePart, B->NativeState) != FALSE;
}

// Disabled and design mode each give a single flag and end the test, so neither is ever combined
// with hot tracking. Otherwise the result is active or normal, with hot tracking added when the
// pointer is inside the tracked area.
TuiContainerStateFlags TuiCustomEditViewData::GetContainerState(const TRect& ABounds, const TPoint& P,
                                                                TShiftState AShift) {
  if (!Enabled) return {uicsDisabled};
  if (InDesignMode) return {uicsNormal};
  TuiContainerStateFlags result{Focused ? uicsActive : uicsNormal};
  TRect area = ABounds;
  if (Edit) Edit->TrackedMouseArea(area);
  else ShrinkRectByWidths(area, InPlaceBorderRect);
  // A pointer that enters with a mouse button held does not light the edit, since that drag began
  // elsewhere, unless the edit itself holds the capture.
  if (PtInRect(&area, P) && ((AShift * kMouseButtons).Empty() || (Edit && Edit->HoldsMouseCapture())))
    result.Include(uicsHotTrack);
  return result;
}

void TuiCustomEditViewData::GetTextOffsets(TRect& R) { R = FIsInplace ? TRect{1, 1, 1, 1} : TRect{1, 1, 1, 3}; }

// The first match wins: disabled outranks read-only, read-only outranks focus, and focus outranks
// the mouse. MouseOverSelected must already be up to date, so the state step comes before this.
Integer TuiCustomEditViewData::NativeStateOf() {
  if (!Enabled) return 4;
  if (FProperties->GetReadOnly()) return 6;
  if (IsValueEditFocused()) return CompositionActive() ? 3 : 5;
  if (MouseOverSelected) return 2;
  return 1;
}

void TuiCustomEditViewData::InitializeData() {
  VisibleButtonCount = FProperties->Buttons()->VisibleCount();
  FDrawAsText = !FProperties->UsesTextForm(false);
  TuiEditAlignment* alignment = FProperties->GetAlignment();
  HorzAlignment = alignment->GetHorz();
  VertAlignment = alignment->GetVert();
  // Set before GetContentParams, whose height correction depends on it.
  NativeStyle = FStyle != nullptr && DrawsNatively(FStyle->GetLookAndFeel());
  GetContentParams(ContentParams);
}

void TuiCustomEditViewData::GetContentParams(TuiEditContentParams& P) {
  P.Rect = TRect{};
  GetTextOffsets(P.Offsets);
  P.Flags = 2;
  // Makes offsets and correction add up to 3 in width: with 1 on either side the correction is 3 -
  // 1 - 1 = 1. Larger offsets would shift the text without widening the edit.
  P.WidthCorrection = 3 - P.Offsets.left - P.Offsets.right;
  P.HeightCorrection = NativeStyle ? NativeInnerEditHeightCorrection(FProperties, FIsInplace) : 0;
}

// Resets the in-place border and turns Enabled back on; ContentParams.Rect is not touched here but
// in GetContentParams.
void TuiCustomEditViewData::ClearContentRect() {
  InPlaceBorderRect = TRect{};
  Enabled = true;
}

void TuiCustomEditViewData::PrepareDisplayTextAndNotify(const Variant& AValue, AnsiString& AText) {
  PrepareDisplayText(AValue, AText);
  // The handler runs last and receives the text as PrepareDisplayText left it.
  if (OnPrepareDisplayText) OnPrepareDisplayText(this, AText);
}

bool TuiCustomEditViewData::IsValueEditFocused() { return Edit ? Edit->IsValueEditFocused() : Focused; }

// Adds two bits derived from ContentParams to a copy, so PaintOptions itself keeps what was set.
// The defaults from GetContentParams, an empty rectangle and flags of 2, add neither.
Integer TuiCustomEditViewData::PaintOptionBits() const {
  Integer bits = PaintOptions;
  if (!IsRectEmpty(&ContentParams.Rect)) bits |= epoHasBorderRect;
  if (ContentParams.Flags & 1) bits |= epoAutoFlag;
  return bits;
}

// In place, or with no border and no hot tracking, the look decides; otherwise the border style
// does. Both tables are indexed by an enumeration, so their entries must keep its order, and a new
// enumerator needs an entry here.
TuiEditButtonStyle TuiCustomEditViewData::DefaultButtonStyle() {
  const TuiEditBorderStyle border = FStyle->GetBorderStyle();
  if (FIsInplace || (border == ebsNone && !FStyle->GetHotTrack())) {
    static constexpr TuiEditButtonStyle kByKind[] = {btsFlat, bts3D, btsUltraFlat, btsOffice11};
    return kByKind[FStyle->GetLookAndFeel()->GetKind()];
  }
  static constexpr TuiEditButtonStyle kByBorder[] = {btsSimple, btsHotFlat, bts3D, btsFlat, bts3D, btsUltraFlat,
                                                     btsOffice11};
  return kByBorder[border];
}

TuiEditButtonStyle TuiCustomEditViewData::EffectiveButtonStyle() {
  const TuiEditButtonStyle style = FStyle->GetButtonStyle();
  return style == btsDefault ? DefaultButtonStyle() : style;
}

// Only the ultra-flat and Office 11 borders change colour with the state; others keep the style's
// colour. Being under the mouse counts only when the style has hot tracking, being active counts
// regardless. Reads ContainerState, which must be set first.
TColor TuiCustomEditViewData::GetBorderColor() {
  const bool highlighted = ContainerState.Contains(uicsActive) ||
                           (ContainerState.Contains(uicsHotTrack) && FStyle->GetHotTrack());
  const TuiEditBorderStyle border = FStyle->GetBorderStyle();
  if (border != ebsUltraFlat && border != ebsOffice11) return FStyle->GetBorderColor();
  if (highlighted || (InDesignMode && Enabled)) return GetHotBorderColor(border == ebsOffice11);
  return clBtnShadow;
}

// The ultra-flat and Office 11 borders are reduced to a single line here; what sets them apart is
// the colour from GetBorderColor.
TuiEditBorderStyle TuiCustomEditViewData::EffectiveBorderStyle() {
  if (FIsInplace) return ebsNone;
  const TuiEditBorderStyle border = FStyle->GetBorderStyle();
  return border == ebsUltraFlat || border == ebsOffice11 ? ebsSingle : border;
}

// The order of the cases matters: in place the given widths are final and no shadow is added, and
// a transparent border keeps 2 on each side even where the style has none. A shadow then widens
// the right and the bottom only.
void TuiCustomEditViewData::BorderWidths(TRect& R) {
  if (FIsInplace) {
    R = InPlaceBorderRect;
    return;
  }
  if (FStyle->GetTransparentBorder()) {
    R = TRect{2, 2, 2, 2};
  } else if (FStyle->GetBorderStyle() == ebsNone ||
             (NativeStyle && FStyle->BaseStyle()->GetBorderStyle() == ebsNone)) {
    R = TRect{};
  } else if (NativeStyle) {
    R = TRect{2, 2, 2, 2};
  } else {
    R = EdgeWidths(BorderStyleWidth(static_cast<TuiContainerBorderStyle>(EffectiveBorderStyle())), FStyle->GetEdges());
  }
  if (WantsShadow()) {
    R.right += uiContainerShadowWidth;
    R.bottom += uiContainerShadowWidth;
  }
}

// Gives the margins between the outer rectangle and the buttons. They differ from BorderWidths
// only for a native standalone edit, where the theme's own content margins apply if the base style
// has a border. The canvas may be null.
void TuiCustomEditViewData::GetButtonsExtent(TuiCanvas* ACanvas, TRect& R) {
  if (FIsInplace) {
    R = InPlaceBorderRect;
  } else if (!NativeStyle) {
    BorderWidths(R);
  } else if (!FStyle->GetTransparentBorder() && FStyle->BaseStyle()->GetBorderStyle() == ebsNone) {
    R = TRect{};
  } else if (FStyle->BaseStyle()->GetBorderStyle() != ebsNone) {
    R = ThemeContentMargins(toEdit, ACanvas ? ACanvas->Handle() : nullptr);
  } else {
    R = TRect{2, 2, 2, 2};
  }
}

// Needs the buttons already placed, since it reads their bounds.
void TuiCustomEditViewData::GetClientExtent(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TRect& R) {
  BorderWidths(R);
  if (ButtonsOnly() && AViewInfo->ButtonCount() > 0) {
    TRect buttons;
    GetButtonsExtent(ACanvas, buttons);
    R.left = buttons.left;
    R.right = buttons.right;
  }
  if (HScrollBar.Visible) R.bottom += HScrollBar.Size;
  if (VScrollBar.Visible) R.right += VScrollBar.Size;
  // A button's bounds are measured from the outer edge and so include the border, which is why the
  // larger value is taken and not the sum. With a right edge at 100, a border of 2 and a button
  // starting at 80, the right extent is 20.
  for (const auto& b : AViewInfo->ButtonInfos) {
    if (b->LeftAligned) R.left = std::max<Integer>(R.left, b->Bounds.right - AViewInfo->OuterRect.left);
    else R.right = std::max<Integer>(R.right, AViewInfo->OuterRect.right - b->Bounds.left);
  }
}

bool TuiCustomEditViewData::WantsShadow() {
  return FStyle->GetShadow() && !DrawsNatively(FStyle->GetLookAndFeel());
}

bool TuiCustomEditViewData::DrawsNatively(TuiLookAndFeel* ALookAndFeel) {
  return ALookAndFeel != nullptr && ThemedDrawingApplies(ALookAndFeel->GetNativeStyle(), toEdit);
}

// With the defaults of a standalone edit that is not native this gives 1 + 1 + 1 = 3 in width and
// 1 + 3 + 0 = 4 in height.
void TuiCustomEditViewData::GetTextExtras(TSize& ASize) {
  const TuiEditContentParams& p = ContentParams;
  ASize.cx = p.Offsets.left + p.Offsets.right + p.WidthCorrection;
  ASize.cy = p.Offsets.top + p.Offsets.bottom + p.HeightCorrection;
}

// For a limit of 100 the text gets 98 in place and 100 standalone; the list adjustment takes one
// off, giving 97 and 99.
Integer TuiCustomEditViewData::TextRoomInWidth(Integer AWidthLimit, bool AListAdjust) const {
  return AWidthLimit - 3 + (IsInplace() ? 0 : 2) + (AListAdjust ? 0 : 1);
}

// Breaks the text into rows for the room TextRoomInWidth leaves and multiplies their number by the
// line height: three rows of 13 give 39. An empty text takes one line, or nothing when bit 0 of
// the paint options is set, and a width without room for text also counts as one line.
Integer TuiCustomEditViewData::WrappedTextHeight(TuiCanvas* ACanvas, const AnsiString& AText, Integer AWidthLimit,
                                                 bool AListAdjust, Integer ATextFlags, Integer AMaxRows,
                                                 Integer ALineHeight) {
  if (AText.empty()) return (PaintOptionBits() & 1) != 0 ? 0 : ALineHeight;
  const Integer usable = TextRoomInWidth(AWidthLimit, AListAdjust);
  if (usable <= 0) return ALineHeight;
  // The single-line and vertical alignment flags are removed because they contradict wrapping; the
  // height of INT_MAX / 2 leaves the number of rows to the text and AMaxRows.
  const DWORD flags = static_cast<DWORD>((ATextFlags & ~(uitfSingleLine | uitfCenterV | uitfBottom)) | uitfWordBreak |
                                         uitfWholeRows | uitfFlag200000);
  TuiTextLayoutParams params = uiMeasureTextParamsOnCanvas(ACanvas->Canvas(), flags);
  TuiTextRows rows;
  Integer rowCount = 0;
  uiBreakTextIntoRowsOnCanvas(ACanvas->Canvas(), AText.c_str(), TRect{0, 0, usable, INT_MAX / 2},
                              std::max<Integer>(AMaxRows, 0), rowCount, rows, params);
  return rowCount * ALineHeight;
}

void TuiCustomEditViewData::GetEditContentSizeEx(TuiCanvas* ACanvas, const Variant& AValue, TSize& ASize) {
  if (!ButtonsOnly()) {
    GetEditContentSize(ACanvas, AValue, ASize);
    return;
  }
  // An edit that shows only buttons has no text to measure, so the width is 0 and the height is
  // that of one line in the current font. The font must be set before TextHeight.
  ACanvas->SetFont(FStyle->ComposeVisibleFont());
  const TuiEditContentParams& p = ContentParams;
  ASize.cx = 0;
  ASize.cy = p.Offsets.top + p.Offsets.bottom + p.HeightCorrection + ACanvas->TextHeight("Zg");
}

// ---- the calculation ----

void TuiCustomEditViewData::CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                                  TuiEditMouseButton AButton, TShiftState AShift,
                                                  TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  TuiCustomEditViewInfo* vi = AViewInfo;
  // Later tests ask whether the shift state is exactly a left press or empty, so a held Ctrl key
  // would otherwise prevent both pressing and hot buttons.
  AShift -= kKeyboardShift;
  // Taken before the state step, which overwrites EditBorderStyle; it is the width from the
  // previous calculation.
  const Integer previousWidth = BorderStyleWidth(static_cast<TuiContainerBorderStyle>(vi->EditBorderStyle));
  TuiContainerStateFlags state;
  // Finds the state from the pointer and everything that hangs on it directly. It is a step of its
  // own because it may have to run again, once at most, after the border has changed.
  auto stateStep = [&] {
    state = GetContainerState(ABounds, P, AShift);
    vi->StateFlags = state;
    MouseOverSelected = state.Contains(uicsActive) || state.Contains(uicsHotTrack);
    if (InDesignMode || !FStyle->GetHotTrack() || FIsInplace) vi->HotTrackState = 0;
    else vi->HotTrackState = MouseOverSelected ? 2 : 1;
    // The edit may hand over another style for the new state, so the border style is read only
    // after this.
    if (Edit) FStyle = Edit->ActiveStyle();
    vi->EditBorderStyle =
        FIsInplace || !NativeStyle ? EffectiveBorderStyle() : FStyle->BaseStyle()->GetBorderStyle();
  };
  stateStep();
  // A thinner border moves the tracked area, which may change the state.
  if (!FIsInplace && !NativeStyle &&
      BorderStyleWidth(static_cast<TuiContainerBorderStyle>(vi->EditBorderStyle)) < previousWidth)
    stateStep();

  vi->BorderStyle = static_cast<TuiContainerBorderStyle>(vi->EditBorderStyle);
  vi->BorderWidth = BorderStyleWidth(vi->BorderStyle);
  // Published before colours and buttons are worked out, as GetBorderColor and the button steps
  // read it from here.
  ContainerState = state;
  vi->Properties = FProperties;

  Bounds = ABounds;
  // In place, a right edge of INT_MAX, as MeasureNonClientArea passes it, means that the width is
  // not known yet, so the buttons keep their own widths. Otherwise any layout mode but 0 fills an
  // in-place edit, while a standalone one needs mode 1.
  if (FIsInplace) ButtonsFillContent = ABounds.right != INT_MAX && FProperties->GetButtonLayoutMode() != 0;
  else ButtonsFillContent = FProperties->GetButtonLayoutMode() == 1;

  vi->Edit = Edit;
  vi->OuterRect = ABounds;
  vi->Enabled = Enabled;
  vi->Focused = Focused;
  vi->EraseBackground = Edit && Edit->HasOwnBackground();
  vi->InnerControlVisible = Edit && Edit->InnerControlVisible();
  vi->PaintsAsCopy = Edit && Edit->PaintsAsCopy();
  vi->OffersInnerControl = Edit && Edit->OffersInnerControl();
  vi->InDesignMode = InDesignMode;
  vi->InPlace = FIsInplace;
  vi->Preview = Preview;
  vi->PaintOptions = PaintOptionBits();
  vi->ContentFlags = ContentParams.Flags;
  vi->Edges = FStyle->GetEdges();
  vi->Font = FStyle->DirectAccessMode() ? FStyle->GetFont() : FStyle->ComposeVisibleFont();
  vi->Shadow = !FIsInplace && WantsShadow();
  vi->Transparent = FProperties->GetTransparent();
  vi->WindowHandle = Edit ? Edit->HostWindow() : WindowHandle;

  vi->NativeStyle = NativeStyle;
  vi->ThemeState = NativeStyle ? NativeStateOf() : 0;
  BorderWidths(vi->BorderExtent);
  // The border is taken off the outer rectangle: 0,0 to 100,20 with widths of 2 leaves 2,2 to
  // 98,18. The three inner rectangles start out equal.
  vi->InnerArea = vi->OuterRect;
  ShrinkRectByWidths(vi->InnerArea, vi->BorderExtent);
  vi->InsideBorderRect = vi->InnerArea;
  vi->ContentRect = vi->InnerArea;
  // The outer rectangle without the strip on the right and at the bottom that the shadow covers.
  vi->ShadowRect = vi->Shadow ? TRect{vi->OuterRect.left, vi->OuterRect.top, vi->OuterRect.right - uiContainerShadowWidth,
                                      vi->OuterRect.bottom - uiContainerShadowWidth}
                              : TRect{};
  vi->HasBorderRect = InPlaceBorderRect.left != 0 || InPlaceBorderRect.top != 0 || InPlaceBorderRect.right != 0 ||
                      InPlaceBorderRect.bottom != 0;
  if (!FIsInplace) vi->BorderColor = GetBorderColor();
  vi->TextColor = FStyle->GetTextColor();
  // The interior colour comes before the buttons, which copy the background colour from the view
  // info, and after ThemeState, which a native disabled edit uses to look it up.
  vi->ApplyInteriorColor(BackgroundColorFor(vi));

  CalculateButtonsViewInfo(ACanvas, P, AButton, AShift, vi, AIsMouseEvent);

  TRect extent;
  // Runs after the button pass because the client area is what borders, scroll bars and buttons
  // leave over.
  GetClientExtent(ACanvas, vi, extent);
  vi->ClientRect = ABounds;
  ShrinkRectByWidths(vi->ClientRect, extent);
  TRect inner;
  // An inner control that reports its bounds takes precedence over the computed client area.
  vi->InnerEditRect = Edit && Edit->InnerEditBounds(inner) ? inner : vi->ClientRect;
  vi->PopupBorderStyle = PopupBorderStyleFor(vi);
}

// The theme's fill colour is used only for a native, disabled edit whose style has no colour
// assigned. If the theme or the colour cannot be had, the style's colour applies as in the other
// cases.
TColor TuiCustomEditViewData::BackgroundColorFor(TuiCustomEditViewInfo* AViewInfo) {
  if (Edit && Edit->UsesParentColorByDefault()) return FStyle->GetColor();
  if (NativeStyle && !Enabled && !FStyle->ValueIsAssigned(csvColor)) {
    COLORREF c = 0;
    HTHEME theme = ThemeHandleFor(toEdit);
    const int part = CompositionActive() ? 3 : 1;
    if (theme && GetThemeColor(theme, part, AViewInfo->ThemeState, TMT_FILLCOLOR, c) == S_OK)
      return static_cast<TColor>(c);
  }
  return FStyle->GetColor();
}

// An explicit style wins, and without an edit the default value is returned unresolved. In place
// the look decides. A standalone edit follows its border, except that one with no border but with
// buttons follows the style of its first button, so the buttons must be computed before.
TuiEditPopupBorderStyle TuiCustomEditViewData::PopupBorderStyleFor(TuiCustomEditViewInfo* AViewInfo) {
  const TuiEditPopupBorderStyle style = FStyle->GetPopupBorderStyle();
  if (style != epbsDefault || Edit == nullptr) return style;
  if (FIsInplace) return PopupBorderStyleOfKind(FStyle->GetLookAndFeel()->GetKind());
  if (AViewInfo->EditBorderStyle != ebsNone || AViewInfo->ButtonCount() == 0)
    return PopupBorderStyleOfBorder(AViewInfo->EditBorderStyle);
  return PopupBorderStyleOfKind(LookAndFeelKindOfButtonStyle(AViewInfo->ButtonInfos[0]->Style));
}

void TuiCustomEditViewData::CalculateButtonsViewInfo(TuiCanvas* ACanvas, const TPoint& P, TuiEditMouseButton AButton,
                                                     TShiftState AShift, TuiCustomEditViewInfo* AViewInfo,
                                                     bool AIsMouseEvent) {
  TuiCustomEditViewInfo* vi = AViewInfo;
  const TuiEditButtonTransparency transparency = FStyle->GetButtonTransparency();
  const bool active = ContainerState.Contains(uicsActive);
  const bool hot = ContainerState.Contains(uicsHotTrack);
  // Counted again, as the collection may have changed since InitializeData.
  VisibleButtonCount = FProperties->Buttons()->VisibleCount();
  if (VisibleButtonCount == 0 || (!active && transparency == ebtHideInactive) ||
      (!active && !hot && transparency == ebtHideUnselected)) {
    vi->SetButtonCount(0);
    return;
  }
  vi->SetButtonCount(VisibleButtonCount);
  vi->PressedByMouse = false;
  // Read before the reset below. Outside a mouse event no earlier press is carried over.
  const Integer previousPressed = AIsMouseEvent ? vi->DownButtonIndex : -1;
  vi->DownButtonIndex = -1;
  vi->HotButtonIndex = -1;
  LeftButtonsLeftIndex = LeftButtonsRightIndex = RightButtonsLeftIndex = RightButtonsRightIndex = -1;

  // Layout, from the last button to the first.
  TRect r = Bounds;
  TuiEditButtons* buttons = FProperties->Buttons();
  auto firstVisible = [&]() -> TuiEditButton* {
    for (Integer i = 0; i < buttons->Count(); ++i)
      if (buttons->Items(i)->GetVisible()) return buttons->Items(i);
    return nullptr;
  };
  // In this case the lone drop-down button keeps the full bounds and covers the border too. The
  // count is tested first, so firstVisible cannot return null here.
  const bool comboUnderComposition = !FIsInplace && VisibleButtonCount == 1 &&
                                     firstVisible()->GetKind() == bkDown && CompositionActive();
  if (!comboUnderComposition) {
    TRect extent;
    GetButtonsExtent(ACanvas, extent);
    ShrinkRectByWidths(r, extent);
  }
  const TuiEditButtonStyle style = EffectiveButtonStyle();
  bool fontSet = false;
  // ButtonInfos holds only the visible buttons, so two indexes run side by side. With the middle
  // one of three hidden, entry 1 gets ButtonIndex 2 and entry 0 gets ButtonIndex 0.
  Integer visibleIndex = VisibleButtonCount - 1;
  for (Integer i = buttons->Count() - 1; i >= 0; --i) {
    TuiEditButton* button = buttons->Items(i);
    if (!button->GetVisible()) continue;
    if (button->GetKind() == bkText && !fontSet) {
      ACanvas->SetFont(FStyle->ComposeVisibleFont());
      vi->PrepareTextMeasuring(ACanvas);
      fontSet = true;
    }
    TuiEditButtonViewInfo* b = vi->ButtonInfos[visibleIndex].get();
    b->ButtonIndex = i;
    b->Style = style;
    CalculateButtonViewInfo(ACanvas, vi, r, visibleIndex);
    --visibleIndex;
  }
  // Room left over means that no button was clipped, which lets StretchButtons copy the full
  // bounds to the visible ones.
  if (ButtonsFillContent && r.right - r.left > 0) StretchButtons(vi, r.right - r.left);

  // Hit testing needs the final rectangles, so this follows the stretching. The ends come last
  // because SetButtonEnds may clear LeftAligned.
  CalculateButtonStates(vi, P, AButton, AShift, previousPressed);
  SetButtonEnds(vi);
}

// Copies what the button and the style say into entry AIndex, then places it. ButtonIndex and
// Style must be set already. State is not touched: CalculateButtonStates still needs the value
// from the previous pass.
void TuiCustomEditViewData::CalculateButtonViewInfo(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TRect& R,
                                                    Integer AIndex) {
  TuiEditButtonViewInfo* b = AViewInfo->ButtonInfos[AIndex].get();
  TuiEditButton* button = FProperties->Buttons()->Items(b->ButtonIndex);
  b->IsComboButton = VisibleButtonCount == 1 && button->GetKind() == bkDown;
  b->Kind = button->GetKind();
  if (b->Kind == bkText) {
    b->Caption = button->GetCaption();
    b->TextColor = button->TextColor();
    b->VisibleCaption = button->VisibleCaption();
  }
  b->ContentAlignment = button->GetContentAlignment();
  b->IsDefault = button->GetDefault();
  b->Glyph = button->AssignedGlyph();
  b->EraseBackground = AViewInfo->EraseBackground;
  b->GradientButtons = FStyle->UsesGradientButtons();
  b->InPlace = FIsInplace;
  b->LeftAligned = button->GetLeftAlignment();
  b->LeftEnd = b->RightEnd = false;
  b->NativeWanted = AViewInfo->NativeStyle;
  b->Stretchable = button->GetStretchable();
  // A negative width counts as automatic.
  b->Width = std::max<Integer>(button->GetWidth(), 0);
  if (b->Width == 0) {
    Integer w = 0;
    // The handler gets the index among the visible buttons, not the one in the collection. Without
    // a handler the width stays 0.
    if (OnGetDefaultButtonWidth) OnGetDefaultButtonWidth(this, AIndex, w);
    b->Width = w;
  }
  const TuiEditButtonTransparency transparency = FStyle->GetButtonTransparency();
  b->Transparent = transparency == ebtAlways ||
                   (transparency == ebtInactive && !ContainerState.Contains(uicsActive) &&
                    !ContainerState.Contains(uicsHotTrack));
  b->BackgroundColor = AViewInfo->BackgroundColor();
  PlaceButton(ACanvas, AViewInfo, R, AIndex);
}

void TuiCustomEditViewData::PlaceButton(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TRect& R,
                                        Integer AIndex) {
  TuiEditButtonViewInfo* b = AViewInfo->ButtonInfos[AIndex].get();
  // Once the room is used up, further buttons get empty rectangles and are left out of the end
  // indexes.
  if (IsRectEmpty(&R)) {
    b->Bounds = b->VisibleBounds = TRect{};
    return;
  }
  const Integer w = CalcEditButtonWidth(ACanvas, b);
  // Bounds keeps the full width and VisibleBounds only what fits. With 30 left, from 0 to 30, a
  // right button of 40 gets bounds from -10 to 30 and visible bounds from 0 to 30, and nothing
  // remains for the next one.
  const Integer v = std::min<Integer>(w, R.right - R.left);
  if (b->LeftAligned) {
    b->Bounds = TRect{R.left, R.top, R.left + w, R.bottom};
    b->VisibleBounds = TRect{R.left, R.top, R.left + v, R.bottom};
    R.left += v;
    // Buttons arrive from the highest index down and fill inward from the edges. The first left
    // button is therefore the leftmost and the latest one the rightmost; on the right side it is
    // the reverse.
    if (LeftButtonsLeftIndex < 0) LeftButtonsLeftIndex = AIndex;
    LeftButtonsRightIndex = AIndex;
  } else {
    b->Bounds = TRect{R.right - w, R.top, R.right, R.bottom};
    b->VisibleBounds = TRect{R.right - v, R.top, R.right, R.bottom};
    R.right -= v;
    if (RightButtonsRightIndex < 0) RightButtonsRightIndex = AIndex;
    RightButtonsLeftIndex = AIndex;
  }
}

// Shares the extra width among the stretchable buttons, or among all if none is stretchable, in
// proportion to their widths. For widths 20 and 30 at indexes 0 and 1 and an extra of 11, index 1
// gets 30 * 11 / 50 = 6 and index 0 the remaining 5, so rounding leaves no gap.
void TuiCustomEditViewData::StretchButtons(TuiCustomEditViewInfo* AViewInfo, Integer AExtra) {
  auto& infos = AViewInfo->ButtonInfos;
  const Integer n = AViewInfo->ButtonCount();
  bool anyStretchable = false;
  for (const auto& b : infos) anyStretchable |= b->Stretchable;
  auto shares = [&](const TuiEditButtonViewInfo* b) { return !anyStretchable || b->Stretchable; };
  Integer total = 0;
  for (const auto& b : infos)
    if (shares(b.get())) total += b->Bounds.right - b->Bounds.left;
  // Keeps the division below from dividing by zero when the sharing buttons have no width.
  if (total <= 0) return;
  // The walk runs downward: the lowest sharing index is served last and takes what remains.
  Integer lastServed = -1;
  for (Integer i = 0; i < n; ++i)
    if (shares(infos[i].get())) {
      lastServed = i;
      break;
    }
  Integer left = AExtra;
  for (Integer i = n - 1; i >= 0; --i) {
    TuiEditButtonViewInfo* b = infos[i].get();
    if (!shares(b)) continue;
    const Integer grow = i == lastServed ? left : (b->Bounds.right - b->Bounds.left) * AExtra / total;
    left -= grow;
    if (b->LeftAligned) {
      b->Bounds.right += grow;
      // The left buttons of lower index lie to its right.
      for (Integer j = 0; j < i; ++j)
        if (infos[j]->LeftAligned) OffsetRect(&infos[j]->Bounds, grow, 0);
    } else {
      // A right button grows to the left and pushes the right buttons of lower index, which lie on
      // that side, by the same amount.
      b->Bounds.left -= grow;
      for (Integer j = 0; j < i; ++j)
        if (!infos[j]->LeftAligned) OffsetRect(&infos[j]->Bounds, -grow, 0);
    }
  }
  for (const auto& b : infos) b->VisibleBounds = b->Bounds;
}

// Gives each button its state from the pointer, the mouse buttons and the previous press. A
// disabled edit or button is settled at once; the others react only with the pointer inside their
// visible part or when pressed by code, which also works in design mode.
void TuiCustomEditViewData::CalculateButtonStates(TuiCustomEditViewInfo* AViewInfo, const TPoint& P,
                                                  TuiEditMouseButton AButton, TShiftState AShift,
                                                  Integer APrevPressed) {
  TuiCustomEditViewInfo* vi = AViewInfo;
  TuiEditButtons* buttons = FProperties->Buttons();
  for (Integer i = 0; i < vi->ButtonCount(); ++i) {
    TuiEditButtonViewInfo* b = vi->ButtonInfos[i].get();
    TuiEditButtonState state = ebsNormal;
    if (!Enabled || !buttons->Items(b->ButtonIndex)->GetEnabled()) {
      state = ebsDisabled;
    } else {
      const bool byCode = IsButtonPressedByCode(vi, i);
      if (byCode || (!InDesignMode && PtInRect(&b->VisibleBounds, P))) {
        // Covers the pointer returning to the button that holds the capture while the left button
        // is still down. It needs the state of the previous pass, so b->State may be overwritten
        // only at the end of the loop.
        const bool captureCase = AButton == embNone && AShift.Contains(ssLeft) && b->State == ebsNormal && Edit &&
                                 Edit->CaptureButtonIndex() == i;
        const bool leftDown = AButton == embLeft && IsLeftPress(AShift);
        const bool heldCase = APrevPressed == i && AShift.Contains(ssLeft);
        if (captureCase || leftDown || heldCase) vi->PressedByMouse = true;
        // A new press has to pass CanPressButton, while one carried over from the previous pass
        // stays pressed as long as the left button is held.
        if (byCode || (captureCase && CanPressButton(vi, i)) ||
            (IsLeftPress(AShift) && ((leftDown && CanPressButton(vi, i)) || APrevPressed == i)) || heldCase) {
          state = ebsPressed;
          vi->DownButtonIndex = i;
        } else if (AShift.Empty() && !captureCase) {
          state = ebsHot;
          vi->HotButtonIndex = i;
        }
      }
    }
    // The handler comes before the native lookup, so the theme state follows the state it chose.
    if (vi->OnQueryButtonState) vi->OnQueryButtonState(vi, i, state);
    b->State = state;
    CalculateButtonNativeInfo(b);
  }
}

// Marks the outermost button on each side of the left and the right group. When the buttons fill
// the content and both groups exist, they meet in the middle, so their inner ends are not marked.
void TuiCustomEditViewData::SetButtonEnds(TuiCustomEditViewInfo* AViewInfo) {
  auto& infos = AViewInfo->ButtonInfos;
  const bool hasLeft = LeftButtonsLeftIndex >= 0, hasRight = RightButtonsLeftIndex >= 0;
  if (hasLeft) {
    infos[LeftButtonsLeftIndex]->LeftEnd = true;
    if (!(ButtonsFillContent && hasRight)) infos[LeftButtonsRightIndex]->RightEnd = true;
  }
  if (hasRight) {
    if (!(ButtonsFillContent && hasLeft)) infos[RightButtonsLeftIndex]->LeftEnd = true;
    infos[RightButtonsRightIndex]->RightEnd = true;
  }
  // From here on the buttons count as right ones, so GetClientExtent measures them all from the
  // right edge and the leftmost decides what is left.
  if (ButtonsFillContent)
    for (auto& b : infos) b->LeftAligned = false;
}

// ---- sizes ----

void TuiCustomEditViewData::MeasureButtonsArea(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo,
                                               TSize& ANonClientSize, TSize& AMinContentSize) {
  TuiCustomEditViewInfo* vi = AViewInfo;
  // The difference of the two rectangles is what the border takes, whatever the outer size: with
  // widths of 2 it is 4, even for an outer width of INT_MAX.
  ANonClientSize.cx = (vi->OuterRect.right - vi->OuterRect.left) - (vi->InnerArea.right - vi->InnerArea.left);
  ANonClientSize.cy = (vi->OuterRect.bottom - vi->OuterRect.top) - (vi->InnerArea.bottom - vi->InnerArea.top);
  AMinContentSize = TSize{0, 0};
  if (vi->ButtonCount() == 0) return;
  Integer tallest = 0;
  bool textFontSet = false;
  for (const auto& b : vi->ButtonInfos) {
    if (b->Kind == bkGlyph && IsGlyphAssigned(b->Glyph)) tallest = std::max<Integer>(tallest, b->Glyph->Height());
    if (FIsInplace && b->Kind == bkText) {
      if (!textFontSet) {
        ACanvas->SetFont(FStyle->ComposeVisibleFont());
        textFontSet = true;
      }
      tallest = std::max<Integer>(tallest, ACanvas->TextHeight(b->VisibleCaption));
    }
  }
  TRect extent;
  GetButtonsExtent(ACanvas, extent);
  // The border's height is subtracted because CalculateEditSize adds it again. With a tallest
  // content of 16, margins of 2 and 2, an offset of 4 and a border height of 4, the minimum is 16
  // + 4 + 4 - 4 = 20.
  const Integer height = tallest + extent.top + extent.bottom +
                         EditButtonsContentOffset(ACanvas, vi->ButtonInfos[0]->Style, vi->ButtonInfos[0]->NativeWanted) -
                         ANonClientSize.cy;
  AMinContentSize.cy = std::max<Integer>(height, 0);
}

// Without a view info it calculates a temporary one, freed on return, in a huge rectangle with no
// mouse button. That pass also overwrites Bounds, ContainerState and the button indexes of this
// object, so values kept there from a real calculation are lost.
void TuiCustomEditViewData::MeasureNonClientArea(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo,
                                                 TSize& ANonClientSize, TSize& AMinContentSize) {
  std::unique_ptr<TuiCustomEditViewInfo> temporary;
  if (AViewInfo == nullptr) {
    temporary.reset(CreateViewInfo());
    CalculateEditViewInfo(ACanvas, TRect{0, 0, INT_MAX, INT_MAX}, TPoint{-1, -1}, embNone, {}, temporary.get(), false);
    AViewInfo = temporary.get();
  }
  MeasureButtonsArea(ACanvas, AViewInfo, ANonClientSize, AMinContentSize);
}

// Adds the border to the larger of the content's size and the minimum the buttons need. A width of
// 0 or more is fixed: 100 with a border of 4 leaves 96 for the content, whose height may depend on
// it, and the result is 100 wide again. A negative width lets the content decide.
void CalculateEditSize(TuiCustomEditViewData* AViewData, TuiCanvas* ACanvas, const Variant& AValue, TSize& ASize,
                       Integer ARequestedWidth) {
  TSize nonClient{}, minContent{};
  AViewData->MeasureNonClientArea(ACanvas, nullptr, nonClient, minContent);
  const bool fixedWidth = ARequestedWidth >= 0;
  // The content's size comes in holding the width left for it (-1: free).
  TSize content{fixedWidth ? std::max<Integer>(ARequestedWidth - nonClient.cx, 0) : -1, 0};
  AViewData->GetEditContentSizeEx(ACanvas, AValue, content);
  content.cx = std::max(content.cx, minContent.cx);
  content.cy = std::max(content.cy, minContent.cy);
  ASize.cx = fixedWidth ? ARequestedWidth : nonClient.cx + content.cx;
  ASize.cy = nonClient.cy + content.cy;
  // Constraints belong to a control, so in-place edits and measurements without one skip them.
  if (AViewData->IsInplace() || AViewData->Edit == nullptr) return;
  if (TSizeConstraints* c = AViewData->Edit->Constraints()) {
    // A limit of 0 means none. The minimum is applied after the maximum and so wins if the two
    // conflict; both can also change a requested width.
    if (c->GetMaxHeight() != 0) ASize.cy = std::min<Integer>(ASize.cy, c->GetMaxHeight());
    if (c->GetMinHeight() != 0) ASize.cy = std::max<Integer>(ASize.cy, c->GetMinHeight());
    if (c->GetMaxWidth() != 0) ASize.cx = std::min<Integer>(ASize.cx, c->GetMaxWidth());
    if (c->GetMinWidth() != 0) ASize.cx = std::max<Integer>(ASize.cx, c->GetMinWidth());
  }
}
