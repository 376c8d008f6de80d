#include "ImageViewFixture.h"
#include "image/model/TIEMask.h"
#include "platform/forms/Bitmap.h"

TEST_F(ImageViewTest, NewViewDefaults) {
  MakeForm();
  auto* v = new TIEImageView(Form);
  EXPECT_EQ(v->GetWidth(), 105);
  EXPECT_EQ(v->GetHeight(), 105);
  EXPECT_EQ(v->GetZoomX(), 100.0);
  EXPECT_EQ(v->GetZoomY(), 100.0);
  EXPECT_EQ(v->GetSelectionOptions().Bits(), 71u);
  EXPECT_EQ(v->GetLayersCount(), 1);
  EXPECT_EQ(v->GetIEBitmap()->GetWidth(), 0);
  EXPECT_EQ(v->GetIEBitmap()->GetHeight(), 0);
  EXPECT_TRUE(v->IsEmpty());
  EXPECT_TRUE(v->GetLegacyBitmap());
  EXPECT_NE(v->GetBitmap(), nullptr);
  EXPECT_EQ(v->GetCursor(), 1785);
  EXPECT_EQ(v->DpiX(), 300);
  EXPECT_EQ(v->DpiY(), 300);
  EXPECT_FALSE(v->GetLayer(0)->VisibleBox);
  EXPECT_TRUE(v->GetLayer(0)->Locked);
  EXPECT_EQ(v->GetScrollBars(), ssBoth);
  EXPECT_TRUE(v->GetCenter());
  EXPECT_EQ(v->PaintLockCount(), 0);
  EXPECT_EQ(v->UpdateLockCount(), 0);
  EXPECT_EQ(v->GetBackgroundStyle(), iebsSolid);
  EXPECT_TRUE(v->GetMouseInteract().Empty());
}

TEST_F(ImageViewTest, BlankLeavesOnePixelOfBackground) {
  TIEImageView* v = MakeView();
  v->GetIEBitmap()->Allocate(30, 20, ie24RGB);
  v->SetBackground(clRed);
  v->Blank();
  ASSERT_EQ(v->GetIEBitmap()->GetWidth(), 1);
  ASSERT_EQ(v->GetIEBitmap()->GetHeight(), 1);
  EXPECT_TRUE(SameRGB(v->GetIEBitmap()->GetPixel24(0, 0), 255, 0, 0));
  EXPECT_TRUE(v->IsEmpty());
  v->GetIEBitmap()->Allocate(1, 100, ie24RGB);
  EXPECT_FALSE(v->IsEmpty());
}
