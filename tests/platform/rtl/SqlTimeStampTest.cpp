// SQL time stamps to and from TDateTime, and their variant type.
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SqlTimeStamp.h"

namespace {

// Compares all seven fields exactly, milliseconds included.
bool SameStamp(const TSQLTimeStamp& a, const TSQLTimeStamp& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute &&
         a.Second == b.Second && a.Fractions == b.Fractions;
}

TEST(SqlTimeStamp, ToAndFromDateTime) {
  struct Case {
    TSQLTimeStamp Stamp;
    TDateTime Expected;
  } cases[] = {
      {{2020, 1, 2, 12, 30, 15, 500}, EncodeDate(2020, 1, 2) + EncodeTime(12, 30, 15, 500)},
      {{1899, 12, 30, 0, 0, 0, 0}, 0},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before the epoch the time still counts forward
      {{1, 1, 1, 0, 0, 0, 0}, EncodeDate(1, 1, 1)},
  };
  // Each row is checked in both directions. In the third row 1899-12-29 is day -1 and 6:00 is a
  // quarter of a day; the quarter goes on with the sign of the day, giving -1.25 and not -0.75.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stamp.Year);
    EXPECT_DOUBLE_EQ(SQLTimeStampToDateTime(c.Stamp), c.Expected);
    EXPECT_TRUE(SameStamp(DateTimeToSQLTimeStamp(c.Expected), c.Stamp));
  }
  // Month 0 and day 0 make no date, yet the stamp with all fields zero converts to 0. One second
  // set is enough to lose this exception, as the last stamp of the next test shows.
  EXPECT_EQ(SQLTimeStampToDateTime(TSQLTimeStamp{}), 0);
}

TEST(SqlTimeStamp, FieldsThatMakeNoDateRaise) {
  for (TSQLTimeStamp t : {TSQLTimeStamp{2020, 13, 1, 0, 0, 0, 0}, TSQLTimeStamp{2021, 2, 29, 0, 0, 0, 0},
                          TSQLTimeStamp{2020, 1, 1, 24, 0, 0, 0}, TSQLTimeStamp{2020, 1, 1, 0, 0, 0, 1000},
                          TSQLTimeStamp{-5, 1, 1, 0, 0, 0, 0}, TSQLTimeStamp{0, 0, 0, 0, 0, 1, 0}})
    EXPECT_THROW(SQLTimeStampToDateTime(t), EConvertError) << t.Year << "-" << t.Month << "-" << t.Day;
}

TEST(SqlTimeStamp, VariantType) {
  // VarToStr takes no settings, so the defaults are put in force here for the month-first texts
  // expected below.
  TFormatSettingsGuard settings{TFormatSettings{}};
  TSQLTimeStamp t{2020, 1, 2, 18, 0, 0, 0};
  Variant v = VarSQLTimeStampCreate(t);
  EXPECT_EQ(v.VarType(), varSQLTimeStamp);
  EXPECT_EQ(VarToStr(v), "1/2/2020 6:00:00 PM");
  // 18:00 is 18/24 of a day, hence 0.75.
  EXPECT_DOUBLE_EQ(VarToDateTime(v), EncodeDate(2020, 1, 2) + 0.75);
  // A stamp and a date variant compare by the moment they hold, though their variant types differ.
  EXPECT_TRUE(v == VarFromDateTime(EncodeDate(2020, 1, 2) + 0.75));
  EXPECT_TRUE(VarFromDateTime(EncodeDate(2020, 1, 2)) < v);
  EXPECT_TRUE(SameStamp(VarToSQLTimeStamp(Variant("1/2/2020 6:00 PM")), t));
  EXPECT_THROW(VarToSQLTimeStamp(Variant("never")), EVariantTypeCastError);
  // A stamp that makes no date fails as a conversion.
  Variant bad = VarSQLTimeStampCreate(TSQLTimeStamp{2020, 13, 1, 0, 0, 0, 0});
  EXPECT_THROW(VarToStr(bad), EVariantTypeCastError);
}

}  // namespace
