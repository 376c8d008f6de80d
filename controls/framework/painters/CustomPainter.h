/*
 * Defines the look of a control as many small operations, none of them pure virtual, so a derived
 * painter overrides only what differs from the base. Composite operations fix an order and leave
 * the steps virtual: a header draws its frame, asks for its content rectangle and passes
 * background and text to DrawTextArea; a check box draws its frame, insets by the frame width and
 * paints the glyph. Measuring and drawing members therefore have to agree, or content lands on the
 * frame. Painters hold no data but the canvas does: a pen, brush or font set by one step stays set
 * for the next.
 */
#pragma once
// TuiCustomLookAndFeelPainter: the interface through which every custom-painted control draws its
// frames, buttons, arrows, check marks, headers, scroll bars and the like. A painter has no state:
// each painter class has one object, used through a pointer (its class reference), and every
// operation is a virtual member, so that a concrete painter overrides what it draws differently and
// one painter may run another's operation (its inner calls then resolve on that painter).
// The operations keep the order of the painter interface (their numbers in the comments).
#include "controls/framework/painters/PainterTypes.h"

// A forward declaration is enough because image lists are only passed by pointer here; a source
// file that calls into one, as DrawIndicatorGlyph does, has to include ImgList.h itself.
class TImageList;

// Operations are const so that they can run through the const pointer Instance returns. They call
// one another through the virtual table, so overriding one step also changes what is built on it:
// a new HeaderBorderWidth alters HeaderContentBounds, ExpandHeaderBounds, HeaderHeightFor and
// HeaderWidthFor without touching them.
class TuiCustomLookAndFeelPainter {
 public:
  virtual ~TuiCustomLookAndFeelPainter() = default;
  // Copying is shut off because a painter is known by its address, and because copying a derived
  // painter into a base object would cut off its overrides.
  TuiCustomLookAndFeelPainter(const TuiCustomLookAndFeelPainter&) = delete;
  TuiCustomLookAndFeelPainter& operator=(const TuiCustomLookAndFeelPainter&) = delete;
  // Static, so the class named in the call decides: a derived class that declares no Instance of
  // its own inherits this one and would hand out the base painter instead of itself. The one
  // object is shared, so callers must not delete it.
  static const TuiCustomLookAndFeelPainter* Instance();

