#pragma once
// What the editor's small companions (data binding, edit data, change events catcher, the popup's
// look) ask of the editor control. The editor control implements it; the companions find it on
// the component they are given.
#include "controls/editors/properties/EditProperties.h"
#include "controls/editors/styles/EditStyle.h"

class TuiCustomEditData;

class IuiEditHost : public IuiEditValidationHost {
 public:
  // The repository item's Properties when one is assigned, else the own ones.
  virtual TuiCustomEditProperties* EffectiveProperties() = 0;
  virtual void ActivePropertiesChanged(TObject* Sender) = 0;

  // The value's life cycle.
  virtual bool ValueModified() = 0;
  virtual void SetValueModified(bool Value) = 0;
  virtual void GetEditValue(Variant& V) = 0;
  virtual void ResetEditValue() = 0;
  virtual void PushValueToInnerEdit(const Variant& V) = 0;
  virtual void RebuildDisplayValue() = 0;
  virtual bool Focused() = 0;

  // Change events, fired to the own Properties' handler, then to the repository item's.
  virtual void FireChange() = 0;
  virtual void FireEditValueChanged() = 0;

  // In-place activations.
  virtual bool IsInPlaceEditor() = 0;
  virtual TuiCustomEditData* CurrentEditData() = 0;
  virtual void EditDataCleared() = 0;

  // The look: the normal style, and the buttons as last calculated (count, then each one's
  // effective style).
  virtual TuiCustomEditStyle* EditStyle() = 0;
  virtual Integer CalculatedButtonCount() = 0;
  virtual TuiEditButtonStyle CalculatedButtonStyle(Integer AIndex) = 0;
};

// The editor interface of AEdit; raises EuiEditError naming ACompanion when AEdit is no editor.
IuiEditHost* RequireEditHost(TComponent* AEdit, const char* ACompanion);
