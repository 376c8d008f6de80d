#pragma once
// Date-time steps of axes and series: the step table, calendar stepping by months and years, and
// snapping a date to the start of its step.
#include <array>

#include "platform/rtl/Types.h"

constexpr int DateTimeStepCount = 27;
constexpr int NoDateTimeStep = 27;  // the index answered for a step not in the table
extern const std::array<double, DateTimeStepCount> DateTimeSteps;

// 1 January 1900; set at start-up.
extern TDateTime CalendarStart;
void InitCalendarStart();

double NextCalendarStep(double Step);
int DateTimeStepIndex(double Step);
AnsiString DateOrTimeFormat(double Step);
TDateTime SnapDateToStep(TDateTime Value, int StepIndex);
void StepDateTime(bool Calendar, bool Increment, TDateTime& Value, int StepIndex, double Amount);
