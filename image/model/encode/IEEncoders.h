#pragma once
// Text encodings of binary data for the PostScript and PDF writers and the source export: ASCII85,
// the run-length form PostScript's filter decodes, and Base64.
#include "image/simd/IEPackBits.h"
#include "platform/rtl/Types.h"

class TStream;

// One group of Count (1..4) bytes: "z" for four zero bytes, else Count + 1 base-85 digits plus 33.
// Both pointers advance; the characters written.
Integer IEASCII85Group(const Byte*& Source, Integer Count, Byte*& Dest);
// Count (at least 1) bytes in groups of four, CR LF once a line passes 74 characters, then "~>" and
// CR LF. Counter grows by the encoded characters alone; the result is every byte written. Dest
// needs room for 5 per group, 2 per line break and 4 for the end.
Integer IEASCII85Encode(const Byte*& Source, Integer Count, Byte*& Dest, Integer& Counter);
// What IEASCII85Encode returns for these bytes, without encoding them.
Integer IEASCII85Length(const Byte* Source, Integer Count);
// What IEASCII85Encode returns for Count bytes none of whose groups of four is zero.
Integer IEASCII85PlainLength(Integer Count);
// The room IEASCII85Encode may need for Count bytes.
Integer IEASCII85Room(Integer Count);

// Count (1..3) bytes as four Base64 characters, "=" for the missing ones.
void IEBase64Group(const Byte* Source, Byte* Dest, Integer Count);
// Every byte from Stream's position to its end as Base64 lines of at most LineLength / 4 groups,
// each ended with LF, into Text.
void IEBase64EncodeStream(TStream& Stream, TStream& Text, Integer LineLength);
