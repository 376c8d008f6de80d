#pragma once
// Writing little-endian TIFF directories: a list of entries collected while their out-of-line values
// go to the stream (each at an even position), then the directory itself, sorted by tag. Offsets
// count from the TIFF header's position (Base). Short writes set Aborting.
#include <vector>

#include "image/codecs/tiff/TiffDirectory.h"
#include "image/model/core/IEAbortFlag.h"

class TTIFFTagList {
 public:
  TTIFFTagList(TStream& Stream, Int64 Base, TIEAbortFlag& Aborting) : FStream(Stream), FBase(Base), FAborting(Aborting) {}

  void AddLongTag(Word Tag, Cardinal Value);
  void AddShortTag(Word Tag, Word Value);
  void AddByteTag(Word Tag, Byte Value);
  // ASCII of the text's length, its first (up to four) characters in the entry.
  void AddShortString(Word Tag, const AnsiString& Text);
  // ASCII with its zero; texts of 1 to 4 characters through AddShortString; nothing for empty text.
  void AddString(Word Tag, const AnsiString& Text);
  // BYTE: UTF-16LE characters and a 2-byte zero; nothing for empty text.
  void AddWideString(Word Tag, const WideString& Text);
  void AddRational(Word Tag, double Value);
  void AddRationals(Word Tag, const std::vector<double>& Values);
  void AddLongs(Word Tag, const std::vector<Cardinal>& Values);
  void AddShorts(Word Tag, const std::vector<Word>& Values);
  // Any bytes as one value of the given type (count = bytes / type size).
  void AddBytes(Word Tag, Word DataType, const std::vector<Byte>& Bytes);

  // Writes the directory at the next even position: count, entries by ascending tag, Next. Returns
  // its offset from Base.
  Cardinal WriteIFD(Cardinal Next);
  // Current position as an offset from Base.
  Cardinal Offset();
  void Align();
  void Write(const void* Data, Integer Count);
  bool Empty() const { return FEntries.empty(); }
  TStream& Stream() { return FStream; }

 private:
  Cardinal WriteData(const void* Data, Integer Count);
  TStream& FStream;
  Int64 FBase;
  TIEAbortFlag& FAborting;
  std::vector<TTIFFEntry> FEntries;
};

// Denominator from 1,000,000 down by tens while value x denominator exceeds 2,147,483,640; the
// numerator is value x denominator rounded.
void TIFFDoubleToRational(double Value, Integer& Numerator, Integer& Denominator);
