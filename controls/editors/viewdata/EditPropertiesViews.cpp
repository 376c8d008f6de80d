// The Properties' view classes live with the view data, which builds on the Properties.
#include "controls/editors/properties/EditProperties.h"
#include "controls/editors/viewdata/EditViewData.h"

TClass TuiCustomEditProperties::ViewDataClass() { return TuiCustomEditViewData::StaticClass(); }
TClass TuiCustomEditProperties::ViewInfoClass() { return TuiCustomEditViewInfo::StaticClass(); }

TuiCustomEditViewData* TuiCustomEditProperties::CreateViewDataFor(TuiCustomEditStyle* AStyle, bool AIsInplace) {
  return new TuiCustomEditViewData(this, AStyle, AIsInplace);
}
