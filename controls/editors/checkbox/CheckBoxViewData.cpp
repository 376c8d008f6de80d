/*
 * Turns the check box's properties, style, mouse and key state into the rectangles and states its
 * view info paints from. CalculateEditViewInfo settles alignment, border and glyph, lays out box
 * and caption, then derives the button state and the focus rectangle, each step reading what the
 * earlier ones stored. EditValueToDrawValue adds the check state and computes the focus rectangle
 * again. MeasureButtonsArea reads the laid-out box and text bounds, so those must be in place
 * before it uses them.
 */
#include "controls/editors/checkbox/CheckBoxViewData.h"

#include <algorithm>

#include "controls/editors/checkbox/CheckBoxViewHost.h"
#include "controls/editors/painting/EditPaintHelpers.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/canvas/TextLayout.h"
#include "platform/ui/Rects.h"
#include "controls/framework/base/Geometry.h"

DEFINE_METACLASS(TuiCustomCheckBoxViewData)

TClass TuiCustomCheckBoxProperties::ViewDataClass() { return TuiCustomCheckBoxViewData::StaticClass(); }
TClass TuiCustomCheckBoxProperties::ViewInfoClass() { return TuiCustomCheckBoxViewInfo::StaticClass(); }
TuiCustomEditViewData* TuiCustomCheckBoxProperties::CreateViewDataFor(TuiCustomEditStyle* AStyle, bool AIsInplace) {
  return new TuiCustomCheckBoxViewData(this, AStyle, AIsInplace);
}

namespace {
}  // namespace

TuiTextFlags TuiCustomCheckBoxViewData::GetCaptionFlags() {
  TuiCustomCheckBoxProperties* props = CheckProperties();
  // A right-aligned box keeps its caption left-aligned in the room before it.
  TuiTextFlags flags = props->GetHorzAlignment() == taCenter ? tfAlignHCenter : tfAlignLeft;
  flags |= tfSingleLine | tfShowPrefix;
  if (props->GetMultiLine()) flags = (flags & ~tfSingleLine) | tfNoClip | tfWordBreak;
  // Only a standalone multi-line caption starts at the top; in place even a wrapping one is
  // centred vertically.
  flags |= props->GetMultiLine() && !IsInplace() ? tfAlignTop : tfAlignVCenter;
  return flags;
}

void TuiCustomCheckBoxViewData::CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                                      TuiEditMouseButton AButton, TShiftState AShift,
                                                      TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  TuiCustomEditViewData::CalculateEditViewInfo(ACanvas, ABounds, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  auto* vi = static_cast<TuiCustomCheckBoxViewInfo*>(AViewInfo);
  TuiCustomCheckBoxProperties* props = CheckProperties();
  // Null when there is no editor or it is not a check box host; the caption then keeps the text
  // already in the view info and the space key plays no part.
  auto* host = dynamic_cast<IuiCheckBoxViewHost*>(Edit);
  // The caption is painted here, never by an inner edit.
  vi->InnerEditVisible = true;
  vi->SelectionBar = false;
  vi->PopupShown = false;
  vi->TextFlags = GetCaptionFlags();
  TRect offsets;
  GetTextOffsets(offsets);
  vi->TextBounds = vi->InnerArea;
  vi->TextBounds.left += offsets.left;
  vi->TextBounds.top += offsets.top;
  vi->TextBounds.right -= offsets.right;
  vi->TextBounds.bottom -= offsets.bottom;
  if (host != nullptr) vi->DisplayText = host->CaptionText();

  vi->BoxAlignment = props->GetHorzAlignment();
  // Must follow the caption assignment above: an in-place box without a caption is centred unless
  // the properties insist on their own alignment.
  if (IsInplace() && !props->GetUseAlignmentWhenInplace() && vi->DisplayText.empty()) vi->BoxAlignment = taCenter;
  vi->BoxBorderStyle = MapBoxBorderStyle(static_cast<Byte>(vi->HotTrackState), GetStyle()->GetBorderStyle());
  vi->BoxGlyph = props->AssignedGlyph();
  vi->BoxGlyphCount = props->GetGlyphCount();
  vi->BoxNullStyle = props->GetNullStyle();
  vi->GlyphUsable = vi->BoxGlyphCount > 0 && IsGlyphAssigned(vi->BoxGlyph);
  vi->BoxMargin = GetBoxMargin(vi->BoxBorderStyle, vi->NativeStyle, vi->GlyphUsable);
  LayOutBoxAndText(vi, GetBoxSize(ACanvas, vi->NativeStyle, vi->BoxGlyph, vi->BoxGlyphCount, vi->GlyphUsable));

  // The old state is read before it is overwritten because it tells a continued press from a drag.
  // With the left button held, a move over the box stays pressed only if it was pressed before;
  // once the mouse leaves, the state turns normal, and coming back with the button still down does
  // not press it again. Disabled outranks the space key, which outranks design mode and the mouse.
  // A further key in AShift, such as Ctrl, gives neither hot nor pressed.
  const Byte previous = vi->BoxButtonState;
  if (!Enabled)
    vi->BoxButtonState = cbbsDisabled;
  else if (host != nullptr && host->SpaceHeld())
    vi->BoxButtonState = cbbsPressed;
  else if (InDesignMode || !PtInRect(&vi->InsideBorderRect, P))
    vi->BoxButtonState = cbbsNormal;
  else if (AShift.Empty())
    vi->BoxButtonState = cbbsHot;
  else if (AShift == TShiftState{ssLeft} && (AButton == embLeft || previous == cbbsPressed))
    vi->BoxButtonState = cbbsPressed;
  else
    vi->BoxButtonState = cbbsNormal;
  vi->CaptionEnabled = Enabled;
  ComputeFocusBounds(ACanvas, vi);
  if (IsInplace() && vi->BoxBorderStyle == ebsSingle)
    vi->BorderColor = vi->BoxButtonState == cbbsHot || (InDesignMode && vi->BoxButtonState != cbbsDisabled)
                          ? clHighlight
                          : clBtnShadow;
  vi->TextColorAssigned = GetStyle()->ValueIsAssigned(csvTextColor);
}

