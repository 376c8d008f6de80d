#pragma once
// A list of equally sized images with masks, drawn normally or greyed out for disabled items.
#include <memory>
#include <vector>

#include "platform/forms/Bitmap.h"
#include "platform/ui/controls/StandardControls.h"  // HIMAGELIST
#include "platform/rtl/Component.h"

class TImageList : public TComponent {
  DECLARE_METACLASS(TImageList, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;

  Integer GetWidth() const { return FWidth; }
  Integer GetHeight() const { return FHeight; }
  // Changing the size empties the list.
  void SetWidth(Integer Value);
  void SetHeight(Integer Value);
  Integer Count() const { return static_cast<Integer>(FImages.size()); }

  // A wide image adds as many images as it holds side by side; returns the first index. The mask's
  // set (white) pixels are transparent; without a mask nothing is.
  Integer Add(TBitmap* Image, TBitmap* Mask);
  // Pixels of MaskColor become transparent.
  Integer AddMasked(TBitmap* Image, TColor MaskColor);
  void Delete(Integer Index);
  void Clear();
  void Draw(TCanvas* Canvas, int X, int Y, Integer Index, bool Enabled = true);
  // The image alone, transparent pixels in BkColor (white when clNone).
  void GetBitmap(Integer Index, TBitmap* Image);
  // Whether a pixel of an image is drawn (false where its mask makes it transparent).
  bool Opaque(Integer Index, int X, int Y);
  // The list as window classes draw from it (a tab control's images); lives as long as the list.
  HIMAGELIST Handle();

  TColor BkColor = clNone;
  bool Masked = true;
  TNotifyEvent OnChange;

 protected:
  // "Bitmap": the images side by side, then their mask (white where transparent), each a bitmap
  // block as a bitmap property stores it.
  void DefineProperties(TFiler* Filer) override;

 private:
  void ReadImages(TStream* Stream);
  void WriteImages(TStream* Stream);
  struct TEntry {
    std::unique_ptr<TBitmap> Image;  // 32 bits, black where transparent
    std::unique_ptr<TBitmap> Mask;   // 1 bit, white where transparent
  };
  void CheckIndex(Integer Index) const;
  Integer AddEntries(TBitmap* Image, const std::function<bool(int X, int Y)>& Transparent);
  void Changed();
  Integer FWidth = 16, FHeight = 16;
  std::vector<TEntry> FImages;
  std::unique_ptr<TImageListHandle> FHandle;
};
