/*
 * Fits sizes into boxes, writes text lines to streams, converts numbers regardless of the locale's
 * separator, and creates folder chains. The line writers all end in IEWriteText, and folder
 * creation calls itself for the parent before making the last component.
 */
#include "image/model/core/IETextRoutines.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatToText.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Stream.h"

void IEFitSize(Integer Width, Integer Height, Integer MaxWidth, Integer MaxHeight, Integer& OutWidth,
               Integer& OutHeight) {
  if (Width == 0 || Height == 0) return;
  // The smaller ratio wins, so both sides fit: 400 x 200 into 100 x 100 scales by 0.25 to 100 x
  // 50.
  const double scale = std::min(double(MaxWidth) / Width, double(MaxHeight) / Height);
  OutWidth = Integer(Width * scale);
  OutHeight = Integer(Height * scale);
  // Truncation can reach 0: 1000 x 1 into the same box gives 100 x 0, raised to 100 x 1.
  if (OutWidth == 0) OutWidth = 1;
  if (OutHeight == 0) OutHeight = 1;
}

void IEWriteText(TStream& Stream, const AnsiString& Text) {
  if (!Text.empty()) Stream.WriteBuffer(Text.data(), Integer(Text.size()));
}

void IEWriteLine(TStream& Stream, const AnsiString& Text) { IEWriteText(Stream, Text + "\r\n"); }

void IEWriteLineLF(TStream& Stream, const AnsiString& Text) { IEWriteText(Stream, Text + "\n"); }

Extended IEStrToFloatDef(const AnsiString& Text, Extended Default) {
  Extended v;
  if (TryStrToFloat(Text, v)) return v;
  AnsiString other = Text;
  const std::size_t comma = other.find(',');
  // Only the first comma changes, and a dot is tried only when there is no comma; "1,5" is retried
  // as "1.5".
  if (comma != AnsiString::npos) {
    other[comma] = '.';
  } else if (const std::size_t dot = other.find('.'); dot != AnsiString::npos) {
    other[dot] = ',';
  }
  return TryStrToFloat(other, v) ? v : Default;
}

void IEFloatToStrDot(AnsiString& Text, Extended Value) {
  Text = FloatToStr(Value);
  const char separator = FormatSettings().DecimalSeparator;
  for (char& c : Text)
    if (c == ',' || c == separator) c = '.';
}

AnsiString IEPadLeft(const AnsiString& Text, Integer Width, char PadChar) {
  // Must come before the subtraction below, which is unsigned and would wrap for longer text.
  if (Integer(Text.size()) >= Width) return Text;
  return AnsiString(std::size_t(Width) - Text.size(), PadChar) + Text;
}

bool IEDirectoryExists(const AnsiString& Path) {
  struct stat st;
  return !Path.empty() && stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void IEForceDirectories(AnsiString Path) {
  if (Path.empty()) throw Exception("Cannot Create Directory");
  if (Path.size() > 1 && Path.back() == '/') Path.pop_back();
  if (Path.size() <= 1 || IEDirectoryExists(Path)) return;
  const std::size_t slash = Path.rfind('/');
  if (slash != AnsiString::npos && slash > 0) {
    const AnsiString parent = Path.substr(0, slash + 1);
    if (parent == Path) return;
    // mkdir makes only the last component, so parents come first: a/b/c creates a, then a/b, then
    // a/b/c.
    IEForceDirectories(parent);
  }
  mkdir(Path.c_str(), 0777);
}
