#pragma once
// The forms tests' fixture: a fresh application and screen for every test, on the headless host.
#include <array>

#include "support/HeadlessForms.h"

using FormsTest = HeadlessFormsTest;

// A control's bounds in its parent as {left, top, right, bottom}.
inline std::array<int, 4> Edges(TControl* c) {
  const TRect r = c->BoundsRect();
  return {r.left, r.top, r.right, r.bottom};
}

// A shown form without frame or caption, so that its client is its whole surface.
inline TForm* ShownBareForm(int Width, int Height) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, Width, Height);
  form->Show();
  return form;
}
