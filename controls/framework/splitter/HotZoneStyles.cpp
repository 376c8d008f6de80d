/*
 * Computes and paints the hot zone, a band on the splitter bar with arrows or dots, in four looks.
 * DrawHotZone first runs CalculateHotZoneRect, which sets the band and the inner rectangles kept
 * in the style's fields, then paints the background and, over it, the dots and arrows; those
 * fields are current only after a calculation. Direction and bar colour come from the owner, with
 * fallbacks when there is none, and changed properties are reported back to it through
 * StyleChanged. A registry, created on first request, holds the four classes with their display
 * texts.
 */
#include "controls/framework/splitter/HotZoneStyles.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "controls/framework/splitter/ControlUtils.h"
#include "controls/framework/splitter/Splitter.h"
#include "controls/framework/base/Theme.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiHotZoneStyle)
DEFINE_METACLASS(TuiMediaPlayer9Style)
DEFINE_METACLASS(TuiMediaPlayer8Style)
DEFINE_METACLASS(TuiXPTaskBarStyle)
DEFINE_METACLASS(TuiSimpleStyle)

BEGIN_PUBLISHED_TABLE(TuiHotZoneStyle)
  Prop("SizePercent", &Self::GetSizePercent, &Self::SetSizePercent).Default(30),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
END_PUBLISHED_TABLE

#define COLOR_PROP(Name, Value) \
  Prop(#Name, &Self::Get##Name, &Self::Set##Name).Default(static_cast<TColor>(Value)).WithIdents(ColorIdents())

BEGIN_PUBLISHED_TABLE(TuiMediaPlayer9Style)
  COLOR_PROP(ArrowColor, clWindowText),
  COLOR_PROP(ArrowHighlightColor, clBlue),
  COLOR_PROP(LightColor, clWindow),
  COLOR_PROP(BorderColor, clBtnShadow),
  COLOR_PROP(ShadowStartColor, RGB(205, 230, 245)),
  COLOR_PROP(ShadowHighlightStartColor, RGB(195, 245, 175)),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TuiMediaPlayer8Style)
  COLOR_PROP(ArrowColor, clWindowText),
  COLOR_PROP(ArrowHighlightColor, clWindow),
  COLOR_PROP(LightColor, clWindow),
  COLOR_PROP(ShadowColor, clBtnShadow),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TuiXPTaskBarStyle)
  COLOR_PROP(LightColor, clWindow),
  COLOR_PROP(ShadowColor, clBtnShadow),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TuiSimpleStyle)
  COLOR_PROP(ArrowColor, clWindowText),
  COLOR_PROP(ArrowHighlightColor, clWindow),
  COLOR_PROP(LightColor, clWindow),
  COLOR_PROP(ShadowColor, clBtnShadow),
  COLOR_PROP(DotsColor, clHighlight),
  COLOR_PROP(DotsShadowColor, clWindow),
END_PUBLISHED_TABLE

#undef COLOR_PROP

