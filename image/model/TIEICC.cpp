/*
 * Holds an ICC profile as a plain copy of its bytes, without parsing them. Loading or assigning
 * goes through Free first, so the flags of the old profile do not carry over to the new one.
 */
#include "image/model/TIEICC.h"

#include "platform/rtl/Stream.h"

DEFINE_METACLASS(TIEICC)

void TIEICC::Free() {
  FProfileOpen = false;
  FProfileData.clear();
  Applied = false;
}

void TIEICC::LoadFromBuffer(const void* Data, Integer Size) {
  Free();
  const Byte* bytes = static_cast<const Byte*>(Data);
  if (bytes && Size > 0) FProfileData.assign(bytes, bytes + Size);
}

void TIEICC::AssignSRGB() { Free(); }

void TIEICC::Assign(const TIEICC* Source) {
  // Must come before Free, which would wipe the very bytes to be copied.
  if (Source == this) return;
  Free();
  if (Source) FProfileData = Source->FProfileData;
}

void TIEICC::SaveToStream(TStream& Stream, bool Raw) const {
  // The length prefix is little-endian on every processor: 3144 bytes give 48 0C 00 00. An empty
  // profile still writes four zero bytes.
  if (!Raw) {
    const Cardinal size = Cardinal(FProfileData.size());
    const Byte le[4] = {Byte(size), Byte(size >> 8), Byte(size >> 16), Byte(size >> 24)};
    Stream.WriteBuffer(le, 4);
  }
  if (!FProfileData.empty()) Stream.WriteBuffer(FProfileData.data(), Integer(FProfileData.size()));
}
