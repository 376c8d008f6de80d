/*
 * Converts one row of pixels in two stages. The ICC profiles are tried first; when they decline, a
 * formula chosen by the pair of colour spaces runs pixel by pixel. The formulas go to or from
 * blue-green-red, so the code branches first on the destination and then requires a BGR source.
 */
#include "image/params/IEColorSpaceRow.h"

#include <cstring>

#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/pixels/IEBitCopy.h"
#include "image/model/pixels/IEColorSpaces.h"
#include "image/model/core/IESettings.h"
#include "image/model/metadata/TIEICC.h"

namespace {
// True when colour management is on and the profiles did the conversion.
bool ConvertWithProfiles(const void* Source, TIEColorSpace SourceSpace, void* Dest, TIEColorSpace DestSpace,
                         Integer Count, TIOParamsVals* Params) {
  // Each false from here on sends the row to the formulas, so a missing or unusable profile is no
  // error.
  if (!IEEnableColorManagement || !Params) return false;
  TIEICC* input = Params->InputICCProfileIfAny();
  TIEICC* fallback = Params->DefaultICCProfileIfAny();
  // The image's own profile wins when it is valid or when there is no default to fall back on.
  TIEICC* profile = (!fallback || (input && input->IsValid())) ? input : fallback;
  // An applied profile is refused, which keeps its transform from being used twice.
  if (!profile || !profile->IsValid() || profile->Applied) return false;
  TIEICC* output = Params->GetOutputICCProfile();
  if (!output->IsValid()) return false;
  return profile->Transform(output, SourceSpace, Count, Dest, Source, DestSpace);
}

// The first byte lands in the lowest bits. The cast on the last one avoids shifting into the sign
// bit of an int.
inline Cardinal LoadCMYK(const Byte* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (Cardinal(p[3]) << 24); }
}  // namespace

void ConvertColorSpaceRow(const void* Source, TIEColorSpace SourceSpace, void* Dest, TIEColorSpace DestSpace,
                          Integer Count, TIOParamsVals* Params) {
  if (Count <= 0) return;
  if (ConvertWithProfiles(Source, SourceSpace, Dest, DestSpace, Count, Params)) return;
  const Byte* s = static_cast<const Byte*>(Source);
  Byte* d = static_cast<Byte*>(Dest);
  if (DestSpace == iecsBGR) {
    switch (SourceSpace) {
      case iecsRGB:
        IECopySwapRB(d, s, Count);
        return;
      case iecsBGR:
        // memmove allows Source and Dest to be the same row.
        std::memmove(d, s, static_cast<std::size_t>(Count) * 3);
        return;
      case iecsCMYK:
        for (Integer i = 0; i < Count; ++i, s += 4, d += 3) {
          TIERGBTriple rgb;
          CMYKToRGB(LoadCMYK(s), rgb);
          d[0] = rgb.rgbtBlue, d[1] = rgb.rgbtGreen, d[2] = rgb.rgbtRed;
        }
        return;
      case iecsCIELab:
        for (Integer i = 0; i < Count; ++i, s += 3, d += 3) {
          // The triple merely carries L, a and b in here; the result is a real colour.
          const TIERGBTriple rgb = IECIELab2RGB(TIERGBTriple{s[0], s[1], s[2]});
          d[0] = rgb.rgbtBlue, d[1] = rgb.rgbtGreen, d[2] = rgb.rgbtRed;
        }
        return;
      case iecsRGB48:
        // High byte of each little-endian sample.
        for (Integer i = 0; i < Count; ++i, s += 6, d += 3) d[0] = s[5], d[1] = s[3], d[2] = s[1];
        return;
      case iecsRGB48_SE:
        // The high byte comes first, so a red of 0x1234 yields 0x12 from s[0].
        for (Integer i = 0; i < Count; ++i, s += 6, d += 3) d[0] = s[4], d[1] = s[2], d[2] = s[0];
        return;
      case iecsYCbCr:
        for (Integer i = 0; i < Count; ++i, s += 3, d += 3) {
          TIERGBTriple rgb;
          IEYCbCr2RGB(rgb, s[0], s[1], s[2]);
          d[0] = rgb.rgbtBlue, d[1] = rgb.rgbtGreen, d[2] = rgb.rgbtRed;
        }
        return;
      default:
        return;
    }
  }
  if (SourceSpace != iecsBGR) return;
  switch (DestSpace) {
    case iecsCMYK:
      for (Integer i = 0; i < Count; ++i, s += 3, d += 4) {
        // Red goes into bits 16 to 23 and blue into the lowest byte.
        const Cardinal cmyk = RGBToCMYK((Cardinal(s[2]) << 16) | (s[1] << 8) | s[0]);
        // Unpacks lowest byte first, the same order in which LoadCMYK packs.
        d[0] = Byte(cmyk), d[1] = Byte(cmyk >> 8), d[2] = Byte(cmyk >> 16), d[3] = Byte(cmyk >> 24);
      }
      return;
    case iecsCIELab:
      for (Integer i = 0; i < Count; ++i, s += 3, d += 3) {
        const TIERGBTriple lab = IERGB2CIELab(TIERGBTriple{s[0], s[1], s[2]});
        // L comes back in the blue field, a in the green and b in the red, giving the row's L, a,
        // b order.
        d[0] = lab.rgbtBlue, d[1] = lab.rgbtGreen, d[2] = lab.rgbtRed;
      }
      return;
    case iecsGray8:
      // The weights are in hundredths; the result fits a byte as long as they add up to no more
      // than 100.
      for (Integer i = 0; i < Count; ++i, s += 3, ++d)
        *d = Byte((s[2] * IEGrayWeightRed + s[1] * IEGrayWeightGreen + s[0] * IEGrayWeightBlue) / 100);
      return;
    default:
      return;
  }
}
