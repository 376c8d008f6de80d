#pragma once
// Content probes of enhanced metafiles and Windows metafiles (with or without the placeable
// header). Both only read and compare, and leave the stream position where it was.
#include "image/model/core/TIEAbortReason.h"

class TStream;

bool IsEmfStream(TStream& Stream);
bool IsWmfStream(TStream& Stream);

// Why the platform refused a metafile's bytes, from the stream's position: no metafile's header
// (a bad header); a header that promises more bytes than the stream holds (cut short where it
// ends); else damaged records. The position is left where it was.
TIEAbortReason MetafileRefusal(TStream& Stream);
