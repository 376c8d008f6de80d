#pragma once
// The seam to a form designer. This platform has no design environment: nothing installs a designer
// in the program, so design-time notices go nowhere; a design environment (or a test) installs one
// for a root component (a form) and hears when something on it changed.
#include "platform/rtl/Component.h"

class IuiFormDesigner {
 public:
  virtual ~IuiFormDesigner() = default;
  virtual void Modified() = 0;
};

// Installs ADesigner for ARoot (null removes it); the designer is borrowed.
void SetFormDesigner(TComponent* ARoot, IuiFormDesigner* ADesigner);
IuiFormDesigner* FormDesignerOf(TComponent* ARoot);
// For a component in design mode: tells the designer of its form (a control's parent form, else the
// first form among its owners, else their root) that the form changed.
void NotifyDesignerModified(TComponent* AComponent);
