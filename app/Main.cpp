#include "app/Form8.h"
#include "app/MainForm.h"
#include "app/Units.h"
#include "platform/host/DesktopHost.h"
#include "platform/rtl/CodePage.h"

int main() {
  // A real window when a display exists; the host outlives every window.
  const auto host = CreateDesktopHost();
  TStartupList units = ProgramUnits();
  return ProgramMain(units, [] {
    Application->Initialize();
    Application->SetTitle("ВЛЕТ: Вирельность"_cp1251);
    TForm1* form1 = nullptr;
    Application->CreateForm(form1);
    Application->CreateForm(Form8);
    Application->Run();
  });
}
