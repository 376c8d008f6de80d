/*
 * Brings the forms layer up and down as one startup step and runs the program's main body in
 * between. FormsUnit pairs the init and done functions for the startup list. ProgramMain
 * initializes that list, calls the body, frees the forms and then finalizes the list. Application,
 * Screen and Mouse are shared globals that init creates and done deletes and sets back to null.
 */
#include "platform/forms/ColorDialog.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/FileDialogs.h"
#include "platform/forms/FontDialog.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ImgList.h"
#include "platform/forms/Mouse.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/actions/CustomAction.h"
#include "platform/ui/TerminationSignals.h"

void InitFormsUnit() {
  // Application doubles as the mark that init has run, so a second call registers and creates
  // nothing. DoneFormsUnit sets it back to null, which lets a later init run in full.
  if (Application != nullptr) return;
  RegisterClasses({TControl::StaticClass(), TWinControl::StaticClass(), TCustomControl::StaticClass(),
                   TGraphicControl::StaticClass(), TCustomForm::StaticClass(), TForm::StaticClass(),
                   TApplicationEvents::StaticClass(), TImage::StaticClass(), TTimer::StaticClass(),
                   TImageList::StaticClass(), TBitmap::StaticClass(), TMetafile::StaticClass(), TIcon::StaticClass()});
  RegisterStdControls();
  RegisterFileDialogs();
  RegisterClasses({TColorDialog::StaticClass(), TFontDialog::StaticClass(), TCustomAction::StaticClass()});
  Screen = new TScreen(nullptr);
  Mouse = new TMouse();
  Application = new TApplication(nullptr);
  SetMessageBoxProc(MessageBoxForWindow);
}

void DoneFormsUnit() {
  SetMessageBoxProc(nullptr);
  // The forms go first, while the screen still lists them.
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
  delete Mouse;
  Mouse = nullptr;
  FreePatternBitmaps();
}

TUnitStep FormsUnit() { return TUnitStep{"Forms", InitFormsUnit, DoneFormsUnit}; }

int ProgramMain(TStartupList& Units, const std::function<void()>& Body) {
  // A logout, `kill` or Ctrl+C closes the main form as its user would, from any loop.
  TTerminationSignals signals;
  Units.Initialize();
  int result = 0;
  try {
    Body();
  } catch (...) {
    // Reported before the forms are destroyed; with no Application, only the result 1 tells of the
    // failure.
    if (Application != nullptr) Application->HandleException(Application);
    result = 1;
  }
  // Forms are freed before any unit's finalization runs.
  if (Application != nullptr) Application->DestroyForms();
  Units.Finalize();
  return result;
}
