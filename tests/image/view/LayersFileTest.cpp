// The layers block read back through the view's own I/O component, and the layer bookkeeping
// (current layer, sync) that the load leaves behind.
#include "ImageViewFixture.h"
#include "image/io/TIEImageIO.h"
#include "image/view/TIELayer.h"
#include "platform/rtl/MemoryStream.h"

namespace {
TIERGBTriple Rgb(Byte R, Byte G, Byte B) { return TIERGBTriple{B, G, R}; }
}  // namespace

TEST_F(ImageViewTest, CurrentLayerFollowsEveryChangeOfTheCurrentIndex) {
  TIEImageView* v = MakeView();
  v->GetIEBitmap()->Allocate(8, 8, ie24RGB);
  EXPECT_EQ(v->GetCurrentLayer(), v->GetLayer(0));
  const Integer a = v->LayersAdd(), b = v->LayersAdd();
  EXPECT_EQ(v->GetCurrentLayer(), v->GetLayer(b));
  EXPECT_EQ(v->GetCurrentLayer()->Bitmap, v->GetIEBitmap());
  // Not selectable: the current place goes to the layer below, and so does the current layer.
  v->GetLayer(b)->Selectable = false;
  v->SetLayersCurrent(0);
  v->SetLayersCurrent(b);
  EXPECT_EQ(v->GetCurrentLayer(), v->GetLayer(a));
  EXPECT_EQ(v->GetCurrentLayer()->Bitmap, v->GetIEBitmap());
  v->LayersRemove(a);
  EXPECT_EQ(v->GetCurrentLayer(), v->GetLayer(v->LayersCurrent()));
  EXPECT_EQ(v->GetCurrentLayer()->Bitmap, v->GetIEBitmap());
}

TEST_F(ImageViewTest, LayersSyncTakesLayerZerosSizeAndGrowsAlphaWithZero) {
  TIEImageView* v = MakeView();
  v->GetIEBitmap()->Allocate(12, 7, ie24RGB);
  const Integer l = v->LayersAdd();
  TIEBitmap* top = v->GetLayer(l)->Bitmap;
  top->Allocate(20, 4, ie24RGB);
  top->GetAlphaChannel()->Fill(255);
  // Without the sync flag the image size is layer 0's and no layer changes.
  v->LayersSync();
  EXPECT_EQ(v->ImageWidth(), 12);
  EXPECT_EQ(v->ImageHeight(), 7);
  EXPECT_EQ(top->GetWidth(), 20);
  EXPECT_EQ(top->GetHeight(), 4);
  v->SetLayersSync(true);
  v->LayersSync();
  EXPECT_EQ(v->ImageWidth(), 20);
  EXPECT_EQ(v->ImageHeight(), 7);
  ASSERT_TRUE(top->HasAlphaChannel());
  EXPECT_EQ(top->GetAlphaChannel()->GetWidth(), 20);
  EXPECT_EQ(top->GetAlphaChannel()->GetHeight(), 7);
  EXPECT_EQ(top->GetAlphaChannel()->GetPixel8(5, 2), 255);
  EXPECT_EQ(top->GetAlphaChannel()->GetPixel8(5, 6), 0);
  EXPECT_EQ(v->GetLayer(0)->Bitmap->GetWidth(), 20);
}

// Every layer image lands in its own layer, a layer that is not selectable included, and the
// view's own I/O component then describes layer 0.
TEST_F(ImageViewTest, LayersLoadReadsEachImageThroughTheOwnComponent) {
  TIEImageView* v = MakeView();
  v->GetIEBitmap()->Allocate(9, 5, ie1g);
  v->GetIEBitmap()->Fill(0);
  v->GetIEBitmap()->SetPixelBit(2, 3, true);
  const Integer l = v->LayersAdd();
  TIEBitmap* top = v->GetLayer(l)->Bitmap;
  top->Allocate(6, 11, ie24RGB);
  FillWith(*top, [](Integer x, Integer y) { return Rgb(static_cast<Byte>(x * 40), static_cast<Byte>(y * 20), 7); });
  v->GetLayer(l)->Selectable = false;
  v->GetLayer(l)->Name = "upper";
  TMemoryStream m;
  v->LayersSaveToStream(m, 8);
  EXPECT_EQ(v->LayersCurrent(), l);  // the save restores the current layer

  TIEImageView* w = MakeView();
  TIEImageIO* io = w->GetIO();
  io->IOParams().Width = 1;
  m.SetPosition(0);
  ASSERT_TRUE(w->LayersLoadFromStream(m));
  ASSERT_EQ(w->GetLayersCount(), 2);
  TIEBitmap* base = w->GetLayer(0)->Bitmap;
  TIEBitmap* upper = w->GetLayer(1)->Bitmap;
  EXPECT_EQ(base->GetWidth(), 9);
  EXPECT_EQ(base->GetHeight(), 5);
  EXPECT_EQ(upper->GetWidth(), 6);
  EXPECT_EQ(upper->GetHeight(), 11);
  EXPECT_FALSE(w->GetLayer(1)->Selectable);
  EXPECT_EQ(w->GetLayer(1)->Name, "upper");
  EXPECT_TRUE(SameRGB(upper->GetPixel24(3, 4), 120, 80, 7));
  EXPECT_EQ(base->GetPixelFormat(), ie1g);
  EXPECT_TRUE(base->GetPixelBit(2, 3));
  EXPECT_FALSE(base->GetPixelBit(3, 3));
  EXPECT_EQ(io->IOParams().Width, 9);
  EXPECT_EQ(io->IOParams().Height, 5);
  EXPECT_EQ(io->IOParams().BitsPerSample, 1);
  EXPECT_EQ(io->IOParams().SamplesPerPixel, 1);
  EXPECT_EQ(w->OwnIO(), io);

  // A view without its own component gets none from a raw block.
  TMemoryStream raw;
  v->LayersSaveToStream(raw, -1);
  TIEImageView* x = MakeView();
  raw.SetPosition(0);
  ASSERT_TRUE(x->LayersLoadFromStream(raw));
  EXPECT_EQ(x->OwnIO(), nullptr);
  EXPECT_EQ(x->GetLayer(1)->Bitmap->GetHeight(), 11);
}
