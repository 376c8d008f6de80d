#include "IOFileChecks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

TRefImage ReadPpmFile(const std::string& Path) {
  TRefImage ref;
  std::ifstream in(Path, std::ios::binary);
  std::string magic;
  Integer maxValue = 0;
  in >> magic >> ref.Width >> ref.Height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255) return TRefImage{};
  ref.Pixels.resize(static_cast<size_t>(ref.Width * ref.Height));
  for (TIERGBTriple& p : ref.Pixels) {
    p.rgbtRed = static_cast<Byte>(in.get());
    p.rgbtGreen = static_cast<Byte>(in.get());
    p.rgbtBlue = static_cast<Byte>(in.get());
  }
  return ref;
}

Integer MaxChannelDiff(TIEBitmap& Bitmap, const TRefImage& Ref) {
  if (Bitmap.GetWidth() != Ref.Width || Bitmap.GetHeight() != Ref.Height || Ref.Width == 0) return 1000;
  Integer worst = 0;
  for (Integer y = 0; y < Ref.Height; ++y)
    for (Integer x = 0; x < Ref.Width; ++x) {
      const TIERGBTriple got = Bitmap.GetPixelRGB(x, y);
      const TIERGBTriple& want = Ref.Pixels[static_cast<size_t>(y * Ref.Width + x)];
      worst = std::max({worst, std::abs(got.rgbtRed - want.rgbtRed), std::abs(got.rgbtGreen - want.rgbtGreen),
                        std::abs(got.rgbtBlue - want.rgbtBlue)});
    }
  return worst;
}

void FillTestImage(TIEBitmap& Bitmap, Integer Width, Integer Height, Integer Seed) {
  Bitmap.Allocate(Width, Height, ie24RGB);
  for (Integer y = 0; y < Height; ++y) {
    Byte* row = Bitmap.GetScanline(y);
    for (Integer x = 0; x < Width; ++x) {
      row[3 * x] = static_cast<Byte>(40 + 20 * x + Seed * 7);
      row[3 * x + 1] = static_cast<Byte>(30 + 25 * y);
      row[3 * x + 2] = static_cast<Byte>(200 - 10 * x - 5 * y + Seed * 13);
    }
  }
}

std::string IdentifyFile(const std::string& Path) {
  const std::string command = "/usr/bin/identify -format '%m %w %h' '" + Path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  pclose(pipe);
  return out;
}


std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
