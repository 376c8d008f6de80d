#pragma once
// The control library's steps in the program's start-up list, in their order: registered classes,
// geometry, theme binding, theme manager, Office 2003 colours, canvas, painters, look-and-feel,
// base control, desktop composition, container, value types (the editors' uiValueTypesUnit),
// (variants), brush cache, (formats, text layout, edit helpers), the editor base (the editors'
// uiEditUnit), (the editor units), splitter. The bracketed units join between them as they are
// built. The form framework's step comes first.
#include "platform/rtl/Startup.h"

extern const TUnitStep uiRegisteredClassesUnit;
extern const TUnitStep uiGeometryUnit;
extern const TUnitStep uxEarlyThemeUnit;
extern const TUnitStep uxThemeBindingUnit;
extern const TUnitStep uxThemeManagerUnit;
extern const TUnitStep uiOffice11ColorsUnit;
extern const TUnitStep uiCanvasUnit;
extern const TUnitStep uiPaintersUnit;
extern const TUnitStep uiLookAndFeelUnit;
extern const TUnitStep uiBaseControlUnit;
extern const TUnitStep uxDesktopCompositionUnit;
// The scroll-bar mirroring switch, the list of shown popups and the three hooks of the main thread.
extern const TUnitStep uiContainerUnit;
extern const TUnitStep uiBrushCacheUnit;
// Last of the library's steps: the splitter's streaming class and the hot-zone styles.
extern const TUnitStep uiSplitterUnit;
