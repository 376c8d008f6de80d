#pragma once
// The combo box's settings on the drop-down editor's: how the list is edited (a free text, a text
// completed from the list, or list values only), how many rows it shows and how high they are,
// stepping to the next item on a double click, and the owner drawing and measuring of items.
#include <functional>

#include "controls/editors/dropdown/DropDownEditProperties.h"
#include "controls/framework/canvas/Canvas.h"
#include "platform/forms/OwnerDraw.h"

enum TuiEditDropDownListStyle { lsEditFixedList, lsEditList, lsFixedList };
DECLARE_ENUM_NAMES(TuiEditDropDownListStyle, "lsEditFixedList", "lsEditList", "lsFixedList")

class TuiCustomComboBox;

// AControl is null when a value is painted without an editor.
using TuiEditDrawItemEvent = std::function<void(TuiCustomComboBox* AControl, TuiCanvas* ACanvas, Integer AIndex,
                                                const TRect& ARect, TOwnerDrawState AState)>;
using TuiEditMeasureItemEvent =
    std::function<void(TuiCustomComboBox* AControl, Integer AIndex, TuiCanvas* ACanvas, Integer& AHeight)>;

// The text editor's editing kind of a list style.
TuiTextEditingKind EditingKindOfListStyle(TuiEditDropDownListStyle AStyle);

class TuiCustomComboBoxProperties : public TuiCustomDropDownEditProperties {
  DECLARE_METACLASS(TuiCustomComboBoxProperties, TuiCustomDropDownEditProperties)
 public:
  explicit TuiCustomComboBoxProperties(TPersistent* AOwner);
  void Assign(TPersistent* Source) override;

  TClass ContainerClass() override;
  TClass ViewDataClass() override;
  TuiCustomEditViewData* CreateViewDataFor(TuiCustomEditStyle* AStyle, bool AIsInplace) override;
  TClass ViewInfoClass() override;
  Integer GetLookupPageSize() override { return FDropDownRows; }
  TuiTextEditingKind GetEditingStyle() override { return EditingKindOfListStyle(FDropDownListStyle); }
  TClass LookupDataClass() override;
  bool UsesLookupData() override { return true; }
  bool DropDownOnTextClick() override { return FDropDownListStyle == lsFixedList; }
  TuiEditPopupWindowFactory GetPopupWindowClass() override;

  TuiEditDropDownListStyle GetDropDownListStyle() const { return FDropDownListStyle; }
  void SetDropDownListStyle(TuiEditDropDownListStyle Value);
  Integer GetDropDownRows() const { return FDropDownRows; }
  // Only a positive number of rows is taken.
  void SetDropDownRows(Integer Value);
  Integer GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer Value);
  bool GetRevertable() const { return FRevertable; }
  void SetRevertable(bool Value) { FRevertable = Value; }
  // The drop-down settings under the combo box's names.
  bool GetDropDownAutoWidth() const { return GetPopupAutoSize(); }
  void SetDropDownAutoWidth(bool Value) { SetPopupAutoSize(Value); }
  bool GetDropDownSizeable() const { return GetPopupSizeable(); }
  void SetDropDownSizeable(bool Value) { SetPopupSizeable(Value); }
  Integer GetDropDownWidth() const { return GetPopupWidth(); }
  void SetDropDownWidth(Integer Value) { SetPopupWidth(Value); }

  TuiEditDrawItemEvent OnDrawItem;
  TuiEditMeasureItemEvent OnMeasureItem;

 private:
  template <typename T>
  void Write(T& AField, const T& Value) {
    if (AField == Value) return;
    AField = Value;
    Changed();
  }

  TuiEditDropDownListStyle FDropDownListStyle = lsEditList;
  Integer FDropDownRows = 8;
  Integer FItemHeight = 0;
  bool FRevertable = false;
};

// The published kind.
class TuiComboBoxProperties : public TuiCustomComboBoxProperties {
  DECLARE_METACLASS(TuiComboBoxProperties, TuiCustomComboBoxProperties)
  DECLARE_PUBLISHED_TABLE
 public:
  using TuiCustomComboBoxProperties::TuiCustomComboBoxProperties;
};
