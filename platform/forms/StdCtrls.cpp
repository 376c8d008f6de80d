#include "platform/forms/StdCtrls.h"

void RegisterStdControls() {
  RegisterClasses({TButton::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(), TLabel::StaticClass(),
                   TPanel::StaticClass(), TProgressBar::StaticClass(), TComboBox::StaticClass(),
                   TCheckBox::StaticClass(), TRadioButton::StaticClass(), TGroupBox::StaticClass(),
                   TPageControl::StaticClass(), TTabSheet::StaticClass()});
}
