/*
 * Brings a bitmap and a file read by the image tools to one form so that tests can compare them.
 * Plain bytes from ImageRGB and MagickRGB meet in SameRGB, which demands equality, while
 * MaxChannelDiff measures how far a bitmap lies from the reference that ReadPpmFile loads. The
 * tools run as shell commands, and their results come back through files beside the input or as
 * captured output.
 */
#include "support/ImagePixels.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "support/FileBytes.h"
#include "support/Tools.h"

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

void WritePnmFile(TIEBitmap& Bitmap, const std::string& Path) {
  const Integer w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  std::ofstream out(Path, std::ios::binary);
  out << (format == ie1g ? "P4" : format == ie8g ? "P5" : "P6") << "\n" << w << " " << h << "\n";
  // A PBM header ends after the size; PGM and PPM also state the maximum value.
  if (format != ie1g) out << "255\n";
  for (Integer y = 0; y < h; ++y) {
    if (format == ie1g) {
      // A set PBM bit is black, a set ie1g bit white; the padding of the last byte is left clear.
      TBytes row(static_cast<size_t>((w + 7) / 8), 0);
      // Ten pixels take (10 + 7) / 8 = 2 bytes, and pixel 9 is bit 0x80 >> 1 = 0x40 of byte 1.
      for (Integer x = 0; x < w; ++x)
        if (!Bitmap.GetPixelBit(x, y)) row[static_cast<size_t>(x / 8)] |= static_cast<Byte>(0x80 >> (x % 8));
      out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
      continue;
    }
    for (Integer x = 0; x < w; ++x) {
      if (format == ie8g) {
        out.put(static_cast<char>(Bitmap.GetPixel8(x, y)));
        continue;
      }
      const TIERGBTriple c = Bitmap.GetPixelRGB(x, y);
      out.put(static_cast<char>(c.rgbtRed)).put(static_cast<char>(c.rgbtGreen)).put(static_cast<char>(c.rgbtBlue));
    }
  }
}

TBytes MagickRGB(const std::string& Path) {
  const std::string out = Path + ".oracle.rgb";
  // The rgb: form has no header, so the size of the picture has to come from elsewhere, such as
  // MagickSize.
  if (!Sh("convert '" + Path + "' -depth 8 rgb:'" + out + "'")) return {};
  return ReadFile(out);
}

std::pair<int, int> MagickSize(const std::string& Path) {
  const std::string out = Path + ".size.txt";
  Sh("identify -format '%w %h' '" + Path + "' > '" + out + "'");
  // Both stay 0 when the tool wrote no numbers.
  int w = 0, h = 0;
  std::ifstream(out) >> w >> h;
  return {w, h};
}

std::string IdentifyFile(const std::string& Path) {
  return ShOutput("/usr/bin/identify -format '%m %w %h' '" + Path + "' 2>/dev/null");
}

::testing::AssertionResult SameRGB(const TBytes& Expected, const TBytes& Actual, int Width) {
  // Equal sizes let the loop index both vectors by one bound.
  if (Expected.size() != Actual.size())
    return ::testing::AssertionFailure() << "sizes differ: " << Expected.size() << " vs " << Actual.size();
  for (size_t i = 0; i < Expected.size(); ++i)
    if (Expected[i] != Actual[i]) {
      // With Width 2, byte 7 belongs to pixel 7 / 3 = 2, reported as (0, 1), channel 1, which is
      // green.
      const size_t px = i / 3;
      return ::testing::AssertionFailure() << "pixel (" << px % Width << ", " << px / Width << ") channel " << i % 3
                                           << ": expected " << int(Expected[i]) << ", got " << int(Actual[i]);
    }
  return ::testing::AssertionSuccess();
}

TRefImage ReadPpmFile(const std::string& Path) {
  TRefImage ref;
  std::ifstream in(Path, std::ios::binary);
  std::string magic;
  Integer maxValue = 0;
  in >> magic >> ref.Width >> ref.Height >> maxValue;
  // Takes the single whitespace byte after the maximum; the pixels start right behind it and are
  // read with get(), since >> would skip bytes that look like spaces.
  in.get();
  // A file that did not open ends here too, as magic is still empty.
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
  // No real difference exceeds 255, so 1000 cannot pass for one. An empty reference counts as a
  // mismatch even against an empty bitmap.
  if (Bitmap.GetWidth() != Ref.Width || Bitmap.GetHeight() != Ref.Height || Ref.Width == 0) return 1000;
  Integer worst = 0;
  for (Integer y = 0; y < Ref.Height; ++y)
    for (Integer x = 0; x < Ref.Width; ++x) {
      const TIERGBTriple got = Bitmap.GetPixelRGB(x, y);
      const TIERGBTriple& want = Ref.Pixels[static_cast<size_t>(y * Ref.Width + x)];
      // The bytes are widened to int before the subtraction: 10 - 250 gives -240 and so 240, with
      // no wrap.
      worst = std::max({worst, std::abs(got.rgbtRed - want.rgbtRed), std::abs(got.rgbtGreen - want.rgbtGreen),
                        std::abs(got.rgbtBlue - want.rgbtBlue)});
    }
  return worst;
}
