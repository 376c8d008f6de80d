#pragma once
// Temporary files of the image library: the folder setting, unique names and the backing file of
// large images.
#include "platform/rtl/TempFileStream.h"
#include "platform/rtl/Types.h"

// Folder for temporary files; empty means the platform's temporary folder. Nothing sets it.
extern AnsiString IETempFolder;

// The folder temporary files go to: IETempFolder when set, else the platform's, with a separator.
AnsiString IETempFilesFolder();
// Folder + Prefix + "-" + eight upper-case hex digits + ".tmp", never the name of an existing file.
// A folder without a trailing separator gets one.
AnsiString IETempFileName(const AnsiString& Prefix, const AnsiString& Folder);

// The backing file of a file-backed image: exclusive, nameless once open, gone when closed.
using TIETemporaryFileStream = TTempFileStream;
