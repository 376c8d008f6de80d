/*
 * Draws the box of a check box and answers the size, margin and state questions that go with it.
 * PaintCheckBox is the way in: a strip of user images draws the whole box and ends there.
 * Otherwise PaintBoxBorder draws either the complete themed box or just a frame, and for the
 * unthemed looks PaintBoxFace then fills the inside, by hand for the flat styles and through
 * DrawFrameControl for the rest. The flat styles take their check mark from one shared mask
 * bitmap, which BuildCheckMarkMask has to make before painting starts.
 */
#include "controls/editors/checkbox/CheckBoxPainting.h"

#include <algorithm>
#include <memory>

#include "controls/editors/base/EditUtils.h"
#include "controls/editors/painting/EditPaintHelpers.h"
#include "controls/framework/base/Theme.h"
#include "controls/framework/containers/Container.h"
#include "controls/framework/containers/ContainerViewInfo.h"
#include "controls/framework/painters/CustomPainter.h"
#include "controls/framework/painters/PainterResources.h"
#include "controls/framework/painters/WinXPPainter.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Rects.h"
#include "platform/ui/WinUser.h"
#include "controls/framework/base/Geometry.h"

namespace {
constexpr int BP_CHECKBOX = 3;
constexpr DWORD MarkThroughMaskRop = 0xB8074A;  // brush where the source is black, else the destination

// Owned here. uiCheckMarkMask hands out a bare pointer that is valid only until FreeCheckMarkMask.
std::unique_ptr<TBitmap> CheckMarkMask;


bool IsFlatFace(TuiEditBorderStyle AStyle) { return AStyle == ebsUltraFlat || AStyle == ebsOffice11; }

// Keeps the canvas clip region across a drawing step that narrows it.
struct TClipTo {
  TClipTo(TuiCanvas* ACanvas, const TRect& R) : Canvas(ACanvas) {
    Canvas->PushClipRegion();
    Canvas->IntersectClipRect(R);
  }
  ~TClipTo() { Canvas->PopClipRegion(); }
  TuiCanvas* Canvas;
};

// Cuts one cell out of the strip and draws it at the top left of R. In a strip 78 wide with 6
// cells a cell is 13 wide, so a pressed checked box uses cell 4 and copies from x = 52.
void PaintBoxGlyph(TuiCanvas* ACanvas, const TRect& R, TuiCheckBoxState ACheckState, Byte AButtonState,
                   Integer AGlyphCount, TBitmap* AGlyph, TColor ABackgroundColor) {
  const Integer cell = GlyphCellIndex(ACheckState, AButtonState, AGlyphCount);
  const Integer cellWidth = AGlyph->Width() / AGlyphCount;
  TBitmap part;
  part.Assign(AGlyph);
  part.SetSize(uiRectGetWidth(R), uiRectGetHeight(R));
  // Centres the cut vertically: a rectangle 13 high takes rows 1 to 13 of a strip 16 high.
  const Integer top = (AGlyph->Height() - uiRectGetHeight(R)) / 2;
  part.Canvas()->CopyRect(Rect(0, 0, uiRectGetWidth(R), uiRectGetHeight(R)), AGlyph->Canvas(),
                          Rect(cell * cellWidth, top, cell * cellWidth + uiRectGetWidth(R), top + uiRectGetHeight(R)));
  // clNone means no background at all, so it goes through as it is instead of being converted to a
  // real colour.
  const TColor background = ABackgroundColor == clNone ? clNone : static_cast<TColor>(ColorToRGB(ABackgroundColor));
  DrawEditGlyphCx(ACanvas, R.left, R.top, &part, AButtonState != cbbsDisabled, background);
}

// The Office 11 style has its own colour for a box at rest, so that case must be settled first.
// After it, a hot, pressed or focused box gets the hot border, as does an enabled one in the
// designer. A disabled box always ends with clBtnShadow.
TColor FlatFrameColor(TuiEditBorderStyle AStyle, Byte AButtonState, bool AFocused, bool ADesigning) {
  if (AStyle == ebsOffice11 && AButtonState == cbbsNormal && !ADesigning && !AFocused) return clBtnText;
  const bool highlighted = AButtonState == cbbsHot || AButtonState == cbbsPressed ||
                           (ADesigning && AButtonState != cbbsDisabled) || (AButtonState == cbbsNormal && AFocused);
  return highlighted ? GetHotBorderColor(AStyle == ebsOffice11) : clBtnShadow;
}

void PaintBoxBorder(TuiCanvas* ACanvas, TRect R, TuiCheckBoxState ACheckState, Byte AButtonState, bool AFocused,
                    bool ADesigning, TColor ABackgroundColor, TColor ABorderColor, bool ANative,
                    TuiEditBorderStyle AStyle) {
  // The theme part contains the frame, the face and the mark together, which is why PaintCheckBox
  // skips PaintBoxFace for a native box.
  if (ANative) {
    DrawThemeBackground(ThemeHandleFor(toButton), ACanvas->Handle(), BP_CHECKBOX,
                        CheckThemeState(ACheckState, AButtonState), R, nullptr);
    return;
  }
  const Integer m = GetBoxMargin(AStyle, false, false);
  // The band around the border belongs to the background. With clNone it is left as it is, so
  // whatever lies behind shows through.
  if (ABackgroundColor != clNone && m > 0) ACanvas->FrameRect(R, ABackgroundColor, m);
  InflateRect(&R, -m, -m);
  switch (AStyle) {
    case ebsSingle:
      ACanvas->FrameRect(R, ABorderColor);
      break;
    case ebsThick:
      ACanvas->FrameRect(R, ABorderColor, 2);
      break;
    case ebsFlat:
      ACanvas->DrawEdge(R, true, true);
      InflateRect(&R, -1, -1);
      ACanvas->FrameRect(R, clBtnFace);
      break;
    case ebs3D:
      ACanvas->DrawEdge(R, true, true);
      InflateRect(&R, -1, -1);
      DrawComplexFrameAndShrink(ACanvas, R, cl3DDkShadow, cl3DLight);
      break;
    case ebsUltraFlat:
    case ebsOffice11:
      ACanvas->FrameRect(R, FlatFrameColor(AStyle, AButtonState, AFocused, ADesigning));
      break;
    default:
      break;
  }
}

// Used for the flat styles only. At rest, a grayed box turns to the button face only under
// nssInactive; hot and pressed boxes ignore the check state and take the hot button colour.
TColor BoxFaceColor(TuiCheckBoxState ACheckState, TuiCheckBoxNullValueShowingStyle ANullStyle, Byte AButtonState,
                    TuiEditBorderStyle AStyle) {
  switch (AButtonState) {
    case cbbsDisabled:
      return clBtnFace;
    case cbbsNormal:
      return ACheckState == TuiCheckBoxState::cbsGrayed && ANullStyle == nssInactive ? clBtnFace : clWindow;
    default:
      return GetHotButtonColor(AButtonState == cbbsPressed, AStyle == ebsOffice11);
  }
}

void PaintCheckMark(TuiCanvas* ACanvas, const TRect& R, TColor AColor) {
  TBitmap* mask = uiCheckMarkMask();
  // Without the mask the box simply appears with no mark.
  if (mask == nullptr) return;
  TClipTo clip(ACanvas, R);
  ACanvas->Brush()->SetColor(AColor);
  HDC dc = ACanvas->Handle();
  // A monochrome source turns into colour through the destination's text and background colours:
  // black and white keep the raster operation's source bits all-zero and all-one.
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
  // R is the box already shrunk by 2 on each side, while the mask covers a whole check box with
  // its border. Stepping back by 2 lines the two up again, and the clip keeps the mark inside the
  // face.
  BitBlt(dc, R.left - 2, R.top - 2, mask->Width(), mask->Height(), mask->Canvas()->Handle(), 0, 0,
         MarkThroughMaskRop);
  // The canvas shares this device context with later drawing, so the two colours are put back.
  SetTextColor(dc, text);
  SetBkColor(dc, back);
}

void PaintBoxFace(TuiCanvas* ACanvas, const TRect& ABox, TuiCheckBoxState ACheckState,
                  TuiCheckBoxNullValueShowingStyle ANullStyle, Byte AButtonState, TuiEditBorderStyle AStyle) {
  TRect R = ABox;
  InflateRect(&R, -2, -2);
  if (IsFlatFace(AStyle)) {
    ACanvas->FillRect(R, BoxFaceColor(ACheckState, ANullStyle, AButtonState, AStyle));
    if (ACheckState == TuiCheckBoxState::cbsChecked)
      PaintCheckMark(ACanvas, R, AButtonState == cbbsDisabled ? clBtnShadow : clBtnText);
    else if (ACheckState == TuiCheckBoxState::cbsGrayed && ANullStyle == nssGrayedChecked)
      PaintCheckMark(ACanvas, R, clBtnShadow);
    return;
  }
  TClipTo clip(ACanvas, R);
  // The frame control's own border lies outside the clip: only its inside shows.
  TRect control = R;
  // Growing by 2 undoes the shrink above, so the frame control is laid out over the full box.
  InflateRect(&control, 2, 2);
  DrawFrameControl(ACanvas->Handle(), &control, DFC_BUTTON,
                   ClassicCheckFlags(ACheckState, ANullStyle, AButtonState, AStyle));
}
}  // namespace

