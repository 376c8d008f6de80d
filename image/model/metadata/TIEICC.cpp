/*
 * Keeps a copy of profile bytes together with the platform handles opened from them, and converts
 * pixel rows between two open profiles. Loading and copying start with Free and end by opening a
 * profile, so old handles never mix with new bytes. Transform needs both profiles open, keeps its
 * transform between rows, and passes every pixel through 16-bit colours on the way. Dropping a
 * transform that existed marks the profile as applied.
 */
#include "image/model/metadata/TIEICC.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/rtl/Stream.h"

DEFINE_METACLASS(TIEICC)

namespace {
// Set by every profile opened, on the thread of its load or save: loads run on several threads.
std::atomic<bool> ColorManagementBound{false};

// Colour type of each row layout, as the transform is given it.
COLORTYPE LayoutColorType(Integer Layout) {
  switch (Layout) {
    case 2:
    case 3:
      return COLOR_CMYK;
    case 4:
      return COLOR_Lab;
    case 5:
      return COLOR_GRAY;
    case 8:
      return COLOR_3_CHANNEL;
    default:
      return COLOR_RGB;
  }
}

// Count pixels of a row layout into 16-bit colours.
bool RowToColors(const Byte* S, Integer Layout, Integer Count, COLOR* Out) {
  for (Integer i = 0; i < Count; ++i) {
    WORD* c = Out[i].Channel;
    switch (Layout) {
      case 0:
      case 4:
      case 8:
        // Multiplying by 257 spreads a byte over the full 16-bit range: 0 stays 0 and 255 becomes
        // 65535.
        for (Integer k = 0; k < 3; ++k) c[k] = WORD(S[3 * i + k] * 257);
        break;
      case 1:  // blue, green, red: the caller's row is left as it is
        c[0] = WORD(S[3 * i + 2] * 257), c[1] = WORD(S[3 * i + 1] * 257), c[2] = WORD(S[3 * i] * 257);
        break;
      case 2:
        // These four channels are stored inverted: byte 255 becomes 0 and byte 0 becomes 65535.
        for (Integer k = 0; k < 4; ++k) c[k] = WORD(65535 - S[4 * i + k] * 257);
        break;
      case 3:
        // Pixels are six bytes apart here, but only the first four bytes are used.
        for (Integer k = 0; k < 4; ++k) c[k] = WORD(S[6 * i + k] * 257);
        break;
      case 5:
        c[0] = WORD(S[i] * 257);
        break;
      case 6:
        // Low byte first, unlike layout 7: bytes 12 34 (hex) give 0x3412 here and 0x1234 there.
        for (Integer k = 0; k < 3; ++k) c[k] = WORD(S[6 * i + 2 * k] | (S[6 * i + 2 * k + 1] << 8));
        break;
      case 7:
        for (Integer k = 0; k < 3; ++k) c[k] = WORD((S[6 * i + 2 * k] << 8) | S[6 * i + 2 * k + 1]);
        break;
      default:
        return false;
    }
  }
  return true;
}
}  // namespace

bool IEBindColorManagement() {
  // The platform's colour management is part of the program: binding cannot fail.
  ColorManagementBound = true;
  return true;
}
bool IEColorManagementBound() { return ColorManagementBound; }
void IEInitColorManagement() { ColorManagementBound = false; }
void IEFreeColorManagement() { ColorManagementBound = false; }

TIEICC::~TIEICC() { Free(); }

// Applied is reset after Close, because closing a profile that has a transform sets it to true.
void TIEICC::Free() {
  Close();
  FProfileData.clear();
  FSRGB = false;
  Applied = false;
}

// The transform goes before the profile it was built from. The layouts return to -1, which stands
// for no transform.
void TIEICC::Close() {
  FreeTransform();
  if (FProfile) CloseColorProfile(FProfile);
  FProfile = nullptr;
  FInputLayout = FOutputLayout = -1;
}

// A second call finds no transform and leaves Applied as it is. Transform deletes a refused
// transform itself, since going through here would mark the profile as applied.
void TIEICC::FreeTransform() {
  if (FTransform) {
    DeleteColorTransform(FTransform);
    Applied = true;
  }
  FTransform = nullptr;
}

