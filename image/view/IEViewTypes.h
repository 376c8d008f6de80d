/*
 * Gives the image view its shared vocabulary: enumerations for drawing styles, mouse modes,
 * selection options and grips, the sets built from them, and the callback types through which the
 * view reports events. Callbacks with a reference parameter, such as NewZoom or Handled, also
 * carry an answer back, because the handler writes to the caller's own variable. The cursor
 * numbers near the end must agree with the range in which the cursors are installed.
 */
#pragma once
// The enumerations, sets and event types of the image view.
#include <functional>

#include "image/model/core/IETypes.h"
#include "platform/forms/Controls.h"

// Forward declarations are enough here, since the event types below only pass pointers to these
// classes.
class TBitmap;
class TCanvas;

enum TIEBackgroundStyle : Byte {
  iebsSolid, iebsHorizontal, iebsVertical, iebsFDiagonal, iebsBDiagonal, iebsCross, iebsDiagCross,
  iebsChessboard, iebsDiagonals, iebsCropped, iebsCropShadow, iebsGradient, iebsSoftShadow, iebsPhotoLike
};
// The names follow the enumerators one for one, so a new style has to go in at the same place in
// both lists.
DECLARE_ENUM_NAMES(TIEBackgroundStyle, "iebsSolid", "iebsHorizontal", "iebsVertical", "iebsFDiagonal",
                   "iebsBDiagonal", "iebsCross", "iebsDiagCross", "iebsChessboard", "iebsDiagonals", "iebsCropped",
                   "iebsCropShadow", "iebsGradient", "iebsSoftShadow", "iebsPhotoLike")

enum TIEWallPaperStyle : Byte { iewoNormal, iewoStretch, iewoTile };
DECLARE_ENUM_NAMES(TIEWallPaperStyle, "iewoNormal", "iewoStretch", "iewoTile")

enum TIEMouseInteractItems {
  // These are members of a set, not exclusive choices: a TIEMouseInteract can hold several at
  // once, such as miZoom with miScroll.
  miZoom, miScroll, miSelect, miSelectPolygon, miSelectCircle, miSelectZoom, miSelectMagicWand, miSelectLasso,
  miMoveLayers, miResizeLayers
};
DECLARE_ENUM_NAMES(TIEMouseInteractItems, "miZoom", "miScroll", "miSelect", "miSelectPolygon", "miSelectCircle",
                   "miSelectZoom", "miSelectMagicWand", "miSelectLasso", "miMoveLayers", "miResizeLayers")
using TIEMouseInteract = Set<TIEMouseInteractItems>;

enum TIESelectionBase : Byte { iesbClientArea, iesbBitmap };
DECLARE_ENUM_NAMES(TIESelectionBase, "iesbClientArea", "iesbBitmap")

enum TIESelectionOption {
  iesoAnimated, iesoSizeable, iesoMoveable, iesoFilled, iesoCutBorders, iesoMarkOuter, iesoCanScroll,
  iesoSelectTranspLayers
};
DECLARE_ENUM_NAMES(TIESelectionOption, "iesoAnimated", "iesoSizeable", "iesoMoveable", "iesoFilled",
                   "iesoCutBorders", "iesoMarkOuter", "iesoCanScroll", "iesoSelectTranspLayers")
using TIESelectionOptions = Set<TIESelectionOption>;

// Zero means no grip. The corners run clockwise from the top left as 1 to 4, then come left 5,
// right 6, top 7 and bottom 8.
enum TIEGrip : Byte {
  ieNone, ieTopLeft, ieTopRight, ieBottomRight, ieBottomLeft, ieLeftSide, ieRightSide, ieTopSide, ieBottomSide
};

enum TIELayerEvent : Byte { ielSelected, ielMoved, ielResized, ielMoving, ielResizing };

// Change: 0 after a scroll, 1 after a zoom or a layout.
using TViewChangeEvent = std::function<void(TObject* Sender, Integer Change)>;
using TIEMouseInResizingGripEvent = std::function<void(TObject* Sender, TIEGrip Grip)>;
using TIEZoomEvent = std::function<void(TObject* Sender, double& NewZoom)>;
using TIELayerNotify = std::function<void(TObject* Sender, Integer Layer, TIELayerEvent Event)>;
using TIESpecialKeyEvent = std::function<void(TObject* Sender, Word CharCode, TShiftState Shift, bool& Handled)>;
using TIEOnDrawPolygon =
    std::function<void(TObject* Sender, Integer Polygon, Integer Point, TCanvas* Canvas, Integer X, Integer Y)>;
using TIEOnDrawBackground = std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool& Handled)>;
using TIEOnDrawCanvas = std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect)>;
using TIEDrawLayerBoxEvent = std::function<void(TObject* Sender, TBitmap* ABitmap, Integer Layer)>;
using TIEDrawLayerGrip =
    std::function<void(TObject* Sender, TBitmap* ABitmap, Integer Layer, Integer Grip, TRect Rect)>;
using TIETransitionStepEvent = std::function<void(TObject* Sender, Integer Step)>;

// The screen cursors of the views, 1778 .. 1810.
constexpr Integer IECursorFirst = 1778;
// Counting from 1778, the last cursor is 1778 + 33 - 1 = 1810.
constexpr Integer IECursorCount = 33;
// Named here are just some of the 33. A number less 1777 is its position for IELoadViewCursors:
// crIEHand, 1782, is the fifth.
constexpr Integer crIEZoomOut = 1778, crIEZoomIn = 1779, crIEHand = 1782, crIECross = 1785, crIEMove = 1790,
                  crIECrossPlus = 1791, crIECross2 = 1793, crIECross2Plus = 1794;

// Posted by the media graph holder: a new frame, a graph event (LParam: the holder).
constexpr UINT IEM_DSHOWNEWFRAME = 8025;
constexpr UINT IEM_DSHOWEVENT = 8026;
