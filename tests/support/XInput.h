#pragma once
// The X server's tools, run with a time limit: xdotool (keys, clicks and pointer moves through XTest,
// windows looked up), setxkbmap (the keyboard's layout) and any other X client a test asks things of
// (xwininfo, xclip ...). Every desktop test types, clicks and asks the server through these, so a
// tool that hangs (a server that stopped answering, a clipboard owner that never replies) fails its
// test within InputSeconds instead of holding up the test program. A failure is reported at the
// caller's line.
#include <cstdlib>
#include <string>

#include "support/Tools.h"
#include "support/WaitUntil.h"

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
// The title of the X window that has the X server's keyboard focus (DISPLAY's server); empty when
// none has it or it has no title.
inline std::string XFocusName(TCallSite AWhere = TCallSite::current()) {
  std::string name = XDoToolOutput("getwindowfocus getwindowname 2>/dev/null", AWhere);
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}
// The X window that has the keyboard focus: its title, and where the X server shows it; Left -1
// when none has the focus.
struct TXFocus {
  std::string Name;
  int Left = -1, Top = -1, Width = 0, Height = 0;
};
inline TXFocus XFocusWindow(TCallSite AWhere = TCallSite::current()) {
  // The title on the first line, then the geometry in NAME=value lines.
  const std::string out = XDoToolOutput("getwindowfocus getwindowname getwindowgeometry --shell 2>/dev/null", AWhere);
  TXFocus f;
  const std::size_t end = out.find('\n');
  if (end == std::string::npos) return f;
  f.Name = out.substr(0, end);
  const auto value = [&](const char* AName, int& AValue) {
    const std::string key = std::string("\n") + AName + "=";
    const std::size_t at = out.find(key, end);
    if (at != std::string::npos) AValue = std::atoi(out.c_str() + at + key.size());
  };
  value("X", f.Left);
  value("Y", f.Top);
  value("WIDTH", f.Width);
  value("HEIGHT", f.Height);
  return f;
}
// xclip holding the CLIPBOARD selection of ADisplay as the one target AType, with the bytes of the
// file APath; true once another client finds that target offered (xclip takes the selection a
// moment after it starts).
inline bool XclipHolds(const std::string& ADisplay, const std::string& AType, const std::string& APath,
                       TCallSite AWhere = TCallSite::current()) {
  const std::string xclip = "xclip -display " + ADisplay + " -selection clipboard ";
  if (!XTool(xclip + "-t '" + AType + "' -i '" + APath + "' > /dev/null 2>&1", AWhere)) return false;
  return WaitUntil([&] { return XToolOutput(xclip + "-o -t TARGETS 2>/dev/null || true", AWhere).find(AType + "\n") != std::string::npos; },
                   InputSeconds);
}
// setxkbmap with these arguments (a layout, options, a display).
inline bool SetXkbMap(const std::string& AArgs, TCallSite AWhere = TCallSite::current()) {
  return XTool("setxkbmap " + AArgs, AWhere);
}
