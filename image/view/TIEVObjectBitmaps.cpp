// The shared bitmaps of the vector objects: slots with reference counts, equal bitmaps shared.
#include <cstring>

#include "image/view/TIEVObjectStore.h"
#include "platform/forms/Bitmap.h"
#include "platform/ui/SystemIcons.h"

// Compares size, format and alpha presence first, so the row compare below reads rows of the same
// length. The alpha channels are compared by a second call of this function.
bool IEVBitmapsEqual(TIEBitmap& A, TIEBitmap& B) {
  if (A.GetWidth() != B.GetWidth() || A.GetHeight() != B.GetHeight() || A.GetPixelFormat() != B.GetPixelFormat())
    return false;
  if (A.HasAlphaChannel() != B.HasAlphaChannel()) return false;
  // Bits rounded up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2. Padding bytes after
  // them are not compared.
  const Integer bytes = (A.GetWidth() * A.GetBitCount() + 7) / 8;
  for (Integer y = 0; y < A.GetHeight(); ++y)
    if (std::memcmp(A.GetScanline(y), B.GetScanline(y), bytes) != 0) return false;
  if (A.HasAlphaChannel()) return IEVBitmapsEqual(*A.GetAlphaChannel(), *B.GetAlphaChannel());
  return true;
}

std::unique_ptr<TIEBitmap> IEVSystemIconBitmap(Integer Id, Integer Width, Integer Height) {
  // Drawn at the asked size on a new (white) bitmap, so no icon is stretched.
  TBitmap icon;
  // Must match the ie24RGB result, since the rows are copied as Width * 3 bytes.
  icon.SetPixelFormat(pf24bit);
  icon.SetSize(Width, Height);
  if (!DrawSystemIcon(icon.Canvas()->Handle(), 0, 0, Width, Height, Id)) return nullptr;
  auto out = std::make_unique<TIEBitmap>(Width, Height, ie24RGB);
  for (Integer y = 0; y < Height; ++y) std::memcpy(out->GetScanline(y), icon.ScanLine(y), Width * 3);
  return out;
}

// Drops the record's reference and leaves its index at -1. The last reference frees the bitmap but
// keeps the empty slot, because removing it would shift the indexes other records hold.
void TIEVObjectStore::ReleaseBitmapRef(TIEVObjRecord& Rec) {
  const Integer i = Rec.BitmapIndex;
  Rec.BitmapIndex = -1;
  if (i < 0 || i >= static_cast<Integer>(FBitmaps.size())) return;
  TSharedBitmap& slot = FBitmaps[i];
  if (slot.RefCount <= 1) {
    slot.Bitmap.reset();
    slot.RefCount = 0;
  } else {
    --slot.RefCount;
  }
}

// Gives the object its own reference to an equal stored bitmap, or to a new copy. The old
// reference goes first, so a slot it frees can be taken again below. A null Bitmap just clears the
// object's picture.
void TIEVObjectStore::SetObjBitmap(hobj h, TIEBitmap* Bitmap) {
  TIEVObjRecord& rec = ObjRecord(h);
  ReleaseBitmapRef(rec);
  if (!Bitmap) return;
  if (ShareBitmaps) {
    for (Integer i = static_cast<Integer>(FBitmaps.size()) - 1; i >= 0; --i) {
      if (FBitmaps[i].Bitmap && IEVBitmapsEqual(*FBitmaps[i].Bitmap, *Bitmap)) {
        ++FBitmaps[i].RefCount;
        rec.BitmapIndex = i;
        return;
      }
    }
  }
  auto copy = std::make_unique<TIEBitmap>();
  copy->Assign(*Bitmap);
  // The first empty slot is reused before the list grows: with slots used, empty, used, the copy
  // goes into slot 1.
  Integer slot = 0;
  while (slot < static_cast<Integer>(FBitmaps.size()) && FBitmaps[slot].Bitmap) ++slot;
  if (slot == static_cast<Integer>(FBitmaps.size())) FBitmaps.emplace_back();
  FBitmaps[slot].Bitmap = std::move(copy);
  FBitmaps[slot].RefCount = 1;
  rec.BitmapIndex = slot;
}

