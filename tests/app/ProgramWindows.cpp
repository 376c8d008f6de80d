/*
 * Drives a running program through xdotool: a click is repeated until the wanted window shows,
 * keys are sent to it, and its title is polled until it is gone. No state is kept between calls; a
 * window is passed on as its id in text, and an empty id means failure. Keys are sent without
 * naming a window, so they rely on the focus ProgramClickUntil has confirmed.
 */
#include "ProgramWindows.h"

#include <chrono>
#include <thread>

#include "support/XInput.h"

bool ProgramAwait(double Seconds, const std::function<bool()>& Condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  for (;;) {
    // Tested before the deadline, so even a wait of 0 seconds asks once.
    if (Condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

std::string ProgramWindow(const std::string& Display, const std::string& Title) {
  // Titles compared whole, as bytes: xdotool's patterns are not sure to take UTF-8.
  std::string id = XDoToolOutputOn(Display, "search --onlyvisible --name . 2>/dev/null | while read id; do "
                                            "[ \"$(DISPLAY=" + Display + " xdotool getwindowname $id 2>/dev/null)\" = '" +
                                                Title + "' ] && echo $id; done | head -n 1");
  while (!id.empty() && id.back() == '\n') id.pop_back();
  return id;
}

bool ProgramWindowFocused(const std::string& Display, const std::string& Id) {
  std::string focus = XDoToolOutputOn(Display, "getwindowfocus 2>/dev/null");
  while (!focus.empty() && focus.back() == '\n') focus.pop_back();
  // An empty Id would match a failed query, so callers rule it out first.
  return focus == Id;
}

std::string ProgramClickUntil(const std::string& Display, const std::string& Main, int X, int Y,
                              const std::string& Title) {
  std::string id;
  ProgramAwait(120, [&] {
    XDoToolOn(Display, "mousemove --window " + Main + " " + std::to_string(X) + " " + std::to_string(Y) + " click 1");
    // Each click gets 2 s to show the window before the next; the last lookup stays in id.
    return ProgramAwait(2, [&] { return !(id = ProgramWindow(Display, Title)).empty(); });
  });
  // A window without focus counts as not found, or the caller's keys would go elsewhere.
  if (!id.empty() && !ProgramAwait(20, [&] { return ProgramWindowFocused(Display, id); })) id.clear();
  return id;
}

bool ProgramOpens(const std::string& Display, const std::string& Main, const std::string& File) {
  const std::string dialog = ProgramClickUntil(Display, Main, 40, 60, "Open");
  if (dialog.empty()) return false;
  // Home, then shift+End selects any name already in the field, so typing replaces it.
  XDoToolOn(Display, "mousemove --window " + dialog + " 200 255 click 1 key Home shift+End");
  XDoToolOn(Display, "type --delay 10 '" + File + "'");
  XDoToolOn(Display, "key Return");
  return ProgramAwait(60, [&] { return ProgramWindow(Display, "Open").empty(); });
}

bool ProgramMeasures(const std::string& Display, const std::string& Main) {
  if (ProgramClickUntil(Display, Main, 118, 60, "Параметры измерений").empty()) return false;
  XDoToolOn(Display, "key Return");
  return ProgramAwait(60, [&] { return ProgramWindow(Display, "Параметры измерений").empty(); });
}
