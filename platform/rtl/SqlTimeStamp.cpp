/*
 * Makes a date and time held as separate fields available as a custom variant type, and converts
 * it to and from TDateTime. Casts to other types and comparisons first turn the stamp into a
 * TDateTime; values of other types become stamps by the opposite route. The variant carries the
 * stamp in a shared data object that VarSQLTimeStampCreate builds and Stamp reads back.
 */
#include "platform/rtl/SqlTimeStamp.h"

#include "platform/rtl/CustomVariant.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"

namespace {

struct TSQLTimeStampVariantData : TCustomVariantData {
  explicit TSQLTimeStampVariantData(const TSQLTimeStamp& t) : Stamp(t) {}
  TSQLTimeStamp Stamp;
};

// The cast is unchecked: V must already hold a stamp. VarToSQLTimeStamp ensures this by converting
// first.
const TSQLTimeStamp& Stamp(const Variant& V) {
  return static_cast<const TSQLTimeStampVariantData*>(V.CustomData())->Stamp;
}

class TSQLTimeStampVariantType : public TCustomVariantType {
 public:
  TVarType VarType() const override { return varSQLTimeStamp; }

  Variant CastTo(const Variant& V, TVarType AType) const override {
    TDateTime dt = ToDateTime(V);
    if (AType == varString) return Variant(DateTimeToStr(dt));
    return VarAsType(VarFromDateTime(dt), AType);
  }

  Variant CastFrom(const Variant& V) const override {
    // A value that is already a stamp skips TDateTime, so even fields that make no valid date come
    // through unchanged.
    if (V.Deref().VarType() == varSQLTimeStamp) return V.Deref();
    return VarSQLTimeStampCreate(DateTimeToSQLTimeStamp(VarToDateTime(V)));
  }

  TVariantRelationship Compare(const Variant& A, const Variant& B) const override {
    TDateTime a = ToDateTime(A), b = VarToDateTime(B);
    // vrNotEqual is left for values that are neither equal, less nor greater, which happens when
    // one is NaN.
    return a == b ? vrEqual : a < b ? vrLessThan : a > b ? vrGreaterThan : vrNotEqual;
  }

 private:
  // A stamp that makes no date is a failed conversion of the variant.
  static TDateTime ToDateTime(const Variant& V) {
    try {
      return SQLTimeStampToDateTime(Stamp(V));
    } catch (const EConvertError& e) {
      throw EVariantTypeCastError(e.Message());
    }
  }
};

}  // namespace

const TCustomVariantType* SQLTimeStampVariantType() {
  static const TSQLTimeStampVariantType type;
  return &type;
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& T) {
  if (T.Year == 0 && T.Month == 0 && T.Day == 0 && T.Hour == 0 && T.Minute == 0 && T.Second == 0 &&
      T.Fractions == 0)
    return 0;
  // Checked before the casts to Word below, which would wrap: a year of -1 would turn into 65535
  // and fractions of 65537 into 1.
  if (T.Year < 1 || T.Fractions > 999) throw EConvertError("Invalid argument to date encode");
  TDateTime date = EncodeDate(static_cast<Word>(T.Year), T.Month, T.Day);
  // Example: 1899-12-29 06:00 has date -1 and time 0.25, and the result is -1.25; adding would
  // give -0.75.
  TDateTime time = EncodeTime(T.Hour, T.Minute, T.Second, static_cast<Word>(T.Fractions));
  // Before 1899-12-30 the whole part is negative while the time still counts forward.
  return date >= 0 ? date + time : date - time;
}

// The value 0 decodes to 1899-12-30, so a blank stamp does not come back blank after a trip
// through TDateTime.
TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime ADateTime) {
  TSQLTimeStamp t;
  Word year, month, day, hour, minute, second, msec;
  DecodeDate(ADateTime, year, month, day);
  DecodeTime(ADateTime, hour, minute, second, msec);
  t.Year = static_cast<SmallInt>(year);
  t.Month = month;
  t.Day = day;
  t.Hour = hour;
  t.Minute = minute;
  t.Second = second;
  t.Fractions = msec;
  return t;
}

Variant VarSQLTimeStampCreate(const TSQLTimeStamp& ATimeStamp) {
  return Variant::FromCustom(varSQLTimeStamp, std::make_shared<TSQLTimeStampVariantData>(ATimeStamp));
}

TSQLTimeStamp VarToSQLTimeStamp(const Variant& V) { return Stamp(VarAsType(V, varSQLTimeStamp)); }
