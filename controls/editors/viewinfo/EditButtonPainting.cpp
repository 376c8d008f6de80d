// The editor buttons of every style: border, background and content (dots, arrow, glyph, caption).
#include <algorithm>
#include <memory>

#include "controls/editors/painting/EditPaintHelpers.h"
#include "controls/editors/viewinfo/EditViewInfo.h"
#include "controls/framework/base/Theme.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/painters/CustomPainter.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Rects.h"

namespace {

// Joined in DrawButtonContent with one horizontal alignment flag, so none is set here.
constexpr TuiTextFlags kCaptionFlags = tfAlignVCenter | tfSingleLine | tfShowPrefix | tfEndEllipsis;  // 0xA60

// Right and bottom are one past the last pixel, so a rectangle from 3 to 20 is 17 wide.
Integer WidthOf(const TRect& R) { return R.right - R.left; }
Integer HeightOf(const TRect& R) { return R.bottom - R.top; }

// A one-pixel outline in C; R shrinks by one.
void Frame(TuiCanvas* ACanvas, TRect& R, TColor C) { DrawBorderLines(ACanvas, R, uiBordersAll, C); }

// Top and left in A, bottom and right in B; R shrinks by one.
void ComplexFrame(TuiCanvas* ACanvas, TRect& R, TColor A, TColor B) {
  // The two polylines share no point: for a rectangle from 0,0 to 10,10, A runs 0,9 to 0,0 to 9,0
  // and B runs 9,1 to 9,9 to 1,9. The top right and bottom left corners therefore keep colour A.
  TRect r = R;
  DrawPolyLineEx(ACanvas, {TPoint{r.left, r.bottom - 1}, TPoint{r.left, r.top}, TPoint{r.right - 1, r.top}}, false, A);
  DrawPolyLineEx(ACanvas, {TPoint{r.right - 1, r.top + 1}, TPoint{r.right - 1, r.bottom - 1}, TPoint{r.left + 1, r.bottom - 1}},
                 false, B);
  InflateRect(&R, -1, -1);
}

// R goes on by reference, because the border methods chain these calls and each must start from
// the rectangle the one before it left.
void Lines(TuiCanvas* ACanvas, TRect& R, TuiBorders ASides, TColor C) { DrawBorderLines(ACanvas, R, ASides, C); }

bool IsPressedOrHot(const TuiEditButtonViewInfo* B) { return B->State == ebsPressed || B->State == ebsHot; }

// Office 2003 gradient pairs: normal, pressed, hot.
void GradientColors(TuiEditButtonState AState, TColor& A, TColor& B) {
  // Each pair takes two neighbouring entries: 24 and 25 when pressed, 22 and 23 when hot, 0 and 1
  // otherwise. A disabled button would get the normal pair, but DrawButtonBackground keeps it away
  // from here.
  const int first = AState == ebsPressed ? 24 : AState == ebsHot ? 22 : 0;
  A = Office11Colors[first];
  B = Office11Colors[first + 1];
}

// The drop-down arrow comes from the standard painter whatever the button's style, so only its
// colour and rectangle vary.
const TuiCustomLookAndFeelPainter* ArrowPainter() { return LookAndFeelPainters().ByKind[lfStandard]; }

}  // namespace

void TuiCustomEditViewInfo::DrawButtons(TuiCanvas* ACanvas) {
  // The flag stops a second entry while the loop runs, for instance when an event handler causes
  // the same view info to paint its buttons again. The host, when there is one, can also turn the
  // painting down for this device context.
  if (FPaintingButtons || (Edit && Edit->SkipButtonsPaint(ACanvas->Handle()))) return;
  FPaintingButtons = true;
  try {
    for (Integer i = 0; i < ButtonCount(); ++i) DrawEditButton(ACanvas, i);
  } catch (...) {
    // Without this reset, one exception from a handler would leave the flag set and every later
    // call would return at once.
    FPaintingButtons = false;
    throw;
  }
  FPaintingButtons = false;
}

