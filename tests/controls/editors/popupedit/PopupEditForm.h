#pragma once
// A borderless form with a popup edit near its top left corner, for the headless popup tests. The
// popup runs no modal loop of its own: the test drives the messages.
#include <memory>

#include "controls/editors/popupedit/PopupEdit.h"
#include "platform/forms/Forms.h"

inline TuiPopupEdit* MakePopupEditForm(std::unique_ptr<TForm>& AForm) {
  AForm = std::make_unique<TForm>(nullptr);
  AForm->SetBorderStyle(bsNone);
  AForm->SetBounds(100, 100, 500, 400);
  auto* edit = new TuiPopupEdit(AForm.get());
  edit->SetParent(AForm.get());
  edit->SetBounds(20, 20, 150, 21);
  edit->PopupWindow()->RunsModal = false;
  return edit;
}
