#pragma once
// The SDL2 host: each top-level window is a real borderless desktop window showing its composed
// surface (the classic frame is drawn by the window layer itself); input, focus, cursors and the
// desktop clipboard's text go both ways. SDL itself stays inside SdlHost.cpp.
#include <memory>

#include "platform/ui/Host.h"

// Null when no display can be opened.
std::unique_ptr<TUiHost> CreateSdlHost();
