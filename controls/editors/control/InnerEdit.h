#pragma once
// What an editor asks of the window control it hosts for typing (the text editor's inner edit).
#include <functional>

#include "platform/forms/Controls.h"

class TuiCustomEdit;

using TuiInnerEditChangeEvent = std::function<void()>;

class IuiCustomInnerEdit {
 public:
  virtual ~IuiCustomInnerEdit() = default;
  virtual TWinControl* Control() = 0;
  virtual void SafeSetFocus() = 0;
  virtual void SetEditor(TuiCustomEdit* AEditor) = 0;
  virtual void SetOnChange(const TuiInnerEditChangeEvent& AEvent) = 0;
  virtual void SetReadOnly(bool Value) = 0;
};

// An inner-edit object that hands out the interface of another object (a wrapper around it).
class IuiInnerEditProvider {
 public:
  virtual ~IuiInnerEditProvider() = default;
  virtual IuiCustomInnerEdit* InnerEdit() = 0;
};
