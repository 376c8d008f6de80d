/*
 * Keeps the calculated state of one editor in public fields and paints from it. DrawButtons takes
 * each button through DrawEditButton and PaintEditButtonFace, which call the border, background
 * and content methods in that order. Most of these steps are virtual, and several first ask an
 * event handler that can replace them. Rectangles are relative to the view info, and Position is
 * added only when a window is invalidated. Fields therefore have to be filled in before painting,
 * and an older view info is needed to repaint only what changed.
 */
#pragma once
// An editor's calculated look: the container frame plus the buttons, the content rectangle and the
// background mode, with the painting of every button style and the minimal repaint after a
// recalculation. Hosts can take parts of the painting over through the events.
#include <functional>
#include <memory>
#include <vector>

#include "controls/editors/viewinfo/EditButtonViewInfo.h"
#include "controls/editors/viewinfo/EditViewHost.h"
#include "controls/framework/containers/ContainerViewInfo.h"

class TuiCustomEditProperties;
class TuiCustomEditViewInfo;

using TuiEditDrawBackgroundEvent = std::function<void(TuiCustomEditViewInfo* Sender, TuiCanvas* ACanvas, bool& AHandled)>;
using TuiEditPaintButtonEvent =
    std::function<void(TuiCustomEditViewInfo* Sender, TuiCanvas* ACanvas, Integer AButtonVisibleIndex, bool& AHandled)>;
using TuiEditPaintButtonBackgroundEvent = std::function<void(
    TuiCustomEditViewInfo* Sender, TuiCanvas* ACanvas, const TRect& ARect, Integer AButtonVisibleIndex, bool& AHandled)>;
using TuiEditPaintButtonBorderEvent =
    std::function<void(TuiCustomEditViewInfo* Sender, TuiCanvas* ACanvas, Integer AButtonVisibleIndex,
                       TRect& ABackgroundRect, TRect& AContentRect, bool& AHandled)>;
using TuiEditQueryButtonStateEvent =
    std::function<void(TuiCustomEditViewInfo* Sender, Integer AButtonVisibleIndex, TuiEditButtonState& AState)>;
using TuiEditPaintEvent = std::function<void(TuiCustomEditViewInfo* Sender, TuiCanvas* ACanvas)>;

// Paint option bits.
inline constexpr Integer epoHasBorderRect = 4, epoAutoFlag = 0x10;

// Owns its button infos, while the host, the font and the window handle belong to others and must
// stay valid as long as they are set here. A descendant can change a single painting step by
// overriding its method.
class TuiCustomEditViewInfo : public TuiContainerViewInfo {
  DECLARE_METACLASS(TuiCustomEditViewInfo, TuiContainerViewInfo)
 public:
  TuiCustomEditViewInfo();
  ~TuiCustomEditViewInfo() override;

  // Events.
  TuiEditDrawBackgroundEvent OnDrawBackground;
  // Replaces the complete button when it sets AHandled. It can also be called with a null canvas,
  // where only the flag counts.
  TuiEditPaintButtonEvent OnPaintButton;
  // Receives the rectangle the border step left over, not the whole button.
  TuiEditPaintButtonBackgroundEvent OnPaintButtonBackground;
  // May change both rectangles: the first then limits the background and the second the content.
  TuiEditPaintButtonBorderEvent OnPaintButtonBorder;
  TuiEditQueryButtonStateEvent OnQueryButtonState;
  TuiEditPaintEvent OnPaint;

