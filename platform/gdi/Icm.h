#pragma once
// Colour management: profiles opened from memory or by name, transforms through a chain of
// profiles and colours translated through them, over LittleCMS. Colours are 16-bit channels, up to
// four to a COLOR; a transform takes the colour types of its first and last profile.
#include "platform/gdi/GdiTypes.h"

struct IcmProfile;
struct IcmTransform;
using HPROFILE = IcmProfile*;
using HTRANSFORM = IcmTransform*;

constexpr DWORD PROFILE_FILENAME = 1;
constexpr DWORD PROFILE_MEMBUFFER = 2;
constexpr DWORD PROFILE_READ = 1;
constexpr DWORD FILE_SHARE_READ = 1;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD INTENT_PERCEPTUAL = 0;
constexpr DWORD INTENT_RELATIVE_COLORIMETRIC = 1;
constexpr DWORD INTENT_SATURATION = 2;
constexpr DWORD INTENT_ABSOLUTE_COLORIMETRIC = 3;
constexpr DWORD NORMAL_MODE = 2;
constexpr DWORD BEST_MODE = 3;
constexpr DWORD USE_RELATIVE_COLORIMETRIC = 0x20000;
// The name that opens the platform's own sRGB profile.
constexpr const char* kSRGBProfileName = "sRGB Color Space Profile.icm";

struct PROFILE {
  DWORD dwType = 0;
  const void* pProfileData = nullptr;
  DWORD cbDataSize = 0;
};

enum COLORTYPE : DWORD {
  COLOR_GRAY = 1,
  COLOR_RGB = 2,
  COLOR_XYZ = 3,
  COLOR_Yxy = 4,
  COLOR_Lab = 5,
  COLOR_3_CHANNEL = 6,
  COLOR_CMYK = 7,
};

// One colour: up to four 16-bit channels in the order of its colour type.
struct COLOR {
  WORD Channel[4] = {};
};
static_assert(sizeof(COLOR) == 8);

// Null when the profile cannot be opened: bytes that are no profile, a missing file.
HPROFILE OpenColorProfileA(const PROFILE* Profile, DWORD DesiredAccess, DWORD ShareMode, DWORD CreationMode);
BOOL CloseColorProfile(HPROFILE Profile);
// A transform from the first profile through the others to the last, with one intent per step
// (the first is used); null when the profiles cannot be chained. The profiles may be closed
// afterwards.
HTRANSFORM CreateMultiProfileTransform(const HPROFILE* Profiles, DWORD ProfileCount, const DWORD* Intents,
                                       DWORD IntentCount, DWORD Flags, DWORD CmmId);
BOOL DeleteColorTransform(HTRANSFORM Transform);
// False when a colour type does not fit the transform's first or last profile.
BOOL TranslateColors(HTRANSFORM Transform, const COLOR* Input, DWORD Count, COLORTYPE InputType, COLOR* Output,
                     COLORTYPE OutputType);
