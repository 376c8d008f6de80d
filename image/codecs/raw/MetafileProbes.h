#pragma once
// Content probes of enhanced metafiles and Windows metafiles (with or without the placeable
// header). Both only read and compare, and leave the stream position where it was.
class TStream;

bool IsEmfStream(TStream& Stream);
bool IsWmfStream(TStream& Stream);
