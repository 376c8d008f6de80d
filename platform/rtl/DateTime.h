#pragma once
// TDateTime: days since 1899-12-30 in the integral part, the time of day as the fraction. Before
// that day the integral part is negative while the fraction still counts forward from midnight
// (-1.25 is 1899-12-29 06:00). Invalid parts raise EConvertError with the runtime's texts.
#include "platform/rtl/Types.h"

constexpr Integer HoursPerDay = 24;
constexpr Integer MinsPerDay = 24 * 60;
constexpr Integer SecsPerDay = MinsPerDay * 60;
constexpr Integer MSecsPerDay = SecsPerDay * 1000;
constexpr Integer DateDelta = 693594;  // days from 0001-01-01 to 1899-12-30

bool IsLeapYear(Word year);
Word DaysInAMonth(Word year, Word month);

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
TDateTime EncodeDate(Word year, Word month, Word day);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
// Years before 1 decode as 0/0/0. The time is rounded to the millisecond; a time that rounds up
// to midnight moves to the next day instead of showing 24:00.
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);
Word DayOfWeek(TDateTime date);  // 1 = Sunday ... 7 = Saturday

// Where Now, Date and Time read the local time: the system clock, or another a test sets (nullptr
// puts the system clock back).
using TClockProc = TDateTime (*)();
void SetClock(TClockProc Clock);

TDateTime Date();  // today, midnight, local time
TDateTime Time();  // time of day only
TDateTime Now();