namespace {

// X2,Y2 itself is not painted: a line from 2 to 5 covers 2, 3 and 4. The offsets used below count
// on that.
void Line(TuiCanvas* ACanvas, TColor AColor, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  DrawColorLine(ACanvas->Canvas(), AColor, TPoint{X1, Y1}, TPoint{X2, Y2});
}

// Segments written as in the drawing tables, "L+2,B-1 L+4,B-1" (points relative to the sides).
void DrawSegments(TuiCanvas* ACanvas, const TRect& R, TColor AColor, const char* ASegments) {
  // Reads one side letter with an optional signed offset and moves s past it: with R.bottom at
  // 130, "B-4" gives 126. A letter other than L, T and R counts as B.
  const auto coordinate = [&](const char*& s) {
    Integer base = 0;
    switch (*s++) {
      case 'L': base = R.left; break;
      case 'T': base = R.top; break;
      case 'R': base = R.right; break;
      default: base = R.bottom; break;
    }
    if (*s == '+' || *s == '-') base += static_cast<Integer>(std::strtol(s, const_cast<char**>(&s), 10));
    return base;
  };
  for (const char* s = ASegments; *s != '\0';) {
    while (*s == ' ' || *s == ';') ++s;
    // Separators after the last segment end the loop here; otherwise four coordinates must follow,
    // in the order x1, y1, x2, y2.
    if (*s == '\0') break;
    Integer v[4];
    for (Integer& value : v) {
      while (*s == ',' || *s == ' ') ++s;
      value = coordinate(s);
    }
    Line(ACanvas, AColor, v[0], v[1], v[2], v[3]);
  }
}

void FillWith(TuiCanvas* ACanvas, const TRect& R, TColor AColor) {
  ACanvas->Pen()->SetColor(AColor);
  ACanvas->FillRect(R, AColor);
}

// The two-colour frame takes R's sides as pixels: the outline covers R's right and bottom edges too,
// so a 7-pixel band is framed across the whole 8-pixel bar.
TRect Frame(TuiCanvas* ACanvas, const TRect& R, TColor ALeftTop, TColor ARightBottom) {
  TRect inner;
  DrawTwoColorFrame(ACanvas, R, ALeftTop, inner, ARightBottom);
  return inner;
}

TuiRegisteredClasses*& Registry() {
  static TuiRegisteredClasses* registry = nullptr;
  return registry;
}

}  // namespace

// ---- TuiHotZoneStyle ----

TPersistent* TuiHotZoneStyle::GetOwner() { return FOwner; }

void TuiHotZoneStyle::Assign(TPersistent* Source) {
  // Copying goes through the setters, so the owner hears of each value that differs. A source of
  // another kind is left to TPersistent.
  if (auto* style = dynamic_cast<TuiHotZoneStyle*>(Source)) {
    SetSizePercent(style->GetSizePercent());
    SetVisible(style->GetVisible());
    return;
  }
  TPersistent::Assign(Source);
}

void TuiHotZoneStyle::SetSizePercent(Integer Value) {
  if (FSizePercent == Value) return;
  FSizePercent = Value;
  StyleChanged();
}

void TuiHotZoneStyle::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  StyleChanged();
}

void TuiHotZoneStyle::SetStyleColor(TColor& AField, TColor Value) {
  if (AField == Value) return;
  AField = Value;
  StyleChanged();
}

void TuiHotZoneStyle::StyleChanged() {
  if (FOwner != nullptr) FOwner->HotZoneStyleChanged();
}

Integer TuiHotZoneStyle::GetDirection() { return FOwner != nullptr ? FOwner->GetHotZoneArrowDirection() : 0; }

TColor TuiHotZoneStyle::SplitterColor() const { return FOwner != nullptr ? FOwner->GetColor() : clBtnFace; }

void TuiHotZoneStyle::CalculateHotZoneRect(const TRect& ABounds, TRect& R) {
  // The band is 7 pixels thick and centred along the bar: a height of 200 at 30 percent gives a
  // length of 60, from 70 to 130. The centre is counted from 0, so ABounds is expected to start at
  // 0 along the bar.
  if (IsVertical()) {
    const Integer h = ABounds.bottom - ABounds.top;
    const Integer s = h * FSizePercent / 100;
    R = TRect{ABounds.left, h / 2 - s / 2, ABounds.left + 7, h / 2 - s / 2 + s};
  } else {
    const Integer w = ABounds.right - ABounds.left;
    const Integer s = w * FSizePercent / 100;
    R = TRect{w / 2 - s / 2, ABounds.top, w / 2 - s / 2 + s, ABounds.top + 7};
  }
  FHotZoneRect = R;
}

// ---- shared drawing ----

