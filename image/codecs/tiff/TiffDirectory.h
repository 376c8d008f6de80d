#pragma once
// Reading TIFF image file directories: the chain walk and the primitives that take a tag's value
// in either byte order. Offsets count from the header base; every offset and count from the file is
// checked against the stream before it is followed.
#include <vector>

#include "image/model/core/IEAbortFlag.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/Types.h"

class TIETagsHandler;

enum TTIFFType : Word {
  ttByte = 1, ttAscii = 2, ttShort = 3, ttLong = 4, ttRational = 5, ttSByte = 6, ttUndefined = 7,
  ttSShort = 8, ttSLong = 9, ttSRational = 10, ttFloat = 11, ttDouble = 12
};

// One 12-byte directory entry, in the machine's order once loaded.
struct TTIFFEntry {
  Word Tag = 0;
  Word DataType = 0;
  Cardinal DataNum = 0;
  Cardinal DataPos = 0;  // the value itself (left-justified in the file's order) or its offset
};

// Bytes per item of a TIFF type; 0 for an unknown type.
Integer TIFFTypeSize(Word DataType);

struct TTIFFDirectory {
  bool LittleEndian = true;
  TStream* Stream = nullptr;
  std::vector<TTIFFEntry> Entries;
  Int64 Base = 0;
  // A chain of many directories is walked only while this flag is not set (nil: always).
  const TIEAbortFlag* Aborting = nullptr;
};

// Walks the chain from FirstOffset and loads the entries of IFD number WantedIndex into Dir.
// Count receives the number of IFDs in the chain. False when nothing was loaded, or when the walk
// stopped at Dir's aborting flag.
bool TIFFLoadDirectory(TTIFFDirectory& Dir, Integer WantedIndex, Int64 FirstOffset, Integer& Count);
// The same walk stopped at IFD number WantedIndex, for a reader that does not count the chain.
bool TIFFLoadDirectory(TTIFFDirectory& Dir, Integer WantedIndex, Int64 FirstOffset);

Integer TIFFFindTag(const TTIFFDirectory& Dir, Word Tag);
// First value: a SHORT's 16 bits, a BYTE's 8 bits, otherwise the whole 32-bit field.
Integer TIFFGetValue(const TTIFFDirectory& Dir, Word Tag, Integer Default);
// Item Index of a SHORT or LONG entry; 0 for other types, an absent tag or an item outside the data.
Integer TIFFGetItem(const TTIFFDirectory& Dir, Word Tag, Integer Index);
std::vector<Integer> TIFFGetArray(const TTIFFDirectory& Dir, Word Tag);
// Numerator / denominator (a zero denominator counts as 1); 0 when absent or Index not below the count.
double TIFFGetRational(const TTIFFDirectory& Dir, Word Tag);
double TIFFGetRationalItem(const TTIFFDirectory& Dir, Word Tag, Integer Index);
// The value's bytes as text, one trailing zero dropped; empty for 1 MiB or more.
AnsiString TIFFGetString(const TTIFFDirectory& Dir, Word Tag);
// A value held in the entry, all its bytes (a zero included).
AnsiString TIFFGetShortString(const TTIFFDirectory& Dir, Word Tag);
// UTF-16LE text, one trailing zero character dropped.
WideString TIFFGetWideString(const TTIFFDirectory& Dir, Word Tag);
// The value's bytes (count x type size); empty when absent or outside the stream.
std::vector<Byte> TIFFGetBytes(const TTIFFDirectory& Dir, Word Tag);
// Four version bytes as "2.2.0.0", and back (missing or non-numeric parts are 0).
AnsiString TIFFVersionToString(const AnsiString& Bytes);
AnsiString TIFFStringToVersion(const AnsiString& Text);
// The maker-note directory of tag 37500 as a self-contained little-endian block in Handler.
void TIFFGetMakerNote(const TTIFFDirectory& Dir, TIETagsHandler& Handler);
