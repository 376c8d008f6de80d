/*
 * Implements the record's ownership of user data, the tables for measure units, and the
 * name-to-factory registry from which attached objects are created.
 */
#include "image/view/IEVObjectRecord.h"

#include <map>

// Defaulted here because the unique_ptr to TIEVAttachedObject needs the complete class, which the
// header defines only after the record.
TIEVObjRecord::TIEVObjRecord(TIEVObjRecord&&) noexcept = default;
TIEVObjRecord& TIEVObjRecord::operator=(TIEVObjRecord&&) noexcept = default;
TIEVObjRecord::~TIEVObjRecord() = default;

void TIEVObjRecord::SetUserDataPointer(void* Data) {
  // Frees the old owned block unless the same pointer is set again. The new one is merely borrowed
  // until SetUserDataSize gets a size above 0, so the pointer is set first.
  if (OwnedUserData && OwnedUserData.get() != Data) OwnedUserData.reset();
  UserData = Data;
}

void TIEVObjRecord::SetUserDataSize(Integer Size) {
  UserDataSize = Size;
  if (Size > 0 && UserData && OwnedUserData.get() != UserData) OwnedUserData.reset(static_cast<Byte*>(UserData));
}

const char* IEUnitText(TIEUnits Unit) {
  static const char* const texts[IEUnitCount] = {"pixels", "inches", "km",      "mt",
                                                 "cm",     "mm",     "microns", "nanometers"};
  return Unit < IEUnitCount ? texts[Unit] : "";
}

// At 254 dpi a pixel measures 0.1 mm.
double IEUnitPixelSize(TIEUnits Unit, Integer Dpi) {
  const double inch = 1.0 / (Dpi > 0 ? Dpi : 1);
  switch (Unit) {
    case ieuPIXELS: return 1;
    case ieuINCHES: return inch;
    case ieuKM: return inch * 2.54 / 100000;
    case ieuMETERS: return inch * 2.54 / 100;
    case ieuCENTIMETERS: return inch * 2.54;
    case ieuMILLIMETERS: return inch * 2.54 * 10;
    case ieuMICRONS: return inch * 2.54 * 10000;
    case ieuNANOMETERS: return inch * 2.54 * 10000000;
  }
  return 1;
}

namespace {
std::map<AnsiString, TIEVAttachedFactory>& Registry() {
  // Built on first use, so registering during static initialization works too.
  static std::map<AnsiString, TIEVAttachedFactory> registry;
  return registry;
}
}  // namespace

void IEVRegisterAttachedClass(const AnsiString& Name, TIEVAttachedFactory Factory) {
  Registry()[Name] = std::move(Factory);
}

void IEVClearAttachedClasses() { Registry().clear(); }

std::unique_ptr<TIEVAttachedObject> CreateAttachedByName(const AnsiString& Name) {
  auto it = Registry().find(Name);
  // An empty factory counts as an unregistered name.
  if (it == Registry().end() || !it->second) return nullptr;
  auto obj = it->second();
  if (obj) obj->ClassName = Name;
  return obj;
}
