#pragma once
// The settings every drop-down editor shares: the drop-down button and its glyph, when the popup
// opens, and how large, where and with which frame parts it opens. The combo box and the popup
// edit descend from them.
#include <memory>

#include "controls/editors/mask/MaskEditProperties.h"
#include "platform/forms/Forms.h"

class TuiCustomEditPopupWindow;

// A bitmap a button shows: not empty, with a positive width and height.
bool HasGlyphImage(TBitmap* AGlyph);

// Makes the popup window a kind of drop-down editor opens, for the editor AEdit.
using TuiEditPopupWindowFactory = std::unique_ptr<TuiCustomEditPopupWindow> (*)(TWinControl* AEdit);

class TuiCustomDropDownEditProperties : public TuiCustomMaskEditProperties {
  DECLARE_METACLASS(TuiCustomDropDownEditProperties, TuiCustomMaskEditProperties)
 public:
  explicit TuiCustomDropDownEditProperties(TPersistent* AOwner);
  void Assign(TPersistent* Source) override;

  TClass ViewDataClass() override;
  TuiCustomEditViewData* CreateViewDataFor(TuiCustomEditStyle* AStyle, bool AIsInplace) override;
  TClass ContainerClass() override;
  // The drop-down button's kind follows its glyph.
  void Changed() override;
  bool IsDropDownCapable() override { return true; }

  // New virtual operations, in their slot order.
  virtual Integer GetDropDownButtonIndex() { return 0; }
  virtual bool DropDownOnTextClick() { return false; }
  virtual TuiEditPopupWindowFactory GetPopupWindowClass();
  virtual bool PopupFitsWorkArea() { return true; }
  virtual bool PopupTakesFocus() { return false; }

  Integer DropDownButtonIndex() { return GetDropDownButtonIndex(); }
  // The drop-down button's glyph; null when there is no such button.
  TBitmap* GetButtonGlyph();
  void SetButtonGlyph(TBitmap* Value);
  // The glyph without making one.
  TBitmap* AssignedButtonGlyph();
  bool IsButtonGlyphStored() { return HasGlyphImage(AssignedButtonGlyph()); }
  bool GetImmediateDropDown() const { return FImmediateDropDown; }
  void SetImmediateDropDown(bool Value) { FImmediateDropDown = Value; }
  bool GetImmediatePopup() const { return FImmediatePopup; }
  void SetImmediatePopup(bool Value) { FImmediatePopup = Value; }
  bool GetKeepButtonDownWhileOpen() const { return FKeepButtonDownWhileOpen; }
  void SetKeepButtonDownWhileOpen(bool Value);
  bool GetPopupAutoSize() const { return FPopupAutoSize; }
  void SetPopupAutoSize(bool Value) { FPopupAutoSize = Value; }
  bool GetPopupClientEdge() const { return FPopupClientEdge; }
  void SetPopupClientEdge(bool Value);
  // The base's direction and vertical alignment (above or below, then below); never changed.
  Byte PopupDirection() const { return FPopupDirection; }
  Byte PopupVertAlign() const { return FPopupVertAlign; }
  // 0 left, 1 centre, 2 right.
  Byte GetPopupHorzAlign() const { return FPopupHorzAlign; }
  TAlignment GetPopupAlignment() const;
  void SetPopupAlignment(TAlignment Value);
  // The four sizes call no Changed: they are read at the next opening.
  Integer GetPopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(Integer Value);
  Integer GetPopupMinHeight() const { return FPopupMinHeight; }
  void SetPopupMinHeight(Integer Value);
  Integer GetPopupMinWidth() const { return FPopupMinWidth; }
  void SetPopupMinWidth(Integer Value);
  Integer GetPopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(Integer Value);
  bool GetPopupSizeable() const { return FPopupSizeable; }
  void SetPopupSizeable(bool Value);
  bool GetPopupSysPanelStyle() const { return FPopupSysPanelStyle; }
  void SetPopupSysPanelStyle(bool Value);
  bool GetPostPopupValueOnTab() const { return FPostPopupValueOnTab; }
  void SetPostPopupValueOnTab(bool Value) { FPostPopupValueOnTab = Value; }

  // No popup event may free the editor: OnCloseUp runs inside the closing of its popup, which the
  // editor owns, and the code that closes it goes on.
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnReleasePopup;
  TNotifyEvent OnInitPopup;
  TNotifyEvent OnPopup;

 private:
  template <typename T>
  void Write(T& AField, const T& Value) {
    if (AField == Value) return;
    AField = Value;
    Changed();
  }
  // The drop-down button's kind: bkGlyph with a glyph, back to bkDown from bkGlyph without.
  void UpdateButtonKind();

  bool FImmediateDropDown = true;
  bool FImmediatePopup = false;
  bool FUpdatingButtonKind = false;
  bool FKeepButtonDownWhileOpen = false;
  bool FPopupAutoSize = true;
  bool FPopupClientEdge = false;
  Byte FPopupDirection = 1;
  Integer FPopupHeight = 0;
  Byte FPopupHorzAlign = 0;
  Integer FPopupMinHeight = 0, FPopupMinWidth = 0;
  bool FPopupSizeable = false;
  bool FPopupSysPanelStyle = false;
  Byte FPopupVertAlign = 2;
  Integer FPopupWidth = 0;
  bool FPostPopupValueOnTab = false;
};
