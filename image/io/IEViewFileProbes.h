#pragma once
// Content probes of the image views' own files, which format detection runs: the vector objects
// block ("IEV"), the layers block ("IEIMAGELAYERS") and the layers-and-objects file. Each leaves the
// stream position where it was.
#include "platform/rtl/Stream.h"

bool IsObjectsStream(TStream& Stream);
bool IsLayersStream(TStream& Stream);
bool IsAllStream(TStream& Stream);
