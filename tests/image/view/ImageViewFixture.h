#pragma once
// A fresh application on the headless host for every test, and image views on a shown form.
#include <gtest/gtest.h>

#include "image/model/bitmap/IEBitmap.h"
#include "image/view/ImageViewUnit.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Forms.h"
#include "support/HeadlessForms.h"

class ImageViewTest : public HeadlessFormsTest {
 protected:
  TForm* Form = nullptr;
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    ImageViewUnit.Initialization();
  }
  TForm* MakeForm(Integer W = 400, Integer H = 300) {
    Form = new TForm(Application);
    Form->SetBounds(0, 0, W, H);
    Form->Show();
    return Form;
  }
  // A view whose client area is ClientW x ClientH (no border), on a shown form.
  TIEImageView* MakeView(Integer ClientW = 200, Integer ClientH = 150) {
    if (Form == nullptr) MakeForm();
    auto* v = new TIEImageView(Form);
    v->SetBorderStyle(bsNone);
    v->SetBounds(0, 0, ClientW, ClientH);
    v->SetParent(Form);
    Host().ProcessMessages();
    return v;
  }
  // Fills Bitmap (ie24RGB) with Fn(x, y) -> TIERGBTriple.
  template <class F>
  static void FillWith(TIEBitmap& Bitmap, F Fn) {
    for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
      auto* row = reinterpret_cast<TIERGBTriple*>(Bitmap.GetScanline(y));
      for (Integer x = 0; x < Bitmap.GetWidth(); ++x) row[x] = Fn(x, y);
    }
  }
  // Back-buffer pixel as 0x00RRGGBB-free triple.
  static TIERGBTriple BackPixel(TIEImageView* V, Integer X, Integer Y) {
    return V->BackBuffer()->GetPixel24(X, Y);
  }
  void TearDown() override {
    Form = nullptr;
    HeadlessFormsTest::TearDown();
    ImageViewUnit.Finalization();
  }
};

inline bool SameRGB(const TIERGBTriple& A, Byte R, Byte G, Byte B) {
  return A.rgbtRed == R && A.rgbtGreen == G && A.rgbtBlue == B;
}
