#pragma once
// The classic scroll track, shared by window scroll bars and the scroll bar control: a checkerboard
// of highlight and face. Made once, kept for the program's life.
#include "platform/gdi/Gdi.h"

HBRUSH ScrollTrackBrush();