void DrawHotZoneArrow(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked, TColor AColor,
                      TColor AHighlightColor, Integer ADirection) {
  const TColor color = AHighlighted && !AClicked ? AHighlightColor : AColor;
  Integer n = ADirection < 2 ? R.bottom - R.top : R.right - R.left;
  if (n % 2 != 0) --n;
  const Integer c = n / 2 + 1;
  // Builds the arrow from its tip outwards in mirrored pairs of lines; at step 0 both fall on the
  // middle. For direction 0 the strokes cover 4-5, 3-4, 2-3 and 2, so the tip points right;
  // direction 1 points left, 2 down and 3 up.
  for (Integer i = 0; i <= 3; ++i) {
    Integer from = 0, to = 0;
    switch (ADirection) {
      case 0: from = i == 3 ? 2 : 4 - i; to = 6 - i; break;
      case 1: from = 2 + i; to = i == 3 ? 6 : 4 + i; break;
      case 2: from = i == 3 ? 2 : 4 - i; to = 6 - i; break;
      default: from = 2 + i; to = i == 3 ? 6 : 4 + i; break;
    }
    for (const Integer across : {c - i, c + i}) {
      if (ADirection < 2) Line(ACanvas, color, R.left + from, R.top + across, R.left + to, R.top + across);
      else Line(ACanvas, color, R.left + across, R.top + from, R.left + across, R.top + to);
    }
  }
}

void DrawDots(TuiCanvas* ACanvas, const TRect& R, bool AClicked, bool AFromStart, TColor ALightColor,
              TColor AShadowColor, Integer ADirection, Integer AStep, Integer AOffset) {
  const bool vertical = ADirection < 2;
  const Integer start = vertical ? R.top : R.left;
  const Integer end = vertical ? R.bottom : R.right;
  const Integer across = (vertical ? R.left : R.top) + AOffset;
  // A dot is two 2 by 2 squares, one pixel apart diagonally, and the shadow square covers the
  // pixel they share. Pressed, the squares change places and the shadow lies at the upper left.
  const auto dot = [&](Integer along) {
    const Integer x = vertical ? across : along;
    const Integer y = vertical ? along : across;
    const auto square = [&](Integer sx, Integer sy, TColor color) { ACanvas->FillRect(TRect{sx, sy, sx + 2, sy + 2}, color); };
    if (!AClicked) {
      square(x, y, ALightColor);
      square(x + 1, y + 1, AShadowColor);
    } else {
      square(x + 1, y + 1, ALightColor);
      square(x, y, AShadowColor);
    }
  };
  // AFromStart picks the end from which the spacing is measured. With AStep 3 in 0 to 27 the dots
  // stand at 3, 8, 13, 18 and 23, or from the end at 21, 16, 11, 6 and 1. A rectangle without
  // length gets none.
  if (AFromStart) {
    for (Integer p = start + AStep; p + AStep <= end; p += AStep + 2) dot(p);
  } else {
    for (Integer p = end - 2 * AStep; p >= start; p -= AStep + 2) dot(p);
  }
}

// ---- TuiMediaPlayer9Style ----

void TuiMediaPlayer9Style::Assign(TPersistent* Source) {
  // A source of another style class hands over only size and visibility; the colours follow when
  // the class matches. Assign in the other styles works the same way.
  TuiHotZoneStyle::Assign(Source);
  if (auto* s = dynamic_cast<TuiMediaPlayer9Style*>(Source)) {
    SetArrowColor(s->GetArrowColor());
    SetArrowHighlightColor(s->GetArrowHighlightColor());
    SetLightColor(s->GetLightColor());
    SetBorderColor(s->GetBorderColor());
    SetShadowStartColor(s->GetShadowStartColor());
    SetShadowHighlightStartColor(s->GetShadowHighlightStartColor());
  }
}

