/*
 * Maps a type code to its handler; a new custom type needs a case here.
 */
#include "platform/rtl/CustomVariant.h"

const TCustomVariantType* FindCustomVariantType(TVarType AType) {
  switch (AType) {
    case varFMTBcd: return FMTBcdVariantType();
    case varSQLTimeStamp: return SQLTimeStampVariantType();
    default: return nullptr;
  }
}
