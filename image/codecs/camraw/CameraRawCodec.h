#pragma once
// Camera RAW reader. For now the content probe.
#include "platform/rtl/Stream.h"

// True when the camera-raw decoder identifies the data from the position to the end of the stream.
// Position restored.
bool IsCameraRawStream(TStream& Stream);
