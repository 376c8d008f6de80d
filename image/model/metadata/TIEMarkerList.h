#pragma once
// The JPEG markers that travel with the I/O parameters: per marker its code (0xE1 for APP1 ...) and a
// copy of its bytes (at most 65,535).
#include <memory>
#include <vector>

#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Object.h"

class TIEMarkerList : public TObject {
  DECLARE_METACLASS(TIEMarkerList, TObject)
 public:
  TIEMarkerList() = default;
  ~TIEMarkerList() override { Clear(); }

  Integer Count() const { return Integer(FMarkerTypes.size()); }
  // Index out of range raises EListError.
  Byte* GetMarkerData(Integer Index);
  Byte GetMarkerType(Integer Index) const;
  Integer GetMarkerLength(Integer Index) const;
  TMemoryStream* MarkerData(Integer Index);
  // The first marker of Type, -1 when none.
  Integer IndexOf(Byte Type) const;

  void AddMarker(Byte Type, const void* Data, Word Length);
  void SetMarker(Integer Index, Byte Type, const void* Data, Word Length);
  void DeleteMarker(Integer Index);
  void Clear();
  void Assign(const TIEMarkerList* Source);
  // Ascending by type; then the EXIF blocks among the APP1 markers go first among them.
  void SortMarkers();

 private:
  void CheckIndex(Integer Index) const;
  static std::unique_ptr<TMemoryStream> CopyOf(const void* Data, Word Length);

  std::vector<std::unique_ptr<TMemoryStream>> FMarkerData;
  std::vector<Byte> FMarkerTypes;
};