  // ---- 0 .. 6: areas, arrows, text, step buttons, recessed cells, kind ----
  virtual void FillBackground(TuiCanvas* ACanvas, const TRect& R, bool ATransparent, TColor AColor,
                              TBitmap* ABitmap) const;  // 0
  virtual void DrawDropDownArrow(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const;  // 1
  // The common background and text step of headers, indicator cells and recessed cells, so an
  // override changes them together; sections go through PaintSectionContent instead. Callers pass
  // as ABounds the area inside the frame they have just drawn and as ATextBounds a separate place
  // for the text. PaintHeader passes false for AWholeFill, PaintRecessedCell passes true.
  virtual void DrawTextArea(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds,
                            TuiButtonPaintState AState, TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert,
                            bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont,
                            TColor ATextColor, TColor ABackgroundColor, const TuiDrawBackgroundEvent& AOnDrawBackground,
                            bool AWholeFill) const;  // 2
  virtual void DrawStepButton(TuiCanvas* ACanvas, const TRect& R, const TRect& AGlyphBounds, bool AIsNext,
                              TuiButtonPaintState AState) const;  // 3
  // PaintRecessedCell passes the same outer R to this and to RecessedCellTextBounds. Each result
  // is measured from the outer edge of the cell, so an override has to allow for the frame in
  // both.
  virtual TRect RecessedCellInnerBounds(const TRect& R) const;  // 4
  virtual TRect RecessedCellTextBounds(const TRect& R) const;  // 5
  // Not just a label: PaintRadioButton translates this value to choose among the shared radio
  // pictures, so a painter that doesn't override it gets those of the painter it derives from.
  virtual TuiPainterKind GetPainterKind() const;  // 6

  // ---- 7 .. 65: colour queries ----
  virtual TColor StyleColor7() const;
  // An override of any of these has to repeat the signature exactly, const included. Without the
  // const it declares a new member, and calls through a painter pointer go on reaching the base
  // version.
  virtual TColor StyleColor8() const;
  virtual TColor StyleColor9() const;
  virtual TColor StyleColor10() const;
  virtual TColor StyleColor11() const;
  virtual TColor StyleColor12() const;
  virtual TColor StyleColor13() const;
  virtual TColor StyleColor14() const;
  virtual TColor StyleColor15() const;
  virtual TColor StyleColor16() const;
  virtual TColor StyleColor17() const;
  virtual TColor StyleColor18() const;
  virtual TColor StyleColor19() const;
  virtual TColor StyleColor20() const;
  virtual TColor StyleColor21() const;
  virtual TColor StyleColor22() const;
  virtual TColor StyleColor23() const;
  virtual TColor StyleColor24() const;
  virtual TColor StyleColor25() const;
  virtual TColor StyleColor26() const;
  virtual TColor StyleColor27() const;
  virtual TColor StyleColor28() const;
  virtual TColor StyleColor29(Integer AValue1, Integer AValue2) const;
  virtual TColor SizeGripCornerColor() const;  // 30
  virtual TColor StyleColor31(Integer AValue1, Integer AValue2) const;
  virtual TColor StyleColor32() const;
  virtual TColor StyleColor33() const;
  virtual TColor StyleColor34(Integer AValue1, Integer AValue2) const;
  virtual TColor StyleColor35() const;
  virtual TColor StyleColor36() const;
  virtual TColor StyleColor37() const;
  virtual TColor StyleColor38() const;
  virtual TColor StyleColor39() const;
  virtual TColor StyleColor40() const;
  virtual TColor StyleColor41() const;
  virtual TColor StyleColor42() const;
  virtual TColor StyleColor43() const;
  virtual TColor StyleColor44() const;
  virtual TColor StyleColor45() const;
  virtual TColor StyleColor46() const;
  virtual TColor StyleColor47() const;
  virtual TColor StyleColor48() const;
  virtual TColor StyleColor49() const;
  virtual TColor StyleColor50() const;
  virtual TColor StyleColor51() const;
  virtual TColor StyleColor52() const;
  virtual TColor StyleColor53() const;
  virtual TColor StyleColor54() const;
  virtual TColor StyleColor55() const;
  virtual TColor StyleColor56() const;
  virtual TColor StyleColor57() const;
  virtual TColor StyleColor58() const;
  virtual TColor StyleColor59() const;
  virtual TColor StyleColor60() const;
  virtual TColor StyleColor61() const;
  virtual TColor StyleColor62() const;
  virtual TColor StyleColor63() const;
  virtual TColor StyleColor64() const;
  virtual TColor StyleColor65() const;

  // ---- 66 .. 93: arrows, borders, buttons, expand boxes ----
  virtual void PaintArrow(TuiCanvas* ACanvas, const TRect& R, TuiArrowOrientation AOrientation,
                          TColor AColor) const;  // 66
  virtual void DrawArrowButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                               TuiArrowOrientation AOrientation, bool AWithFrame) const;  // 67
  virtual void DrawArrowButtonFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const;  // 68
  virtual void DrawStateArrow(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                              TuiArrowOrientation AOrientation) const;  // 69
  virtual Integer BorderThickness() const;  // 70
  virtual void PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const;  // 71
  virtual TRect GroupButtonDisplayBounds(const TRect& R, Integer AButtonCount, Integer AButtonIndex) const;  // 72
  // PaintCloseButton asks for the bpsNormal width whatever its own state is, so a width that
  // varies by state doesn't move the inside of the close button.
  virtual Integer ButtonBorderWidth(TuiButtonPaintState AState) const;  // 73
  virtual TColor ButtonFaceColor(TuiButtonPaintState AState) const;  // 74
  virtual TRect ButtonFocusBounds(TuiCanvas* ACanvas, const TRect& R) const;  // 75
  // Four widths (left, top, right, bottom) as a rectangle.
  virtual TRect GroupButtonBorderWidths(Integer AButtonCount, Integer AButtonIndex) const;  // 76
  virtual Integer ButtonTextIndent() const;  // 77
  // The base's SectionTextBounds and PaintCloseButton shift by a fixed 1 instead of asking here,
  // so overriding this value alone leaves pressed section text and the close cross where they are.
  virtual Integer PressedTextShift() const;  // 78
  // ADefaultColor can be clDefault, as PaintCloseButton passes it, and the result goes straight
  // into the pen; an override that hands the default back has to expect that value.
  virtual TColor ButtonGlyphColor(TuiButtonPaintState AState, TColor ADefaultColor) const;  // 79
  // Separates the state a glyph is drawn in from the state of its button. PaintCloseButton takes
  // its face colour from the button's state but shifts the cross only if this returns bpsPressed,
  // so a painter can keep glyphs still by mapping pressed to something else.
  virtual TuiButtonPaintState ButtonGlyphState(TuiButtonPaintState AState) const;  // 80
  virtual void PaintButton(TuiCanvas* ACanvas, const TRect& R, const AnsiString& ACaption, TuiButtonPaintState AState,
                           bool AWithFrame, TColor AColor, TColor ATextColor, bool AWordWrap) const;  // 81
  virtual void PaintGroupedButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                  Integer AButtonCount, Integer AButtonIndex, TColor AFrameColor) const;  // 82
  // PaintCloseButton calls this first and then fills everything inside the normal border width
  // with the face colour. A frame drawn thicker than ButtonBorderWidth(bpsNormal) is partly
  // painted over there.
  virtual void DrawButtonFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const;  // 83
  virtual void DrawButtonGroupFrame(TuiCanvas* ACanvas, const TRect& R, bool ADark, bool AHighlighted) const;  // 84
  virtual void DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) const;  // 85
  virtual bool ExpandBoxDrawnFirst() const;  // 86
  virtual void DrawGroupExpandButton(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                                     TuiButtonPaintState AState) const;  // 87
  virtual void DrawSmallExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AFrameColor,
                                  TColor AColor) const;  // 88
  virtual Integer ExpandBoxSize() const;  // 89
  virtual Integer GroupExpandBoxSize() const;  // 90
  virtual bool HotTrackedButtons() const;  // 91
  virtual bool PointOverGroupExpandBox(const TRect& R, const TPoint& P) const;  // 92
  virtual Integer SmallExpandBoxSize() const;  // 93

  // ---- 94 .. 102: check boxes and radio buttons ----
  virtual Integer CheckBoxFrameWidth() const;  // 94
  virtual TColor CheckBoxFaceColor(TuiButtonPaintState AState) const;  // 95
  // The size of the check box as a whole, frame included. It isn't tied to ToggleCheckSize, so a
  // painter that changes one usually has to look at the other.
  virtual TSize CheckBoxExtent() const;  // 96
  // R is the area inside the frame, already inset by the caller. The background of the box is
  // filled here too, so an override that draws only the mark leaves the old pixels below it.
  virtual void PaintCheckGlyph(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState, bool AChecked,
                               TColor AColor) const;  // 97
  // A hook that runs before the glyph, with the outer rectangle. The base draws nothing, yet still
  // reserves CheckBoxFrameWidth for it.
  virtual void PaintCheckBoxFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const;  // 98
  virtual void DrawBooleanCheckButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                      bool AChecked) const;  // 99
  // The point where the check box operations meet: DrawToggleCheck calls DrawBooleanCheckButton,
  // which calls this. Overriding it restyles all three, while overriding one of the outer two
  // changes only the callers that enter there or above.
  virtual void PaintCheckBoxButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                   TuiCheckBoxState ACheckState) const;  // 100
  // Takes a corner point and no rectangle because the picture has a fixed size; a caller that
  // wants it centred has to work out X and Y from RadioButtonExtent.
  virtual void PaintRadioButton(TuiCanvas* ACanvas, Integer X, Integer Y, TuiButtonPaintState AState, bool AChecked,
                                bool AHighlight, TColor ABackgroundColor, bool AHighlightIfEnabled) const;  // 101
  virtual TSize RadioButtonExtent() const;  // 102

  // ---- 103 .. 158: headers, sections, recessed cells, small buttons, tabs, indicators ----
  virtual void PaintHeader(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds, TuiBorders ANeighbors,
                           TuiBorders ABorders, TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                           TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                           const AnsiString& AText, TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                           const TuiDrawBackgroundEvent& AOnDrawBackground, bool AIsLast, bool AFlag) const;  // 103
  // The form for callers without the two closing flags. The base runs PaintHeader with both false,
  // so an override of PaintHeader serves both, and this one needs its own only if the plain header
  // is to look different.
  virtual void PaintHeaderPlain(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds,
                                TuiBorders ANeighbors, TuiBorders ABorders, TuiButtonPaintState AState,
                                TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                                bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont, TColor ATextColor,
                                TColor ABackgroundColor, const TuiDrawBackgroundEvent& AOnDrawBackground) const;  // 104
  // A hook that PaintHeader runs before the content. It has to stay within HeaderBorderWidth on
  // the sides in ABorders, since the content area starts right there and is painted afterwards.
  virtual void DrawHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ANeighbors,
                               TuiBorders ABorders) const;  // 105
  virtual void InvertArea(TuiCanvas* ACanvas, const TRect& R) const;  // 106
  // Runs DrawSectionFrame, then PaintSectionContent on the inset rectangle, which fills the
  // background and calls DrawSectionText. Override the smallest step that differs, so that the
  // insets and the pressed shift go on applying.
  virtual void PaintSection(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds, TuiBorders ANeighbors,
                            TuiBorders ABorders, TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                            TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                            const AnsiString& AText, TFont* AFont, TColor ATextColor,
                            TColor ABackgroundColor) const;  // 107
  // Owns the ring between R and SectionContentBounds. PaintSectionContent never fills that ring,
  // so a painter with a section border has to cover it fully here.
  virtual void DrawSectionFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                                TuiButtonPaintState AState) const;  // 108
  // R limits the fill and ATextBounds places the text; they are independent, and the pressed shift
  // is applied to the text alone. The caller must pass the unshifted text bounds, otherwise
  // pressed text moves twice.
  virtual void PaintSectionContent(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds,
                                   TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                                   TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                   const AnsiString& AText, TFont* AFont, TColor ATextColor,
                                   TColor ABackgroundColor) const;  // 109
  // Draws text only and expects the background to be painted already and ATextBounds to be shifted
  // for the state. It leaves the brush solid and the font and its colour changed on the canvas.
  virtual void DrawSectionText(TuiCanvas* ACanvas, const TRect& ATextBounds, TuiButtonPaintState AState,
                               TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                               bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont,
                               TColor ATextColor) const;  // 110
  virtual void PaintBandedBar(TuiCanvas* ACanvas, const TRect& R, Integer AEndWidth, TColor AColor,
                              const TuiViewParams& AEndParams) const;  // 111
  // Empty in the base. A painter that shows sort marks can call DrawSortTriangle with its own two
  // colours, and must then override SortMarkSize as well.
  virtual void DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const;  // 112
  // The sides on which a header draws its own border, given the sides where another header
  // adjoins. The base ignores the neighbours and claims all four; a painter whose adjoining
  // headers share an edge returns fewer.
  virtual TuiBorders HeaderBorders(TuiBorders ANeighbors) const;  // 113
  virtual Integer HeaderBorderWidth() const;  // 114
  // ASides names the sides that should end up with a border. Those that HeaderBorders already
  // covers stay put; only the rest move outward, by one border width each.
  virtual TRect ExpandHeaderBounds(const TRect& R, TuiBorders ANeighbors, TuiBorders ASides) const;  // 115
  virtual TRect HeaderContentBounds(const TRect& R, TuiBorders ABorders) const;  // 116
  virtual bool HeaderDefaultFlag() const;  // 117
  virtual Integer HeaderHeightFor(Integer AFontHeight) const;  // 118
  // Takes the state so that a pressed section can have another border than a normal one.
  // SectionContentBounds passes its state on, so frame and content keep in step if
  // DrawSectionFrame asks for the same state.
  virtual Integer SectionBorderWidth(TuiButtonPaintState AState) const;  // 119
  virtual TRect SectionTextBounds(const TRect& R, TuiButtonPaintState AState) const;  // 120
  virtual TRect SectionContentBounds(const TRect& R, TuiButtonPaintState AState) const;  // 121
  virtual Integer HeaderWidthFor(TuiCanvas* ACanvas, TuiBorders ABorders, const AnsiString& AText,
                                 TFont* AFont) const;  // 122
  virtual bool HotTrackedHeaders() const;  // 123
  virtual TSize SortMarkAreaSize() const;  // 124
  // Drives both the geometry of DrawSortTriangle and the height of SortMarkAreaSize, so this is
  // the one place to change when a painter's mark grows or shrinks.
  virtual TSize SortMarkSize() const;  // 125
  // Kept apart from FillBackground and FillStripBackground so that panels can differ, though in
  // the base all three come to the same fill.
  virtual void FillPanelBackground(TuiCanvas* ACanvas, const TRect& R, bool ATransparent, TColor AColor,
                                   TBitmap* ABitmap) const;  // 126
  virtual TuiBorders RecessedPanelBorders() const;  // 127
  virtual Integer RecessedPanelBorderWidth() const;  // 128
  virtual Integer RecessedCellBorderWidth() const;  // 129
  virtual Integer RecessedCellIndent() const;  // 130
  virtual bool RecessedCellsDrawnFirst() const;  // 131
  // DrawRecessedSeparator fills with this colour, so a flat separator in another shade needs just
  // this override; only a separator of several lines has to replace the drawing.
  virtual TColor RecessedSeparatorColor() const;  // 132
  virtual Integer RecessedSeparatorWidth() const;  // 133
  virtual void PaintRecessedCell(TuiCanvas* ACanvas, const TRect& R, TAlignment AAlignmentHorz,
                                 TuiAlignmentVert AAlignmentVert, bool AMultiLine, const AnsiString& AText,
                                 TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                                 const TuiDrawBackgroundEvent& AOnDrawBackground) const;  // 134
  // Empty in the base, in line with a RecessedPanelBorderWidth of 0. A painter that draws a frame
  // here overrides the width too, or code that lays out by the width places content on the frame.
  virtual void DrawRecessedPanelFrame(TuiCanvas* ACanvas, const TRect& R) const;  // 135
  virtual void DrawRecessedCellFrame(TuiCanvas* ACanvas, const TRect& R) const;  // 136
  virtual void FillRecessedPanel(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams) const;  // 137
  virtual void DrawRecessedSeparator(TuiCanvas* ACanvas, const TRect& R) const;  // 138
  virtual void DrawToggleCheck(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                               bool AChecked) const;  // 139
  virtual void PaintCloseButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const;  // 140
  virtual void PaintDropDownButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                   bool AActive) const;  // 141
  virtual void FillStripBackground(TuiCanvas* ACanvas, const TRect& R, bool ATransparent, TColor AColor,
                                   TBitmap* ABitmap) const;  // 142
  // A fixed size, independent of CheckBoxExtent although the toggle is drawn by the check box
  // code. The glyph scales with the rectangle it is given, so the two sizes may differ without
  // breaking the drawing.
  virtual TSize ToggleCheckSize() const;  // 143
  virtual TSize CloseButtonExtent() const;  // 144
  virtual TSize DropDownButtonExtent() const;  // 145
  virtual void FillWindowArea(TuiCanvas* ACanvas, const TRect& R) const;  // 146
  virtual Integer PopupFrameKind() const;  // 147
  virtual void PaintTab(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders, const AnsiString& AText,
                        TuiButtonPaintState AState, bool AVertical, TFont* AFont, TColor ATextColor,
                        TColor ABackgroundColor, bool AShowPrefix) const;  // 148
  virtual void DrawTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder, TuiBorders ABorders,
                            bool AVertical) const;  // 149
  virtual void DrawTabStrip(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders, bool AVertical) const;  // 150
  // Answers false in the base, where PaintTab, DrawTabFrame and DrawTabStrip draw nothing. A
  // painter that returns true has to override those three as well. The answer may depend on
  // AVertical.
  virtual bool TabDrawingSupported(bool AVertical) const;  // 151
  virtual bool HotTrackedTabs(bool AVertical) const;  // 152
  virtual Integer TabFrameWidth(bool AVertical) const;  // 153
  virtual void DrawCustomizationMark(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const;  // 154
  // The low seven bits of AKind are a picture number counted from 1 and the higher bits are
  // ignored. Zero and numbers past the end of the list draw nothing, so callers need not test
  // first.
  virtual void DrawIndicatorGlyph(TuiCanvas* ACanvas, const TRect& R, Integer AKind) const;  // 155
  virtual void PaintIndicatorCell(TuiCanvas* ACanvas, const TRect& R, Integer AKind, TColor ABackgroundColor,
                                  const TuiDrawBackgroundEvent& AOnDrawBackground) const;  // 156
  virtual void PaintIndicatorCellPlain(TuiCanvas* ACanvas, const TRect& R, Integer AKind, TColor ABackgroundColor,
                                       const TuiDrawBackgroundEvent& AOnDrawBackground) const;  // 157
  virtual bool IndicatorDefaultFlag() const;  // 158

  // ---- 159 .. 196: scroll bars, size grip, navigator, editors, splitter, reserved ----
  virtual Integer MinThumbLength(bool AHorizontal) const;  // 159
  virtual void PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R, TuiScrollBarArea APart,
                                  TuiButtonPaintState AState) const;  // 160
  virtual TSize ScrollBarStandardSize() const;  // 161
  virtual void PaintSizeGrip(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const;  // 162
  virtual void ArrangeStepButton(bool AIsNext, bool ACompact, const TSize& AExtent1, const TSize& AExtent2,
                                 TRect& ABounds, TRect& ATextBounds, TRect& AGlyphBounds) const;  // 163
  virtual void PaintNavigatorHeader(TuiCanvas* ACanvas, const TRect& R, const AnsiString& AText,
                                    TuiBorders ANeighbors, const TuiViewParams& AViewParams, Integer AArrows,
                                    Integer AArrowOffset, const TuiDrawBackgroundEvent& AOnDrawBackground) const;  // 164
  virtual void DrawNavigatorFrame(TuiCanvas* ACanvas, const TRect& R) const;  // 165
  virtual void PaintVerticalStepButton(TuiCanvas* ACanvas, const TRect& R, bool AIsNext, TuiButtonPaintState AState,
                                       const AnsiString& AText, const TRect& ATextBounds,
                                       const TRect& AGlyphBounds) const;  // 166
  virtual void DrawStepGlyph(TuiCanvas* ACanvas, const TRect& R, bool AIsNext, TColor AColor) const;  // 167
  virtual void PaintToolButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const;  // 168
  virtual void DrawDividerBar(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams,
                              bool AHorizontal) const;  // 169
  // Border widths (left, top, right, bottom) as a rectangle and the glyph's size.
  virtual void StepButtonMetrics(bool AIsNext, TRect& ABorders, TSize& AGlyphSize) const;  // 170
  virtual Integer NavigatorDefaultValue() const;  // 171
  virtual void PaintClockFace(TuiCanvas* ACanvas, const TRect& R, TDateTime ATime, TColor AColor) const;  // 172
  virtual void PaintEditorButton(TuiCanvas* ACanvas, const TRect& R, Integer AButtonKind,
                                 TuiButtonPaintState AState) const;  // 173
  virtual Integer EditorButtonTextShift() const;  // 174
  virtual TSize EditorButtonExtent() const;  // 175
  virtual TColor EditorButtonTextColor() const;  // 176
  virtual TColor ContainerBorderColorFor(bool AIsHighlightBorder) const;  // 177
  virtual void DrawListImage(TuiCanvas* ACanvas, TImageList* AImages, Integer AImageIndex, Integer AOption1,
                             const TPoint& APoint, bool AEnabled, Integer AOption2) const;  // 178
  // 179 .. 194: kept for skin painters; no painter of this program overrides or calls them.
  virtual TSize ReservedSizeA() const;  // 179
  // The reserved members must stay declared even though nothing overrides them: PaintSplitterBar
  // and SplitterBarExtent follow them as 195 and 196, and dropping one would shift both.
  virtual void ReservedDrawA(TuiCanvas* ACanvas, const TRect& R, Integer AValue) const;  // 180
  virtual void ReservedDrawB(TuiCanvas* ACanvas, const TRect& R, Integer AValue) const;  // 181
  virtual TRect ReservedMarginsA(Integer AValue) const;  // 182
  virtual TColor ReservedColorA() const;  // 183
  virtual void ReservedDrawC(TuiCanvas* ACanvas, Integer AValue, const TRect& R) const;  // 184
  virtual void ReservedDrawD(TuiCanvas* ACanvas, const TRect& R, Integer AValue) const;  // 185
  virtual void ReservedDrawE(TuiCanvas* ACanvas, const TRect& R, Integer AValue) const;  // 186
  virtual TRect ReservedMarginsB(Integer AValue1, Integer AValue2) const;  // 187
  virtual TColor ReservedColorB() const;  // 188
  virtual bool ReservedFlag(Integer AValue1, Integer AValue2) const;  // 189
  virtual void ReservedDrawF(TuiCanvas* ACanvas, const TRect& R, Integer AValue1, Integer AValue2, Integer AValue3,
                             Integer AValue4) const;  // 190
  virtual void ReservedDrawG(TuiCanvas* ACanvas, const TRect& R, Integer AValue1, Integer AValue2,
                             Integer AValue3) const;  // 191
  virtual TSize ReservedSizeB(Integer AValue) const;  // 192
  virtual TColor ReservedColorC() const;  // 193
  virtual Integer ReservedValue() const;  // 194
  virtual void PaintSplitterBar(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked,
                                bool AHorizontal) const;  // 195
  virtual TSize SplitterBarExtent(bool AHorizontal) const;  // 196

  // ---- shared drawing, not virtual ----
  // The three corners of an arrow triangle in R.
  static void ComputeArrowPoints(const TRect& R, TPoint (&P)[3], TuiArrowOrientation AOrientation,
                                 bool AProportional, Integer ASize);
  // A minus (expanded) or plus (collapsed) sign centred in R.
  static void DrawExpandCross(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor);
  // Not static, unlike ComputeArrowPoints, because it asks the running painter for SortMarkSize.
  // Both sides of that size have to be above zero: with the base's 0 by 0 the corner offsets turn
  // negative and stray lines appear.
  void DrawSortTriangle(TuiCanvas* ACanvas, const TRect& R, TColor AShadowColor, TColor ALightColor,
                        bool AAscending) const;
  // Fills R as view parameters say: their bitmap tiled, else their colour.
  static void FillViewParams(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams);
  // Lines along the two long sides of a divider bar; r then moves across them (grows along the
  // bar, shrinks across it).
  static void DrawDividerLines(TuiCanvas* ACanvas, TRect& r, bool AHorizontal, TColor AFirst, TColor ASecond);
  // AArrows: 1 left, 2 right, 3 both.
  void DrawNavigatorArrows(TuiCanvas* ACanvas, const TRect& R, Integer AArrows, Integer AArrowOffset,
                           TColor AColor) const;

 protected:
  // Protected, so outside code can't create a painter of its own and has to go through Instance,
  // while derived classes can still be constructed. The class isn't abstract, so the base itself
  // can serve as a painter.
  TuiCustomLookAndFeelPainter() = default;
};

using TuiCustomLookAndFeelPainterClass = const TuiCustomLookAndFeelPainter*;
