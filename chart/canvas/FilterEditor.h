#pragma once
// What a filter's editor is built from: each filter declares its editable properties (by published
// property name, with a caption and a range) to a builder that the editing form implements.
#include <functional>

#include "platform/rtl/Types.h"

// One item the builder made; a filter may narrow or widen its range later (the amount filters do
// when "Percent" is clicked).
class TFilterEditorItem {
 public:
  virtual ~TFilterEditorItem() = default;
  virtual void SetRange(int Min, int Max) = 0;
};

// The builder owns the items it answers; they live as long as the editor.
class TFilterEditorBuilder {
 public:
  virtual ~TFilterEditorBuilder() = default;
  virtual TFilterEditorItem* AddInteger(const AnsiString& PropName, const AnsiString& Caption, int Min, int Max) = 0;
  virtual TFilterEditorItem* AddScroll(const AnsiString& PropName, const AnsiString& Caption, int Min, int Max) = 0;
  // OnClick runs after the editor stored the new value in the property.
  virtual TFilterEditorItem* AddCheckBox(const AnsiString& PropName, const AnsiString& Caption,
                                         std::function<void()> OnClick = nullptr) = 0;
  virtual TFilterEditorItem* AddColor(const AnsiString& PropName, const AnsiString& Caption) = 0;
  // A choice among the names of the property's enumeration.
  virtual TFilterEditorItem* AddChoice(const AnsiString& PropName, const AnsiString& Caption) = 0;
};
