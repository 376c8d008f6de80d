#pragma once
// The host the program runs on: SDL2 on the desktop it was started on (see VideoDriver.h). A desktop
// program that cannot show its windows does not start: the headless host is for tests only.
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Host.h"

// No desktop is named in the environment, or the one named cannot be opened.
DECLARE_EXCEPTION(EDesktopUnavailable, Exception)
// The desktop opens but the program cannot draw on it (a colour-mapped 8-bit screen).
DECLARE_EXCEPTION(EDesktopUnsuitable, EDesktopUnavailable)

// Creates the SDL2 host and installs it (SetUiHost); raises EDesktopUnavailable when it cannot. The
// caller keeps it alive while windows exist.
std::unique_ptr<TUiHost> CreateDesktopHost();

// Tells the user why the program does not start: on standard error, after the program's name, and in
// a message box where the desktop can still show one (it waits for the user to close it), but on a
// desktop it cannot draw on, where the program ends at once.
void ReportStartFailure(const char* Program, const EDesktopUnavailable& Failure);