void TuiCustomEditViewInfo::DrawEditButton(TuiCanvas* ACanvas, Integer AIndex) {
  TuiEditButtonViewInfo* b = ButtonInfos[AIndex].get();
  // Set even for a button that is not visible, since DiffersFrom compares this colour and the
  // border methods use it for transparent buttons.
  b->BackgroundColor = InteriorColor;
  if (IsRectEmpty(&b->VisibleBounds)) return;
  const TRect& inside = InsideBorderRect;
  // Clipping is needed only when the button reaches past the editor's inner edge: with
  // inside.right at 100 and Bounds.right at 104, the last four columns must not be painted over
  // the border.
  const bool sticksOut = b->Bounds.left < inside.left || b->Bounds.top < inside.top ||
                         b->Bounds.right > inside.right || b->Bounds.bottom > inside.bottom;
  if (sticksOut) {
    ACanvas->SaveDC();
    ACanvas->IntersectClipRect(b->VisibleBounds);
  }
  // The clip is already in force here, so it binds a handler as well as the default painting. A
  // handler that reports the button as handled replaces border, background and content together.
  if (!FireDrawButton(ACanvas, AIndex)) PaintEditButtonFace(ACanvas, AIndex);
  if (sticksOut) ACanvas->RestoreDC();
}

// The order of the three steps matters. The border step picks the colours, shrinks r to the area
// left for the background and sets the content rectangle; the background then fills r, and the
// content goes on top.
void TuiCustomEditViewInfo::PaintEditButtonFace(TuiCanvas* ACanvas, Integer AIndex) {
  TuiEditButtonViewInfo* b = ButtonInfos[AIndex].get();
  // These colours stand when a border handler or a border method does not set its own.
  TColor textColor = clBtnText, background = clBtnFace;
  TRect r = b->Bounds;
  // Glyph buttons are composed off screen: the glyph's transparent pixels then show the face.
  std::unique_ptr<TBitmap> buffer;
  // Declared after the bitmap so that it is destroyed first, also when an exception leaves the
  // method.
  std::unique_ptr<TuiCanvas> canvas;
  if (b->Kind == bkGlyph && IsGlyphAssigned(b->Glyph)) {
    buffer = std::make_unique<TBitmap>();
    buffer->SetPixelFormat(pf24bit);
    buffer->SetSize(WidthOf(r), HeightOf(r));
    canvas = std::make_unique<TuiCanvas>(buffer->Canvas());
    canvas->SetFont(ACanvas->Font());
    // Lets the painting below keep using the editor's coordinates: for a button at 120,2 that
    // point lands on pixel 0,0 of the bitmap.
    canvas->SetWindowOrigin(TPoint{r.left, r.top});
  } else {
    canvas = std::make_unique<TuiCanvas>(ACanvas->Canvas());
  }
  TRect content{};
  DrawButtonBorderByStyle(canvas.get(), AIndex, background, textColor, content, r);
  // An empty r means the border used up the whole button, so neither the handler nor the default
  // background is called.
  if (!IsRectEmpty(&r) && !FireDrawButtonBackground(canvas.get(), r, AIndex)) {
    if (b->NativeWanted) DrawNativeButtonBackground(canvas.get(), b, r);
    else DrawButtonBackground(canvas.get(), b, background, r);
  }
  // A border step can leave this empty to suppress the content, as the native combo button does.
  if (!IsRectEmpty(&content)) {
    const bool pressedShift = b->State == ebsPressed && (ContentFlags & 2) != 0;
    DrawButtonContent(canvas.get(), AIndex, pressedShift, background, textColor, content);
  }
  if (buffer) {
    // The origin goes back to zero and the canvas is released before the bitmap is copied, so that
    // the shifted coordinates do not affect the copy.
    canvas->SetWindowOrigin(TPoint{0, 0});
    canvas.reset();
    ACanvas->Draw(b->Bounds.left, b->Bounds.top, buffer.get());
  }
}