void TuiMediaPlayer9Style::CalculateHotZoneRect(const TRect& ABounds, TRect& R) {
  TuiHotZoneStyle::CalculateHotZoneRect(ABounds, R);
  if (IsVertical()) {
    // The arrow gets 14 pixels in the middle: a band from 70 to 130 puts it at 93 to 107.
    const Integer h = R.bottom - R.top;
    FArrowRect = TRect{R.left, R.top + h / 2 - 7, R.left + 7, R.top + h / 2 + 7};
  } else {
    const Integer w = R.right - R.left;
    FArrowRect = TRect{R.left + w / 2 - 7, R.top, R.left + w / 2 + 7, R.top + 7};
  }
}

void TuiMediaPlayer9Style::DrawHotZone(TuiCanvas* ACanvas, const TRect& ABounds, bool AHighlighted, bool AClicked,
                                       TRect& R) {
  // Must come first: it sets both R, which the caller gets back, and FArrowRect, which the arrow
  // is drawn in.
  CalculateHotZoneRect(ABounds, R);
  ACanvas->SetBrushColor(SplitterColor());
  DrawHotZoneBackground(ACanvas, R, AHighlighted, AClicked);
  DrawHotZoneArrow(ACanvas, FArrowRect, AHighlighted, AClicked, GetArrowColor(), GetArrowHighlightColor(),
                   GetDirection());
}

void TuiMediaPlayer9Style::DrawHotZoneBackground(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted,
                                                 bool AClicked) {
  const bool vertical = IsVertical();
  TRect r2 = R;
  if (vertical) {
    ++r2.top;
    --r2.bottom;
  } else {
    ++r2.left;
    --r2.right;
  }
  const TColor light = GetLightColor(), border = GetBorderColor();
  FillWith(ACanvas, r2, light);
  Frame(ACanvas, r2, border, border);
  // The rounded ends just beyond the outline: the border on the end itself, the light colour one
  // pixel inside, as far in from both sides of the framed band.
  if (vertical) {
    // With the band at columns 0 to 7, the border takes columns 1 to 6 of the end row, and the
    // light line then overwrites columns 2 to 5 of the frame's own edge. What is left of the
    // border steps inwards at the corners.
    Line(ACanvas, border, R.left + 1, R.top, R.right, R.top);
    Line(ACanvas, light, R.left + 2, R.top + 1, R.right - 1, R.top + 1);
    Line(ACanvas, border, R.left + 1, R.bottom, R.right, R.bottom);
    Line(ACanvas, light, R.left + 2, R.bottom - 1, R.right - 1, R.bottom - 1);
  } else {
    Line(ACanvas, border, R.left, R.top + 1, R.left, R.bottom);
    Line(ACanvas, light, R.left + 1, R.top + 2, R.left + 1, R.bottom - 1);
    Line(ACanvas, border, R.right, R.top + 1, R.right, R.bottom);
    Line(ACanvas, light, R.right - 1, R.top + 2, R.right - 1, R.bottom - 1);
  }
  const TColor shadow = AHighlighted ? GetShadowHighlightStartColor() : GetShadowStartColor();
  const Integer s = AClicked ? 0 : 2;
  struct TShade {
    Integer Offset, D, StartShift, EndShift;
  };
  // Three lines along the band form a gradient. Unpressed, they lie at offsets 4 to 6 and darken
  // by 0, 30 and 60 towards the right or bottom; pressed, they lie at 1 to 3 with the darkest at
  // the left or top. A channel of 205 darkened by 60 becomes 145.
  const TShade shades[3] = {{AClicked ? 1 : 4, AClicked ? -60 : 0, 0, -2},
                            {AClicked ? 2 : 5, -30, 1, -2},
                            {AClicked ? 3 : 6, AClicked ? 0 : -60, 1, -3}};
  const Integer start = vertical ? R.top : R.left;
  const Integer end = vertical ? R.bottom : R.right;
  for (const TShade& shade : shades) {
    const TColor color = ShiftColorChannels(shadow, shade.D, shade.D, shade.D);
    // Unpressed, s moves the lines two pixels along the band: for 70 to 130 the first runs from 72
    // up to 130, pressed from 70 up to 128.
    const Integer from = start + s + shade.StartShift, to = end + s + shade.EndShift;
    if (vertical) Line(ACanvas, color, R.left + shade.Offset, from, R.left + shade.Offset, to);
    else Line(ACanvas, color, from, R.top + shade.Offset, to, R.top + shade.Offset);
  }
  ACanvas->Pen()->SetColor(SplitterColor());
  ACanvas->SetBrushColor(SplitterColor());
}

