#pragma once
// The X server's input tools, run with a time limit: xdotool (keys, clicks and pointer moves through
// XTest, windows looked up) and setxkbmap (the keyboard's layout), on the server DISPLAY names. Every
// desktop test types and clicks through these, so a tool that hangs (a server that stopped answering)
// fails its test within InputSeconds instead of holding up the test program.
#include <string>

#include "support/Tools.h"

// Far more than any input command takes, far less than a shard may run.
constexpr int InputSeconds = 20;

// xdotool with these arguments; true when it succeeded in time (a failure fails the test).
inline bool XDoTool(const std::string& AArgs) { return ShWithin("xdotool " + AArgs, InputSeconds); }
// The standard output of xdotool with these arguments (a command line: it may go on through a pipe);
// empty when it fails.
inline std::string XDoToolOutput(const std::string& AArgs) { return ShOutputWithin("xdotool " + AArgs, InputSeconds); }
// setxkbmap with these arguments (a layout, options, a display).
inline bool SetXkbMap(const std::string& AArgs) { return ShWithin("setxkbmap " + AArgs, InputSeconds); }
