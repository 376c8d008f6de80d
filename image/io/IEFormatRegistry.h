#pragma once
// The process-wide registry of image file formats: one record per format with its code,
// description, extensions and handlers, built once at start-up in a fixed order. Its routines may
// be called on any thread; a record they answer stays valid until the registry is freed or built
// again, also when it is unregistered meanwhile (a load holds it while another thread removes it).
#include <vector>

#include "image/params/IECodecTypes.h"
#include "image/params/IEFileFormatCode.h"
#include "platform/rtl/Types.h"

// Description and extension lists hold at most this many characters; longer ones are cut.
constexpr std::size_t IEFormatTextMax = 80;

struct TIEFormatRecord {
  TIEFileFormatCode FileType = ioUnknown;
  AnsiString FullName;
  // Upper-case extensions without dots, separated by ";".
  AnsiString Extensions;
  // Built-in formats are loaded and saved by the I/O component's own members; the others by the
  // handlers below.
  bool InternalFormat = false;
  // The format's page in the save-parameters dialog, 0 when it has none.
  Word DialogPage = 0;
  // Empty when the format cannot be read, written or probed (or its codec is not there yet).
  TIEReadHandler ReadFunction;
  TIEWriteHandler WriteFunction;
  TIEProbeHandler TryFunction;
};

// Registers the built-in formats in their fixed order (the registry is emptied first).
void BuildFormatRegistry();
void FreeFormatRegistry();

// The first record with that code, or nullptr.
TIEFormatRecord* FindFormatRecord(TIEFileFormatCode Code);
Integer FormatExtensionCount(TIEFileFormatCode Code);
// The Index-th extension (from 0) as stored; empty beyond the list or without a record.
AnsiString FormatExtension(TIEFileFormatCode Code, Integer Index);
// Case-blind; one leading "." is dropped; the first record (and extension) in registry order wins.
TIEFormatRecord* FindFormatByExtension(const AnsiString& Ext);
TIEFileFormatCode FormatFromExtension(const AnsiString& Ext);
// Appends a copy of the record; returns its index.
Integer RegisterFormat(const TIEFormatRecord& Record);
// Removes the first record with that code; nothing when there is none. The record itself stays
// until FreeRetiredFormats or FreeFormatRegistry.
void UnregisterFormat(TIEFileFormatCode Code);
// Frees the records taken out, when no load can hold one (before the module of their handlers goes).
void FreeRetiredFormats();
// The number of records and the record at an index, in registry order. Each call takes the registry
// as it is then: a walk over them while another thread may register or remove a format takes
// FormatRecords instead.
Integer FormatRecordCount();
TIEFormatRecord* FormatRecordAt(Integer Index);
// The records in registry order, all taken at one moment.
std::vector<const TIEFormatRecord*> FormatRecords();
// True when the record of the file name's extension can read. The file is not opened.
bool IsReadableFileExtension(const AnsiString& FileName);