int CheckThemeState(TuiCheckBoxState ACheckState, Byte AButtonState) {
  // Relies on the numeric order of both enums: a pressed checked box gives 4 * 1 + 2 + 1 = 7, a
  // disabled grayed one 4 * 2 + 3 + 1 = 12.
  return 4 * static_cast<int>(ACheckState) + AButtonState + 1;
}

TuiEditBorderStyle MapBoxBorderStyle(Byte AHotTrackState, TuiEditBorderStyle AStyle) {
  // Only three styles have a heavier neighbour to move to; the others keep their look when
  // selected.
  if (AHotTrackState != 2) return AStyle;
  switch (AStyle) {
    case ebsNone:
      return ebsFlat;
    case ebsSingle:
      return ebsThick;
    case ebsFlat:
      return ebs3D;
    default:
      return AStyle;
  }
}

Integer GetBoxMargin(TuiEditBorderStyle ABorderStyle, bool ANative, bool AHasGlyph) {
  if (ANative || AHasGlyph) return 0;
  // The margin and the border together take up 2 pixels, so a border 1 wide leaves a band of 1.
  return 2 - BorderStyleWidth(static_cast<TuiContainerBorderStyle>(ABorderStyle));
}

TSize GetBoxSize(TuiCanvas* ACanvas, bool ANative, TBitmap* AGlyph, Integer AGlyphCount, bool AGlyphUsable) {
  // The glyph wins over the theme here just as it does in PaintCheckBox, so the measured size fits
  // what is drawn. AGlyphUsable must imply a bitmap and a count above zero, since both are used
  // unchecked.
  if (AGlyphUsable) return TSize{AGlyph->Width() / AGlyphCount, AGlyph->Height()};
  if (ThemedDrawingApplies(ANative, toButton)) return TuiWinXPLookAndFeelPainter::Instance()->CheckBoxExtent();
  return TuiCustomLookAndFeelPainter::Instance()->CheckBoxExtent();
}

