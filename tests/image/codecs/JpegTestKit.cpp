/*
 * Makes the JPEG tests' inputs and runs the codec and djpeg so that their results can be compared.
 * WritePatternPPM writes the picture that cjpeg encodes, and DjpegRGB has djpeg decode the result
 * into a PNM file beside it, which ReadPNM turns into RGB bytes. ReadJpeg and WriteJpeg run the
 * codec on streams in memory through RunReader and RunWriter, and pass on whether it aborted.
 */
#include "JpegTestKit.h"

#include <cstdio>
#include <fstream>

#include "image/codecs/jpeg/JpegCodec.h"
#include "platform/rtl/MemoryStream.h"

void WritePatternPPM(const std::string& Path, int Width, int Height) {
  TBytes data;
  const std::string head = "P6\n" + std::to_string(Width) + " " + std::to_string(Height) + "\n255\n";
  data.assign(head.begin(), head.end());
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      // Spreads the columns over 0 to 255: at width 83, x = 41 gives 41 * 255 / 82 = 127. Width 1
      // divides by 1 instead of 0.
      data.push_back(static_cast<Byte>((x * 255) / (Width > 1 ? Width - 1 : 1)));
      data.push_back(static_cast<Byte>((y * 255) / (Height > 1 ? Height - 1 : 1)));
      data.push_back(static_cast<Byte>(((x / 8 + y / 8) % 2) ? 220 : 30));
    }
  WriteFile(Path, data);
}

TBytes ReadPNM(const std::string& Path, int* Width, int* Height) {
  // Read whole at once: the tests read many large files.
  std::ifstream in(Path, std::ios::binary | std::ios::ate);
  TBytes f(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(f.data()), static_cast<std::streamsize>(f.size()));
  size_t pos = 0;
  auto token = [&]() {
    while (pos < f.size() && isspace(f[pos])) ++pos;
    std::string t;
    while (pos < f.size() && !isspace(f[pos])) t += char(f[pos++]);
    return t;
  };
  const std::string magic = token();
  const int w = std::stoi(token()), h = std::stoi(token());
  token();
  // Exactly one whitespace byte follows the maximum value; skipping more would eat pixels whose
  // value looks like a space.
  ++pos;
  if (Width) *Width = w;
  if (Height) *Height = h;
  TBytes out;
  if (magic == "P6") {
    out.assign(f.begin() + pos, f.begin() + pos + size_t(w) * h * 3);
  } else {
    for (size_t i = 0; i < size_t(w) * h; ++i) out.insert(out.end(), 3, f[pos + i]);
  }
  return out;
}

TBytes DjpegRGB(const std::string& Path, const std::string& Options, int* Width, int* Height) {
  const std::string out = Path + ".djpeg.pnm";
  // Status 2: djpeg warned, and wrote its pixels all the same.
  const int status = ShStatus("djpeg -pnm " + Options + " -outfile '" + out + "' '" + Path + "' 2>/dev/null");
  EXPECT_TRUE(status == 0 || status == 2) << status;
  if (status != 0 && status != 2) return {};
  return ReadPNM(out, Width, Height);
}

TJpegRead ReadJpeg(const TBytes& Data, TIEBitmap& Bitmap, TIOParamsVals& Params, bool ParamsOnly) {
  TJpegRead r;
  const TReadResult rr = RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) {
    ReadJpegStream(s, Bitmap, Params, p, {.ParamsOnly = ParamsOnly});
    // Reached only if ReadJpegStream returns; if it throws, Counter stays 0.
    r.Counter = p.Counter;
  });
  r.Aborted = rr.Aborted;
  r.Reason = rr.Reason;
  if (!rr.Reports.empty()) r.LastReport = rr.Reports.back();
  return r;
}

void SetJpegFrameSize(TBytes& Data, Word Width, Word Height) {
  size_t pos = 2;
  while (pos + 9 < Data.size() && Data[pos] == 0xFF) {
    const Byte marker = Data[pos + 1];
    if ((marker >= 0xC0 && marker <= 0xC2) || marker == 0xC9 || marker == 0xCA) {
      Data[pos + 5] = static_cast<Byte>(Height >> 8), Data[pos + 6] = static_cast<Byte>(Height);
      Data[pos + 7] = static_cast<Byte>(Width >> 8), Data[pos + 8] = static_cast<Byte>(Width);
      return;
    }
    // The stated length counts its own two bytes but not the marker: a JFIF block of length 16 at
    // 2 leads to 2 + 2 + 16 = 20.
    pos += 2 + ((Data[pos + 2] << 8) | Data[pos + 3]);
  }
  FAIL() << "no frame header";
}

TBytes WriteJpeg(TIEBitmap& Bitmap, TIOParamsVals& Params, bool* Aborted) {
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { JpegWriteHandler(s, Bitmap, Params, p); });
  if (Aborted) *Aborted = w.Aborted;
  return w.Data;
}
