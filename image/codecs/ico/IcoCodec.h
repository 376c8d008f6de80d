#pragma once
// ICO and CUR codecs. For now the content probes.
#include "platform/rtl/Stream.h"

// An icon (type 1) or cursor (type 2) directory at the position: reserved 0, the type, at least one
// entry, and every entry with reserved byte 0, a data size and a data offset not before the end of
// that entry. Streams of 22 bytes or less are refused without reading.
bool IsIcoStream(TStream& Stream);
bool IsCurStream(TStream& Stream);