// Closing first keeps a repeated call from leaking the earlier handle. With no bytes the profile
// stays closed and ParseTags merely empties the texts.
void TIEICC::Open() {
  Close();
  if (IEBindColorManagement() && !FProfileData.empty()) {
    const PROFILE desc{PROFILE_MEMBUFFER, FProfileData.data(), DWORD(FProfileData.size())};
    FProfile = OpenColorProfileA(&desc, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
  }
  ParseTags();
}

bool TIEICC::Transform(TIEICC* DestProfile, Integer SourceSpace, Integer Count, void* Dest, const void* Source,
                       Integer DestSpace) {
  if (!DestProfile || !FProfile || !DestProfile->FProfile || Count <= 0) return false;
  // A failed creation leaves FTransform null, so the next call tries again even with the same
  // layouts.
  if (!FTransform || SourceSpace != FInputLayout || DestSpace != FOutputLayout) {
    FreeTransform();
    HPROFILE chain[2] = {FProfile, DestProfile->FProfile};
    // Perceptual at both steps, the best mode with relative colorimetric conversion.
    const DWORD intents[2] = {INTENT_PERCEPTUAL, INTENT_PERCEPTUAL};
    FTransform = CreateMultiProfileTransform(chain, 2, intents, 2, BEST_MODE | USE_RELATIVE_COLORIMETRIC, 0);
    FInputLayout = SourceSpace;
    FOutputLayout = DestSpace;
  }
  if (!FTransform) return false;
  std::vector<COLOR> in(static_cast<std::size_t>(Count)), out(static_cast<std::size_t>(Count));
  if (!RowToColors(static_cast<const Byte*>(Source), SourceSpace, Count, in.data())) return false;
  if (!TranslateColors(FTransform, in.data(), DWORD(Count), LayoutColorType(SourceSpace), out.data(),
                       LayoutColorType(DestSpace))) {
    // Layouts the profiles do not take: no pixel was converted, so nothing counts as applied.
    DeleteColorTransform(FTransform);
    FTransform = nullptr;
    FInputLayout = FOutputLayout = -1;
    return false;
  }
  if (DestSpace == 1) {
    Byte* d = static_cast<Byte*>(Dest);
    for (Integer i = 0; i < Count; ++i) {
      // The high byte undoes the factor 257: 200 became 51400, and 51400 >> 8 is 200 again.
      // Channel 2 goes first because the row is stored blue, green, red.
      d[3 * i] = Byte(out[i].Channel[2] >> 8);
      d[3 * i + 1] = Byte(out[i].Channel[1] >> 8);
      d[3 * i + 2] = Byte(out[i].Channel[0] >> 8);
    }
  }
  return true;
}

namespace {

// Going through Integer makes values from 0x80000000 up negative, which ParseTags refuses. The
// 64-bit result lets it add offset and length without overflow.
Int64 BigEndian32(const Byte* P) {
  return Int64(Integer(Cardinal(P[0]) << 24 | Cardinal(P[1]) << 16 | Cardinal(P[2]) << 8 | Cardinal(P[3])));
}

// The zero-terminated text at At, shorter than 1000 characters and ending inside the profile.
bool TagText(const std::vector<Byte>& Data, Int64 At, AnsiString& Text) {
  if (At < 0 || At >= Int64(Data.size())) return false;
  // The 1000 bytes searched include the zero, so the longest text has 999 characters. Without a
  // zero in that range Text is left untouched.
  const std::size_t room = std::min<std::size_t>(Data.size() - std::size_t(At), 1000);
  const void* zero = std::memchr(Data.data() + At, 0, room);
  if (!zero) return false;
  Text.assign(reinterpret_cast<const char*>(Data.data() + At), static_cast<const Byte*>(zero) - (Data.data() + At));
  return true;
}

}  // namespace

void TIEICC::ParseTags() {
  RightsNotice.clear();
  Description.clear();
  const Int64 size = Int64(FProfileData.size());
  // The tag count sits at byte 128 and the table begins at 132, so a profile of 132 bytes or fewer
  // has no entry to read.
  if (size <= 132) return;
  const Byte* p = FProfileData.data();
  const Int64 count = BigEndian32(p + 128);
  if (count < 0 || count > 1000) return;
  for (Int64 i = 0; i < count; ++i) {
    // Entries are 12 bytes: name, offset, length. Entry 2, for example, starts at 156.
    const Int64 entry = 132 + 12 * i;
    if (entry + 12 > size) break;
    const Int64 offset = BigEndian32(p + entry + 4), length = BigEndian32(p + entry + 8);
    if (offset < 0 || length < 0 || offset + length > size) break;
    // A long tag is merely skipped, whereas one that leaves the profile ends the walk.
    if (length >= 1000) continue;
    // The text begins 8 bytes into a cprt tag and 12 bytes into a desc tag. If a tag occurs twice,
    // the later readable text wins.
    if (std::memcmp(p + entry, "cprt", 4) == 0)
      TagText(FProfileData, offset + 8, RightsNotice);
    else if (std::memcmp(p + entry, "desc", 4) == 0)
      TagText(FProfileData, offset + 12, Description);
  }
}

// Data must not point into this object's own bytes, because Free clears them before the copy. Null
// data or a size of zero or less leaves the profile empty and closed.
void TIEICC::LoadFromBuffer(const void* Data, Integer Size) {
  Free();
  const Byte* bytes = static_cast<const Byte*>(Data);
  if (bytes && Size > 0) FProfileData.assign(bytes, bytes + Size);
  Open();
}

// The profile is opened by name, so FProfileData stays empty and SaveToStream without Raw writes
// just a zero count.
void TIEICC::AssignSRGB() {
  Free();
  if (!IEBindColorManagement()) return;
  const PROFILE desc{PROFILE_FILENAME, kSRGBProfileName, DWORD(std::strlen(kSRGBProfileName))};
  FProfile = OpenColorProfileA(&desc, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
  FSRGB = FProfile != nullptr;
}

// An sRGB source has no bytes to copy, so it is opened anew by name. Handles are never shared
// between objects, and a null source leaves this one empty.
void TIEICC::Assign(const TIEICC* Source) {
  if (Source == this) return;
  if (Source && Source->FSRGB) return AssignSRGB();
  Free();
  if (Source) FProfileData = Source->FProfileData;
  Open();
}

void TIEICC::SaveToStream(TStream& Stream, bool Raw) const {
  if (!Raw) {
    const Cardinal size = Cardinal(FProfileData.size());
    // A size of 3144 (0x0C48) is written as 48 0C 00 00, whatever the byte order of the machine.
    const Byte le[4] = {Byte(size), Byte(size >> 8), Byte(size >> 16), Byte(size >> 24)};
    Stream.WriteBuffer(le, 4);
  }
  if (!FProfileData.empty()) Stream.WriteBuffer(FProfileData.data(), Integer(FProfileData.size()));
}
