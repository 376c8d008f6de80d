#pragma once
// The units the value types need started: the library's resources (the stream error texts) and the
// value-type list; the classic US format settings.
#include <gtest/gtest.h>

#include <memory>

#include "controls/editors/values/ValueTypeClassList.h"
#include "controls/framework/FrameworkUnits.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/MemoryStream.h"

class ValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    FUnits = std::make_unique<TStartupList>(TStartupList{uiRegisteredClassesUnit, uiValueTypesUnit});
    FUnits->Initialize();
  }
  void TearDown() override {
    FUnits->Finalize();
    FUnits.reset();
  }
  static AnsiString ReadErrorText() { return "Ошибка чтения потока"_cp1251; }
  static AnsiString WriteErrorText() { return "Ошибка записи потока"_cp1251; }

  TFormatSettingsGuard FSettings{TFormatSettings{}};
  std::unique_ptr<TStartupList> FUnits;
};

inline std::vector<Byte> StreamBytes(TMemoryStream& s) {
  const Byte* p = static_cast<const Byte*>(s.Memory());
  return std::vector<Byte>(p, p + s.Size());
}
