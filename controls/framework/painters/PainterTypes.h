#pragma once
// The values the painters' operations take and give: button states, arrow directions, painter
// kinds, check-box states, the vertical text alignment, the scroll-bar areas, the view parameters
// of filled areas and the optional background method of text areas.
#include <functional>

#include "controls/framework/canvas/Canvas.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "platform/forms/ControlTypes.h"

// Tables are indexed by these values, so they are fixed.
enum TuiButtonPaintState { bpsDefault, bpsNormal, bpsHot, bpsPressed, bpsDisabled };
enum TuiArrowOrientation { aoUp, aoDown, aoLeft, aoRight };
enum TuiPainterKind { pkFlat, pkStandard, pkUltraFlat, pkNative, pkOffice11 };
// Scoped: the container border styles share the prefix.
enum class TuiCheckBoxState { cbsUnchecked, cbsChecked, cbsGrayed };
enum TuiAlignmentVert { vaTop, vaBottom, vaCenter };
// The parts of a scroll bar, as the scroll bar numbers them for its painter.
enum TuiScrollBarArea { sbaNone, sbaLineUp, sbaLineDown, sbaThumb, sbaPageUp, sbaPageDown };

TuiLookAndFeelKind PainterKindToLookAndFeelKind(TuiPainterKind AKind);

// How an area is filled (bitmap tiled when set, else the colour) and how its text is drawn.
struct TuiViewParams {
  TBitmap* Bitmap = nullptr;
  TColor Color = clDefault;
  TFont* Font = nullptr;
  TColor TextColor = clDefault;
  TuiFillParams FillParams() const { return TuiFillParams{Bitmap, Color}; }
};

// Paints the background of a text area itself when it answers True.
using TuiDrawBackgroundEvent = std::function<bool(TuiCanvas* ACanvas, const TRect& ABounds)>;

// The text flags of an alignment pair, a multi-line switch and an end-ellipsis switch.
TuiTextFlags uiTextAlignmentFlags(TAlignment AHorz, TuiAlignmentVert AVert, bool AMultiLine, bool AShowEndEllipsis);
// The arrow of a scroll-bar button: up and down (vertical) or left and right (horizontal).
TuiArrowOrientation uiScrollArrowOrientation(bool AHorizontal, TuiScrollBarArea APart);
// R with every side moved inward by D.
inline TRect uiRectInset(const TRect& R, Integer D) { return TRect{R.left + D, R.top + D, R.right - D, R.bottom - D}; }
