/*
 * Expands a format string in one left-to-right pass: literal text is copied, and each '%' starts a
 * specifier whose converted argument is padded and appended to the same output. One argument
 * cursor is shared by values, '*' widths and '*' precisions, so the order in which a specifier's
 * parts are parsed decides which argument each part receives. Floating point conversions are
 * handed to FloatToStrF with the settings given by the caller. A malformed specifier, an argument
 * of the wrong kind or too few arguments ends the call with EConvertError, and no partial text is
 * returned.
 */
#include "platform/rtl/Format.h"

#include <cstdint>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatToText.h"
#include "platform/rtl/NumberText.h"

namespace {

class TFormatter {
 public:
  TFormatter(std::string_view format, std::initializer_list<TVarRec> args, const TFormatSettings& fs)
      : FFormat(format), FArgs(args.begin()), FCount(args.size()), FSettings(fs) {}

  AnsiString Run() {
    std::size_t i = 0;
    while (i < FFormat.size()) {
      std::size_t p = FFormat.find('%', i);
      if (p == std::string_view::npos) p = FFormat.size();
      FOut.append(FFormat.substr(i, p - i));
      if (p == FFormat.size()) break;
      i = Specifier(p + 1);
    }
    return FOut;
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format '" + AnsiString(FFormat) + "' invalid or incompatible with argument");
  }

  const TVarRec& NextArg() {
    if (FNext >= FCount) throw EConvertError("No argument for format '" + AnsiString(FFormat) + "'");
    return FArgs[FNext++];
  }

  // Reading past the end yields '\0', which no parsing step accepts, so a format that stops after
  // '%' reaches the default case of Convert and raises.
  char At(std::size_t i) const { return i < FFormat.size() ? FFormat[i] : '\0'; }

  // Digits or '*'; -1 when neither is there.
  Integer Number(std::size_t& i) {
    if (At(i) == '*') {
      ++i;
      const TVarRec& a = NextArg();
      if (!a.IsInteger()) Invalid();
      return static_cast<Integer>(a.AsInt64());
    }
    if (At(i) < '0' || At(i) > '9') return -1;
    Int64 n = 0;
    while (At(i) >= '0' && At(i) <= '9') {
      n = n * 10 + (At(i++) - '0');
      if (n > 0x7FFFFFFF) Invalid();
    }
    return static_cast<Integer>(n);
  }

  std::size_t Specifier(std::size_t i) {
    if (At(i) == '%') {
      FOut += '%';
      return i + 1;
    }
    bool left = false;
    // The first number may be an index or a width; a following ':' settles it. "%1:d" sets the
    // cursor to argument 1, counted from 0, and a later plain "%d" goes on with argument 2.
    Integer width = Number(i);
    if (width >= 0 && At(i) == ':') {
      FNext = static_cast<std::size_t>(width);
      ++i;
      width = -1;
    }
    // Reached, for instance, after an index or before a leading '-': "%-5d" gets its 5 here, while
    // "%5d" already has it.
    if (width < 0) {
      if (At(i) == '-') {
        left = true;
        ++i;
      }
      width = Number(i);
    }
    Integer precision = -1;
    if (At(i) == '.') {
      ++i;
      precision = Number(i);
      if (precision < 0) precision = 0;
    }
    char type = At(i);
    if (type >= 'a' && type <= 'z') type = static_cast<char>(type - 'a' + 'A');
    AnsiString text = Convert(type, precision);
    const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
    if (text.size() < w) {
      if (left) text.append(w - text.size(), ' ');
      else text.insert(0, w - text.size(), ' ');
    }
    FOut += text;
    return i + 1;
  }

  // The sign is added by the caller afterwards, so -5 with precision 3 becomes "-005".
  static AnsiString PadDigits(AnsiString digits, Integer precision) {
    if (precision > 0 && static_cast<Integer>(digits.size()) < precision)
      digits.insert(0, precision - digits.size(), '0');
    return digits;
  }

  AnsiString Convert(char type, Integer precision) {
    switch (type) {
      case 'D': case 'U': case 'X': {
        const TVarRec& a = NextArg();
        if (!a.IsInteger()) Invalid();
        // Integer arguments are cut to 32 bits for hex and unsigned output; widened to 64 bits, -1
        // would print as sixteen F's instead of eight.
        const bool narrow = a.Kind() == TVarRec::TKind::vtInteger;
        if (type == 'X')
          return PadDigits(narrow ? IntToHex32(static_cast<Cardinal>(a.AsInt64()), 0) : IntToHex64(a.AsUInt64(), 0),
                           precision);
        if (type == 'U' || a.Kind() == TVarRec::TKind::vtUInt64) {
          UInt64 v = narrow ? static_cast<Cardinal>(a.AsInt64()) : a.AsUInt64();
          return PadDigits(std::to_string(v), precision);
        }
        const Int64 v = a.AsInt64();
        // Negating in unsigned arithmetic also covers the lowest Int64, whose magnitude has no
        // signed counterpart.
        const UInt64 magnitude = v < 0 ? 0 - static_cast<UInt64>(v) : static_cast<UInt64>(v);
        return (v < 0 ? "-" : "") + PadDigits(std::to_string(magnitude), precision);
      }
      case 'E': case 'F': case 'G': case 'N': case 'M': {
        const TVarRec& a = NextArg();
        if (a.Kind() != TVarRec::TKind::vtExtended) Invalid();
        const Extended v = a.AsExtended();
        switch (type) {
          case 'E': return FloatToStrF(v, ffExponent, precision < 0 ? 15 : precision, 3, FSettings);
          case 'F': return FloatToStrF(v, ffFixed, 18, precision < 0 ? 2 : precision, FSettings);
          case 'G': return FloatToStrF(v, ffGeneral, precision < 0 ? 15 : precision, 0, FSettings);
          case 'N': return FloatToStrF(v, ffNumber, 18, precision < 0 ? 2 : precision, FSettings);
          default:
            return FloatToStrF(v, ffCurrency, 18, precision < 0 ? FSettings.CurrencyDecimals : precision, FSettings);
        }
      }
      case 'S': {
        const TVarRec& a = NextArg();
        AnsiString s;
        switch (a.Kind()) {
          case TVarRec::TKind::vtAnsiString: s = AnsiString(a.AsAnsi()); break;
          case TVarRec::TKind::vtWideString: s = WideToAnsi(a.AsWide()); break;
          case TVarRec::TKind::vtChar: s = AnsiString(1, a.AsChar()); break;
          default: Invalid();
        }
        // The cut comes after the conversion to AnsiString, so it counts converted characters:
        // "%.3s" turns "abcdef" into "abc", and shorter text is left alone.
        if (precision >= 0 && static_cast<std::size_t>(precision) < s.size()) s.resize(precision);
        return s;
      }
      case 'P': {
        const TVarRec& a = NextArg();
        if (a.Kind() != TVarRec::TKind::vtPointer) Invalid();
        return IntToHex64(reinterpret_cast<std::uintptr_t>(a.AsPointer()), 2 * sizeof(void*));
      }
      default:
        Invalid();
    }
  }

  std::string_view FFormat;
  // Format text, arguments and settings are borrowed, not copied, so a formatter must not outlive
  // the call that supplied them; Format uses a temporary.
  const TVarRec* FArgs;
  std::size_t FCount;
  const TFormatSettings& FSettings;
  std::size_t FNext = 0;
  AnsiString FOut;
};

}  // namespace

AnsiString Format(std::string_view format, std::initializer_list<TVarRec> args, const TFormatSettings& fs) {
  return TFormatter(format, args, fs).Run();
}
