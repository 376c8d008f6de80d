/*
 * Declares two painters, each reached through its own Instance method, in which an override
 * replaces one measure, one colour or one drawing step of the look. Callers ask for widths, sizes
 * and border sets to lay an element out, then call the matching draw method with the rectangles
 * and a TuiButtonPaintState. Neither class declares data members of its own. The second class
 * derives from the first and inherits whatever it does not redeclare, so an edit to the first can
 * change both looks.
 */
#pragma once
// TuiUltraFlatLookAndFeelPainter draws one-pixel frames and marks hot and pressed elements with the
// light selection colours; it is the painter of the default look. TuiOffice11LookAndFeelPainter
// recolours it with the Office 2003 colour set and adds gradients to headers and text areas.
#include "controls/framework/painters/CustomPainter.h"

class TuiUltraFlatLookAndFeelPainter : public TuiCustomLookAndFeelPainter {
 public:
  // The constructor is protected, so code outside the hierarchy gets its painter here instead of
  // creating one. The pointer is to const, which is why the virtual methods of both classes are
  // const. The native theme painter also borrows this object for its sort marks.
  static const TuiUltraFlatLookAndFeelPainter* Instance();

  void DrawStepButton(TuiCanvas* ACanvas, const TRect& R, const TRect& AGlyphBounds, bool AIsNext,
                      TuiButtonPaintState AState) const override;
  TuiPainterKind GetPainterKind() const override;
  TColor StyleColor40() const override;
  // Layout relies on this matching what PaintControlBorder paints, so change the two together. The
  // Office 2003 painter replaces the painting but inherits this number.
  Integer BorderThickness() const override;
  void PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const override;
  Integer ButtonBorderWidth(TuiButtonPaintState AState) const override;
  TColor ButtonFaceColor(TuiButtonPaintState AState) const override;
  TRect ButtonFocusBounds(TuiCanvas* ACanvas, const TRect& R) const override;
  // The result is four widths held in a TRect, one for each side, and not a position on the
  // canvas. The count and the index are passed because the widths can depend on the button's place
  // in its group.
  TRect GroupButtonBorderWidths(Integer AButtonCount, Integer AButtonIndex) const override;
  Integer ButtonTextIndent() const override;
  Integer PressedTextShift() const override;
  TColor ButtonGlyphColor(TuiButtonPaintState AState, TColor ADefaultColor) const override;
  // Takes a state and returns a state, so a glyph can be drawn in a different state from the
  // button face it sits on.
  TuiButtonPaintState ButtonGlyphState(TuiButtonPaintState AState) const override;
  void PaintGroupedButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState, Integer AButtonCount,
                          Integer AButtonIndex, TColor AFrameColor) const override;
  void DrawButtonFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  void DrawButtonGroupFrame(TuiCanvas* ACanvas, const TRect& R, bool ADark, bool AHighlighted) const override;
  void DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) const override;
  Integer ExpandBoxSize() const override;
  bool HotTrackedButtons() const override;
  void PaintCheckBoxFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  // This class replaces the plain header routine and leaves PaintHeader to its base, while
  // TuiOffice11LookAndFeelPainter overrides PaintHeader itself. A change here therefore reaches
  // the derived painter only where inherited or overriding code still calls this routine.
  void PaintHeaderPlain(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds, TuiBorders ANeighbors,
                        TuiBorders ABorders, TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                        TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                        const AnsiString& AText, TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                        const TuiDrawBackgroundEvent& AOnDrawBackground) const override;
  void DrawHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ANeighbors, TuiBorders ABorders) const override;
  void DrawSectionFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                        TuiButtonPaintState AState) const override;
  void PaintSectionContent(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds, TuiButtonPaintState AState,
                           TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                           bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont, TColor ATextColor,
                           TColor ABackgroundColor) const override;
  void DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const override;
  // Turns the set of sides that have a neighbour into a set of borders, the same type
  // DrawHeaderFrame takes as ABorders.
  TuiBorders HeaderBorders(TuiBorders ANeighbors) const override;
  Integer HeaderBorderWidth() const override;
  // Keep this in step with DrawSortMark. The native theme painter forwards both calls to this
  // class's shared object, and the Office 2003 painter overrides only the drawing, so three looks
  // depend on this size.
  TSize SortMarkSize() const override;
  TuiBorders RecessedPanelBorders() const override;
  Integer RecessedPanelBorderWidth() const override;
  Integer RecessedCellBorderWidth() const override;
  Integer RecessedCellIndent() const override;
  void DrawRecessedPanelFrame(TuiCanvas* ACanvas, const TRect& R) const override;
  void DrawRecessedCellFrame(TuiCanvas* ACanvas, const TRect& R) const override;
  void PaintDropDownButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                           bool AActive) const override;
  TSize CloseButtonExtent() const override;
  void DrawTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder, TuiBorders ABorders,
                    bool AVertical) const override;
  void DrawTabStrip(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders, bool AVertical) const override;
  Integer TabFrameWidth(bool AVertical) const override;
  void PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R, TuiScrollBarArea APart,
                          TuiButtonPaintState AState) const override;
  void PaintToolButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  void DrawDividerBar(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams,
                      bool AHorizontal) const override;

  // Added by this branch (197 .. 200).
  virtual TColor StateFrameColor(TuiButtonPaintState AState) const;
  // Gives derived painters a place to recolour frames without copying drawing code;
  // TuiOffice11LookAndFeelPainter replaces it together with StateFrameColor and
  // HighlightFrameColor.
  virtual TColor FrameLineColor() const;
  // TuiOffice11LookAndFeelPainter does not override this one, so a new value here applies to both
  // painters.
  virtual TColor DarkFrameColor() const;
  virtual TColor HighlightFrameColor() const;

 protected:
  TuiUltraFlatLookAndFeelPainter() = default;
};

