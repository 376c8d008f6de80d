#pragma once
// TSQLTimeStamp: a date and time as separate fields in 16 bytes (the fractions are milliseconds),
// and its custom variant type, which converts through TDateTime.
#include "platform/rtl/Variant.h"

struct TSQLTimeStamp {
  SmallInt Year = 0;
  Word Month = 0;
  Word Day = 0;
  Word Hour = 0;
  Word Minute = 0;
  Word Second = 0;
  LongWord Fractions = 0;
};
static_assert(sizeof(TSQLTimeStamp) == 16);

// The blank stamp (every field 0) is 0. Fields that make no date or time raise EConvertError.
TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& ATimeStamp);
TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime ADateTime);

Variant VarSQLTimeStampCreate(const TSQLTimeStamp& ATimeStamp);
// Any value that converts to a date, as a stamp.
TSQLTimeStamp VarToSQLTimeStamp(const Variant& V);
