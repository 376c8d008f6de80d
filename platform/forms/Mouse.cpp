/*
 * Fills the mouse settings from the system; a failed wheel query leaves the previous line count in
 * place.
 */
#include "platform/forms/Mouse.h"

#include "platform/ui/SystemMetrics.h"

TMouse* Mouse = nullptr;

TMouse::TMouse() { SettingChanged(); }

void TMouse::SettingChanged() {
  FDragThreshold = GetSystemMetrics(SM_CXDRAG);
  UINT lines = 0;
  if (SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) FWheelScrollLines = static_cast<Integer>(lines);
}
