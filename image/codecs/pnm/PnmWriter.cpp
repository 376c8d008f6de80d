// Writing PNM files.
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/pnm/PnmCodec.h"
#include "image/params/IEColorSpaceRow.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IEUtils.h"

// Turns a bitmap into one binary PNM image. The parameters' sample depth and count, together with
// the bitmap's pixel format, pick an output form, and that form decides both the header and how
// each row is built. Rows are built one at a time, from row 0, in a reused buffer and written
// straight away. An unsupported combination or an empty bitmap aborts before any byte goes out; a
// failed write or a stop from IEProgressRowDone leaves the earlier bytes in the stream.
void WritePnmStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  const Integer W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
  const TIEPixelFormat pf = Bitmap.GetPixelFormat();
  const Integer bps = IOParams.BitsPerSample, spp = IOParams.SamplesPerPixel;
  enum { P4, P5, P6_16From24, P6_48, P6, None } form;
  // The order matters: ie24RGB with 16 bits and 3 samples must be caught before the P6 test, which
  // accepts any ie24RGB and would write 8-bit samples.
  if ((bps == 1 && spp == 1) || pf == ie1g) form = P4;
  else if (bps == 8 && spp == 1) form = P5;
  else if (bps == 16 && spp == 3 && pf == ie24RGB) form = P6_16From24;
  else if (pf == ieRGB48) form = P6_48;
  else if ((bps == 8 && spp == 3) || pf == ie24RGB) form = P6;
  else form = None;
  if (form == None || W < 1 || H < 1) return Progress.Abort();

  AnsiString header = form == P4 ? "P4 " : (form == P5 ? "P5 " : "P6 ");
  for (Integer i = 0; i < IOParams.PNM_Comments.Count(); ++i) header += "\n# " + IOParams.PNM_Comments.Strings(i) + "\n";
  header += std::to_string(W) + " " + std::to_string(H);
  // The largest sample value follows the size; P4 has no such field.
  if (form == P5 || form == P6) header += " 255";
  else if (form != P4) header += " 65535";
  header += "\n";
  if (!SafeStreamWrite(Stream, Progress, header.data(), static_cast<Integer>(header.size()))) return;

  IEProgressStart(Progress, H);
  std::vector<TIERGBTriple> bgr(static_cast<size_t>(W));
  std::vector<Byte> out;
  for (Integer y = 0; y < H; ++y) {
    out.clear();
    switch (form) {
      case P4: {
        const Integer n = (W + 7) / 8;
        out.assign(static_cast<size_t>(n), 0);
        if (pf == ie1g) {
          const Byte* s = Bitmap.GetScanline(y);
          // P4 stores 1 for black while ie1g holds 1 for white, so every byte is inverted.
          for (Integer i = 0; i < n; ++i) out[i] = static_cast<Byte>(~s[i]);
        } else {
          IEGetRowBGR(Bitmap, y, bgr.data());
          // Sets only the dark pixels' bits, so the row must start zeroed; x = 10 sets 0x20 in
          // byte 1.
          for (Integer x = 0; x < W; ++x)
            if (IERGBToGray(bgr[x]) < 128) out[x >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
        }
        break;
      }
      case P5:
        IEGetRowBGR(Bitmap, y, bgr.data());
        out.resize(static_cast<size_t>(W));
        ConvertColorSpaceRow(bgr.data(), iecsBGR, out.data(), iecsGray8, W, &IOParams);
        break;
      case P6_16From24: {
        const Byte* s = Bitmap.GetScanline(y);
        out.resize(static_cast<size_t>(W) * 6);
        // Multiplying by 257 spreads 0..255 over exactly 0..65535 (128 gives 0x8080); 2 - c turns
        // the stored BGR into RGB.
        for (Integer x = 0; x < W; ++x)
          for (Integer c = 0; c < 3; ++c) IEPutBE16(&out[x * 6 + c * 2], s[x * 3 + 2 - c] * 257u);
        break;
      }
      case P6_48: {
        const Word* s = reinterpret_cast<const Word*>(Bitmap.GetScanline(y));
        out.resize(static_cast<size_t>(W) * 6);
        for (Integer i = 0; i < W * 3; ++i) IEPutBE16(&out[i * 2], s[i]);
        break;
      }
      default:
        IEGetRowBGR(Bitmap, y, bgr.data());
        out.resize(static_cast<size_t>(W) * 3);
        for (Integer x = 0; x < W; ++x) {
          out[x * 3] = bgr[x].rgbtRed, out[x * 3 + 1] = bgr[x].rgbtGreen, out[x * 3 + 2] = bgr[x].rgbtBlue;
        }
    }
    if (!SafeStreamWrite(Stream, Progress, out.data(), static_cast<Integer>(out.size()))) return;
    if (!IEProgressRowDone(Progress)) return;
  }
}

void PnmWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WritePnmStream(Stream, Bitmap, IOParams, Progress);
}
