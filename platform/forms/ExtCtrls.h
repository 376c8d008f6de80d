#pragma once
// A picture holder (TPicture), the control that shows one (TImage), and the timer component.
#include "platform/forms/Controls.h"
#include "platform/forms/Metafile.h"

class TPicture : public TPersistent {
  DECLARE_METACLASS(TPicture, TPersistent)
 public:
  TPicture();
  ~TPicture() override;
  void Assign(TPersistent* Source) override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Copies Value (null clears).
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap, metafile or icon; replaces a graphic of another kind with an empty one.
  TBitmap* Bitmap();
  TMetafile* Metafile();
  TIcon* Icon();
  Integer Width() const { return FGraphic ? FGraphic->Width() : 0; }
  Integer Height() const { return FGraphic ? FGraphic->Height() : 0; }
  // By the file's extension: .bmp, .emf, .ico.
  void LoadFromFile(const AnsiString& FileName);
  void SaveToFile(const AnsiString& FileName);

  TNotifyEvent OnChange;

 protected:
  // Stored forms keep a picture as its class name and the graphic's data ("Picture.Data").
  void DefineProperties(TFiler* Filer) override;

 private:
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);
  template <class G>
  G* As();
  void Changed(TObject* Sender);
  std::unique_ptr<TGraphic> FGraphic;
};

class TImage : public TGraphicControl {
  DECLARE_METACLASS(TImage, TGraphicControl)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() const { return FPicture.get(); }
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool GetCenter() const { return FCenter; }
  void SetCenter(bool Value);
  bool GetStretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // Where the picture lands inside the control.
  TRect DestRect() const;

 protected:
  void Paint() override;

 private:
  void PictureChanged(TObject* Sender);
  std::unique_ptr<TPicture> FPicture;
  bool FAutoSize = false, FCenter = false, FStretch = false, FTransparent = false;
};

class TTimer : public TComponent {
  DECLARE_METACLASS(TTimer, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  Cardinal GetInterval() const { return FInterval; }
  void SetInterval(Cardinal Value);
  // Ticks while enabled with a non-zero interval, whatever the order these were set in.
  TNotifyEvent OnTimer;

 protected:
  void Loaded() override;

 private:
  void UpdateTimer();
  void WndProc(TMessage& M);
  bool FEnabled = true;
  Cardinal FInterval = 1000;
  HWND FWindowHandle = nullptr;
};
