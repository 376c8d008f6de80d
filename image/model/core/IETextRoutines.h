#pragma once
// Small text and file-system tools of the image library: fitting a size into a box, lines written
// into streams, numbers read and written whatever the decimal separator, and folders.
#include "platform/rtl/Types.h"

class TStream;

// Width x Height scaled (up or down) to fit MaxWidth x MaxHeight, each side at least 1; nothing is
// written when Width or Height is 0.
void IEFitSize(Integer Width, Integer Height, Integer MaxWidth, Integer MaxHeight, Integer& OutWidth,
               Integer& OutHeight);

// Text followed by CR LF, by LF, or alone.
void IEWriteLine(TStream& Stream, const AnsiString& Text);
void IEWriteLineLF(TStream& Stream, const AnsiString& Text);
void IEWriteText(TStream& Stream, const AnsiString& Text);

// The number in Text with the locale's decimal separator, else with "," and "." exchanged once,
// else Default.
Extended IEStrToFloatDef(const AnsiString& Text, Extended Default);
// The shortest decimal form of Value with "." as its separator, whatever the locale.
void IEFloatToStrDot(AnsiString& Text, Extended Value);

// Text with PadChar put in front until it is Width characters long; longer text unchanged.
AnsiString IEPadLeft(const AnsiString& Text, Integer Width, char PadChar);

bool IEDirectoryExists(const AnsiString& Path);
// Creates Path and every missing folder above it ("/" separated); a folder that cannot be made is
// not reported. An empty Path raises Exception "Cannot Create Directory".
void IEForceDirectories(AnsiString Path);
