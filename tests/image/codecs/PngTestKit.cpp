/*
 * Brings the tool's decoding and our bitmap into the same form, four bytes per pixel with rows
 * top-down, so that they can be compared byte by byte. SameRGBA stops at the first difference and
 * turns its offset back into a pixel and a channel. PngChunks follows the stored lengths from
 * chunk to chunk and does not verify the check sums.
 */
#include "PngTestKit.h"

TBytes MagickRGBA(const std::string& Path) {
  const std::string out = Path + ".oracle.rgba";
  // A failed conversion gives an empty list, which the size check in SameRGBA then reports.
  if (!Sh("convert '" + Path + "' -depth 16 -endian LSB rgba:'" + out + "'")) return {};
  const TBytes wide = ReadFile(out);
  TBytes narrow;
  // Low bytes come first, so the odd offsets hold the high bytes: 0x12FF is stored as FF 12 and
  // gives 0x12.
  for (size_t i = 1; i < wide.size(); i += 2) narrow.push_back(wide[i]);
  return narrow;
}

TBytes ImageRGBA(TIEBitmap& Bitmap) {
  TBytes out;
  TIEBitmap* alpha = Bitmap.HasAlphaChannel() ? Bitmap.GetAlphaChannel() : nullptr;
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y)
    for (Integer x = 0; x < Bitmap.GetWidth(); ++x) {
      const TIERGBTriple c = Bitmap.GetPixelRGB(x, y);
      out.push_back(c.rgbtRed);
      out.push_back(c.rgbtGreen);
      out.push_back(c.rgbtBlue);
      out.push_back(alpha ? alpha->GetPixel8(x, y) : 255);
    }
  return out;
}

::testing::AssertionResult SameRGBA(const TBytes& Expected, const TBytes& Actual, int Width) {
  if (Expected.size() != Actual.size())
    return ::testing::AssertionFailure() << "sizes differ: " << Expected.size() << " vs " << Actual.size();
  for (size_t i = 0; i < Expected.size(); ++i)
    if (Expected[i] != Actual[i]) {
      const size_t px = i / 4;
      return ::testing::AssertionFailure() << "pixel (" << px % Width << ", " << px / Width << ") channel " << i % 4
                                           << ": expected " << int(Expected[i]) << ", got " << int(Actual[i]);
    }
  return ::testing::AssertionSuccess();
}

std::vector<TPngChunk> PngChunks(const TBytes& File) {
  std::vector<TPngChunk> chunks;
  size_t p = 8;
  while (p + 12 <= File.size()) {
    const size_t len = (size_t(File[p]) << 24) | (size_t(File[p + 1]) << 16) | (size_t(File[p + 2]) << 8) | File[p + 3];
    // A chunk running past the end is left out and ends the list.
    if (p + 12 + len > File.size()) break;
    chunks.push_back({std::string(File.begin() + p + 4, File.begin() + p + 8),
                      TBytes(File.begin() + p + 8, File.begin() + p + 8 + len)});
    p += 12 + len;
  }
  return chunks;
}