// ---- TuiMediaPlayer8Style ----

void TuiMediaPlayer8Style::Assign(TPersistent* Source) {
  TuiHotZoneStyle::Assign(Source);
  if (auto* s = dynamic_cast<TuiMediaPlayer8Style*>(Source)) {
    SetArrowColor(s->GetArrowColor());
    SetArrowHighlightColor(s->GetArrowHighlightColor());
    SetLightColor(s->GetLightColor());
    SetShadowColor(s->GetShadowColor());
  }
}

void TuiMediaPlayer8Style::CalculateHotZoneRect(const TRect& ABounds, TRect& R) {
  TuiHotZoneStyle::CalculateHotZoneRect(ABounds, R);
  const bool vertical = IsVertical();
  const Integer start = vertical ? R.top : R.left;
  const Integer end = vertical ? R.bottom : R.right;
  // 27 is the fixed part: 4 pixels of margin at each end and 19 for the arrow box. A length of 60
  // gives d = 16, with dots at 4 to 20, the arrow at 20 to 39 and dots at 40 to 56.
  const Integer d = (end - start - 27) / 2;
  // Too short for the layout: the dots rectangles are empty.
  const Integer dots = std::max<Integer>(d, 0);
  const auto along = [&](Integer from, Integer to) {
    return vertical ? TRect{R.left, from, R.right, to} : TRect{from, R.top, to, R.bottom};
  };
  FLTDotsRect = along(start + 4, start + 4 + dots);
  // Uses d and not the clamped value: on a band 20 long d is -3, and the arrow box still sits near
  // the middle, at 1 to 20.
  FArrowRect = along(start + 4 + d, start + 4 + d + 19);
  FRBDotsRect = along(end - 4 - dots, end - 4);
}

void TuiMediaPlayer8Style::DrawHotZone(TuiCanvas* ACanvas, const TRect& ABounds, bool AHighlighted, bool AClicked,
                                       TRect& R) {
  CalculateHotZoneRect(ABounds, R);
  const Integer direction = GetDirection();
  ACanvas->SetBrushColor(SplitterColor());
  DrawHotZoneBackground(ACanvas, R, AHighlighted, AClicked);
  // The first group is spaced from its end and the second from its start, so both begin at the
  // arrow box and run outwards alike.
  DrawDots(ACanvas, FLTDotsRect, AClicked, false, GetLightColor(), GetShadowColor(), direction, 3, 3);
  DrawDots(ACanvas, FRBDotsRect, AClicked, true, GetLightColor(), GetShadowColor(), direction, 3, 3);
  FillWith(ACanvas, FArrowRect, SplitterColor());
  // The two frame colours change places while pressed, which reverses the apparent depth of the
  // box.
  if (AClicked) Frame(ACanvas, FArrowRect, GetLightColor(), GetShadowColor());
  else Frame(ACanvas, FArrowRect, GetShadowColor(), GetLightColor());
  DrawHotZoneArrow(ACanvas, FArrowRect, AHighlighted, AClicked, GetArrowColor(), GetArrowHighlightColor(), direction);
}

