/*
 * Declares two painters that override the same base class, so code that holds a base pointer can
 * draw in either look without knowing which one it has. Neither class has data members: apart from
 * Instance and the constructor, everything declared here is an override, and whatever a class
 * leaves out is answered by the base. Size getters and frame methods work in pairs, for example
 * ButtonBorderWidth with DrawButtonFrame or BorderThickness with PaintControlBorder, and each pair
 * has to change together.
 */
#pragma once
// The classic painters: TuiStandardLookAndFeelPainter draws raised buttons with two-pixel bevels and
// sunken frames, TuiFlatLookAndFeelPainter the same elements with one-pixel bevels.
#include "controls/framework/painters/CustomPainter.h"

// Overrides four things that the flat painter leaves to the base class: StyleColor43,
// DrawGroupExpandButton, SectionBorderWidth and PaintNavigatorHeader.
class TuiStandardLookAndFeelPainter : public TuiCustomLookAndFeelPainter {
 public:
  // Returns one shared object that callers must not delete; it is const, so only const methods can
  // be called through it.
  static const TuiStandardLookAndFeelPainter* Instance();

  TuiPainterKind GetPainterKind() const override;
  TColor StyleColor43() const override;
  Integer BorderThickness() const override;
  void PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const override;
  // Returns 3 for bpsDefault and 2 for any other state, the number of rings DrawButtonFrame puts
  // around the face.
  Integer ButtonBorderWidth(TuiButtonPaintState AState) const override;
  Integer ButtonTextIndent() const override;
  Integer PressedTextShift() const override;
  void DrawButtonFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  // Removes R from the canvas clip region when done, so anything meant to lie on top of the box
  // has to be drawn before.
  void DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) const override;
  // Runs the base drawing on the flat painter's instance, so changes to the flat overrides can
  // show up here as well.
  void DrawGroupExpandButton(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                             TuiButtonPaintState AState) const override;
  Integer ExpandBoxSize() const override;
  bool HotTrackedButtons() const override;
  void PaintCheckBoxFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  void DrawHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ANeighbors, TuiBorders ABorders) const override;
  void DrawSectionFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                        TuiButtonPaintState AState) const override;
  void DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const override;
  Integer HeaderBorderWidth() const override;
  // Depends on the state, 1 when pressed and 2 otherwise, so text bounds worked out for one state
  // do not fit the other.
  Integer SectionBorderWidth(TuiButtonPaintState AState) const override;
  TSize SortMarkSize() const override;
  Integer RecessedPanelBorderWidth() const override;
  Integer RecessedCellBorderWidth() const override;
  Integer RecessedCellIndent() const override;
  void DrawRecessedPanelFrame(TuiCanvas* ACanvas, const TRect& R) const override;
  void DrawRecessedCellFrame(TuiCanvas* ACanvas, const TRect& R) const override;
  void PaintDropDownButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                           bool AActive) const override;
  void DrawTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder, TuiBorders ABorders,
                    bool AVertical) const override;
  void DrawTabStrip(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders, bool AVertical) const override;
  Integer TabFrameWidth(bool AVertical) const override;
  // Draws nothing for an empty R or a disabled thumb. A hot part is drawn as a normal one.
  void PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R, TuiScrollBarArea APart,
                          TuiButtonPaintState AState) const override;
  void PaintNavigatorHeader(TuiCanvas* ACanvas, const TRect& R, const AnsiString& AText, TuiBorders ANeighbors,
                            const TuiViewParams& AViewParams, Integer AArrows, Integer AArrowOffset,
                            const TuiDrawBackgroundEvent& AOnDrawBackground) const override;
  void DrawDividerBar(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams,
                      bool AHorizontal) const override;

 protected:
  // Protected, so that outside code goes through Instance while a derived painter can still be
  // built.
  TuiStandardLookAndFeelPainter() = default;
};

// A sibling of the standard painter, not a subclass, so a change to one does not carry over to the
// other except through the helpers they share in the source file.
class TuiFlatLookAndFeelPainter : public TuiCustomLookAndFeelPainter {
 public:
  static const TuiFlatLookAndFeelPainter* Instance();

  TuiPainterKind GetPainterKind() const override;
  Integer BorderThickness() const override;
  void PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const override;
  // Returns 2 for bpsDefault and 1 otherwise, one pixel less than the standard painter in each
  // case.
  Integer ButtonBorderWidth(TuiButtonPaintState AState) const override;
  Integer ButtonTextIndent() const override;
  Integer PressedTextShift() const override;
  void DrawButtonFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  // As in the standard painter, R is taken out of the clip region at the end.
  void DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) const override;
  Integer ExpandBoxSize() const override;
  bool HotTrackedButtons() const override;
  void PaintCheckBoxFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const override;
  void DrawHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ANeighbors, TuiBorders ABorders) const override;
  void DrawSectionFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                        TuiButtonPaintState AState) const override;
  void DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const override;
  Integer HeaderBorderWidth() const override;
  TSize SortMarkSize() const override;
  Integer RecessedPanelBorderWidth() const override;
  Integer RecessedCellBorderWidth() const override;
  Integer RecessedCellIndent() const override;
  void DrawRecessedPanelFrame(TuiCanvas* ACanvas, const TRect& R) const override;
  void DrawRecessedCellFrame(TuiCanvas* ACanvas, const TRect& R) const override;
  void PaintDropDownButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                           bool AActive) const override;
  void DrawTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder, TuiBorders ABorders,
                    bool AVertical) const override;
  void DrawTabStrip(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders, bool AVertical) const override;
  Integer TabFrameWidth(bool AVertical) const override;
  // Skips an empty R and a disabled thumb, and draws hot parts as normal.
  void PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R, TuiScrollBarArea APart,
                          TuiButtonPaintState AState) const override;
  void DrawDividerBar(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams,
                      bool AHorizontal) const override;

 protected:
  TuiFlatLookAndFeelPainter() = default;
};
