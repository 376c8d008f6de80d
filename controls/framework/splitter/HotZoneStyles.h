/*
 * Splits the hot zone into shared settings, kept in the base class, and geometry and looks,
 * supplied by the derived styles. The splitter calls CalculateHotZoneRect with its client
 * rectangle to test the mouse and DrawHotZone with its buffer canvas to paint, so the two must
 * agree on where the zone lies. Styles are created through their metaclass with the splitter as
 * argument, which is why each constructor takes just that. The splitter deletes the style it
 * holds; the style merely points back.
 */
#pragma once
// The hot zone of a splitter: a small button in the middle of the bar that collapses or reopens the
// control beside it. A style object, owned by the splitter, decides how long the zone is, which part
// of it reacts to the mouse and how it looks. Four styles are registered by name at start-up.
#include "controls/framework/canvas/Canvas.h"
#include "controls/framework/base/RegisteredClasses.h"

class TuiCustomSplitter;

// A published colour: the writer stores a changed value and repaints the splitter.
#define UI_HOTZONE_COLOR(Name, Default)                          \
 public:                                                          \
  TColor Get##Name() const { return F##Name; }                    \
  void Set##Name(TColor Value) { SetStyleColor(F##Name, Value); } \
                                                                  \
 private:                                                         \
  TColor F##Name = Default;

