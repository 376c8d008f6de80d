#pragma once
// Text-edit Properties of a chosen editing kind (the list kinds belong to the combo box) and an
// editor as the lookup data sees it.
#include "controls/editors/text/TextEditLookupData.h"

class TKindProperties : public TuiCustomTextEditProperties {
 public:
  using TuiCustomTextEditProperties::TuiCustomTextEditProperties;
  TuiTextEditingKind GetEditingStyle() override { return Kind; }
  TuiTextEditingKind Kind = tekEdit;
};

class TLookupHost : public TPersistent, public IuiTextEditLookupHost {
 public:
  TuiCustomTextEditProperties* LookupProperties() override { return &Props; }
  AnsiString LookupHostText() override { return Text; }
  bool InsideStartEditing() override { return InStartEditing; }
  bool StartEditing() override { return AllowEditing; }
  bool SearchWroteText() override { return WroteText; }
  void SetSearchWroteText(bool Value) override {
    WroteText = Value;
    if (Value) ++SearchWrites;
  }
  TuiCustomEditStyle* LookupActiveStyle() override { return Style; }
  TKindProperties Props{nullptr};
  AnsiString Text;
  bool InStartEditing = false, AllowEditing = true, WroteText = false;
  int SearchWrites = 0;
  TuiCustomEditStyle* Style = nullptr;
};
