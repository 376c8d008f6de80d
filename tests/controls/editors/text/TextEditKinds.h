#pragma once
// A text editor whose Properties answer a chosen editing kind (the list kinds belong to the combo
// box, which reaches the text editor's code through them).
#include "controls/editors/text/TextEdit.h"

class TKindTextEditProperties : public TuiTextEditProperties {
  DECLARE_METACLASS(TKindTextEditProperties, TuiTextEditProperties)
 public:
  using TuiTextEditProperties::TuiTextEditProperties;
  TuiTextEditingKind GetEditingStyle() override { return Kind; }
  TuiTextEditingKind Kind = tekEdit;
};

// A published text editor made with Properties of the class TProps.
template <class TProps>
class TTextEditWith : public TuiTextEdit {
 public:
  explicit TTextEditWith(TComponent* AOwner) : TuiTextEdit(AOwner, false, Classes()) {}
  static TuiCustomEditClasses Classes() {
    TuiCustomEditClasses c = PublishedClasses();
    c.Properties = TProps::StaticClass();
    return c;
  }
  TProps* ListProps() { return static_cast<TProps*>(Properties()); }
};

using TListKindEdit = TTextEditWith<TKindTextEditProperties>;

// Properties holding numbers with thousands separators while edited (no class of the program
// answers so; the number paths are reached through this one).
class TNumberTextEditProperties : public TuiTextEditProperties {
  DECLARE_METACLASS(TNumberTextEditProperties, TuiTextEditProperties)
 public:
  using TuiTextEditProperties::TuiTextEditProperties;
  bool HoldsNumber() override { return true; }
  bool UsesThousandSeparators(bool AEditFocused) override { return true; }
};

using TNumberEdit = TTextEditWith<TNumberTextEditProperties>;
