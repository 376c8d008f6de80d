/*
 * Declares the visual-styles variant of the standard painter: drawing operations, the measurements
 * that go with them, and yes/no answers about tracking, paint order and support. Callers lay out
 * with the measuring methods and then draw with the matching paint methods, so the two sides of
 * such a pair have to agree on sizes. The methods get canvas, rectangle and state as arguments,
 * and the class declares no fields in which one call could leave something for the next.
 * DrawThemedText is the one operation here that takes an open theme handle from its caller.
 */
#pragma once
// TuiWinXPLookAndFeelPainter draws through the system's visual styles: each operation asks the theme
// manager for the theme of one kind of control and, when there is none, draws as the standard
// painter (or, where its operation says so, the base painter) does.
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/base/Theme.h"

// Apart from DrawThemedText, the virtual methods are marked override, so a signature changed in a
// base painter stops compiling here instead of quietly becoming a separate method. An operation
// that finds no theme can still hand over to the inherited version with the same arguments.
class TuiWinXPLookAndFeelPainter : public TuiStandardLookAndFeelPainter {
 public:
  // Returns a pointer to const, which is enough for callers because the drawing and measuring
  // methods are const.
  static const TuiWinXPLookAndFeelPainter* Instance();

  // Takes the button's rectangle and the glyph's rectangle separately, so the glyph's place is
  // settled by the caller and need not be derived from R.
  void DrawStepButton(TuiCanvas* ACanvas, const TRect& R, const TRect& AGlyphBounds, bool AIsNext,
                      TuiButtonPaintState AState) const override;
  TuiPainterKind GetPainterKind() const override;
  TColor StyleColor40() const override;
  TColor StyleColor43() const override;
  // The caller supplies the colour here, while DrawArrowButton gets a state and no colour, so
  // there the arrow's look has to follow from the state.
  void PaintArrow(TuiCanvas* ACanvas, const TRect& R, TuiArrowOrientation AOrientation, TColor AColor) const override;
  void DrawArrowButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                       TuiArrowOrientation AOrientation, bool AWithFrame) const override;
  // Gets no orientation, so the frame cannot depend on the direction of the arrow inside it.
  void DrawArrowButtonFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  Integer BorderThickness() const override;
  void PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const override;
  // Needs the count as well as the index: an index alone cannot tell whether a button ends its
  // group, and in a group of one the same button is both first and last.
  TRect GroupButtonDisplayBounds(const TRect& R, Integer AButtonCount, Integer AButtonIndex) const override;
  Integer ButtonBorderWidth(TuiButtonPaintState AState) const override;
  TColor ButtonFaceColor(TuiButtonPaintState AState) const override;
  TRect ButtonFocusBounds(TuiCanvas* ACanvas, const TRect& R) const override;
  // The TRect carries four separate side widths, not a position on the canvas, so it must not be
  // offset or tested like a rectangle.
  TRect GroupButtonBorderWidths(Integer AButtonCount, Integer AButtonIndex) const override;
  Integer ButtonTextIndent() const override;
  Integer PressedTextShift() const override;
  // ADefaultColor lets the caller pass in a colour that can be returned when the state calls for
  // no other.
  TColor ButtonGlyphColor(TuiButtonPaintState AState, TColor ADefaultColor) const override;
  void PaintButton(TuiCanvas* ACanvas, const TRect& R, const AnsiString& ACaption, TuiButtonPaintState AState,
                   bool AWithFrame, TColor AColor, TColor ATextColor, bool AWordWrap) const override;
  void DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) const override;
  bool ExpandBoxDrawnFirst() const override;
  void DrawGroupExpandButton(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                             TuiButtonPaintState AState) const override;
  void DrawSmallExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AFrameColor,
                          TColor AColor) const override;
  Integer ExpandBoxSize() const override;
  Integer GroupExpandBoxSize() const override;
  bool HotTrackedButtons() const override;
  // Hit test that belongs with DrawGroupExpandButton: if the drawn place or size of the button
  // changes, this must change with it, or clicks miss what the user sees.
  bool PointOverGroupExpandBox(const TRect& R, const TPoint& P) const override;
  Integer SmallExpandBoxSize() const override;
  Integer CheckBoxFrameWidth() const override;
  // A TSize, so width and height may differ, unlike the expand boxes above, whose single Integer
  // describes a square.
  TSize CheckBoxExtent() const override;
  void PaintCheckGlyph(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState, bool AChecked,
                       TColor AColor) const override;
  void PaintCheckBoxFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  // Gets a corner point instead of a rectangle, so the caller has to reserve the space that
  // RadioButtonExtent reports.
  void PaintRadioButton(TuiCanvas* ACanvas, Integer X, Integer Y, TuiButtonPaintState AState, bool AChecked,
                        bool AHighlight, TColor ABackgroundColor, bool AHighlightIfEnabled) const override;
  TSize RadioButtonExtent() const override;
  // ABounds covers the header and ATextBounds the text within it, so the text can be kept clear of
  // other content. AOnDrawBackground gives the caller a way to paint the background itself.
  void PaintHeader(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds, TuiBorders ANeighbors,
                   TuiBorders ABorders, TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                   TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                   TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                   const TuiDrawBackgroundEvent& AOnDrawBackground, bool AIsLast, bool AFlag) const override;
  void InvertArea(TuiCanvas* ACanvas, const TRect& R) const override;
  void PaintSection(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds, TuiBorders ANeighbors,
                    TuiBorders ABorders, TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                    TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                    TFont* AFont, TColor ATextColor, TColor ABackgroundColor) const override;
  void DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const override;
  Integer HeaderBorderWidth() const override;
  // Depends on the state, unlike HeaderBorderWidth, so ask with the same state that is then passed
  // to PaintSection and SectionContentBounds.
  Integer SectionBorderWidth(TuiButtonPaintState AState) const override;
  TRect SectionContentBounds(const TRect& R, TuiButtonPaintState AState) const override;
  bool HotTrackedHeaders() const override;
  // Room to leave for DrawSortMark, which is given its rectangle by the caller.
  TSize SortMarkSize() const override;
  Integer RecessedPanelBorderWidth() const override;
  Integer RecessedCellBorderWidth() const override;
  Integer RecessedCellIndent() const override;
  bool RecessedCellsDrawnFirst() const override;
  void PaintRecessedCell(TuiCanvas* ACanvas, const TRect& R, TAlignment AAlignmentHorz,
                         TuiAlignmentVert AAlignmentVert, bool AMultiLine, const AnsiString& AText, TFont* AFont,
                         TColor ATextColor, TColor ABackgroundColor,
                         const TuiDrawBackgroundEvent& AOnDrawBackground) const override;
  void DrawRecessedPanelFrame(TuiCanvas* ACanvas, const TRect& R) const override;
  void PaintCloseButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  void PaintDropDownButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                           bool AActive) const override;
  TSize ToggleCheckSize() const override;
  TSize CloseButtonExtent() const override;
  void PaintTab(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders, const AnsiString& AText,
                TuiButtonPaintState AState, bool AVertical, TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                bool AShowPrefix) const override;
  void DrawTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder, TuiBorders ABorders,
                    bool AVertical) const override;
  void DrawTabStrip(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders, bool AVertical) const override;
  // Asked per orientation, because support for horizontal tabs says nothing about vertical ones.
  bool TabDrawingSupported(bool AVertical) const override;
  bool HotTrackedTabs(bool AVertical) const override;
  Integer TabFrameWidth(bool AVertical) const override;
  void PaintIndicatorCell(TuiCanvas* ACanvas, const TRect& R, Integer AKind, TColor ABackgroundColor,
                          const TuiDrawBackgroundEvent& AOnDrawBackground) const override;
  Integer MinThumbLength(bool AHorizontal) const override;
  // Paints one area per call, so a whole scroll bar takes several calls, each with its own
  // rectangle and state.
  void PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R, TuiScrollBarArea APart,
                          TuiButtonPaintState AState) const override;
  void PaintSizeGrip(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const override;
  void PaintNavigatorHeader(TuiCanvas* ACanvas, const TRect& R, const AnsiString& AText, TuiBorders ANeighbors,
                            const TuiViewParams& AViewParams, Integer AArrows, Integer AArrowOffset,
                            const TuiDrawBackgroundEvent& AOnDrawBackground) const override;
  void PaintToolButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  void DrawDividerBar(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams,
                      bool AHorizontal) const override;

  // Added by this painter (its 197; the ultra-flat branch's 197 is another operation).
  virtual void DrawThemedText(TuiCanvas* ACanvas, HTHEME ATheme, int APartId, int AStateId, const TRect& ABounds,
                              const TRect& ATextBounds, TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert,
                              bool AMultiLine, bool AShowEndEllipsis, bool AShowPrefix, const AnsiString& AText,
                              TFont* AFont, TColor ATextColor, TColor ABackgroundColor) const;

 protected:
  // Protected, so outside code goes through Instance while derived painters can still be
  // constructed.
  TuiWinXPLookAndFeelPainter() = default;
};
