/*
 * Pairs each numbered style value with a typed field: the number records whether the value is
 * assigned, the field holds it, and the getters combine the two with virtual defaults.
 * TuiEditStyle adds nothing but the published table and its factory. TuiEditStyleController
 * returns that factory as its style class, which is what lets it hand out the styles of the
 * normal, disabled, focused and hot states as TuiEditStyle. The two free functions at the end
 * share one default controller among the editors.
 */
#pragma once
// Editor styles: the container values plus the editors' own six (button style and transparency,
// popup border style, gradient buttons, gradient and its direction) and the popup close-button
// flag. Only the button style can differ per state; the other five live in the base style. A style
// without a controller of its own takes the editors' default controller, unless it only carries
// values for drawing or belongs to an in-place editor.
#include "controls/framework/containers/ContainerStyle.h"

enum TuiEditButtonStyle { btsDefault, bts3D, btsFlat, btsSimple, btsHotFlat, btsUltraFlat, btsOffice11 };
// The names are matched to the values by position, so a new value must be entered at the same
// place in both lists.
DECLARE_ENUM_NAMES(TuiEditButtonStyle, "btsDefault", "bts3D", "btsFlat", "btsSimple", "btsHotFlat", "btsUltraFlat",
                   "btsOffice11")
enum TuiEditButtonTransparency { ebtNone, ebtInactive, ebtAlways, ebtHideInactive, ebtHideUnselected };
DECLARE_ENUM_NAMES(TuiEditButtonTransparency, "ebtNone", "ebtInactive", "ebtAlways", "ebtHideInactive",
                   "ebtHideUnselected")
enum TuiEditPopupBorderStyle { epbsDefault, epbsSingle, epbsFrame3D, epbsFlat };
DECLARE_ENUM_NAMES(TuiEditPopupBorderStyle, "epbsDefault", "epbsSingle", "epbsFrame3D", "epbsFlat")
// The order of the container's border styles.
enum TuiEditBorderStyle { ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11 };
DECLARE_ENUM_NAMES(TuiEditBorderStyle, "ebsNone", "ebsSingle", "ebsThick", "ebsFlat", "ebs3D", "ebsUltraFlat",
                   "ebsOffice11")
// dirLeft..dirDown of TuiDirection.
using TuiEditGradientDirection = TuiDirection;

// NameOfStyleValue and ValueIsAssigned treat these as one unbroken range from svButtonStyle to
// svGradientDirection, and the name table follows the same order. A new value therefore affects
// the range ends, the table and GetValueCount together.
inline constexpr TuiContainerStyleValue svButtonStyle = 10, svButtonTransparency = 11, svPopupBorderStyle = 12,
                                        svGradientButtons = 13, svGradient = 14, svGradientDirection = 15;

class TuiEditStyleController;

class TuiCustomEditStyle : public TuiContainerStyle {
  DECLARE_METACLASS(TuiCustomEditStyle, TuiContainerStyle)
 public:
  TuiCustomEditStyle(TPersistent* AOwner, bool ADirectAccessMode, TuiContainerStyle* AParentStyle, Byte AState);
  void Assign(TPersistent* Source) override;
  static TuiContainerStyleFactory Factory();

  // Defaults, in their slot order.
  virtual TuiEditButtonStyle DefaultButtonStyleFor();
  virtual TuiEditButtonTransparency GetDefaultButtonTransparency();
  virtual bool GetDefaultGradient();
  virtual bool GetDefaultGradientButtons();
  virtual TuiEditGradientDirection GetDefaultGradientDirection();
  virtual TuiEditPopupBorderStyle GetDefaultPopupBorderStyle();

  TuiStyleController* GetFallbackStyleController() override;
  // In 0xFA78 bits 3 to 6, 9 and 11 to 15 are set. Among the editors' numbers 10 to 15 only 10,
  // the button style, is clear, in line with its being the one editor value a state keeps for
  // itself.
  TuiContainerStyleValues GetUnpublishedExtendedValues() override { return TuiContainerStyleValues::FromBits(0xFA78); }
  // One more than the highest number, svGradientDirection = 15, as counting starts at 0.
  Integer GetValueCount() override { return 16; }
  bool NameOfStyleValue(TuiContainerStyleValue AValue, AnsiString& AName) override;
  bool ValueIsAssigned(TuiContainerStyleValue AValue) override;

  TuiEditButtonStyle GetButtonStyle();
  void SetButtonStyle(TuiEditButtonStyle Value);
  TuiEditButtonTransparency GetButtonTransparency();
  void SetButtonTransparency(TuiEditButtonTransparency Value);
  bool GetGradient();
  void SetGradient(bool Value);
  bool UsesGradientButtons();
  TuiEditGradientDirection GetGradientDirection();
  void SetGradientDirection(TuiEditGradientDirection Value);
  TuiEditPopupBorderStyle GetPopupBorderStyle();
  void SetPopupBorderStyle(TuiEditPopupBorderStyle Value);
  bool PopupCloseButtonValue();
  // Written to the same base style that PopupCloseButtonValue reads, so the style of any state may
  // be used to set it.
  void SetShowsCloseButton(bool Value) { FindEditBase()->FShowsCloseButton = Value; }