void TuiMediaPlayer8Style::DrawHotZoneBackground(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted,
                                                 bool AClicked) {
  FillWith(ACanvas, R, SplitterColor());
  // Segment lists for one tab shape: Outline is drawn in the shadow colour, then one of the two
  // inner lists, picked by the pressed state, in the light colour.
  struct TTab {
    const char* Outline;
    const char* Inner;
    const char* InnerClicked;
  };
  // Indexed by arrow direction. The shape has two cut corners: on the left for 0, the right for 1,
  // the top for 2 and the bottom for 3. In the first entry, "L,B-4 L,T+3" on a band from 70 to 130
  // paints column L from 126 up to 74; the end point, 73, is left out.
  static const TTab tabs[4] = {
      {"L,B-4 L,T+3; R,B R,T; L+1,B-2 L+1,B-4; L+1,T+2 L+1,T+4; L+2,B-1 L+4,B-1; L+2,T+1 L+4,T+1; L+4,B R,B; "
       "L+4,T R+1,T",
       "L+1,B-4 L+1,T+3; L+2,T+2 L+2,T+4; L+2,T+2 L+4,T+2; L+4,T+1 R,T+1; L+2,B-2 L+2,B-4; L+2,B-2 L+4,B-2; "
       "L+4,B-1 L+5,B-1",
       "R-1,B-1 R-1,T+1; L+2,B-2 L+4,B-2; L+4,B-1 L+7,B-1"},
      {"R,B-4 R,T+3; L,B L,T; R-1,B-2 R-1,B-4; R-1,T+2 R-1,T+4; R-2,B-1 R-4,B-1; R-2,T+1 R-4,T+1; R-4,B L,B; "
       "R-3,T L-1,T",
       "L+1,B-1 L+1,T+1; L+1,T+1 L+4,T+1; L+4,T+2 L+6,T+2",
       "L+3,T+1 L+4,T+1; L+4,T+2 L+6,T+2; L+5,T+2 L+5,T+4; L+6,T+4 L+6,B-3; L+1,B-1 L+4,B-1; L+4,B-2 L+6,B-2; "
       "L+5,B-2 L+5,B-4"},
      {"L+4,T R-3,T; L,B R,B; L+2,T+1 L+4,T+1; R-2,T+1 R-4,T+1; L+1,T+2 L+1,T+4; R-1,T+2 R-1,T+4; L,T+4 L,B; "
       "R,T+4 R,B+1",
       "L+4,T+1 R-3,T+1; R-2,T+2 R-4,T+2; R-2,T+2 R-2,T+4; R-1,T+4 R-1,B; L+2,T+2 L+4,T+2; L+2,T+2 L+2,T+4; "
       "L+1,T+4 L+1,T+5",
       "L+1,B-1 R-1,B-1; L+2,T+2 L+2,T+4; L+1,T+4 L+1,T+7"},
      {"L+4,B R-3,B; L,T R,T; L+2,B-1 L+4,B-1; R-2,B-1 R-4,B-1; L+1,B-2 L+1,B-4; R-1,B-2 R-1,B-4; L,B-4 L,T; "
       "R,B-3 R,T-1",
       "L+1,T+1 R-1,T+1; L+2,B-2 L+2,B-4; L+1,B-4 L+1,B-7",
       "L+4,B-1 R-3,B-1; R-2,B-2 R-4,B-2; R-2,B-2 R-2,B-4; R-1,B-4 R-1,T; L+2,B-2 L+4,B-2; L+2,B-2 L+2,B-4; "
       "L+1,B-4 L+1,B-5"},
  };
  // A direction outside 0 to 3 is pulled to the nearest entry, which keeps the index inside the
  // table.
  const TTab& tab = tabs[std::clamp<Integer>(GetDirection(), 0, 3)];
  DrawSegments(ACanvas, R, GetShadowColor(), tab.Outline);
  DrawSegments(ACanvas, R, GetLightColor(), AClicked ? tab.InnerClicked : tab.Inner);
}

// ---- TuiXPTaskBarStyle ----

void TuiXPTaskBarStyle::Assign(TPersistent* Source) {
  TuiHotZoneStyle::Assign(Source);
  if (auto* s = dynamic_cast<TuiXPTaskBarStyle*>(Source)) {
    SetLightColor(s->GetLightColor());
    SetShadowColor(s->GetShadowColor());
  }
}

