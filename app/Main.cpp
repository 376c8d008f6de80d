#include <malloc.h>

#include <cstdio>
#include <memory>

#include "app/Form8.h"
#include "app/MainForm.h"
#include "app/Units.h"
#include "platform/gdi/FontFound.h"
#include "platform/host/DesktopHost.h"
#include "platform/rtl/BrokenPipes.h"
#include "platform/rtl/CodePage.h"

int main() {
  // Every thread that allocates (the median filter's) would get a heap of its own, each keeping 64 MB
  // of address space for the program's life: under a limit on it (prlimit --as, a laboratory's
  // shared machine) that took the memory the next open, copy or paint needed. One heap for all.
  mallopt(M_ARENA_MAX, 1);
  // Before the first connection: an X server that drops one makes a failed write, not a silent end.
  const TBrokenPipes brokenPipes;
  // The window on the desktop the program was started on, or a word why not and a failed start:
  // never a run on without a window. The host outlives every window.
  std::unique_ptr<TUiHost> host;
  try {
    host = CreateDesktopHost();
  } catch (const EDesktopUnavailable& e) {
    ReportStartFailure("vlet", e);
    return 1;
  }
  // The program runs on, but whoever started it learns why every letter is a box.
  if (!GdiFontFound())
    std::fprintf(stderr, "vlet: no font can be found (fontconfig names no font file that can be read): "
                         "every letter shows as a box\n");
  TStartupList units = ProgramUnits();
  int status = 0;
  const int ended = ProgramMain(units, [&status] {
    Application->Initialize();
    Application->SetTitle("ВЛЕТ: Вирельность"_cp1251);
    TForm1* form1 = nullptr;
    Application->CreateForm(form1);
    Application->CreateForm(Form8);
    Application->Run();
    // A failure nobody could read (told on standard error as the program ended) fails its status.
    status = form1->ExitStatus();
  });
  return ended != 0 ? ended : status;
}
