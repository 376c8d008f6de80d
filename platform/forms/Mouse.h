#pragma once
// The framework's mouse object: how far a press must move before it counts as a drag and how many
// lines one wheel notch scrolls, both read from the system when the forms unit starts.
#include "platform/rtl/Types.h"

class TMouse {
 public:
  TMouse();
  Integer DragThreshold() const { return FDragThreshold; }
  void SetDragThreshold(Integer Value) { FDragThreshold = Value; }
  Integer WheelScrollLines() const { return FWheelScrollLines; }
  void SetWheelScrollLines(Integer Value) { FWheelScrollLines = Value; }
  // The settings are read again (after WM_SETTINGCHANGE).
  void SettingChanged();

 private:
  Integer FDragThreshold = 0;
  Integer FWheelScrollLines = 3;
};

// Made by the forms unit's start-up, freed at its end.
extern TMouse* Mouse;