void TuiXPTaskBarStyle::CalculateHotZoneRect(const TRect& ABounds, TRect& R) {
  TuiHotZoneStyle::CalculateHotZoneRect(ABounds, R);
  if (IsVertical()) {
    // Two lines of dots lie side by side. The second starts 3 pixels further along, half the
    // 6-pixel spacing that DrawHotZone gets with a step of 4, so they are staggered: on a band
    // starting at 70 the first has dots at 74, 80 and 86, the second at 77, 83 and 89.
    FLTDotsRect = TRect{R.left + 1, R.top, R.right / 2, R.bottom};
    FRBDotsRect = TRect{R.right / 2 + 1, R.top + 3, R.right, R.bottom};
  } else {
    FLTDotsRect = TRect{R.left, R.top + 1, R.right, R.bottom / 2};
    FRBDotsRect = TRect{R.left + 3, R.bottom / 2 + 1, R.right, R.bottom};
  }
}

void TuiXPTaskBarStyle::DrawHotZone(TuiCanvas* ACanvas, const TRect& ABounds, bool AHighlighted, bool AClicked,
                                    TRect& R) {
  CalculateHotZoneRect(ABounds, R);
  const Integer direction = GetDirection();
  ACanvas->SetBrushColor(SplitterColor());
  DrawHotZoneBackground(ACanvas, R, AHighlighted, AClicked);
  // The pressed flag is passed inverted, so at rest these dots have their light square at the
  // lower right.
  DrawDots(ACanvas, FLTDotsRect, !AClicked, true, GetLightColor(), GetShadowColor(), direction, 4, 0);
  DrawDots(ACanvas, FRBDotsRect, !AClicked, true, GetLightColor(), GetShadowColor(), direction, 4, 0);
}

void TuiXPTaskBarStyle::DrawHotZoneBackground(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked) {
  // The parent's themed background is painted only when themes are usable and the splitter has its
  // native background on; a style without a splitter gets the plain colour.
  if (ThemesUsableFor({}) && Splitter() != nullptr && Splitter()->GetNativeBackground())
    uiPaintParentThemeBackground(Splitter(), ACanvas, R);
  else
    ACanvas->FillRect(R, SplitterColor());
}

// ---- TuiSimpleStyle ----

void TuiSimpleStyle::Assign(TPersistent* Source) {
  TuiHotZoneStyle::Assign(Source);
  if (auto* s = dynamic_cast<TuiSimpleStyle*>(Source)) {
    SetArrowColor(s->GetArrowColor());
    SetArrowHighlightColor(s->GetArrowHighlightColor());
    SetLightColor(s->GetLightColor());
    SetShadowColor(s->GetShadowColor());
    SetDotsColor(s->GetDotsColor());
    SetDotsShadowColor(s->GetDotsShadowColor());
  }
}

void TuiSimpleStyle::CalculateHotZoneRect(const TRect& ABounds, TRect& R) {
  TuiHotZoneStyle::CalculateHotZoneRect(ABounds, R);
  if (IsVertical()) {
    // Each arrow box is 7 pixels long and 5 in from its end: a band from 70 to 130 has them at 75
    // to 82 and 118 to 125.
    FLTArrowRect = TRect{R.left, R.top + 5, R.right, R.top + 12};
    FRBArrowRect = TRect{R.left, R.bottom - 12, R.right, R.bottom - 5};
  } else {
    FLTArrowRect = TRect{R.left + 5, R.top, R.left + 12, R.bottom};
    FRBArrowRect = TRect{R.right - 12, R.top, R.right - 5, R.bottom};
  }
}