// Most of the change from the parent is in colours and drawing. Measures such as
// HeaderBorderWidth, ButtonBorderWidth and TabFrameWidth are inherited, so the replaced drawing
// has to fit inside the parent's widths.
class TuiOffice11LookAndFeelPainter : public TuiUltraFlatLookAndFeelPainter {
 public:
  static const TuiOffice11LookAndFeelPainter* Instance();

  void DrawTextArea(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds, TuiButtonPaintState AState,
                    TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                    bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont, TColor ATextColor,
                    TColor ABackgroundColor, const TuiDrawBackgroundEvent& AOnDrawBackground,
                    bool AWholeFill) const override;
  void DrawStepButton(TuiCanvas* ACanvas, const TRect& R, const TRect& AGlyphBounds, bool AIsNext,
                      TuiButtonPaintState AState) const override;
  // Without this override the object would report the kind of the painter it derives from, and
  // code that branches on the kind would treat the two alike.
  TuiPainterKind GetPainterKind() const override;
  TColor StyleColor11() const override;
  TColor StyleColor12() const override;
  TColor StyleColor14() const override;
  TColor StyleColor15() const override;
  TColor StyleColor17() const override;
  TColor StyleColor18() const override;
  TColor StyleColor19() const override;
  TColor StyleColor21() const override;
  TColor StyleColor23() const override;
  TColor StyleColor35() const override;
  TColor StyleColor36() const override;
  TColor StyleColor37() const override;
  TColor StyleColor40() const override;
  TColor StyleColor41() const override;
  TColor StyleColor48() const override;
  TColor StyleColor50() const override;
  TColor StyleColor53() const override;
  TColor StyleColor55() const override;
  void PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const override;
  TColor ButtonFaceColor(TuiButtonPaintState AState) const override;
  TColor ButtonGlyphColor(TuiButtonPaintState AState, TColor ADefaultColor) const override;
  void DrawButtonFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  void DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) const override;
  bool ExpandBoxDrawnFirst() const override;
  void DrawSmallExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AFrameColor,
                          TColor AColor) const override;
  // Belongs with DrawSmallExpandBox, which is also replaced here. The full-size box differs:
  // DrawExpandBox is replaced, but its ExpandBoxSize still comes from the parent.
  Integer SmallExpandBoxSize() const override;
  TColor CheckBoxFaceColor(TuiButtonPaintState AState) const override;
  // AIsLast and AFlag are neighbouring bool parameters, so swapping them at a call still compiles.
  // The native theme painter passes AIsLast as true when a navigator header has no neighbour on
  // its right.
  void PaintHeader(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds, TuiBorders ANeighbors,
                   TuiBorders ABorders, TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                   TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                   TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                   const TuiDrawBackgroundEvent& AOnDrawBackground, bool AIsLast, bool AFlag) const override;
  void DrawHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ANeighbors, TuiBorders ABorders) const override;
  void PaintSection(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds, TuiBorders ANeighbors,
                    TuiBorders ABorders, TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                    TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                    TFont* AFont, TColor ATextColor, TColor ABackgroundColor) const override;
  void DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const override;
  // Only the choice of sides changes here; the thickness of each side still comes from the
  // inherited HeaderBorderWidth.
  TuiBorders HeaderBorders(TuiBorders ANeighbors) const override;
  bool HotTrackedHeaders() const override;
  TColor RecessedSeparatorColor() const override;
  void PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R, TuiScrollBarArea APart,
                          TuiButtonPaintState AState) const override;
  void PaintSizeGrip(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const override;
  void PaintNavigatorHeader(TuiCanvas* ACanvas, const TRect& R, const AnsiString& AText, TuiBorders ANeighbors,
                            const TuiViewParams& AViewParams, Integer AArrows, Integer AArrowOffset,
                            const TuiDrawBackgroundEvent& AOnDrawBackground) const override;
  void DrawNavigatorFrame(TuiCanvas* ACanvas, const TRect& R) const override;
  void PaintToolButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;

  // Inherited drawing code that calls this or the next two methods picks up the new colours
  // through virtual dispatch, with no need to override the drawing as well.
  TColor StateFrameColor(TuiButtonPaintState AState) const override;
  TColor FrameLineColor() const override;
  TColor HighlightFrameColor() const override;

  // Added by this painter (201 .. 204).
  virtual TColor SchemeDarkColor() const;
  // The scheme colours are first declared in this class, so they cannot be called through a
  // TuiUltraFlatLookAndFeelPainter pointer. Being virtual, they let a further derived painter swap
  // one shade alone.
  virtual TColor SchemeFrameColor() const;
  virtual TColor SchemeLightColor() const;
  virtual TColor SchemeMidColor() const;

 protected:
  TuiOffice11LookAndFeelPainter() = default;
};