// ABoundsRect comes in as the whole button and goes out as the part still to be filled.
// AContentRect starts as the whole button, so a handler that sets only its handled flag leaves the
// content unrestricted.
void TuiCustomEditViewInfo::DrawButtonBorderByStyle(TuiCanvas* ACanvas, Integer AIndex, TColor& ABackgroundColor,
                                                    TColor& ATextColor, TRect& AContentRect, TRect& ABoundsRect) {
  TuiEditButtonViewInfo* b = ButtonInfos[AIndex].get();
  AContentRect = ABoundsRect;
  if (FireDrawButtonBorder(ACanvas, AIndex, ABoundsRect, AContentRect)) return;
  // A non-zero native state wins over every style, so the switch below serves only buttons without
  // one.
  if (b->NativeState != 0) {
    DrawNativeButtonBorder(ACanvas, b, ABackgroundColor, ATextColor, AContentRect, ABoundsRect);
    return;
  }
  TuiEditButtonStyle style = b->Style;
  // Only the local copy changes: a hot or pressed simple button borrows the flat border, while the
  // later steps still read btsSimple from the button.
  if (style == btsSimple && IsPressedOrHot(b)) style = btsFlat;
  switch (style) {
    case bts3D: DrawButtonBorder3D(ACanvas, b, ABackgroundColor, ATextColor, AContentRect, ABoundsRect); break;
    case btsFlat: DrawButtonBorderFlat(ACanvas, b, ABackgroundColor, ATextColor, AContentRect, ABoundsRect); break;
    case btsSimple: DrawButtonBorderSimple(ACanvas, b, ABackgroundColor, ATextColor, AContentRect, ABoundsRect); break;
    case btsHotFlat:
      DrawButtonBorderHotFlat(ACanvas, b, ABackgroundColor, ATextColor, AContentRect, ABoundsRect);
      break;
    case btsUltraFlat:
    case btsOffice11:
      DrawButtonBorderUltraFlat(ACanvas, b, ABackgroundColor, ATextColor, AContentRect, ABoundsRect,
                                style == btsOffice11);
      break;
    // No border is drawn, so ABoundsRect keeps its full size and the background covers the whole
    // button.
    default:
      ABackgroundColor = b->Transparent ? b->BackgroundColor : clBtnFace;
      AContentRect = ABoundsRect;
      break;
  }
}

void TuiCustomEditViewInfo::DrawButtonBorder3D(TuiCanvas* ACanvas, TuiEditButtonViewInfo* B, TColor& ABackgroundColor,
                                               TColor& ATextColor, TRect& AContentRect, TRect& ABoundsRect) {
  ABackgroundColor = B->Transparent ? B->BackgroundColor : clBtnFace;
  // Both branches take two pixels off each side, so a 20 by 20 button has a 16 by 16 content area
  // whether pressed or not, and the content does not jump when the state changes.
  if (B->State == ebsPressed) {
    Frame(ACanvas, ABoundsRect, clBtnShadow);
    Frame(ACanvas, ABoundsRect, ABackgroundColor);
  } else {
    ComplexFrame(ACanvas, ABoundsRect, cl3DLight, cl3DDkShadow);
    ComplexFrame(ACanvas, ABoundsRect, clBtnHighlight, clBtnShadow);
  }
  ATextColor = clBtnText;
  AContentRect = ABoundsRect;
}

void TuiCustomEditViewInfo::DrawButtonBorderFlat(TuiCanvas* ACanvas, TuiEditButtonViewInfo* B,
                                                 TColor& ABackgroundColor, TColor&, TRect& AContentRect,
                                                 TRect& ABoundsRect) {
  ABackgroundColor = B->Transparent ? B->BackgroundColor : clBtnFace;
  // The bevel sits between two lines in the background colour, one on its left and one on its
  // right. Each step works on what the last one left, so they cannot be reordered. Pressing swaps
  // the two bevel colours, which makes the button look sunken.
  Lines(ACanvas, ABoundsRect, {bLeft}, ABackgroundColor);
  if (B->State == ebsPressed) ComplexFrame(ACanvas, ABoundsRect, clBtnShadow, clBtnHighlight);
  else ComplexFrame(ACanvas, ABoundsRect, clBtnHighlight, clBtnShadow);
  Lines(ACanvas, ABoundsRect, {bRight}, ABackgroundColor);
  AContentRect = ABoundsRect;
}

void TuiCustomEditViewInfo::DrawButtonBorderSimple(TuiCanvas* ACanvas, TuiEditButtonViewInfo* B,
                                                   TColor& ABackgroundColor, TColor&, TRect& AContentRect,
                                                   TRect& ABoundsRect) {
  ABackgroundColor = B->Transparent ? B->BackgroundColor : clBtnFace;
  // This tests the editor's transparency, not the button's. A transparent editor gets no outline
  // but loses the same one pixel, so the layout is equal in both cases.
  if (!Transparent) Frame(ACanvas, ABoundsRect, B->BackgroundColor);
  else InflateRect(&ABoundsRect, -1, -1);
  Lines(ACanvas, ABoundsRect, {bLeft, bRight}, ABackgroundColor);
  AContentRect = ABoundsRect;
}

