#pragma once
// A concrete view for tests: shows an external TIEBitmap and counts Update and ImageChange calls.
#include <gtest/gtest.h>

#include "image/model/bitmap/IEBitmap.h"
#include "image/viewbase/TIEView.h"
#include "platform/forms/Forms.h"
#include "support/HeadlessForms.h"

class TTestView : public TIEView {
 public:
  explicit TTestView(TComponent* AOwner) : TIEView(AOwner) {}
  TIEBitmap* Shown = nullptr;
  TBitmap* ShownTBitmap = nullptr;
  int Updates = 0;
  int ImageChanges = 0;
  TBitmap* GetBitmap() override { return ShownTBitmap; }
  TIEBitmap* GetIEBitmap() override { return Shown; }
  TIEBitmap* GetAlphaChannel() override { return nullptr; }
  bool GetHasAlphaChannel() override { return false; }
  void RemoveAlphaChannel(bool) override {}
  void LockUpdate() override {}
  Integer UnlockUpdate() override { return 0; }
  Integer UnlockUpdateEx() override { return 0; }
  void Update() override {
    ++Updates;
    TIEView::Update();
  }
  void ImageChange() override { ++ImageChanges; }
  // Shows another bitmap and tells the registered components, as a concrete view does.
  void Show(TIEBitmap* Bitmap) {
    Shown = Bitmap;
    CallBitmapChangeEvents();
  }
};

// A fresh application on the headless host for every test, and a view on a form of it.
class ViewHostTest : public HeadlessFormsTest {
 protected:
  template <class TView = TTestView>
  TView* MakeView() {
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 200, 150);
    auto* view = new TView(form);
    view->SetBounds(0, 0, 100, 80);
    view->SetParent(form);
    return view;
  }
};