Integer GlyphCellIndex(TuiCheckBoxState ACheckState, Byte AButtonState, Integer AGlyphCount) {
  Integer index = static_cast<Integer>(ACheckState);
  if (AButtonState == cbbsPressed) index += 3;
  // With 3 cells a pressed grayed box gives 2 + 3 = 5, which folds back to 2, its normal cell.
  // With 2 cells a grayed box stays at 2, past the end, and the next step sends it to cell 0.
  if (index >= AGlyphCount && index > 2) index %= 3;
  // A strip of one or two cells has no cell for every state: its first one stands in.
  if (index >= AGlyphCount) index = 0;
  return index;
}

UINT ClassicCheckFlags(TuiCheckBoxState ACheckState, TuiCheckBoxNullValueShowingStyle ANullStyle,
                       Byte AButtonState, TuiEditBorderStyle ABorderStyle) {
  UINT flags = 0;
  // A disabled box only distinguishes marked from unmarked, and a grayed one counts as marked
  // under nssGrayedChecked alone. A hot box gets the same flags as one at rest.
  if (AButtonState == cbbsDisabled) {
    const bool marked = ACheckState == TuiCheckBoxState::cbsChecked ||
                        (ACheckState == TuiCheckBoxState::cbsGrayed && ANullStyle == nssGrayedChecked);
    flags = marked ? 0x608 : 0x308;
  } else {
    switch (ACheckState) {
      case TuiCheckBoxState::cbsChecked:
        flags = DFCS_CHECKED;
        break;
      case TuiCheckBoxState::cbsGrayed:
        flags = DFCS_BUTTON3STATE;
        if (ANullStyle == nssInactive) flags |= DFCS_INACTIVE;
        if (ANullStyle == nssGrayedChecked) flags |= DFCS_CHECKED;
        break;
      default:
        break;
    }
    if (AButtonState == cbbsPressed) flags |= DFCS_PUSHED;
  }
  if (ABorderStyle != ebs3D) flags |= DFCS_FLAT;
  return flags;
}

