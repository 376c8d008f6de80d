#pragma once
// The X server's tools, run with a time limit: xdotool (keys, clicks and pointer moves through XTest,
// windows looked up), setxkbmap (the keyboard's layout) and any other X client a test asks things of
// (xwininfo, xclip ...). Every desktop test types, clicks and asks the server through these, so a
// tool that hangs (a server that stopped answering, a clipboard owner that never replies) fails its
// test within InputSeconds instead of holding up the test program. A failure is reported at the
// caller's line.
#include <string>

#include "support/Tools.h"

// Far more than any input command takes, far less than a shard may run.
constexpr int InputSeconds = 20;

// An X tool's command line (it may go on through a pipe or be a shell loop of several tools), on
// the server DISPLAY names unless the command names one; true when it succeeded in time (a failure
// fails the test).
inline bool XTool(const std::string& ACommand, TCallSite AWhere = TCallSite::current()) {
  return ShWithin(ACommand, InputSeconds, AWhere);
}
// The standard output of an X tool's command line; empty when it fails or runs out of time.
inline std::string XToolOutput(const std::string& ACommand,
                               TCallSite AWhere = TCallSite::current()) {
  return ShOutputWithin(ACommand, InputSeconds, AWhere);
}

// xdotool with these arguments; true when it succeeded in time (a failure fails the test).
inline bool XDoTool(const std::string& AArgs, TCallSite AWhere = TCallSite::current()) {
  return XTool("xdotool " + AArgs, AWhere);
}
// The standard output of xdotool with these arguments (a command line: it may go on through a pipe);
// empty when it fails.
inline std::string XDoToolOutput(const std::string& AArgs,
                                 TCallSite AWhere = TCallSite::current()) {
  return XToolOutput("xdotool " + AArgs, AWhere);
}
// The same on the server ADisplay names, whatever DISPLAY holds: for a test whose own process does
// not point DISPLAY at its server.
inline bool XDoToolOn(const std::string& ADisplay, const std::string& AArgs,
                      TCallSite AWhere = TCallSite::current()) {
  return XTool("DISPLAY=" + ADisplay + " xdotool " + AArgs, AWhere);
}
inline std::string XDoToolOutputOn(const std::string& ADisplay, const std::string& AArgs,
                                   TCallSite AWhere = TCallSite::current()) {
  return XToolOutput("DISPLAY=" + ADisplay + " xdotool " + AArgs, AWhere);
}
// setxkbmap with these arguments (a layout, options, a display).
inline bool SetXkbMap(const std::string& AArgs, TCallSite AWhere = TCallSite::current()) {
  return XTool("setxkbmap " + AArgs, AWhere);
}
