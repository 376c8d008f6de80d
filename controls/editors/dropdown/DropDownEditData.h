#pragma once
// What an in-place drop-down editor keeps between activations: the popup size the user gave it.
#include "controls/editors/base/EditData.h"

class TuiCustomDropDownEditData : public TuiCustomEditData {
  DECLARE_METACLASS(TuiCustomDropDownEditData, TuiCustomEditData)
 public:
  using TuiCustomEditData::TuiCustomEditData;
  bool SizeStored = false;
  Integer StoredWidth = 0, StoredHeight = 0;
};
