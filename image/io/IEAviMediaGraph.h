#pragma once
// A media graph over the platform's AVI reader: the file's first video stream behind the graph,
// control, event and windowless-renderer interfaces that a TIEDirectShow holder keeps. The graph
// stands stopped on the stream's first frame; the renderer paints that frame into the position
// it was given. Each interface is one reference; the file closes when the last one is released.
#include "image/io/TIEDirectShow.h"
#include "platform/rtl/Types.h"

// Connects Holder (disconnected first) to a graph over FileName's first video stream. False, with
// Holder left unconnected, when the file or its frames cannot be read.
bool IEConnectAviMediaGraph(TIEDirectShow& Holder, const AnsiString& FileName);