void TIEVObjectStore::SetObjBitmapIndex(hobj h, Integer Index) {
  TIEVObjRecord& rec = ObjRecord(h);
  ReleaseBitmapRef(rec);
  // An index naming no bitmap leaves the object without one (it draws its placeholder).
  if (Index < 0 || Index >= static_cast<Integer>(FBitmaps.size()) || !FBitmaps[Index].Bitmap) return;
  if (ShareBitmaps) {
    ++FBitmaps[Index].RefCount;
    rec.BitmapIndex = Index;
    return;
  }
  auto copy = std::make_unique<TIEBitmap>();
  // The copy is made before push_back, which may move the slots to new memory.
  copy->Assign(*FBitmaps[Index].Bitmap);
  FBitmaps.push_back({std::move(copy), 1});
  rec.BitmapIndex = static_cast<Integer>(FBitmaps.size()) - 1;
}

// The store keeps ownership. With sharing on, other objects may show the same bitmap, so a change
// through this pointer shows in them too.
TIEBitmap* TIEVObjectStore::GetObjBitmap(hobj h) {
  const Integer i = ObjRecord(h).BitmapIndex;
  if (i < 0 || i >= static_cast<Integer>(FBitmaps.size())) return nullptr;
  return FBitmaps[i].Bitmap.get();
}

// Height comes before Width here, the reverse of IEVSystemIconBitmap.
void TIEVObjectStore::SetObjIcon(hobj h, const AnsiString& IconName, Integer Height, Integer Width) {
  const int id = SystemIconId(IconName.c_str());
  // An icon the system does not have, or an empty size, leaves the object as it was.
  if (id == 0 || Width <= 0 || Height <= 0) return;
  auto icon = IEVSystemIconBitmap(id, Width, Height);
  // The local icon can be freed on return because the store keeps its own copy or an equal bitmap.
  SetObjBitmap(h, icon.get());
  RepaintUnlessTemplate(h);
}

// Removes empty slots and renumbers the template and all objects to match. Slots A, empty, B
// become A, B with the map 0, -1, 1, so a record on slot 2 moves to 1.
void TIEVObjectStore::PackBitmaps() {
  std::vector<Integer> map(FBitmaps.size(), -1);
  std::vector<TSharedBitmap> packed;
  for (size_t i = 0; i < FBitmaps.size(); ++i) {
    if (!FBitmaps[i].Bitmap) continue;
    map[i] = static_cast<Integer>(packed.size());
    packed.push_back(std::move(FBitmaps[i]));
  }
  FBitmaps = std::move(packed);
  auto renumber = [&](TIEVObjRecord& rec) {
    if (rec.BitmapIndex >= 0 && rec.BitmapIndex < static_cast<Integer>(map.size())) {
      rec.BitmapIndex = map[rec.BitmapIndex];
    } else {
      rec.BitmapIndex = -1;
    }
  };
  renumber(FTemplate);
  for (auto& rec : FObjects) renumber(rec);
}

void TIEVObjectStore::ResetBitmapSlots(Integer Count) {
  FBitmaps.clear();
  FBitmaps.resize(Count);
}

// Index must lie within the count given to ResetBitmapSlots, or at() throws. The count starts at
// 0, as no object refers to the slot yet.
void TIEVObjectStore::PutSlotBitmap(Integer Index, std::unique_ptr<TIEBitmap> Bitmap) {
  FBitmaps.at(Index).Bitmap = std::move(Bitmap);
  FBitmaps.at(Index).RefCount = 0;
}

// The caller owns the copy; null means the template has no picture.
std::unique_ptr<TIEBitmap> TIEVObjectStore::CopyTemplateBitmap() {
  const Integer i = FTemplate.BitmapIndex;
  if (i < 0 || i >= static_cast<Integer>(FBitmaps.size()) || !FBitmaps[i].Bitmap) return nullptr;
  auto copy = std::make_unique<TIEBitmap>();
  copy->Assign(*FBitmaps[i].Bitmap);
  return copy;
}
