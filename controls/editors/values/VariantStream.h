#pragma once
// Variants in a byte stream: one tag byte, then the payload (little-endian).
//    0 Null              1 array: a tagged integer count, then the elements (read as indexes 0..count-1)
//    2 ShortInt (1)      3 Smallint (2)      4 Integer (4)     19 Int64 (8)
//    5 80-bit extended, read as Double       15 Single (4)     16 Currency (8)     17 Date (8-byte double)
//    6 String, 1-byte length   12 String, 4-byte length   18 OleStr, 4-byte length in characters
//    8 False   9 True   13 Empty
// Integers are written with the smallest tag that holds them. Reading checks every count and length
// against what the stream still holds and nests arrays at most kMaxVariantStreamDepth deep; damage
// raises EReadError.
#include "platform/rtl/Stream.h"
#include "platform/rtl/Variant.h"

constexpr Integer kMaxVariantStreamDepth = 64;

Variant ReadStreamVariant(TStream* AStream);
void ReadStreamVariant(TStream* AStream, Variant& V);
// Raises EWriteError for an array of more than one dimension or a value that has no text.
void WriteStreamVariant(TStream* AStream, const Variant& V);