void TuiSimpleStyle::DrawHotZone(TuiCanvas* ACanvas, const TRect& ABounds, bool AHighlighted, bool AClicked,
                                 TRect& R) {
  CalculateHotZoneRect(ABounds, R);
  const Integer direction = GetDirection();
  ACanvas->SetBrushColor(SplitterColor());
  DrawHotZoneBackground(ACanvas, R, AHighlighted, AClicked);
  DrawHotZoneArrow(ACanvas, FLTArrowRect, AHighlighted, AClicked, GetArrowColor(), GetArrowHighlightColor(), direction);
  DrawHotZoneArrow(ACanvas, FRBArrowRect, AHighlighted, AClicked, GetArrowColor(), GetArrowHighlightColor(), direction);
}

void TuiSimpleStyle::DrawHotZoneBackground(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked) {
  const TRect inner = Frame(ACanvas, R, GetShadowColor(), GetShadowColor());
  // The inner rectangle is inclusive while FillRect leaves out the right and bottom sides, hence
  // the added 1.
  FillWith(ACanvas, TRect{inner.left, inner.top, inner.right + 1, inner.bottom + 1}, SplitterColor());
  // A second frame inside the first gives the bevel; pressed, the light sides change from left and
  // top to right and bottom.
  if (AClicked) Frame(ACanvas, inner, SplitterColor(), GetLightColor());
  else Frame(ACanvas, inner, GetLightColor(), SplitterColor());
  const bool vertical = IsVertical();
  const Integer length = vertical ? R.bottom - R.top : R.right - R.left;
  // One dot every 3 pixels between the arrows: a length of 60 gives 10, the first at 15 and the
  // last at 42. At 29 or less the count is 0 or negative and none is drawn.
  const Integer count = (length - 32) / 3 + 1;
  // On a band 7 thick this is offset 3, so the two pixels of a dot take 3 and 4, the middle of the
  // 8 that the frame covers.
  const Integer across = vertical ? R.left + (R.right - R.left - 1) / 2 : R.top + (R.bottom - R.top - 1) / 2;
  const Integer start = vertical ? R.top : R.left;
  const TColor first = AClicked ? GetDotsColor() : GetDotsShadowColor();
  const TColor second = AClicked ? GetDotsShadowColor() : GetDotsColor();
  for (Integer i = 0; i < count; ++i) {
    const Integer along = start + 15 + 3 * i;
    if (vertical) {
      ACanvas->SetPixel(across, along, first);
      ACanvas->SetPixel(across + 1, along + 1, second);
    } else {
      ACanvas->SetPixel(along, across, first);
      ACanvas->SetPixel(along + 1, across + 1, second);
    }
  }
}

// ---- registry ----

TuiRegisteredClasses* GetHotZoneStyleRegistry() {
  if (Registry() == nullptr) Registry() = new TuiRegisteredClasses(false);
  return Registry();
}

void RegisterHotZoneStyles() {
  TuiRegisteredClasses* registry = GetHotZoneStyleRegistry();
  registry->Register(TuiMediaPlayer8Style::StaticClass(), uiResourceText(65203));
  registry->Register(TuiMediaPlayer9Style::StaticClass(), uiResourceText(65202));
  registry->Register(TuiXPTaskBarStyle::StaticClass(), uiResourceText(65204));
  registry->Register(TuiSimpleStyle::StaticClass(), uiResourceText(65205));
}

void UnregisterHotZoneStyles() {
  // Checked through Registry, because GetHotZoneStyleRegistry would create a registry just to
  // delete it again.
  if (Registry() == nullptr) return;
  Registry()->Unregister(TuiMediaPlayer8Style::StaticClass());
  Registry()->Unregister(TuiMediaPlayer9Style::StaticClass());
  Registry()->Unregister(TuiXPTaskBarStyle::StaticClass());
  Registry()->Unregister(TuiSimpleStyle::StaticClass());
  delete Registry();
  // Cleared so that a later request builds a new registry; a pointer fetched before this must not
  // be used again.
  Registry() = nullptr;
}
