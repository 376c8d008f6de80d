#pragma once
// Format detection: the format of a stream from its first bytes, in a fixed order of tests, and the
// format of a file with what its contents say reconciled with its extension's record.
#include "image/params/IEFileFormatCode.h"
#include "platform/rtl/Stream.h"

// "RIFF", a 4-byte size, "AVI ". Position restored.
bool IsAviStream(TStream& Stream);
// Tests the bytes at the position; the size thresholds apply to the whole stream. Position
// restored; a failure while testing gives 0.
TIEFileFormatCode FindStreamFormat(TStream& Stream);
// The contents decide; with Strict they must agree with the extension's record, except that
// icons and cursors follow the extension and TIFF-structured camera RAW files a camera RAW
// extension. A registered external format is decided by its extension alone.
TIEFileFormatCode FindFileFormat(const AnsiString& FileName, bool Strict);
