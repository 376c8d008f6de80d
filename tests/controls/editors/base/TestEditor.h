#pragma once
// A component that answers the editor's side of the companions' interface the way the editor
// control does: own Properties and an optional repository item's, an edit value with its modified
// flag, the inner text, change events fired to both Properties, edit data and a calculated look.
// It records the calls the companions make.
#include <memory>
#include <string>
#include <vector>

#include "controls/editors/base/EditData.h"
#include "controls/editors/base/EditHost.h"

class TTestEditor : public TComponent, public IuiEditHost {
 public:
  explicit TTestEditor(TComponent* AOwner = nullptr);
  ~TTestEditor() override;

  TObject* ValidationSender() override { return this; }
  TuiCustomEditProperties* OwnProperties() override { return FOwnProperties.get(); }
  TuiCustomEditProperties* RepositoryItemProperties() override { return ItemProperties; }
  AnsiString InnerEditText() override { return InnerText; }
  TuiCustomEditProperties* EffectiveProperties() override {
    return ItemProperties != nullptr ? ItemProperties : FOwnProperties.get();
  }
  void ActivePropertiesChanged(TObject* Sender) override { ActiveChanges.push_back(Sender); }
  bool ValueModified() override { return Modified; }
  void SetValueModified(bool Value) override { Modified = Value; }
  void GetEditValue(Variant& V) override { V = EditValue; }
  void ResetEditValue() override { Log("reset"); }
  void PushValueToInnerEdit(const Variant& V) override { InnerText = VarToStr(V); }
  void RebuildDisplayValue() override { Log("rebuild"); }
  bool Focused() override { return IsFocused; }
  void FireChange() override;
  void FireEditValueChanged() override;
  bool IsInPlaceEditor() override { return InPlace; }
  TuiCustomEditData* CurrentEditData() override { return CurrentData; }
  void EditDataCleared() override { Log("edit data cleared"); }
  TuiCustomEditStyle* EditStyle() override;
  Integer CalculatedButtonCount() override { return static_cast<Integer>(ButtonStyles.size()); }
  TuiEditButtonStyle CalculatedButtonStyle(Integer AIndex) override { return ButtonStyles.at(AIndex); }

  void SetState(TComponentStateFlag AFlag, bool AOn);
  void Log(const std::string& AEntry) { Calls.push_back(AEntry); }

  TuiCustomEditProperties* ItemProperties = nullptr;
  AnsiString InnerText;
  Variant EditValue;
  bool Modified = false, IsFocused = false, InPlace = false;
  TuiCustomEditData* CurrentData = nullptr;
  std::vector<TuiEditButtonStyle> ButtonStyles;
  std::vector<TObject*> ActiveChanges;
  std::vector<std::string> Calls;

 private:
  std::unique_ptr<TuiCustomEditProperties> FOwnProperties;
  std::unique_ptr<TuiContainerStyles> FStyles;
};
