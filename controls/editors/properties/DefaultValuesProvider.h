/*
 * Pairs an interface of questions about an editor's defaults with a class that answers each of
 * them without consulting a data source. A bound provider can derive from that class and override
 * only the answers its source knows. The two sides are linked by identity: ProviderObject names
 * the object behind the interface, and detaching uses it to find the Properties that still refer
 * to it.
 */
#pragma once
// The source of an editor's defaults when a setting is not assigned in its Properties: alignment,
// read-only, limits, formats. The plain provider answers fixed values; a provider bound to a value
// source would answer from that source. Properties hold it by plain reference, so a provider being
// destroyed detaches itself from every live Properties object first.
#include "controls/framework/base/RegisteredClasses.h"
#include "platform/forms/ControlTypes.h"

class IuiEditDefaultValuesProvider {
 public:
  virtual ~IuiEditDefaultValuesProvider() = default;
  virtual bool MayEnterEditState() = 0;
  virtual void DetachFromProperties() = 0;
  virtual TAlignment HorzAlignmentDefault() = 0;
  virtual Integer ValueKindDefault() = 0;
  virtual bool EditableDefault() = 0;
  // The three string methods answer through S, which the caller passes in and gets back changed.
  virtual void FormatForDisplay(AnsiString& S) = 0;
  virtual void FormatForEditing(AnsiString& S) = 0;
  virtual void MaskForEditing(AnsiString& S) = 0;
  virtual bool SpareFlagA() = 0;
  virtual Integer LengthLimit() = 0;
  virtual double UpperLimit() = 0;
  virtual double LowerLimit() = 0;
  virtual Integer DigitsForDisplay() = 0;
  virtual bool ReadOnlyByDefault() = 0;
  virtual bool SpareFlagB() = 0;
  virtual bool SpareFlagC() = 0;
  virtual bool IsMoneyValue() = 0;
  virtual bool HasSourceData() = 0;
  virtual bool ValueLivesInSource() = 0;
  // Must return the same object for the provider's whole life. DetachFromProperties compares this
  // pointer, and a mismatch would leave Properties holding a destroyed provider.
  virtual TObject* ProviderObject() = 0;
  virtual bool HasDisplayFormatFor(bool AFlag) = 0;
  virtual bool HasTextHook() = 0;
  virtual bool AcceptsAnyChar() = 0;
  virtual bool IsCharAllowed(AnsiChar AKey) = 0;
};

class TuiCustomEditDefaultValuesProvider : public TuiInterfacedPersistent, public IuiEditDefaultValuesProvider {
  DECLARE_METACLASS(TuiCustomEditDefaultValuesProvider, TuiInterfacedPersistent)
 public:
  explicit TuiCustomEditDefaultValuesProvider(TPersistent* AOwner) : TuiInterfacedPersistent(AOwner) {}
  // Detaches with a call bound to this class, since overrides in derived classes are already gone
  // by then. A derived provider that needs more cleanup must do it in its own destructor.
  ~TuiCustomEditDefaultValuesProvider() override;

  bool MayEnterEditState() override { return true; }
  void DetachFromProperties() override;
  TAlignment HorzAlignmentDefault() override { return taLeftJustify; }
  Integer ValueKindDefault() override { return 3; }
  bool EditableDefault() override { return true; }
  // Whatever the caller had in S is lost, here and in the two methods below.
  void FormatForDisplay(AnsiString& S) override { S.clear(); }
  void FormatForEditing(AnsiString& S) override { S.clear(); }
  void MaskForEditing(AnsiString& S) override { S.clear(); }
  bool SpareFlagA() override { return false; }
  Integer LengthLimit() override { return 0; }
  double UpperLimit() override { return 0.0; }
  double LowerLimit() override { return 0.0; }
  Integer DigitsForDisplay() override { return 15; }
  bool ReadOnlyByDefault() override { return false; }
  bool SpareFlagB() override { return false; }
  bool SpareFlagC() override { return false; }
  bool IsMoneyValue() override { return false; }
  bool HasSourceData() override { return true; }
  bool ValueLivesInSource() override { return false; }
  TObject* ProviderObject() override { return this; }
  bool HasDisplayFormatFor(bool AFlag) override { return false; }
  bool HasTextHook() override { return false; }
  bool AcceptsAnyChar() override { return false; }
  // Lets every character through without looking at AKey, although AcceptsAnyChar answers false;
  // neither answer can be inferred from the other.
  bool IsCharAllowed(AnsiChar AKey) override { return true; }
};
