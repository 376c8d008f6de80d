#pragma once
// The base of the image views: a custom-painted control that owns no image itself. It fixes how the
// I/O and processing components reach the view's image, keeps the image's resolution, and tells
// registered components when the view's current bitmap is replaced or the view goes away.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "image/model/core/IETypes.h"
#include "platform/forms/ControlTypes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Graphics.h"

class TIEView;
class TIEBitmap;
class TBitmap;
class TCanvas;

// Messages a worker thread posts to the view instead of calling it: Update, OnProgress(wParam),
// OnFinishWork, and ImageChange (the view's own, so that its handlers run on the view's thread).
constexpr UINT IEM_UPDATE = 8024;
constexpr UINT IEM_PROGRESS = 8027;
constexpr UINT IEM_FINISHWORK = 8028;
constexpr UINT IEM_IMAGECHANGE = 8029;

// Called with the registering component, the view, and True while the view is being destroyed.
using TIEBitmapChangeEvent = std::function<void(TObject* Owner, TIEView* View, bool Destroying)>;
// The address of a registration; -1 stands for none.
using TIEBitmapChangeHandle = std::intptr_t;
constexpr TIEBitmapChangeHandle IENoBitmapChangeHandle = -1;

class TIEView : public TCustomControl {
  DECLARE_METACLASS(TIEView, TCustomControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TIEView(TComponent* AOwner);
  ~TIEView() override;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  // The image view's progress and completion events, fired here when a worker posts them.
  TIEProgressEvent OnProgress;
  TNotifyEvent OnFinishWork;

  TColor GetBackground() const { return FBackground; }
  virtual void SetBackground(TColor Value);
  virtual TBitmap* GetBitmap() { return nullptr; }
  virtual TIEBitmap* GetIEBitmap() { return nullptr; }
  virtual TIEBitmap* GetAlphaChannel() = 0;
  virtual bool GetHasAlphaChannel() = 0;
  virtual void RemoveAlphaChannel(bool Merge) = 0;
  virtual void LockUpdate() = 0;
  virtual Integer UnlockUpdate() = 0;
  virtual Integer UnlockUpdateEx() = 0;
  Integer DpiX() const { return FDpiX; }
  Integer DpiY() const { return FDpiY; }
  // 0 leaves the stored value.
  virtual void SetDpiX(Integer Value);
  virtual void SetDpiY(Integer Value);
  virtual void SetDpi(Integer X, Integer Y);
  virtual void ImageChange() {}
  virtual void CallBitmapChangeEvents();

  TIEBitmapChangeHandle RegisterBitmapChangeEvent(TIEBitmapChangeEvent Callback, TObject* Owner);
  // A handle that is not registered (already removed, -1, another view's) does nothing.
  void RemoveBitmapChangeEvent(TIEBitmapChangeHandle Handle);
  Integer BitmapChangeEventCount() const { return static_cast<Integer>(FBitmapChangeList.size()); }

  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  struct TBitmapChangeRec {
    TIEBitmapChangeEvent Callback;
    TObject* Owner;
  };
  void CMMouseEnter(TMessage& M);
  // The 3-D look is the window's client edge: a change, own or the parent's, makes it again.
  void CMCtl3DChanged(TMessage& M);
  void CMMouseLeave(TMessage& M);
  void IEMUpdate(TMessage& M);
  void IEMProgress(TMessage& M);
  void IEMFinishWork(TMessage& M);
  void IEMImageChange(TMessage& M);

  TFormBorderStyle FBorderStyle = bsSingle;
  std::vector<std::unique_ptr<TBitmapChangeRec>> FBitmapChangeList;
  TColor FBackground = clBtnFace;
  Integer FDpiX = 0;
  Integer FDpiY = 0;
};

// The canvas the transition effects draw through.
TCanvas* GetViewCanvas(TIEView* View);
