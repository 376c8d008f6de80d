#include "image/model/metadata/TIEICC.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Stream.h"

DEFINE_METACLASS(TIEICC)

namespace {
// Written on the thread of a load or save, once; this platform has no library to bind, so it stays
// False.
bool ColorManagementBound = false;
}  // namespace

bool IEBindColorManagement() {
  // The library would be loaded here when not bound yet; there is none to load.
  return ColorManagementBound;
}
bool IEColorManagementBound() { return ColorManagementBound; }
void IEInitColorManagement() { ColorManagementBound = false; }
void IEFreeColorManagement() { ColorManagementBound = false; }

void TIEICC::Free() {
  Close();
  FProfileData.clear();
  Applied = false;
}

void TIEICC::Close() {
  FreeTransform();
  FProfileOpen = false;
}

void TIEICC::Open() {
  // A profile would open here through the colour-management library; without it only the tags are read.
  FProfileOpen = false;
  if (IEBindColorManagement()) FProfileOpen = !FProfileData.empty();
  ParseTags();
}

namespace {

Int64 BigEndian32(const Byte* P) {
  return Int64(Integer(Cardinal(P[0]) << 24 | Cardinal(P[1]) << 16 | Cardinal(P[2]) << 8 | Cardinal(P[3])));
}

// The zero-terminated text at At, shorter than 1000 characters and ending inside the profile.
bool TagText(const std::vector<Byte>& Data, Int64 At, AnsiString& Text) {
  if (At < 0 || At >= Int64(Data.size())) return false;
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
  if (size <= 132) return;
  const Byte* p = FProfileData.data();
  const Int64 count = BigEndian32(p + 128);
  if (count < 0 || count > 1000) return;
  for (Int64 i = 0; i < count; ++i) {
    const Int64 entry = 132 + 12 * i;
    if (entry + 12 > size) break;
    const Int64 offset = BigEndian32(p + entry + 4), length = BigEndian32(p + entry + 8);
    if (offset < 0 || length < 0 || offset + length > size) break;
    if (length >= 1000) continue;
    if (std::memcmp(p + entry, "cprt", 4) == 0)
      TagText(FProfileData, offset + 8, RightsNotice);
    else if (std::memcmp(p + entry, "desc", 4) == 0)
      TagText(FProfileData, offset + 12, Description);
  }
}

void TIEICC::LoadFromBuffer(const void* Data, Integer Size) {
  Free();
  const Byte* bytes = static_cast<const Byte*>(Data);
  if (bytes && Size > 0) FProfileData.assign(bytes, bytes + Size);
  Open();
}

void TIEICC::AssignSRGB() {
  Free();
  FProfileOpen = IEBindColorManagement();
}

void TIEICC::Assign(const TIEICC* Source) {
  if (Source == this) return;
  Free();
  if (Source) FProfileData = Source->FProfileData;
  Open();
}

void TIEICC::SaveToStream(TStream& Stream, bool Raw) const {
  if (!Raw) {
    const Cardinal size = Cardinal(FProfileData.size());
    const Byte le[4] = {Byte(size), Byte(size >> 8), Byte(size >> 16), Byte(size >> 24)};
    Stream.WriteBuffer(le, 4);
  }
  if (!FProfileData.empty()) Stream.WriteBuffer(FProfileData.data(), Integer(FProfileData.size()));
}
