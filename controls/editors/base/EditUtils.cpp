/*
 * Stateless helpers for input, sizes, frames, variants and regions. Results come back as return
 * values or through the caller's own size, rectangle or region.
 */
#include "controls/editors/base/EditUtils.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Rects.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WinUser.h"

// Whatever is neither left nor right counts as middle.
TShiftState MouseButtonToShift(TMouseButton AButton) {
  switch (AButton) {
    case TMouseButton::Left: return {ssLeft};
    case TMouseButton::Right: return {ssRight};
    default: return {ssMiddle};
  }
}

// Unlike MouseButtonToShift, an unknown code gives the empty set.
TShiftState UiMouseButtonToShift(Integer AButton) {
  switch (AButton) {
    case 1: return {ssLeft};
    case 2: return {ssRight};
    case 3: return {ssMiddle};
    default: return {};
  }
}

// The components are raised independently: 10 x 30 with 20 x 5 gives 20 x 30.
void EnlargeSize(SIZE& ASize, const SIZE& AOther) {
  if (ASize.cx < AOther.cx) ASize.cx = AOther.cx;
  if (ASize.cy < AOther.cy) ASize.cy = AOther.cy;
}

void DrawComplexFrameAndShrink(TuiCanvas* ACanvas, TRect& R, TColor ATopLeftColor, TColor ABottomRightColor) {
  ACanvas->PaintTwoColorFrame(R, ATopLeftColor, ABottomRightColor, uiBordersAll, 1);
  // The caller's rectangle moves inside the frame, so a second call nests: 0,0,50,20 becomes
  // 1,1,49,19.
  InflateRect(&R, -1, -1);
}

void DrawFrameAndShrink(TuiCanvas* ACanvas, TRect& R, TColor AColor) {
  ACanvas->FrameRect(R, AColor, 1, uiBordersAll);
  InflateRect(&R, -1, -1);
}

bool IsVariantEqualExact(const Variant& V1, const Variant& V2) {
  if (VarType(V1) != VarType(V2)) return false;
  // The types already match, so testing V1 covers both.
  if (VarIsEmpty(V1) || VarIsNull(V1)) return true;
  return VarCompareValue(V1, V2) == vrEqual;
}

bool IsSpaceChar(AnsiChar C) {
  switch (C) {
    case '\0': case '\t': case '\n': case '\f': case '\r': case ' ': return true;
    default: return false;
  }
}

bool IsRegionEmpty(HRGN ARegion) {
  RECT box;
  // A failed call returns ERROR, not NULLREGION, so an invalid handle counts as not empty.
  return GetRgnBox(ARegion, &box) == NULLREGION;
}

void CombineRegionOr(HRGN ARegion, HRGN AOther) { CombineRgn(ARegion, ARegion, AOther, RGN_OR); }

void SendKeyDown(TWinControl* AEdit, Word AKey) { SendMessage(AEdit->Handle(), WM_KEYDOWN, AKey, 0); }

void SendChar(TWinControl* AEdit, AnsiChar AChar) {
  // Going through Byte prevents sign extension: character 0xE0 arrives as 224, not as a negative
  // number.
  SendMessage(AEdit->Handle(), WM_CHAR, static_cast<Byte>(AChar), 0);
}
