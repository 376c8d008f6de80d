#pragma once
// An ICC colour profile kept with the I/O parameters: a copy of the profile bytes, the texts of its
// copyright and description tags, and the flag that says it has already been applied. Profiles are
// opened and pixels converted through the platform's colour management; bytes it refuses stay
// closed (IsValid False, Transform declines), so callers convert by formula and the bytes are only
// carried along.
#include <vector>

#include "platform/gdi/Icm.h"
#include "platform/rtl/Object.h"

class TStream;

// Binds the platform's colour-management library on first need; False when there is none.
bool IEBindColorManagement();
// Whether the library has been bound. Start-up records it as not bound; shut-down releases it when
// it was.
bool IEColorManagementBound();
void IEInitColorManagement();
void IEFreeColorManagement();

class TIEICC : public TObject {
  DECLARE_METACLASS(TIEICC, TObject)
 public:
  TIEICC() = default;
  ~TIEICC() override;
  TIEICC(const TIEICC&) = delete;
  TIEICC& operator=(const TIEICC&) = delete;

  // Drops the profile bytes and any transform; Applied := False.
  void Free();
  // Opens the profile when colour management is there, and reads its tag texts either way.
  void Open();
  // Drops the transform and closes the profile; the bytes stay.
  void Close();
  // RightsNotice and Description from the "cprt" and "desc" tags. Every table entry, offset and text
  // is checked against the profile's size: the walk stops at the first tag outside it.
  void ParseTags();
  // A copy of Size bytes, then an attempt to open them.
  void LoadFromBuffer(const void* Data, Integer Size);
  // The system's sRGB profile as output profile: no bytes are kept.
  void AssignSRGB();
  // A copy of Source's bytes, then an attempt to open them.
  void Assign(const TIEICC* Source);
  // Without Raw the 32-bit little-endian byte count first; then the bytes.
  void SaveToStream(TStream& Stream, bool Raw) const;

  bool IsValid() const { return FProfile != nullptr; }
  bool IsTransforming() const { return FTransform != nullptr; }
  // Drops the transform; the profile counts as applied when one existed.
  void FreeTransform();
  // Converts Count pixels of the row layout SourceSpace from this profile to DestProfile's; only a
  // blue-green-red destination (1) receives pixels. False when no transform can be made (a profile
  // not open, colour spaces that do not fit the profiles), and the caller converts by formula.
  bool Transform(TIEICC* DestProfile, Integer SourceSpace, Integer Count, void* Dest, const void* Source,
                 Integer DestSpace);

  const std::vector<Byte>& ProfileData() const { return FProfileData; }
  Integer ProfileSize() const { return Integer(FProfileData.size()); }
  // Set once the image has been converted with this profile; row conversion then leaves it alone.
  bool Applied = false;
  AnsiString RightsNotice;
  AnsiString Description;

 private:
  std::vector<Byte> FProfileData;
  HPROFILE FProfile = nullptr;
  HTRANSFORM FTransform = nullptr;
  Integer FInputLayout = -1, FOutputLayout = -1;
  // Opened as the platform's sRGB profile: a copy opens the same.
  bool FSRGB = false;
};
