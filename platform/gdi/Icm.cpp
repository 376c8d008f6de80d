#include "platform/gdi/Icm.h"
// After the header: lcms2.h defines the intent names as macros of the same values.
#include <lcms2.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

struct IcmProfile {
  cmsHPROFILE Handle = nullptr;
};

// The colour spaces are kept as the 32 bits a profile's header holds: a damaged profile may hold any
// value there, and the library's enumeration of spaces cannot hold most of them.
struct IcmTransform {
  cmsHTRANSFORM Handle = nullptr;
  cmsUInt32Number InputSpace = 0, OutputSpace = 0;
};

namespace {
// LittleCMS reports a damaged profile through its log as well as by failing: the failure is the
// answer here, the log line would only be noise on standard error.
void SilenceLog() {
  static std::once_flag once;
  std::call_once(once, [] { cmsSetLogErrorHandler([](cmsContext, cmsUInt32Number, const char*) {}); });
}

// The channels of a space as LittleCMS counts them (three for a space it does not know).
cmsUInt32Number ChannelsOf(cmsUInt32Number Space) { return cmsChannelsOf(static_cast<cmsColorSpaceSignature>(Space)); }

cmsUInt32Number Format16(cmsUInt32Number Space) {
  const cmsUInt32Number channels = ChannelsOf(Space);
  if (channels < 1 || channels > 4) return 0;
  // Every colour is four words: the channels the space has, the rest passed over.
  return COLORSPACE_SH(PT_ANY) | CHANNELS_SH(channels) | BYTES_SH(2) | EXTRA_SH(4 - channels);
}

// Whether a colour type names a profile's colour space.
bool Fits(COLORTYPE Type, cmsUInt32Number Space) {
  switch (Type) {
    case COLOR_GRAY:
      return Space == cmsSigGrayData;
    case COLOR_RGB:
      return Space == cmsSigRgbData;
    case COLOR_XYZ:
      return Space == cmsSigXYZData;
    case COLOR_Yxy:
      return Space == cmsSigYxyData;
    case COLOR_Lab:
      return Space == cmsSigLabData;
    case COLOR_CMYK:
      return Space == cmsSigCmykData;
    case COLOR_3_CHANNEL:
      return ChannelsOf(Space) == 3;
  }
  return false;
}
}  // namespace

HPROFILE OpenColorProfileA(const PROFILE* Profile, DWORD DesiredAccess, DWORD ShareMode, DWORD CreationMode) {
  if (Profile == nullptr) return nullptr;
  SilenceLog();
  cmsHPROFILE handle = nullptr;
  if (Profile->dwType == PROFILE_MEMBUFFER) {
    if (Profile->pProfileData == nullptr || Profile->cbDataSize == 0) return nullptr;
    handle = cmsOpenProfileFromMem(Profile->pProfileData, Profile->cbDataSize);
  } else if (Profile->dwType == PROFILE_FILENAME) {
    if (Profile->pProfileData == nullptr) return nullptr;
    const std::string name(static_cast<const char*>(Profile->pProfileData),
                           strnlen(static_cast<const char*>(Profile->pProfileData), Profile->cbDataSize));
    handle = name == kSRGBProfileName ? cmsCreate_sRGBProfile() : cmsOpenProfileFromFile(name.c_str(), "r");
  }
  if (handle == nullptr) return nullptr;
  return new IcmProfile{handle};
}

BOOL CloseColorProfile(HPROFILE Profile) {
  if (Profile == nullptr) return false;
  cmsCloseProfile(Profile->Handle);
  delete Profile;
  return true;
}

HTRANSFORM CreateMultiProfileTransform(const HPROFILE* Profiles, DWORD ProfileCount, const DWORD* Intents,
                                       DWORD IntentCount, DWORD Flags, DWORD CmmId) {
  if (Profiles == nullptr || ProfileCount < 1 || ProfileCount > 255) return nullptr;
  std::vector<cmsHPROFILE> chain;
  for (DWORD i = 0; i < ProfileCount; ++i) {
    if (Profiles[i] == nullptr) return nullptr;
    chain.push_back(Profiles[i]->Handle);
  }
  const cmsUInt32Number in = cmsGetColorSpace(chain.front());
  // The last profile is met from its connection side.
  const cmsUInt32Number out = ProfileCount == 1 ? cmsGetPCS(chain.back()) : cmsGetColorSpace(chain.back());
  const cmsUInt32Number inFormat = Format16(in), outFormat = Format16(out);
  if (inFormat == 0 || outFormat == 0) return nullptr;
  const cmsUInt32Number intent = (Intents != nullptr && IntentCount > 0 && Intents[0] <= 3) ? Intents[0] : 0;
  cmsUInt32Number flags = 0;
  if ((Flags & 0xFFFF) == BEST_MODE) flags |= cmsFLAGS_HIGHRESPRECALC;
  SilenceLog();
  cmsHTRANSFORM handle = cmsCreateMultiprofileTransform(chain.data(), static_cast<cmsUInt32Number>(chain.size()),
                                                        inFormat, outFormat, intent, flags);
  if (handle == nullptr) return nullptr;
  return new IcmTransform{handle, in, out};
}

BOOL DeleteColorTransform(HTRANSFORM Transform) {
  if (Transform == nullptr) return false;
  cmsDeleteTransform(Transform->Handle);
  delete Transform;
  return true;
}

BOOL TranslateColors(HTRANSFORM Transform, const COLOR* Input, DWORD Count, COLORTYPE InputType, COLOR* Output,
                     COLORTYPE OutputType) {
  if (Transform == nullptr || Input == nullptr || Output == nullptr) return false;
  if (!Fits(InputType, Transform->InputSpace) || !Fits(OutputType, Transform->OutputSpace)) return false;
  // Channels past the output space's keep what they held.
  cmsDoTransform(Transform->Handle, Input, Output, Count);
  return true;
}
