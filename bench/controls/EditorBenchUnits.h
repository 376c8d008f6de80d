#pragma once
// The control library's units up to the editor base, in the program's order, for the benchmarks
// of the editors; a benchmark adds the units of the editors it makes.
#include "controls/editors/base/EditUnit.h"
#include "controls/editors/values/ValueTypeClassList.h"
#include "controls/framework/FrameworkUnits.h"
#include "platform/rtl/Startup.h"

inline TStartupList EditorBenchUnits() {
  return TStartupList{uiRegisteredClassesUnit, uiGeometryUnit,     uxThemeBindingUnit, uxThemeManagerUnit,
                      uiOffice11ColorsUnit,    uiCanvasUnit,       uiPaintersUnit,     uiLookAndFeelUnit,
                      uiBaseControlUnit,       uxDesktopCompositionUnit, uiContainerUnit, uiValueTypesUnit,
                      uiBrushCacheUnit,        uiEditUnit};
}
