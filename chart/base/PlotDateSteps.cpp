/*
 * Keeps a table of 27 date-time steps, in days, from a microsecond to a year, and the arithmetic
 * for moving along it. DateTimeStepIndex turns a step into its table index, which SnapDateToStep
 * uses to find the start of a period and StepDateTime to move to the next one. Indexes 20 to 26
 * follow calendar months and years instead of a fixed number of days. InitCalendarStart has to run
 * before any snapping, because SnapDateToStep compares against CalendarStart.
 */
#include "chart/base/PlotDateSteps.h"

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

// The order must stay ascending and the positions fixed: NextCalendarStep scans down from the top,
// and the calendar code hard-codes indexes 20 (15 days) to 26 (365 days).
const std::array<double, DateTimeStepCount> DateTimeSteps = {
    1.0 / 86400000000.0, 1.0 / 86400000.0, 1.0 / 86400, 5.0 / 86400, 10.0 / 86400,
    15.0 / 86400,        30.0 / 86400,     1.0 / 1440,  5.0 / 1440,  10.0 / 1440,
    15.0 / 1440,         30.0 / 1440,      1.0 / 24,    2.0 / 24,    0.25,
    0.5,                 1,                2,           3,           7,
    15,                  30,               60,          90,          120,
    182,                 365,
};

TDateTime CalendarStart = 0;

void InitCalendarStart() { CalendarStart = EncodeDate(1900, 1, 1); }

double NextCalendarStep(double Step) {
  // Starting one short of the last entry keeps i + 1 inside the table: 7 gives 15, and 365 gives
  // 365 again.
  for (int i = DateTimeStepCount - 2; i >= 0; --i)
    if (Step >= DateTimeSteps[size_t(i)]) return DateTimeSteps[size_t(i) + 1];
  return DateTimeSteps[DateTimeStepCount - 1];
}

// Steps match within one microsecond, the smallest entry, so rounding in a computed fraction of a
// day does no harm.
int DateTimeStepIndex(double Step) {
  for (int i = DateTimeStepCount - 1; i >= 0; --i)
    if (std::fabs(DateTimeSteps[size_t(i)] - Step) < DateTimeSteps[0]) return i;
  return NoDateTimeStep;
}

AnsiString DateOrTimeFormat(double Step) {
  return Step > 1 ? FormatSettings().ShortDateFormat : FormatSettings().ShortTimeFormat;
}

TDateTime SnapDateToStep(TDateTime Value, int StepIndex) {
  if (Value <= CalendarStart) return Value;
  Word Y, M, D;
  DecodeDate(Value, Y, M, D);
  if (StepIndex == 20)
    D = D < 15 ? 1 : 15;
  else if (StepIndex >= 21 && StepIndex <= 25)
    D = 1;
  else if (StepIndex == 26) {
    D = 1;
    M = 1;
  }
  // Only year, month and day are encoded, so the time of day is dropped whatever the index.
  return EncodeDate(Y, M, D);
}

namespace {

// Corrects for one year boundary only, so N must not exceed 12. November plus 3 gives 14, which
// becomes February of the next year.
void MoveMonths(Word& Y, Word& M, Word& D, int N, bool Increment) {
  D = 1;
  if (Increment) {
    M = Word(M + N);
    if (M > 12) {
      M = Word(M - 12);
      ++Y;
    }
  } else if (N < M) {
    M = Word(M - N);
  } else {
    M = Word(M + 12 - N);
    --Y;
  }
}

// The day of a stepped date: 29 February moved by a year falls back to the month's last day.
Word ValidDay(Word Y, Word M, Word D) { return D > DaysInAMonth(Y, M) ? DaysInAMonth(Y, M) : D; }

}  // namespace

void StepDateTime(bool Calendar, bool Increment, TDateTime& Value, int StepIndex, double Amount) {
  // Amount counts only on this path; the calendar steps below take their length from StepIndex.
  if (!Calendar || StepIndex < 20 || StepIndex > 26) {
    Value = Increment ? Value + Amount : Value - Amount;
    return;
  }
  Word Y, M, D;
  DecodeDate(Value, Y, M, D);
  switch (StepIndex) {
    case 20:
      // Half months: back 20 -> 15 -> 1 -> previous 15; forward mirrors it (1 -> 15 -> next 1).
      if (Increment) {
        if (D < 15)
          D = 15;
        else
          MoveMonths(Y, M, D, 1, true);
      } else if (D > 15) {
        D = 15;
      } else if (D > 1) {
        D = 1;
      } else {
        MoveMonths(Y, M, D, 1, false);
        D = 15;
      }
      break;
    case 21: MoveMonths(Y, M, D, 1, Increment); break;
    case 22: MoveMonths(Y, M, D, 2, Increment); break;
    case 23: MoveMonths(Y, M, D, 3, Increment); break;
    case 24: MoveMonths(Y, M, D, 4, Increment); break;
    case 25: MoveMonths(Y, M, D, 6, Increment); break;
    default:
      Y = Increment ? Word(Y + 1) : Word(Y - 1);
      D = ValidDay(Y, M, D);
      break;
  }
  Value = EncodeDate(Y, M, D);
}
