#pragma once
// The series engine's start-up: chart elements, functions and series sources are grouped once with
// the control classes; the axis, axis title and marks classes join the class registry so
// that stored forms can name them, and leave it at shutdown. (The axes take their pixel limit from
// the canvas unit's platform test when they place a value.)
void PlotEngineInitialization();
void PlotEngineFinalization();
