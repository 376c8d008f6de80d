#pragma once
// The value-type tags and component-header flags of the binary form format ("TPF0" streams).
// The numbers are the format's own and must not change.
#include "platform/rtl/Types.h"

enum class TValueType : Byte {
  vaNull = 0,         // end of a list
  vaList = 1,         // values up to vaNull
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,     // 10-byte x87 extended
  vaString = 6,       // length byte + 8-bit characters
  vaIdent = 7,        // length byte + identifier
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,      // 32-bit length + bytes
  vaSet = 11,         // identifiers (length byte + text) up to an empty one
  vaLString = 12,     // 32-bit length + 8-bit characters
  vaNil = 13,
  vaCollection = 14,  // items (optional index, then a property list) up to vaNull
  vaSingle = 15,
  vaCurrency = 16,    // 64-bit integer, amount * 10000
  vaDate = 17,        // double, days since 1899-12-30
  vaWString = 18,     // 32-bit count + UTF-16LE characters
  vaInt64 = 19,
  vaUTF8String = 20,  // 32-bit length + UTF-8 bytes
  vaDouble = 21,
};

constexpr Byte MaxValueType = static_cast<Byte>(TValueType::vaDouble);

// The signature that opens a component stream.
constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

// Flags of a component header; stored as one byte 0xF0 | flags before the class name.
enum class TFilerFlag : Byte { ffInherited = 0, ffChildPos = 1, ffInline = 2 };

const char* ValueTypeName(TValueType v);
