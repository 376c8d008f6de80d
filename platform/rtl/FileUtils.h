#pragma once
// File names and the file system. File names are host (UTF-8) strings with '/' as the delimiter.
#include "platform/rtl/Types.h"

constexpr char PathDelim = '/';

// The parts of a file name. ExtractFilePath keeps the trailing delimiter, ExtractFileDir drops it
// (except for the root), ExtractFileExt keeps the dot ("" when the last part has none).
AnsiString ExtractFileName(const AnsiString& FileName);
AnsiString ExtractFilePath(const AnsiString& FileName);
AnsiString ExtractFileDir(const AnsiString& FileName);
AnsiString ExtractFileExt(const AnsiString& FileName);
// Replaces the extension (Extension includes its dot), or appends it when there is none.
AnsiString ChangeFileExt(const AnsiString& FileName, const AnsiString& Extension);
AnsiString IncludeTrailingPathDelimiter(const AnsiString& S);

// True for an existing file that is not a directory (symbolic links are followed).
bool FileExists(const AnsiString& FileName);
bool DirectoryExists(const AnsiString& Directory);
// Creates Dir and every missing folder above it; false when one cannot be made. Raises EInOutError
// for an empty name.
bool ForceDirectories(const AnsiString& Dir);
bool DeleteFile(const AnsiString& FileName);
// Replaces an existing NewName, as rename(2) does.
bool RenameFile(const AnsiString& OldName, const AnsiString& NewName);
// The last modification time as local TDateTime; false when the file does not exist.
bool FileAge(const AnsiString& FileName, TDateTime& FileDateTime);
// The size in bytes, -1 when the file does not exist.
Int64 FileSize(const AnsiString& FileName);

// The temporary folder: $TMPDIR when set, else /tmp, always with a trailing delimiter.
AnsiString TempFolder();
// Creates a new empty file with a unique name in Folder (the temporary folder when empty), named
// Prefix + random letters + Extension, and returns its name. Creating it exclusively reserves the
// name; the caller deletes the file. Raises EFCreateError when no file can be made.
AnsiString CreateUniqueFile(const AnsiString& Prefix, const AnsiString& Extension = AnsiString(),
                            const AnsiString& Folder = AnsiString());

// The operating system's text for an error number.
AnsiString SysErrorMessage(int ErrorCode);
