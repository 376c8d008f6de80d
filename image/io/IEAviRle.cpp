// RLE frames of video files: each frame is drawn over the indexes of the frames before it (delta
// frames skip what does not change), then handed out as an uncompressed packed DIB of the same depth.
#include "image/io/IEAviRle.h"

#include <algorithm>
#include <cstring>

#include "image/codecs/bmp/BmpCodec.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IENestedDecoder.h"
#include "platform/gdi/AviFile.h"

namespace {

TIENestedDecoder RleInAvi("RLE in AVI");

class TRleDecompressor : public AviDecompressor {
 public:
  TRleDecompressor(const BITMAPINFOHEADER& Format, const RGBQUAD* Colors, int Count, bool Four)
      : FFormat(Format), FFour(Four) {
    FCount = std::clamp(Count, 0, Four ? 16 : 256);
    if (Format.biClrUsed != 0 && Format.biClrUsed < DWORD(FCount)) FCount = Integer(Format.biClrUsed);
    FColors.assign(Colors, Colors + FCount);
    FPalette.resize(256);
    for (Integer i = 0; i < FCount; ++i) FPalette[i] = TIERGBTriple{Colors[i].rgbBlue, Colors[i].rgbGreen, Colors[i].rgbRed};
    FPicture.SetLocation(ieMemory);
  }
  // The picture is made by the key frame's decoding, once its data is known.
  void Reset() override {
    FPicture.FreeImage(true);
    FFresh = true;
  }
  bool Draw(const BYTE* Data, std::size_t Size, const std::function<bool()>& Stopped) override {
    if (Size > 0x7FFFFFFF) return false;
    if (FFresh) {
      // A header can claim any frame size: more pixels than any run-length data of this size can
      // describe (a delta code skips at most 255 x 255 pixels in four bytes) is a damaged file.
      const Int64 pixels = Int64(FFormat.biWidth) * std::abs(Int64(FFormat.biHeight));
      if (FFormat.biWidth <= 0 || pixels == 0 || pixels > (Int64(Size) + 1) * 65536) return false;
      FPicture.Allocate(FFormat.biWidth, Integer(std::abs(Int64(FFormat.biHeight))), ie8p);
      FPicture.Fill(0);
      FFresh = false;
    }
    if (FPicture.IsEmpty()) return false;
    // The load's stop is asked at each end of a row the decoder reports.
    TIEAbortFlag stopped;
    TIEIOProgressRec load;
    load.Aborting = &stopped;
    load.ProgressMethod = [&](TObject*, Integer) {
      if (Stopped && Stopped()) stopped = true;
    };
    TIENestedRun run(RleInAvi, load);
    const Integer size = Integer(Size);
    const bool ok = FFour ? DecodeBmpRle4(FPicture, Data, size, FPalette.data(), FCount, run.Progress(), 0)
                          : DecodeBmpRle8(FPicture, Data, size, FPalette.data(), FCount, run.Progress(), 0);
    return ok && !run.Failed();
  }
  bool Picture(std::vector<BYTE>& PackedDib) override {
    if (FPicture.IsEmpty()) return false;
    const Integer w = FPicture.GetWidth(), h = FPicture.GetHeight();
    const Integer bits = FFour ? 4 : 8;
    const std::size_t stride = std::size_t((w * bits + 31) / 32 * 4);
    BITMAPINFOHEADER out = FFormat;
    out.biSize = sizeof out;
    out.biHeight = h;
    out.biBitCount = WORD(bits);
    out.biCompression = BI_RGB;
    out.biClrUsed = DWORD(1 << bits);
    out.biSizeImage = DWORD(stride * std::size_t(h));
    const std::size_t table = std::size_t(4) << bits;
    PackedDib.assign(sizeof out + table + out.biSizeImage, 0);
    std::memcpy(PackedDib.data(), &out, sizeof out);
    if (!FColors.empty()) std::memcpy(PackedDib.data() + sizeof out, FColors.data(), FColors.size() * 4);
    Byte* rows = PackedDib.data() + sizeof out + table;
    for (Integer y = 0; y < h; ++y) {
      const Byte* src = FPicture.GetScanline(h - 1 - y);  // bottom-up
      Byte* dst = rows + stride * std::size_t(y);
      if (!FFour) {
        std::memcpy(dst, src, std::size_t(w));
        continue;
      }
      for (Integer x = 0; x < w; ++x) dst[x / 2] |= Byte((src[x] & 15) << ((x & 1) ? 0 : 4));
    }
    return true;
  }

 private:
  BITMAPINFOHEADER FFormat;
  bool FFour;
  bool FFresh = true;
  Integer FCount = 0;
  std::vector<RGBQUAD> FColors;
  std::vector<TIERGBTriple> FPalette;
  TIEBitmap FPicture;
};

}  // namespace

void IEInstallAviRleDecompressors() {
  for (const bool four : {false, true})
    AVIInstallDecompressor(four ? BI_RLE4 : BI_RLE8, [four](const BITMAPINFOHEADER& Format, const RGBQUAD* Colors,
                                                            int Count) -> std::unique_ptr<AviDecompressor> {
      const WORD bits = four ? 4 : 8;
      if (Format.biBitCount != bits || Format.biHeight < 0) return nullptr;  // RLE rows run bottom-up
      return std::make_unique<TRleDecompressor>(Format, Colors, Count, four);
    });
}