  // Null when no editor control stands behind the view info, so each use has to test it first.
  IuiEditViewHost* Edit = nullptr;
  TRect BorderExtent{};
  TuiEditBorderStyle EditBorderStyle = ebsNone;
  // The position in this vector is the visible index that the event handlers receive.
  std::vector<std::unique_ptr<TuiEditButtonViewInfo>> ButtonInfos;
  TuiCustomEditProperties* Properties = nullptr;
  bool Enabled = true;
  bool Focused = false;
  TFont* Font = nullptr;  // the style's, not owned
  bool EraseBackground = false;
  bool HasBorderRect = false;
  bool InnerControlVisible = false;
  Integer HotTrackState = 0;
  TRect InnerEditRect{};
  bool PressedByMouse = false;
  bool OffersInnerControl = false;
  bool PaintsAsCopy = false;
  bool InDesignMode = false;
  // Turns off the native frame and limits the background to the handler, no painting or a plain
  // fill.
  bool InPlace = false;
  bool Preview = false;
  // Concerns the editor as a whole; each button info has a flag of the same name for its own face.
  bool Transparent = false;
  TPoint Position{};  // of the view info inside the control
  // Of these bits the ultra flat border reads epoHasBorderRect, and only when InPlace is set.
  Integer PaintOptions = 0;
  // -1 stands for no button.
  Integer DownButtonIndex = -1, HotButtonIndex = -1;
  TRect ContentRect{};
  // Bounds less the border, the buttons and the scroll bars.
  TRect ClientRect{};
  TRect ShadowRect{};
  // Also the colour of button captions whose own TextColor is clDefault.
  TColor TextColor = clWindowText;
  // Used for repainting when the caller passes no window; with neither, nothing is invalidated.
  HWND WindowHandle = nullptr;
  TuiEditPopupBorderStyle PopupBorderStyle = epbsDefault;
  // The content-parameter flags of the view data: bit 1 shifts a pressed button's content.
  Byte ContentFlags = 2;
  TColor BackgroundColor() const { return InteriorColor; }

  // Virtual operations, in their slot order.
  virtual TuiEditButtonViewInfo* NewButtonInfo() { return new TuiEditButtonViewInfo(); }
  // A descendant whose look does not depend on StateFlags can return false; then a change in them
  // alone repaints nothing, while theme state, colour and button count still count.
  virtual bool RepaintsOnStateChange() { return true; }
  virtual void PaintEditButtonFace(TuiCanvas* ACanvas, Integer AIndex);
  virtual void SetOnDrawBackground(const TuiEditDrawBackgroundEvent& AEvent) { OnDrawBackground = AEvent; }
  // The border methods share one contract: draw the border, reduce ABoundsRect to what the
  // background must fill, and set the background colour and AContentRect. The text colour may be
  // left as the caller set it.
  virtual void DrawButtonBorder3D(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonInfo, TColor& ABackgroundColor,
                                  TColor& ATextColor, TRect& AContentRect, TRect& ABoundsRect);
  virtual void DrawButtonBorderFlat(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonInfo, TColor& ABackgroundColor,
                                    TColor& ATextColor, TRect& AContentRect, TRect& ABoundsRect);
  virtual void DrawButtonBorderHotFlat(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonInfo,
                                       TColor& ABackgroundColor, TColor& ATextColor, TRect& AContentRect,
                                       TRect& ABoundsRect);
  // Draws nothing itself: the themed border is painted together with the native background, so
  // this only settles the content rectangle.
  virtual void DrawNativeButtonBorder(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonInfo,
                                      TColor& ABackgroundColor, TColor& ATextColor, TRect& AContentRect,
                                      TRect& ABoundsRect);
  virtual void DrawButtonBorderSimple(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonInfo,
                                      TColor& ABackgroundColor, TColor& ATextColor, TRect& AContentRect,
                                      TRect& ABoundsRect);
  // Serves two styles; AIsOffice11 changes the colours but not the geometry.
  virtual void DrawButtonBorderUltraFlat(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonInfo,
                                         TColor& ABackgroundColor, TColor& ATextColor, TRect& AContentRect,
                                         TRect& ABoundsRect, bool AIsOffice11);
  virtual void DrawNativeButtonBackground(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonInfo, const TRect& R);
  // AColor is the colour the border step chose; the gradient ignores it.
  virtual void DrawButtonBackground(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonInfo, TColor AColor,
                                    const TRect& R);
  virtual void DrawEditButton(TuiCanvas* ACanvas, Integer AIndex);
  // AFillAll makes the brush cover the whole content instead of only the band between the frame
  // and InsideBorderRect.
  virtual void DrawNativeFrame(TuiCanvas* ACanvas, bool AFillAll, HBRUSH ABrush, Integer AVariant);
  virtual void DrawButtonBorderByStyle(TuiCanvas* ACanvas, Integer AIndex, TColor& ABackgroundColor,
                                       TColor& ATextColor, TRect& AContentRect, TRect& ABoundsRect);
  // Painting is clipped to R, and APressedShift moves the content by a pixel.
  virtual void DrawButtonContent(TuiCanvas* ACanvas, Integer AIndex, bool APressedShift, TColor ABackgroundColor,
                                 TColor ATextColor, const TRect& R);
  virtual bool FindHotButton();
  virtual bool IsPointOverButton(const TPoint& P);
  virtual bool GetHintText(const TPoint& P, AnsiString& AText);
  virtual bool NeedsHint(const TPoint& P, TRect& ARect);
  virtual void PrepareTextMeasuring(TuiCanvas* ACanvas) {}
  // Invalidates in AWnd what changed against AOldViewInfo; whether anything was.
  virtual bool Repaint(HWND AWnd, TuiCustomEditViewInfo* AOldViewInfo);
  // AInnerEditRect is in window coordinates and is left out of the invalidated area; pass an empty
  // rectangle to spare nothing.
  virtual bool RepaintChanges(HWND AWnd, const TRect& AInnerEditRect, TuiCustomEditViewInfo* AOldViewInfo);