void TuiCustomEditViewInfo::DrawButtonBorderHotFlat(TuiCanvas* ACanvas, TuiEditButtonViewInfo* B,
                                                    TColor& ABackgroundColor, TColor& ATextColor,
                                                    TRect& AContentRect, TRect& ABoundsRect) {
  // Indexed by TuiEditButtonState, so the entries must stay in the order disabled, normal,
  // pressed, hot.
  static constexpr TColor kByState[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
  ABackgroundColor = B->Transparent ? B->BackgroundColor : kByState[B->State];
  // A left-aligned button with RightEnd, or another button with LeftEnd, gets a full outline. The
  // rest leave one side in the background colour: the right side when left-aligned, otherwise the
  // left.
  if ((B->LeftAligned && B->RightEnd) || (!B->LeftAligned && B->LeftEnd)) {
    Frame(ACanvas, ABoundsRect, clBtnShadow);
  } else if (B->LeftAligned) {
    Lines(ACanvas, ABoundsRect, {bLeft, bTop, bBottom}, clBtnShadow);
    Lines(ACanvas, ABoundsRect, {bRight}, ABackgroundColor);
  } else {
    Lines(ACanvas, ABoundsRect, {bTop, bRight, bBottom}, clBtnShadow);
    Lines(ACanvas, ABoundsRect, {bLeft}, ABackgroundColor);
  }
  Lines(ACanvas, ABoundsRect, {bLeft, bRight}, ABackgroundColor);
  // The text must stand out from the fill chosen above: clWindow goes on the dark hot and pressed
  // colours, but a hot transparent button keeps the editor's background and so takes clBtnShadow.
  if (IsPressedOrHot(B)) ATextColor = B->Transparent && B->State == ebsHot ? clBtnShadow : clWindow;
  else ATextColor = clBtnText;
  AContentRect = ABoundsRect;
}

void TuiCustomEditViewInfo::DrawButtonBorderUltraFlat(TuiCanvas* ACanvas, TuiEditButtonViewInfo* B,
                                                      TColor& ABackgroundColor, TColor&, TRect& AContentRect,
                                                      TRect& ABoundsRect, bool AIsOffice11) {
  switch (B->State) {
    case ebsDisabled: ABackgroundColor = clBtnFace; break;
    case ebsNormal: ABackgroundColor = AIsOffice11 ? Office11Colors[2] : clBtnFace; break;
    default: ABackgroundColor = GetHotButtonColor(B->State == ebsPressed, AIsOffice11); break;
  }
  // Placed after the switch so that transparency overrides the colour of every state.
  if (B->Transparent) ABackgroundColor = B->BackgroundColor;
  const TColor frameColor = GetHotBorderColor(AIsOffice11);
  // Painted in place, the editor tells through a paint option bit whether it has a border;
  // otherwise the border style decides.
  const bool noVisibleBorder = InPlace ? (PaintOptions & epoHasBorderRect) == 0 : EditBorderStyle == ebsNone;
  // Here the whole outline is handled at once. For a button from 0 to 20 the background runs from
  // 1 to 19 and the content from 2 to 18.
  if (!IsPressedOrHot(B) || noVisibleBorder) {
    if (IsPressedOrHot(B)) Frame(ACanvas, ABoundsRect, frameColor);
    else if (!Transparent) Frame(ACanvas, ABoundsRect, B->BackgroundColor);
    else InflateRect(&ABoundsRect, -1, -1);
    AContentRect = ABoundsRect;
    InflateRect(&AContentRect, -1, 0);
    return;
  }
  // The editor's own highlighted border stands for the button's lines along it.
  AContentRect = ABoundsRect;
  // The content is fixed before the sides are chosen, so it stays in place whichever lines are
  // left out below.
  InflateRect(&AContentRect, -1, -1);
  // A side is left out where the button meets the editor's border: at the end flagged for its
  // alignment, or on the opposite side when the button reaches that far across the editor.
  const bool skipLeft = B->LeftAligned ? B->LeftEnd : B->Bounds.left == InsideBorderRect.left;
  const bool skipRight = B->LeftAligned ? B->Bounds.right == InsideBorderRect.right : B->RightEnd;
  TuiBorders sides;
  if (!skipLeft) sides.Include(bLeft);
  if (!skipRight) sides.Include(bRight);
  Lines(ACanvas, ABoundsRect, sides, frameColor);
}

void TuiCustomEditViewInfo::DrawNativeButtonBorder(TuiCanvas* ACanvas, TuiEditButtonViewInfo* B, TColor&, TColor&,
                                                   TRect& AContentRect, TRect& ABoundsRect) {
  if (IsButtonDrawnByEvents(0)) {
    AContentRect = ABoundsRect;
    return;
  }
  if (B->IsComboButton) {
    // The empty rectangle makes PaintEditButtonFace skip the content step.
    AContentRect = TRect{};  // the theme draws the arrow
    return;
  }
  // The theme reports the area inside its own border; without a theme, or when the call fails, the
  // whole button serves. ABoundsRect is not reduced, so the native background still covers the
  // full button, border included.
  RECT content = ABoundsRect;
  HTHEME theme = ThemeHandleFor(toButton);
  if (theme == nullptr ||
      GetThemeBackgroundContentRect(theme, ACanvas->Handle(), B->NativePart, B->NativeState, ABoundsRect, content) != S_OK)
    content = ABoundsRect;
  AContentRect = content;
}

void TuiCustomEditViewInfo::DrawNativeButtonBackground(TuiCanvas* ACanvas, TuiEditButtonViewInfo* B, const TRect& R) {
  HTHEME theme = ThemeHandleFor(B->IsComboButton ? toComboBox : toButton);
  if (theme == nullptr) return;
  int part = 1;
  if (B->IsComboButton && !InPlace && CompositionActive()) part = B->LeftAligned ? 7 : 6;
  DrawThemeBackground(theme, ACanvas->Handle(), part, B->NativeState, R, nullptr);
}

void TuiCustomEditViewInfo::DrawButtonBackground(TuiCanvas* ACanvas, TuiEditButtonViewInfo* B, TColor AColor,
                                                 const TRect& R) {
  // Transparent and disabled buttons take the plain fill at the end instead, as do Office 2003
  // buttons without GradientButtons.
  if (B->Style == btsOffice11 && B->GradientButtons && !B->Transparent && B->State != ebsDisabled) {
    TColor first, second;
    GradientColors(B->State, first, second);
    // The gradient runs over the editor's inner height, not the button's remaining one, and is
    // clipped to R. With an inner area from 2 to 22 and R from 3 to 21, a hot band starts at 2 and
    // the clip hides its first and last rows; a normal band is 3 to 21 already.
    TRect band{R.left, InsideBorderRect.top, R.right, InsideBorderRect.bottom};
    if (B->State == ebsNormal) InflateRect(&band, 0, -1);
    ACanvas->SaveDC();
    ACanvas->IntersectClipRect(R);
    FillTwoColorGradient(ACanvas->Handle(), band, first, second, false);
    ACanvas->RestoreDC();
    return;
  }
  ACanvas->FillRect(R, AColor);
}

void TuiCustomEditViewInfo::DrawButtonContent(TuiCanvas* ACanvas, Integer AIndex, bool APressedShift, TColor,
                                              TColor ATextColor, const TRect& R) {
  TuiEditButtonViewInfo* b = ButtonInfos[AIndex].get();
  const bool enabled = b->State != ebsDisabled;
  ACanvas->SaveDC();
  // Holds every kind of content inside R, including an arrow whose area is widened beyond it
  // below.
  ACanvas->IntersectClipRect(R);
  // A block of W x H centred in R, moved by the press while it still fits.
  auto centred = [&](Integer W, Integer H) {
    // With R 17 wide and W at 10 the block starts 3 pixels in and moves to 4 when pressed. A block
    // as wide as R stays put, and the two directions are tested separately.
    TPoint p{R.left + (WidthOf(R) - W) / 2, R.top + (HeightOf(R) - H) / 2};
    if (APressedShift) {
      if (p.x + W + 1 <= R.right) ++p.x;
      if (p.y + H + 1 <= R.bottom) ++p.y;
    }
    return p;
  };
  switch (b->Kind) {
    case bkEllipsis: {
      // Three dots and two gaps of 2 pixels make 3 * s + 4: 10 pixels for large dots, 7 for small
      // ones. Large dots need R to be at least 12 wide.
      const Integer s = WidthOf(R) > 11 ? 2 : 1;
      const TPoint p = centred(3 * s + 4, s);
      auto dots = [&](Integer DX, TColor C) {
        for (Integer i = 0; i < 3; ++i) {
          const Integer x = p.x + DX + i * (s + 2);
          ACanvas->FillRect(TRect{x, p.y + DX, x + s, p.y + DX + s}, C);
        }
      };
      if (enabled) {
        dots(0, ATextColor);
      } else {
        // The light copy, one pixel right and down, goes first so that the dark dots cover the
        // overlap and the result looks engraved. Disabled arrows and captions use the same order.
        dots(1, clBtnHighlight);
        dots(0, clBtnShadow);
      }
      break;
    }
    case bkDown: {
      TRect area = R;
      // The arrow is centred on the whole button's width, so what the border took is added back.
      // With a button 17 wide and R 12, dw is 5: two pixels go to each side and the odd one goes
      // left, or right when pressed, which moves the area by exactly one pixel.
      const Integer dw = WidthOf(b->Bounds) - WidthOf(R);
      area.left -= dw / 2;
      area.right += dw / 2;
      if (dw % 2 != 0) {
        if (APressedShift) ++area.right;
        else --area.left;
      } else if (APressedShift) {
        OffsetRect(&area, 1, 0);
      }
      if (InPlace) {
        const Integer dh = HeightOf(b->Bounds) - HeightOf(R);
        area.top -= dh / 2;
        area.bottom += dh / 2;
        if (dh % 2 != 0) {
          if (APressedShift) ++area.bottom;
          else --area.top;
        }
      }
      if (APressedShift) OffsetRect(&area, 0, 1);
      if (enabled) {
        ArrowPainter()->PaintArrow(ACanvas, area, aoDown, ATextColor);
      } else {
        TRect shadow = area;
        OffsetRect(&shadow, 1, 1);
        ArrowPainter()->PaintArrow(ACanvas, shadow, aoDown, clBtnHighlight);
        ArrowPainter()->PaintArrow(ACanvas, area, aoDown, clBtnShadow);
      }
      break;
    }
    case bkGlyph:
      if (IsGlyphAssigned(b->Glyph)) {
        // The limit keeps an oversized glyph at R's corner: 30 pixels in a 16 pixel R start at
        // offset 0, not at -7.
        const Integer w = std::min<Integer>(WidthOf(R), b->Glyph->Width());
        const Integer h = std::min<Integer>(HeightOf(R), b->Glyph->Height());
        const TPoint p = centred(w, h);
        DrawEditGlyphCx(ACanvas, p.x, p.y, b->Glyph, enabled);
      }
      break;
    case bkText: {
      ACanvas->Brush()->SetStyle(bsClear);
      // Without a font of its own the view info draws with the one already on the canvas.
      if (Font) ACanvas->SetFont(Font);
      TRect r = R;
      // A caption area from 0 to 20 becomes 1 to 18, so the one pixel shift of a pressed button,
      // to 2 and 19, still lies within R.
      InflateRect(&r, -1, InPlace ? 0 : -1);
      --r.right;
      TColor color;
      // The hot flat border inverted the background for these states, so its text colour must be
      // used. Otherwise the button's own colour applies, with clDefault standing for the editor's.
      if (b->Style == btsHotFlat && IsPressedOrHot(b)) color = ATextColor;
      else color = b->TextColor == clDefault ? TextColor : b->TextColor;
      // Indexed by ContentAlignment, so the order has to match TAlignment: left, right, centre.
      static constexpr TuiTextFlags kAlign[] = {tfAlignLeft, tfAlignRight, tfAlignHCenter};
      const TuiTextFlags flags = kCaptionFlags | kAlign[b->ContentAlignment];
      if (enabled) {
        if (APressedShift) OffsetRect(&r, 1, 1);
        ACanvas->Font()->SetColor(color);
        ACanvas->DrawText(b->Caption, r, flags);
      } else {
        TRect shadow = r;
        OffsetRect(&shadow, 1, 1);
        ACanvas->Font()->SetColor(clBtnHighlight);
        ACanvas->DrawText(b->Caption, shadow, flags);
        ACanvas->Font()->SetColor(clBtnShadow);
        ACanvas->DrawText(b->Caption, r, flags);
      }
      break;
    }
  }
  ACanvas->RestoreDC();
}
