#pragma once
// The real program's windows on a private X server, found by title and reached through xdotool as
// a user reaches them, for the tests that start the program itself.
#include <functional>
#include <string>

// Asks Condition every 0.2 s until it holds or Seconds have passed; true when it held.
bool ProgramAwait(double Seconds, const std::function<bool()>& Condition);
// The program's window of this exact title that the X server shows; empty when none.
std::string ProgramWindow(const std::string& Display, const std::string& Title);
// Whether the window of this id has the keyboard.
bool ProgramWindowFocused(const std::string& Display, const std::string& Id);
// Clicks the main window at (X, Y) until a window titled Title shows and has the keyboard (a click
// that comes while the program is still busy does nothing); its id, or empty.
std::string ProgramClickUntil(const std::string& Display, const std::string& Main, int X, int Y,
                              const std::string& Title);
// "Открыть" clicked, File typed into its dialog and Enter; true once the dialog has gone.
bool ProgramOpens(const std::string& Display, const std::string& Main, const std::string& File);
// "Измерить" clicked and Enter on its dialog; true once the dialog has gone (the measurement runs).
bool ProgramMeasures(const std::string& Display, const std::string& Main);