  // Typed pass-throughs.
  TuiEditBorderStyle GetBorderStyle() { return static_cast<TuiEditBorderStyle>(ResolveBorderStyle()); }
  // The cast keeps the number, ebsFlat going on as 3, so both enumerations must stay in step.
  void SetBorderStyle(TuiEditBorderStyle Value) { WriteBorderStyle(static_cast<TuiContainerBorderStyle>(Value)); }
  TuiCustomEditStyle* BaseStyle() { return FindEditBase(); }
  TuiEditStyleController* GetStyleController();
  void SetStyleController(TuiEditStyleController* Value);
  TuiEditStyleController* ActiveStyleController();

  // These predicates serve the published table of TuiEditStyle. The gradient buttons value has
  // none, as it is not published there.
  bool ShouldStoreButtonStyle() { return ShouldStoreValue(svButtonStyle); }
  bool ShouldStoreButtonTransparency() { return ShouldStoreValue(svButtonTransparency); }
  bool ShouldStoreGradient() { return ShouldStoreValue(svGradient); }
  bool ShouldStoreGradientDirection() { return ShouldStoreValue(svGradientDirection); }
  bool ShouldStorePopupBorderStyle() { return ShouldStoreValue(svPopupBorderStyle); }

 private:
  // Neither cast is checked: the base and the parent of an edit style must be edit styles
  // themselves, so all styles of one family have to come from factories of this branch.
  TuiCustomEditStyle* FindEditBase() { return static_cast<TuiCustomEditStyle*>(FindBaseStyle()); }
  TuiCustomEditStyle* ParentEditStyle() { return static_cast<TuiCustomEditStyle*>(ParentStyle()); }
  template <class T>
  T Lookup(TuiContainerStyleValue AValue, T TuiCustomEditStyle::*AField, T (TuiCustomEditStyle::*ADefault)());
  template <class T>
  void WriteValue(TuiContainerStyleValue AValue, T TuiCustomEditStyle::*AField, const T& Value);

  // These initial values are not what an unassigned value reads as: Lookup then calls the virtual
  // default, so a new default belongs in those methods and not here.
  TuiEditButtonStyle FButtonStyle = btsDefault;
  TuiEditButtonTransparency FButtonTransparency = ebtNone;
  bool FGradient = false;
  bool FGradientButtons = false;
  TuiEditGradientDirection FGradientDirection = dirDown;
  TuiEditPopupBorderStyle FPopupBorderStyle = epbsDefault;
  // The exception to that: no lookup stands in front of this flag, so true is its real default.
  bool FShowsCloseButton = true;
};

class TuiEditStyle : public TuiCustomEditStyle {
  DECLARE_METACLASS(TuiEditStyle, TuiCustomEditStyle)
  DECLARE_PUBLISHED_TABLE
 public:
  using TuiCustomEditStyle::TuiCustomEditStyle;
  static TuiContainerStyleFactory Factory();
};

class TuiEditStyleController : public TuiStyleController {
  DECLARE_METACLASS(TuiEditStyleController, TuiStyleController)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiEditStyleController(TComponent* AOwner) : TuiStyleController(AOwner) {}
  // The getters below cast without a check and depend on this factory. An override in a derived
  // controller must create TuiEditStyle or a descendant of it.
  TuiContainerStyleFactory GetContainerStyleClass() override { return TuiEditStyle::Factory(); }

  TuiEditStyle* GetStyle() { return static_cast<TuiEditStyle*>(StyleOfState(uicssNormal)); }
  void SetStyle(TuiEditStyle* Value) { Styles()->AssignStyleOfState(uicssNormal, Value); }
  TuiEditStyle* GetStyleDisabled() { return static_cast<TuiEditStyle*>(StyleOfState(uicssDisabled)); }
  void SetStyleDisabled(TuiEditStyle* Value) { Styles()->AssignStyleOfState(uicssDisabled, Value); }
  TuiEditStyle* GetStyleFocused() { return static_cast<TuiEditStyle*>(StyleOfState(uicssFocused)); }
  void SetStyleFocused(TuiEditStyle* Value) { Styles()->AssignStyleOfState(uicssFocused, Value); }
  TuiEditStyle* GetStyleHot() { return static_cast<TuiEditStyle*>(StyleOfState(uicssHot)); }
  void SetStyleHot(TuiEditStyle* Value) { Styles()->AssignStyleOfState(uicssHot, Value); }
};

// The default controller of every editor that is not in place (made by the editor unit).
TuiEditStyleController* GetDefaultEditStyleController();
// Replaces the pointer and tells no one: GetFallbackStyleController sees the new controller the
// next time it is asked, while styles that already took the old one are not informed from here.
void SetDefaultEditStyleController(TuiEditStyleController* AController);
