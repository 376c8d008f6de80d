#include <gtest/gtest.h>

#include "CodecTestKit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/MemoryStream.h"

TScratchDir::TScratchDir() {
  char tmpl[] = "/tmp/vlet-codecs-XXXXXX";
  FPath = mkdtemp(tmpl);
}

TScratchDir::~TScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(FPath, ec);
}

bool Sh(const std::string& Command) {
  const int rc = std::system((Command + " 2>/dev/null").c_str());
  EXPECT_EQ(rc, 0) << Command;
  return rc == 0;
}

TBytes ReadFile(const std::string& Path) {
  std::ifstream f(Path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

void WriteFile(const std::string& Path, const TBytes& Data) {
  std::ofstream f(Path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
}

TBytes MagickRGB(const std::string& Path) {
  const std::string out = Path + ".oracle.rgb";
  if (!Sh("convert '" + Path + "' -depth 8 rgb:'" + out + "'")) return {};
  return ReadFile(out);
}

std::pair<int, int> MagickSize(const std::string& Path) {
  const std::string out = Path + ".size.txt";
  Sh("identify -format '%w %h' '" + Path + "' > '" + out + "'");
  int w = 0, h = 0;
  std::ifstream(out) >> w >> h;
  return {w, h};
}

TBytes ImageRGB(TIEBitmap& Bitmap) {
  TBytes out;
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y)
    for (Integer x = 0; x < Bitmap.GetWidth(); ++x) {
      const TIERGBTriple c = Bitmap.GetPixelRGB(x, y);
      out.push_back(c.rgbtRed);
      out.push_back(c.rgbtGreen);
      out.push_back(c.rgbtBlue);
    }
  return out;
}

TReadResult RunReader(const TBytes& Data, const TReaderCall& Call) {
  TBytes copy = Data;
  TCustomMemoryStream s(copy.data(), static_cast<Int64>(copy.size()));
  bool aborting = false;
  TReadResult r;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  p.ProgressMethod = [&](TObject*, Integer per) { r.Reports.push_back(per); };
  Call(s, p);
  r.Aborted = aborting;
  return r;
}

TWriteResult RunWriter(const TWriterCall& Call) {
  TMemoryStream s;
  bool aborting = false;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  Call(s, p);
  TWriteResult r;
  r.Aborted = aborting;
  const Byte* m = static_cast<const Byte*>(s.Memory());
  r.Data.assign(m, m + s.Size());
  return r;
}

::testing::AssertionResult SameRGB(const TBytes& Expected, const TBytes& Actual, int Width) {
  if (Expected.size() != Actual.size())
    return ::testing::AssertionFailure() << "sizes differ: " << Expected.size() << " vs " << Actual.size();
  for (size_t i = 0; i < Expected.size(); ++i)
    if (Expected[i] != Actual[i]) {
      const size_t px = i / 3;
      return ::testing::AssertionFailure() << "pixel (" << px % Width << ", " << px / Width << ") channel " << i % 3
                                           << ": expected " << int(Expected[i]) << ", got " << int(Actual[i]);
    }
  return ::testing::AssertionSuccess();
}