  // Container view info.
  void CopyLayoutFrom(const TObject* Source) override;
  // AViewInfo is the older state. One of another type, or null, counts as a changed frame and
  // yields the whole outer rectangle.
  TuiRegion* RegionToRepaint(const TuiContainerViewInfo* AViewInfo) override;
  void ShiftBy(Integer DX, Integer DY) override;
  void PaintAll(TuiCanvas* ACanvas) override;
  // The cast is right only while both enumerations give the same values to the same border styles.
  TuiContainerBorderStyle FrameBorderStyle() const override {
    return static_cast<TuiContainerBorderStyle>(EditBorderStyle);
  }
  void PaintBackground(TuiCanvas* ACanvas) override;

  // Does nothing when called again from within its own painting.
  void DrawButtons(TuiCanvas* ACanvas);
  // The shadow and the frame in the editor border style, like the container's plain frame.
  void PaintEditFrame(TuiCanvas* ACanvas) { PaintPlainFrame(ACanvas); }
  // Background by mode; AClipRect stays unpainted unless AKeepClip.
  void PaintBackgroundByMode(TuiCanvas* ACanvas, const TRect& R, bool AKeepClip, const TRect& AClipRect);
  Integer GetBackgroundPaintMode();
  // True for modes 0, 2, 4 and 5, that is, also when a handler paints the background. In place
  // this may ask that handler twice.
  bool IsBackgroundTransparent() { return GetBackgroundPaintMode() != 1 && GetBackgroundPaintMode() != 3; }
  // With a null canvas these only ask whether a handler takes over.
  bool FireDrawBackground(TuiCanvas* ACanvas);
  bool FireDrawButton(TuiCanvas* ACanvas, Integer AIndex);
  bool FireDrawButtonBackground(TuiCanvas* ACanvas, const TRect& R, Integer AIndex);
  bool FireDrawButtonBorder(TuiCanvas* ACanvas, Integer AIndex, TRect& ABackgroundRect, TRect& AContentRect);
  // True when any of the three button handlers takes over at least one step.
  bool IsButtonDrawnByEvents(Integer AIndex);
  void SetButtonCount(Integer N);
  Integer ButtonCount() const { return static_cast<Integer>(ButtonInfos.size()); }
  bool HasBorder() const { return EditBorderStyle != ebsNone; }

 protected:
  TRect FrameClippedInnerEditRect(const TRect& AInnerEditRect) const;

 private:
  // True only while DrawButtons runs, and reset on exceptions too.
  bool FPaintingButtons = false;
};
