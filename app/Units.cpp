#include "app/Units.h"

TStartupList ProgramUnits() {
  // Lowest layers first; the libraries' steps join here as they are built.
  return TStartupList{};
}
