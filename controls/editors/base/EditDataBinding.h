#pragma once
// The editor's link to a value source. This program binds editors to no source: the binding
// answers from the editor itself, and its default values provider gives the fixed defaults. A
// binding to a data source would override the steps that now forward to the editor or do nothing.
#include <memory>

#include "controls/editors/base/EditHost.h"
#include "controls/editors/properties/DefaultValuesProvider.h"

class TuiEditDataBinding : public TPersistent {
  DECLARE_METACLASS(TuiEditDataBinding, TPersistent)
 public:
  using TFactoryArg = TComponent;
  // AEdit is the editor; raises EuiEditError for a component that is no editor.
  explicit TuiEditDataBinding(TComponent* AEdit);
  ~TuiEditDataBinding() override;
  TPersistent* GetOwner() override { return FEditComponent; }

  // Virtual operations, in their slot order.
  virtual void DefaultValuesChanged();
  virtual void GetDisplayValue(Variant& V);
  virtual bool IsValueInEditState() { return FEdit->ValueModified(); }
  virtual bool IsModified() { return FEdit->ValueModified(); }
  virtual void GetStoredValue(Variant& V) { FEdit->GetEditValue(V); }
  virtual void ResetValue() { FEdit->ResetEditValue(); }
  virtual void ShowDisplayValue(const Variant& V) { FEdit->PushValueToInnerEdit(V); }
  virtual bool EnterEditState();
  virtual void PutValue(const Variant& V) {}
  virtual bool IsUnchangedOrDesigning();
  virtual bool CanPostValue() { return IsModified(); }
  // An action aimed at the editor that the editor left alone; a binding without a source handles none.
  virtual bool ExecuteAction(TBasicAction* AAction) { return false; }
  virtual TClass ProviderClass() { return TuiCustomEditDefaultValuesProvider::StaticClass(); }
  virtual void EditWhileUnfocused();
  virtual bool UpdateAction(TBasicAction* AAction) { return false; }
  virtual void SynchronizeEditor() { FEdit->RebuildDisplayValue(); }
  virtual void RefreshBinding() {}

  // Made from ProviderClass on first use, so that a descendant's class is the one made.
  IuiEditDefaultValuesProvider* GetValuesProvider();
  bool HasData() { return GetValuesProvider()->HasSourceData(); }

 protected:
  IuiEditHost* Edit() const { return FEdit; }

 private:
  TComponent* FEditComponent;
  IuiEditHost* FEdit;
  std::unique_ptr<TuiCustomEditDefaultValuesProvider> FProvider;
};
