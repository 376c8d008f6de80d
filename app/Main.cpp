#include <cstdio>

#include "app/Units.h"
#include "platform/rtl/Exceptions.h"

int main() {
  try {
    TStartupList units = ProgramUnits();
    units.Initialize();
    // The main window and its message loop run here once the form framework stands.
    units.Finalize();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s: %s\n", e.ClassName().c_str(), e.Message().c_str());
    return 1;
  }
}