void PaintCheckBox(TuiCanvas* ACanvas, const TRect& R, TuiCheckBoxState ACheckState,
                   TuiCheckBoxNullValueShowingStyle ANullStyle, bool AFocused, bool ADesigning,
                   bool ABackgroundOpaque, TColor ABackgroundColor, TColor ABorderColor, bool ANative,
                   TuiEditBorderStyle ABorderStyle, Integer AGlyphCount, TBitmap* AGlyph, Byte AButtonState) {
  // From here on clNone stands for a see-through background, for the glyph as well as for the
  // border's band.
  if (!ABackgroundOpaque) ABackgroundColor = clNone;
  // Done before a look is chosen, so the strip, the theme and the classic face all show a plain
  // unchecked box.
  if (ACheckState == TuiCheckBoxState::cbsGrayed && ANullStyle == nssUnchecked)
    ACheckState = TuiCheckBoxState::cbsUnchecked;
  if (AGlyphCount > 0 && IsGlyphAssigned(AGlyph)) {
    PaintBoxGlyph(ACanvas, R, ACheckState, AButtonState, AGlyphCount, AGlyph, ABackgroundColor);
    return;
  }
  PaintBoxBorder(ACanvas, R, ACheckState, AButtonState, AFocused, ADesigning, ABackgroundColor, ABorderColor, ANative,
                 ABorderStyle);
  if (!ANative) PaintBoxFace(ACanvas, R, ACheckState, ANullStyle, AButtonState, ABorderStyle);
}

void BuildCheckMarkMask() {
  // A second call keeps the mask already built.
  if (CheckMarkMask) return;
  const TSize size = uiFixedCheckSize();
  auto mask = std::make_unique<TBitmap>();
  mask->SetMonochrome(true);
  mask->SetSize(size.cx, size.cy);
  HBITMAP sheet = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, sheet);
  TCanvas* out = mask->Canvas();
  // The system sheet holds the unchecked box at x = 0 and the checked one a cell to its right.
  // Pixels alike in both become white and only the mark's own pixels black, which is the colour
  // the raster operation lets the brush through.
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      out->SetPixel(x, y, GetPixel(dc, x, y) == GetPixel(dc, x + size.cx, y) ? clWhite : clBlack);
  // A bitmap cannot be deleted properly while it is selected into a device context, so the old one
  // goes back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(sheet);
  CheckMarkMask = std::move(mask);
}

// Afterwards flat boxes paint without a mark until the mask is built again.
void FreeCheckMarkMask() { CheckMarkMask.reset(); }

TBitmap* uiCheckMarkMask() { return CheckMarkMask.get(); }
