/*
 * Hands the metaclasses of the standard controls to RegisterClasses in one call, so that form
 * descriptions can name them. Menus.h is included for the menu item and the two menu components,
 * which the header does not bring in.
 */
#include "platform/forms/StdCtrls.h"

#include "platform/forms/Menus.h"

void RegisterStdControls() {
  RegisterClasses({TButton::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(), TLabel::StaticClass(),
                   TPanel::StaticClass(), TProgressBar::StaticClass(), TComboBox::StaticClass(),
                   TCheckBox::StaticClass(), TRadioButton::StaticClass(), TGroupBox::StaticClass(),
                   TPageControl::StaticClass(), TTabSheet::StaticClass(),
                   TMenuItem::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass(), TListBox::StaticClass(), TScrollBar::StaticClass(), TTrackBar::StaticClass(), TUpDown::StaticClass(),
                   TBitBtn::StaticClass(), TSpeedButton::StaticClass(), TXPManifest::StaticClass()});
}
