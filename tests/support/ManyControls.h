#pragma once
// A form's worth of thousands of controls, for the tests and benchmarks of work at scale: edits,
// buttons and check boxes in turn, 25 x 10 pixels each in rows of 50 (5,000 fill 1250 x 1000).
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Edit.h"

inline void MakeManyControls(TWinControl* Parent, int Count) {
  for (int i = 0; i < Count; ++i) {
    TWinControl* c = nullptr;
    switch (i % 3) {
      case 0: c = new TEdit(Parent); break;
      case 1: c = new TButton(Parent); break;
      default: c = new TCheckBox(Parent); break;
    }
    c->SetBounds((i % 50) * 25, (i / 50) * 10, 25, 10);
    c->SetParent(Parent);
  }
}
