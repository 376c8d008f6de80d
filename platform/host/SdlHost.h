#pragma once
// The SDL2 host: each top-level window is a real borderless desktop window showing its composed
// surface (the classic frame is drawn by the window layer itself); input, focus, cursors and the
// desktop clipboard's text go both ways. SDL itself stays inside SdlHost.cpp.
#include <memory>

#include "platform/host/VideoDriver.h"
#include "platform/ui/Host.h"

// The host on the chosen driver alone; raises EDesktopUnavailable when its display cannot be opened.
std::unique_ptr<TUiHost> CreateSdlHost(const TVideoDriverChoice& Choice);

// A message box of the desktop's own, shown through SDL without the host; nothing where none can show.
void ShowSdlFailureBox(const char* Title, const AnsiString& Text);
