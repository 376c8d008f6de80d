/*
 * Defines a step with no start routine, only a shut-down one.
 */
#include "controls/editors/formats/FormatsUnit.h"

#include "controls/editors/formats/FormatController.h"

const TUnitStep uiFormatsUnit{"controls/editors: formats", nullptr, &DoneFormatsUnit};
