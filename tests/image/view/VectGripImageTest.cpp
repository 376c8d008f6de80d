// A grip picture drawn centred on every grip of a selected object in place of the squares.
#include "VectFixture.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Canvas.h"
#include "platform/forms/ExtCtrls.h"

TEST_F(VectViewTest, GripImageIsDrawnCentredOnEachGripAndSizesTheGrip) {
  TCountingVect* v = MakeVect(200, 150);
  ResultImage(v, 200, 150);
  v->SetObjKind(IEV_TEMPLATE, iekBOX);
  v->Template().X1 = 40, v->Template().Y1 = 30, v->Template().X2 = 140, v->Template().Y2 = 110;
  v->Template().PenColor = 0x000000;
  const hobj h = v->AddNewObject();
  v->SelectObj(h);

  // A 9 x 5 picture: magenta with a lime centre pixel.
  TBitmap grip;
  grip.SetPixelFormat(pf24bit);
  grip.SetWidth(9);
  grip.SetHeight(5);
  grip.Canvas()->Brush()->SetColor(0xFF00FF);
  grip.Canvas()->FillRect(TRect{0, 0, 9, 5});
  grip.Canvas()->SetPixel(4, 2, 0x00FF00);
  TPicture picture;
  picture.SetGraphic(&grip);
  v->SetGripImageProp(&picture);
  EXPECT_EQ(v->GripSize, 4);  // the larger side, halved

  v->PaintBackBuffer(TRect{0, 0, 200, 150});
  TIEBitmap* back = v->BackBuffer();
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) SavePng(*back, std::string(keep) + "/grip-image.png");
  const Integer corners[][2] = {{40, 30}, {140, 30}, {40, 110}, {140, 110}, {90, 30}, {40, 70}};
  for (const auto& c : corners) {
    const Integer x = v->XBmp2Scr(c[0]), y = v->YBmp2Scr(c[1]);
    EXPECT_TRUE(SameRGB(back->GetPixel24(x, y), 0, 255, 0)) << x << "," << y;             // the centre pixel
    EXPECT_TRUE(SameRGB(back->GetPixel24(x - 4, y - 2), 255, 0, 255)) << x << "," << y;   // top left
    EXPECT_TRUE(SameRGB(back->GetPixel24(x + 4, y + 2), 255, 0, 255)) << x << "," << y;   // bottom right
    EXPECT_FALSE(SameRGB(back->GetPixel24(x + 5, y + 3), 255, 0, 255)) << x << "," << y;  // outside it
    EXPECT_FALSE(SameRGB(back->GetPixel24(x - 5, y), 255, 0, 255)) << x << "," << y;
  }
  // Hit-testing follows the picture's size.
  EXPECT_TRUE(v->IsPointOnGrip(v->XBmp2Scr(40) + 3, v->YBmp2Scr(30) - 4, v->XBmp2Scr(40), v->YBmp2Scr(30)));
  EXPECT_FALSE(v->IsPointOnGrip(v->XBmp2Scr(40) + 4, v->YBmp2Scr(30), v->XBmp2Scr(40), v->YBmp2Scr(30)));

  // An empty picture brings the squares back (their size stays as the picture left it).
  TPicture none;
  v->SetGripImageProp(&none);
  v->GripSize = 3;
  v->PaintBackBuffer(TRect{0, 0, 200, 150});
  const Integer x = v->XBmp2Scr(140), y = v->YBmp2Scr(110);
  EXPECT_FALSE(SameRGB(back->GetPixel24(x, y), 0, 255, 0));
  EXPECT_FALSE(SameRGB(back->GetPixel24(x - 2, y - 2), 255, 0, 255));
}
