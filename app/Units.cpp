#include "app/Units.h"

#include "image/model/ImageModelUnit.h"

TStartupList ProgramUnits() {
  // Lowest layers first; the libraries' steps join here as they are built.
  return TStartupList{ImageModelUnit};
}