// A becomes the box and T the caption, both cut from the inner area. Standalone and left-aligned,
// an inner area of (0,0)-(100,20) with a 13 by 13 box insets A to (2,2)-(98,18), centres it
// vertically by (16 - 13) / 2 = 1, and ends with the box at (2,3)-(15,16) and the caption at
// (18,1)-(98,18).
void TuiCustomCheckBoxViewData::LayOutBoxAndText(TuiCustomCheckBoxViewInfo* AViewInfo, const TSize& ABoxSize) {
  TRect A = AViewInfo->InnerArea, T = AViewInfo->InnerArea;
  if (IsInplace()) {
    if (AViewInfo->BoxAlignment == taLeftJustify) {
      T.right -= 2;
      A.left += 2;
    } else if (AViewInfo->BoxAlignment == taRightJustify) {
      T.left += 2;
      A.right -= 2;
    }
    TRect offsets;
    GetTextOffsets(offsets);
    T.top += offsets.top;
    T.bottom -= offsets.bottom;
  } else {
    InflateRect(&T, -2, -2);
    T.top -= 1;
    InflateRect(&A, -2, -2);
  }
  // A box as tall as the room or taller is not moved; it takes the height there is.
  if (ABoxSize.cy < uiRectGetHeight(A)) {
    A.top += (uiRectGetHeight(A) - ABoxSize.cy) / 2;
    A.bottom = A.top + ABoxSize.cy;
  }
  if (ABoxSize.cx >= uiRectGetWidth(A)) {
    T.right = T.left;  // no room for a caption
  } else {
    switch (AViewInfo->BoxAlignment) {
      // T keeps its full width beneath the box here; PaintBackground leaves the caption out for
      // this alignment.
      case taCenter:
        A.left += (uiRectGetWidth(A) - ABoxSize.cx) / 2;
        A.right = A.left + ABoxSize.cx;
        break;
      case taLeftJustify:
        A.right = A.left + ABoxSize.cx;
        T.left = A.right + 3;
        break;
      default:
        A.left = A.right - ABoxSize.cx;
        T.right = A.left - 3;
        break;
    }
  }
  // Room for the embossed disabled caption.
  if (!Enabled && !DrawsNatively(GetStyle()->GetLookAndFeel())) {
    T.right += 1;
    T.bottom += 1;
  }
  AViewInfo->TextBounds = T;
  AViewInfo->BoxBounds = A;
}

// An empty FocusBounds means no focus frame, so it is cleared before anything else. A standalone
// box gets a frame only when it is not centred, an in-place one only when it is centred and
// epoAutoFlag is set. Past the early return, centred therefore implies in place.
void TuiCustomCheckBoxViewData::ComputeFocusBounds(TuiCanvas* ACanvas, TuiCustomCheckBoxViewInfo* AViewInfo) {
  TuiCustomCheckBoxViewInfo* vi = AViewInfo;
  vi->ApplyInteriorColor(GetStyle()->GetColor());
  vi->FocusBounds = TRect{};
  const bool centred = vi->BoxAlignment == taCenter;
  const bool shows = vi->Focused && ((!IsInplace() && !centred) ||
                                     (IsInplace() && centred && (vi->PaintOptions & epoAutoFlag) != 0));
  if (!shows) return;
  TRect& F = vi->FocusBounds;
  if (centred) {
    F = vi->InnerArea;
    InflateRect(&F, -1, -1);
  } else if (!vi->DisplayText.empty()) {
    F = vi->TextBounds;
    // Without the full focus rectangle the frame hugs the measured text, which needs the caption's
    // own font on the canvas first.
    if (!CheckProperties()->GetFullFocusRect()) {
      if (vi->Font) ACanvas->SetFont(vi->Font);
      ACanvas->TextExtent(vi->DisplayText, F, static_cast<TuiTextFlags>(vi->TextFlags));
    }
    InflateRect(&F, 1, 1);
  } else {
    return;
  }
  if (IsRectEmpty(&F)) return;
  if (centred) {
    F.top = std::max(F.top, vi->InnerArea.top);
    F.bottom = std::min(F.bottom, vi->InnerArea.bottom);
  } else {
    const TRect& T = vi->TextBounds;
    // Measured text can be wider than its room, so the frame is held to one pixel around the
    // caption. With a caption from 18 to 98 and text 120 wide, the frame runs from 17 to 139 and
    // is cut back to 99, or further if the border is nearer.
    F.left = std::max(F.left, T.left - 1);
    F.top = std::max(F.top, T.top - 1);
    F.right = std::min({F.right, T.right + 1, vi->InsideBorderRect.right - 1});
    F.bottom = std::min(F.bottom, T.bottom + 1);
  }
}

