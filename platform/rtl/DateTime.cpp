/*
 * Converts between calendar parts and day numbers, and reads the local clock. Encoding counts days
 * from 0001-01-01 and subtracts DateDelta; decoding splits the value into whole days and
 * milliseconds, adds DateDelta back and peels off calendar cycles. The Try functions do the
 * checking, and the Encode functions turn their refusal into EConvertError. Now is the single
 * source for Date and Time, so a clock set by SetClock reaches all three.
 */
#include "platform/rtl/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl/Exceptions.h"

namespace {

constexpr Word kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Whole days and milliseconds of the day, with a millisecond count that rounds up to a full day
// carried into the day.
void Split(TDateTime dt, Int64& days, Int64& msec) {
  // Truncation goes toward zero, so the fraction's size is the time of day on both sides of day 0:
  // -1.25 gives day -1 and 21600000 ms, which is 06:00.
  const double whole = std::trunc(dt);
  days = static_cast<Int64>(whole);
  msec = std::llround(std::fabs(dt - whole) * MSecsPerDay);
  if (msec >= MSecsPerDay) {
    msec -= MSecsPerDay;
    days += dt < 0 ? -1 : 1;
  }
}

}  // namespace

bool IsLeapYear(Word year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
  return (month >= 1 && month <= 12) ? kMonthDays[IsLeapYear(year)][month - 1] : 0;
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
    return false;
  Int64 d = day;
  for (Word m = 1; m < month; ++m) d += DaysInAMonth(year, m);
  const Int64 y = year - 1;
  // The divisions count the leap days of the full years before this one. For 2000-01-01, y is
  // 1999: 729635 + 499 - 19 + 4 + 1 = 730120, less DateDelta gives 36526.
  date = static_cast<TDateTime>(y * 365 + y / 4 - y / 100 + y / 400 + d - DateDelta);
  return true;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time) {
  if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000) return false;
  time = static_cast<TDateTime>(hour * 3600000 + min * 60000 + sec * 1000 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
  TDateTime t;
  if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day) {
  Int64 days, msec;
  Split(date, days, msec);
  Int64 t = days + DateDelta;  // 1 = 0001-01-01
  // Day 3652059 is 9999-12-31, the last date TryEncodeDate accepts.
  if (t <= 0 || t > 3652059) {
    year = month = day = 0;
    return;
  }
  // Days in 1, 4, 100 and 400 years: 365, 1461, 36524 and 146097.
  constexpr Int64 D1 = 365, D4 = 4 * D1 + 1, D100 = 25 * D4 - 1, D400 = 4 * D100 + 1;
  --t;
  Int64 y = 1 + (t / D400) * 400;
  t %= D400;
  Int64 i = t / D100;
  t %= D100;
  // The last day of a 400-year cycle divides out as a fifth century, so it is put back into the
  // fourth. For 2000-12-31, t is 146096, which gives i = 4 and t = 0, corrected to 3 and 36524.
  if (i == 4) { --i; t += D100; }
  y += i * 100;
  y += (t / D4) * 4;
  t %= D4;
  i = t / D1;
  t %= D1;
  // Likewise the 366th day of a leap year would count as a fifth year.
  if (i == 4) { --i; t += D1; }
  y += i;
  year = static_cast<Word>(y);
  Word m = 1;
  while (t >= DaysInAMonth(year, m)) t -= DaysInAMonth(year, m++);
  month = m;
  day = static_cast<Word>(t + 1);
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec) {
  Int64 days, ms;
  Split(time, days, ms);
  hour = static_cast<Word>(ms / 3600000);
  min = static_cast<Word>(ms / 60000 % 60);
  sec = static_cast<Word>(ms / 1000 % 60);
  msec = static_cast<Word>(ms % 1000);
}

Word DayOfWeek(TDateTime date) {
  Int64 days, ms;
  Split(date, days, ms);
  Int64 t = days + DateDelta;
  // The second modulo keeps the result in 1..7 for negative t. Day 0, 1899-12-30, gives 693594 % 7
  // + 1 = 7, a Saturday.
  return static_cast<Word>(((t % 7) + 7) % 7 + 1);
}

namespace {
TClockProc ClockSource = nullptr;
}  // namespace

void SetClock(TClockProc Clock) { ClockSource = Clock; }

TDateTime Now() {
  if (ClockSource) return ClockSource();
  using namespace std::chrono;
  // Seconds and milliseconds come from one reading, so they belong to the same instant.
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&secs, &tm);
  // tm counts years from 1900 and months from 0. A leap second (60) is held at 59, since
  // EncodeTime would raise for it.
  return EncodeDate(static_cast<Word>(tm.tm_year + 1900), static_cast<Word>(tm.tm_mon + 1),
                    static_cast<Word>(tm.tm_mday)) +
         EncodeTime(static_cast<Word>(tm.tm_hour), static_cast<Word>(tm.tm_min),
                    static_cast<Word>(std::min(tm.tm_sec, 59)), static_cast<Word>(ms));
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
  // One reading serves both terms; two could fall on either side of midnight.
  const TDateTime now = Now();
  return now - std::trunc(now);
}
