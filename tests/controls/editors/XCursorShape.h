#pragma once
// The shape of the pointer the X server shows now, read from its cursor image (XFixes) and judged by
// how far its pixels run from the hot spot each way, whatever code drew it.
#include <string>

// "we", "ns", "nwse", "nesw" for a double arrow along that line, "arrow" for anything else with an
// image (an arrow's tip is its hot spot); "none" when the display or its cursor cannot be read.
std::string XCursorShape(const std::string& ADisplay);