void TuiCustomCheckBoxViewData::EditValueToDrawValue(TuiCanvas* ACanvas, const Variant& AValue,
                                                     TuiCustomEditViewInfo* AViewInfo) {
  auto* vi = static_cast<TuiCustomCheckBoxViewInfo*>(AViewInfo);
  // A preview shows a checked box whatever the value is.
  vi->BoxCheckState = Preview ? TuiCheckBoxState::cbsChecked : CheckProperties()->CheckStateOf(AValue);
  if (IsInplace()) vi->DisplayText.clear();
  ComputeFocusBounds(ACanvas, vi);
}

// Measured as text editors measure their content: in a width limit the caption breaks into rows (a
// word too long for a row breaks inside it), as many as ALineCount allows when it is positive, each
// as high as "Zg"; without a limit one row.
Integer TuiCustomCheckBoxViewData::MeasureCaptionHeight(TuiCanvas* ACanvas, const AnsiString& AText,
                                                        Integer AWidthLimit, Integer ALineCount) {
  ACanvas->SetFont(GetStyle()->ComposeVisibleFont());
  const Integer rowHeight = ACanvas->TextHeight("Zg");
  const Integer flags = static_cast<Integer>(CanvasFlagsToTextOutFlags(GetCaptionFlags()) | uitfCharBreak);
  Integer height =
      AWidthLimit >= 0 ? WrappedTextHeight(ACanvas, AText, AWidthLimit, false, flags, ALineCount, rowHeight) : rowHeight;
  // Text that measures to no height gets no extras either, so it adds nothing to the editor's
  // size.
  if (height > 0) {
    TSize extras;
    GetTextExtras(extras);
    height += extras.cy;
  }
  return height;
}

void TuiCustomCheckBoxViewData::MeasureButtonsArea(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo,
                                                   TSize& ANonClientSize, TSize& AMinContentSize) {
  TuiCustomEditViewData::MeasureButtonsArea(ACanvas, AViewInfo, ANonClientSize, AMinContentSize);
  auto* vi = static_cast<TuiCustomCheckBoxViewInfo*>(AViewInfo);
  TSize S{uiRectGetWidth(vi->BoxBounds), uiRectGetHeight(vi->BoxBounds)};
  if (IsInplace()) {
    if (vi->BoxAlignment != taCenter && !vi->DisplayText.empty()) {
      ACanvas->SetFont(GetStyle()->ComposeVisibleFont());
      // The text width plus everything outside the caption on both sides, which takes in the box
      // whichever side it is on. If the outer rectangle spans 0 to 100 and the caption 18 to 98,
      // text 50 wide asks for 50 + 18 + 2 = 70.
      S.cx = ACanvas->TextWidth(StripHotkeyPrefixes(vi->DisplayText)) + (vi->TextBounds.left - vi->OuterRect.left) +
             (vi->OuterRect.right - vi->TextBounds.right);
    } else {
      S.cx += 4;
    }
    // One pixel above and below, less the box's own margin: a margin of 0 adds 2, a margin of 1
    // adds nothing.
    S.cy += (1 - vi->BoxMargin) * 2;
  } else {
    // Matches the two-pixel inset LayOutBoxAndText takes at top and bottom of a standalone editor.
    S.cy += 4;
  }
  auto* host = dynamic_cast<IuiCheckBoxViewHost*>(Edit);
  const AnsiString sample = CheckProperties()->GetHorzAlignment() == taCenter || IsInplace() || host == nullptr
                                ? AnsiString("Gg")
                                : StripHotkeyPrefixes(host->CaptionText());
  // The editor asks for the width its caption has now; without an editor nothing limits it.
  Integer widthLimit = -1, lineCount = 1;
  if (host != nullptr) {
    TSize request{};
    Integer heightLimit = -1;
    host->GetSizeRequest(request, heightLimit, lineCount);
    widthLimit = request.cx;
    if (!Enabled && !DrawsNatively(GetStyle()->GetLookAndFeel())) --widthLimit;  // the embossed pixel
  }
  // Box and caption lie side by side, so the taller one decides the height.
  S.cy = std::max(S.cy, MeasureCaptionHeight(ACanvas, sample, widthLimit, lineCount));
  ANonClientSize.cx += S.cx;
  ANonClientSize.cy += S.cy;
}
