#pragma once
// TIFF imaging annotations (marks drawn over scanned documents) kept with the I/O parameters so that
// a file can be written again without losing them. The marks are carried along, never drawn.
#include <array>
#include <memory>
#include <vector>

#include "platform/rtl/Object.h"

class TIEBitmap;

// One mark: its attribute record as read (mark type in bytes 0..3, a LOGFONT at 48..107), and what
// its kind carries: points (x, y pairs), a text or an image.
class TIEImagingObject : public TObject {
  DECLARE_METACLASS(TIEImagingObject, TObject)
 public:
  struct TPoint32 {
    Integer x = 0;
    Integer y = 0;
    friend bool operator==(const TPoint32&, const TPoint32&) = default;
  };

  TIEImagingObject();
  ~TIEImagingObject() override;

  std::array<Byte, 164> Attributes{};
  std::vector<TPoint32> Points;
  AnsiString Text;
  bool HasText = false;
  std::unique_ptr<TIEBitmap> Image;

  Integer PointCount() const { return Integer(Points.size()); }
  // Deep copy: attributes, points, text and image.
  void Assign(const TIEImagingObject& Source);
};

class TIEImagingAnnot : public TObject {
  DECLARE_METACLASS(TIEImagingAnnot, TObject)
 public:
  // Parent: the parameter set that holds the annotations (not owned; may be nil).
  explicit TIEImagingAnnot(TObject* Parent = nullptr) : Parent(Parent) {}
  ~TIEImagingAnnot() override;

  TObject* Parent = nullptr;
  std::vector<std::unique_ptr<TIEImagingObject>> Objects;
  bool UserChanged = false;

  Integer Count() const { return Integer(Objects.size()); }
  void Clear() { Objects.clear(); }
  // Clear, then a deep copy of every mark of Source.
  void Assign(const TIEImagingAnnot* Source);
  // Appends the marks of an annotation block (TIFF tag 32932). Every count and size is checked
  // against what remains: reading stops at the first entry that runs past the block, keeping the
  // marks before it. Nothing happens for Length 0. UserChanged is cleared.
  void LoadFromBuffer(const void* Data, Integer Length);
  // The marks as an annotation block; empty when there are none.
  void SaveToBuffer(std::vector<Byte>& Buffer) const;
};
