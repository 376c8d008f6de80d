// The image as source text: a constant declaration, a C-style byte list or Base64 of its encoding,
// or a character picture of its pixels.
#include <cstdio>
#include <string>

#include "image/io/TIEImageIO.h"
#include "image/model/encode/IEEncoders.h"
#include "image/model/core/IEUtils.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// Lines are collected and written once they pass this many characters.
constexpr std::size_t SourceLineLength = 70;

void WriteText(TStream& Out, const std::string& Text) {
  if (!Text.empty()) Out.WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
}

std::string Hex2(Byte Value) {
  char b[3];
  std::snprintf(b, sizeof b, "%02X", Value);
  return b;
}

// Every byte but the last as Prefix, two digits and ","; a line (after Indent) whenever the text
// passes SourceLineLength; the last byte closes with Closing.
void WriteByteList(TStream& Out, const Byte* Data, std::size_t Count, const char* Prefix, const std::string& Indent,
                   const char* Closing) {
  std::string line;
  for (std::size_t i = 0; i + 1 < Count; ++i) {
    line += Prefix + Hex2(Data[i]) + ",";
    if (line.size() > SourceLineLength) {
      WriteText(Out, Indent + line + "\n");
      line.clear();
    }
  }
  WriteText(Out, Indent + line + Prefix + Hex2(Data[Count - 1]) + Closing + "\n");
}

// The picture's characters from dark to light; white (level 9) takes the last one, the blank.
constexpr char PictureChars[] = "W@#*+:., ";

void WritePicture(TStream& Out, TIEBitmap& Image) {
  const Integer w = Image.GetWidth();
  std::string line;
  for (Integer y = 0; y < Image.GetHeight(); ++y) {
    const TIERGBTriple* px = reinterpret_cast<const TIERGBTriple*>(Image.GetScanline(y));
    line.assign(static_cast<std::size_t>(w), ' ');
    for (Integer x = 0; x < w; ++x) {
      const Integer level = static_cast<Integer>(IERGBToGray(px[x]) / 255.0 * 9);
      line[static_cast<std::size_t>(x)] = PictureChars[level < 8 ? level : 8];
    }
    WriteText(Out, line + "\n");
  }
}

}  // namespace

void TIEImageIO::SaveToFileAsSource(const AnsiString& FileName, TIEFileFormatCode Format, Integer Kind) {
  TFileStream out(FileName, fmCreate);
  ResetAbort();
  if (Kind >= 0 && Kind <= 2) {
    TMemoryStream encoded;
    SaveToStream(encoded, Format);
    const std::size_t count = static_cast<std::size_t>(encoded.Size());
    const Byte* data = static_cast<const Byte*>(encoded.Memory());
    // A writer that failed or wrote nothing leaves an empty file, and says so.
    if (count == 0) {
      Aborting = true;
    } else if (!Aborting) {
      const std::string name = [&] {
        std::string n = FileName;
        if (const std::size_t dot = n.find('.'); dot != std::string::npos) n[dot] = '_';
        return n;
      }();
      const std::string size = std::to_string(count);
      if (Kind == 0) {
        WriteText(out, "const\n  " + name + "_Size = " + size + ";\n  " + name + " : array [0.." + name +
                           "_Size-1] of byte = (\n");
        WriteByteList(out, data, count, "$", "    ", ");");
      } else if (Kind == 1) {
        WriteText(out, "\\\\ Size=" + size + "\n");
        WriteByteList(out, data, count, "0x", "", "");
      } else {
        encoded.SetPosition(0);
        IEBase64EncodeStream(encoded, out, 76);
      }
    }
  } else if (Kind == 3 && FTargetImage != nullptr && FTargetImage->GetPixelFormat() == ie24RGB) {
    WritePicture(out, *FTargetImage);
  } else {
    Aborting = true;  // nothing this kind can write
  }
  FIOParams->FileName = FileName;
}