// Works as a complete class although it draws nothing: the splitter creates a plain instance of it
// to carry the shared settings across while one style class replaces another. Keep it free of pure
// virtual methods for that reason.
class TuiHotZoneStyle : public TPersistent {
  DECLARE_METACLASS(TuiHotZoneStyle, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  using TFactoryArg = TuiCustomSplitter;
  // The style lives inside the splitter's lifetime, so AOwner has to outlast it and is not freed
  // here.
  explicit TuiHotZoneStyle(TuiCustomSplitter* AOwner) : FOwner(AOwner) {}
  TPersistent* GetOwner() override;
  void Assign(TPersistent* Source) override;

  TuiCustomSplitter* Splitter() const { return FOwner; }
  Integer GetSizePercent() const { return FSizePercent; }
  void SetSizePercent(Integer Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  TRect HotZoneRect() const { return FHotZoneRect; }

  virtual void StyleChanged();
  // 0 right, 1 left, 2 down, 3 up.
  virtual Integer GetDirection();
  virtual void CalculateHotZoneRect(const TRect& ABounds, TRect& R);
  // Minimum and maximum are equal, which pins the bar to 8 pixels. The splitter copies both into
  // its size constraints, as width for a vertical bar and as height for a horizontal one.
  virtual Integer SplitterMinSize() { return 8; }
  virtual Integer SplitterMaxSize() { return 8; }
  // The base version paints nothing and leaves R as the caller passed it.
  virtual void DrawHotZone(TuiCanvas* ACanvas, const TRect& ABounds, bool AHighlighted, bool AClicked, TRect& R) {}
  virtual void DrawHotZoneBackground(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked) {}

 protected:
  TColor SplitterColor() const;
  // Writes a changed colour and tells the splitter.
  void SetStyleColor(TColor& AField, TColor Value);
  // Relies on the numbering of GetDirection: 0 and 1 point sideways, so the bar stands upright,
  // while 2 and 3 belong to a horizontal bar. An override that returns other numbers has to keep
  // this split at 2.
  bool IsVertical() { return GetDirection() < 2; }

 private:
  // Not owned.
  TuiCustomSplitter* FOwner;
  Integer FSizePercent = 30;
  bool FVisible = true;
  TRect FHotZoneRect{};
};

// Has a single arrow and no dots, so one rectangle is kept besides the zone itself.
class TuiMediaPlayer9Style : public TuiHotZoneStyle {
  DECLARE_METACLASS(TuiMediaPlayer9Style, TuiHotZoneStyle)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiMediaPlayer9Style(TuiCustomSplitter* AOwner) : TuiHotZoneStyle(AOwner) {}
  void Assign(TPersistent* Source) override;
  void CalculateHotZoneRect(const TRect& ABounds, TRect& R) override;
  void DrawHotZone(TuiCanvas* ACanvas, const TRect& ABounds, bool AHighlighted, bool AClicked, TRect& R) override;
  void DrawHotZoneBackground(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked) override;
  TRect ArrowRect() const { return FArrowRect; }

  // Each expansion starts with public: and ends with private:, so a member written straight after
  // the list is private unless it gets its own access label.
  UI_HOTZONE_COLOR(ArrowColor, clWindowText)
  UI_HOTZONE_COLOR(ArrowHighlightColor, clBlue)
  UI_HOTZONE_COLOR(LightColor, clWindow)
  UI_HOTZONE_COLOR(BorderColor, clBtnShadow)
  UI_HOTZONE_COLOR(ShadowStartColor, static_cast<TColor>(RGB(205, 230, 245)))
  UI_HOTZONE_COLOR(ShadowHighlightStartColor, static_cast<TColor>(RGB(195, 245, 175)))

 private:
  TRect FArrowRect{};
};

// Combines one arrow with two groups of dots, each with a rectangle of its own.
class TuiMediaPlayer8Style : public TuiHotZoneStyle {
  DECLARE_METACLASS(TuiMediaPlayer8Style, TuiHotZoneStyle)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiMediaPlayer8Style(TuiCustomSplitter* AOwner) : TuiHotZoneStyle(AOwner) {}
  void Assign(TPersistent* Source) override;
  void CalculateHotZoneRect(const TRect& ABounds, TRect& R) override;
  void DrawHotZone(TuiCanvas* ACanvas, const TRect& ABounds, bool AHighlighted, bool AClicked, TRect& R) override;
  void DrawHotZoneBackground(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked) override;
  TRect LTDotsRect() const { return FLTDotsRect; }
  TRect RBDotsRect() const { return FRBDotsRect; }
  TRect ArrowRect() const { return FArrowRect; }

  UI_HOTZONE_COLOR(ArrowColor, clWindowText)
  UI_HOTZONE_COLOR(ArrowHighlightColor, clWindow)
  UI_HOTZONE_COLOR(LightColor, clWindow)
  UI_HOTZONE_COLOR(ShadowColor, clBtnShadow)

 private:
  TRect FLTDotsRect{}, FRBDotsRect{}, FArrowRect{};
};

// Dots alone: there is no arrow rectangle and there are no arrow colours, in contrast to the other
// three styles.
class TuiXPTaskBarStyle : public TuiHotZoneStyle {
  DECLARE_METACLASS(TuiXPTaskBarStyle, TuiHotZoneStyle)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiXPTaskBarStyle(TuiCustomSplitter* AOwner) : TuiHotZoneStyle(AOwner) {}
  void Assign(TPersistent* Source) override;
  void CalculateHotZoneRect(const TRect& ABounds, TRect& R) override;
  void DrawHotZone(TuiCanvas* ACanvas, const TRect& ABounds, bool AHighlighted, bool AClicked, TRect& R) override;
  void DrawHotZoneBackground(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked) override;
  TRect LTDotsRect() const { return FLTDotsRect; }
  TRect RBDotsRect() const { return FRBDotsRect; }

  UI_HOTZONE_COLOR(LightColor, clWindow)
  UI_HOTZONE_COLOR(ShadowColor, clBtnShadow)

 private:
  TRect FLTDotsRect{}, FRBDotsRect{};
};

// Carries two arrow rectangles and a separate pair of colours for the dots.
class TuiSimpleStyle : public TuiHotZoneStyle {
  DECLARE_METACLASS(TuiSimpleStyle, TuiHotZoneStyle)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiSimpleStyle(TuiCustomSplitter* AOwner) : TuiHotZoneStyle(AOwner) {}
  void Assign(TPersistent* Source) override;
  void CalculateHotZoneRect(const TRect& ABounds, TRect& R) override;
  void DrawHotZone(TuiCanvas* ACanvas, const TRect& ABounds, bool AHighlighted, bool AClicked, TRect& R) override;
  void DrawHotZoneBackground(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked) override;
  TRect LTArrowRect() const { return FLTArrowRect; }
  TRect RBArrowRect() const { return FRBArrowRect; }

  UI_HOTZONE_COLOR(ArrowColor, clWindowText)
  UI_HOTZONE_COLOR(ArrowHighlightColor, clWindow)
  UI_HOTZONE_COLOR(LightColor, clWindow)
  UI_HOTZONE_COLOR(ShadowColor, clBtnShadow)
  UI_HOTZONE_COLOR(DotsColor, clHighlight)
  UI_HOTZONE_COLOR(DotsShadowColor, clWindow)

 private:
  TRect FLTArrowRect{}, FRBArrowRect{};
};

// A chevron three pixels either side of the centre line, two pixels thick, pointing in ADirection.
void DrawHotZoneArrow(TuiCanvas* ACanvas, const TRect& R, bool AHighlighted, bool AClicked, TColor AColor,
                      TColor AHighlightColor, Integer ADirection);
// Raised (or, clicked, sunken) dots every AStep + 2 pixels along the band.
void DrawDots(TuiCanvas* ACanvas, const TRect& R, bool AClicked, bool AFromStart, TColor ALightColor,
              TColor AShadowColor, Integer ADirection, Integer AStep, Integer AOffset);

// The styles by class name (created on first use).
TuiRegisteredClasses* GetHotZoneStyleRegistry();
// Has to run before a class name is looked up in the registry; InitSplitterUnit calls it, and
// DoneSplitterUnit calls the counterpart.
void RegisterHotZoneStyles();
void UnregisterHotZoneStyles();

#undef UI_HOTZONE_COLOR
