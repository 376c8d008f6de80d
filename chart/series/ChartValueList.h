#pragma once
// One dimension of a series' points (X, Y or an extra value) as a growable array of doubles kept in
// ascending, descending or no order as points are added, with cached statistics.
#include <memory>
#include <vector>

#include "platform/rtl/EnumInfo.h"
#include "platform/rtl/Persistent.h"

enum TChartListOrder { loNone, loAscending, loDescending };
DECLARE_ENUM_NAMES(TChartListOrder, "loNone", "loAscending", "loDescending")

using TChartValues = std::vector<double>;

class TChartSeries;
class TChartValueLists;

class TChartValueList : public TPersistent {
  DECLARE_METACLASS(TChartValueList, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  // Appends itself to the owner's container when one is given (the container then owns it).
  TChartValueList(TChartSeries* Owner, TChartValueLists* Lists, const AnsiString& Name);
  ~TChartValueList() override;
  void Assign(TPersistent* Source) override;

  virtual int AddValueByOrder(double Value);
  virtual void ClearValues();
  virtual void InsertValueAt(int Index, double Value);
  virtual void DeleteValue(int Index);

  int InsertByOrder();
  void DeleteRange(int Start, int Quantity);
  void Exchange(int Index1, int Index2);
  void FillSequence();
  void Sort();
  int CompareEntries(int Index1, int Index2) const;
  int RotateValues();

  int Count() const;
  void SetCount(int Value);
  double Value(int Index) const { return FValues[size_t(Index)]; }
  void SetValue(int Index, double V);
  double operator[](int Index) const { return Value(Index); }
  double FirstValue() const { return FValues[0]; }
  double LastValue() const { return FValues[size_t(FCount) - 1]; }
  double MaxValue();
  double MinValue();
  double Total();
  double AbsTotal();
  double Range() { return MaxValue() - MinValue(); }
  int Capacity() const { return int(FValues.size()); }

  double TempValue = 0;

  bool GetDateTime() const { return FDateTime; }
  void SetDateTime(bool Value);
  bool DefaultDateTime = false;
  const AnsiString& GetName() const { return FName; }
  void SetName(const AnsiString& Value) { FName = Value; }
  TChartListOrder GetOrder() const { return FOrder; }
  void SetOrder(TChartListOrder Value) { FOrder = Value; }
  const AnsiString& GetValueSource() const { return FValueSource; }
  void SetValueSource(const AnsiString& Value);
  TChartSeries* Owner() const { return FOwner; }

  // Shows the obsolete-property message for a legacy "Multiplier" other than 1 read from a form.
  static void ReportObsoleteMultiplier(double Value);

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  bool IsDateTimeStored() const { return FDateTime != DefaultDateTime; }
  void Grow(int Needed);
  void Recalc();

  TChartSeries* FOwner;
  int FCount = 0;
  bool FDateTime = false;
  double FMaxValue = 0, FMinValue = 0, FTotal = 0, FAbsTotal = 0;
  bool FModified = true;
  AnsiString FName;
  TChartListOrder FOrder = loNone;
  AnsiString FValueSource;
  TChartValues FValues;
};

// Owns every value list of a series, in order: X, Y, then any extra lists.
class TChartValueLists {
 public:
  ~TChartValueLists() { Clear(); }
  void Add(TChartValueList* List) { FLists.emplace_back(List); }
  void Clear() { FLists.clear(); }
  int Count() const { return int(FLists.size()); }
  TChartValueList* operator[](int Index) const { return FLists[size_t(Index)].get(); }

 private:
  std::vector<std::unique_ptr<TChartValueList>> FLists;
};
