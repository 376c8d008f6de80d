// The Properties name their editor control here, where the control is known.
#include "controls/editors/control/CustomEdit.h"

TClass TuiCustomEditProperties::ContainerClass() { return TuiCustomEdit::StaticClass(); }
