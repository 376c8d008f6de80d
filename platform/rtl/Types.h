#pragma once
// The runtime's basic value types. Text inside the system is 8-bit code page 1251 (AnsiString);
// UTF-16 text is WideString. Both are plain value strings; routines that take positions from the
// system's own formulas are 1-based where they say so (Pos, Copy, Delete, Insert).
#include <cstdint>
#include <string>

using Byte = std::uint8_t;
using ShortInt = std::int8_t;
using Word = std::uint16_t;
using SmallInt = std::int16_t;
using Cardinal = std::uint32_t;
using LongWord = std::uint32_t;
using DWORD = std::uint32_t;
using Integer = std::int32_t;
using LongInt = std::int32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using NativeInt = std::intptr_t;
using NativeUInt = std::uintptr_t;
using Extended = long double;
using Single = float;
using Double = double;
using Currency = std::int64_t;  // fixed point, 4 decimals: stored value = amount * 10000
using TDateTime = double;       // days since 1899-12-30, time as the fraction

using AnsiString = std::string;
using WideString = std::u16string;
using String = AnsiString;
using AnsiChar = char;
using WideChar = char16_t;
