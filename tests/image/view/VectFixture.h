#pragma once
// Result views with vector objects on a shown form, and the kernel outlines the measurement adds.
#include <cmath>
#include <string>
#include <vector>

#include "ImageViewFixture.h"
#include "image/io/TIEImageIO.h"
#include "image/view/TIEImageVect.h"
#include "image/view/TIETextControl.h"
#include "support/Tools.h"

// A result view that counts its renders.
class TCountingVect : public TIEImageVect {
 public:
  using TIEImageVect::TIEImageVect;
  Integer Renders = 0;
  void DrawLayersTo(TIEBitmap* Dest, void* RowCache, const TRect* ClipRect, bool DrawBackground,
                    bool DrawBoxes) override {
    ++Renders;
    TIEImageVect::DrawLayersTo(Dest, RowCache, ClipRect, DrawBackground, DrawBoxes);
  }
};

constexpr double kPi = 3.14159265358979323846;

class VectViewTest : public ImageViewTest {
 protected:
  TCountingVect* MakeVect(Integer ClientW = 200, Integer ClientH = 150) {
    if (Form == nullptr) MakeForm(ClientW + 40, ClientH + 40);
    auto* v = new TCountingVect(Form);
    v->SetBorderStyle(bsNone);
    v->SetBounds(0, 0, ClientW, ClientH);
    v->SetParent(Form);
    Host().ProcessMessages();
    return v;
  }
  // A grey result image with a darker blob per kernel.
  static void ResultImage(TIEImageView* V, Integer W, Integer H) {
    TIEBitmap* b = V->GetIEBitmap();
    b->Allocate(W, H, ie24RGB);
    FillWith(*b, [](Integer x, Integer y) {
      return TIERGBTriple{static_cast<Byte>(200 - x % 50), static_cast<Byte>(190 - y % 40), static_cast<Byte>(180)};
    });
    V->Update();
  }
  // One closed outline per kernel, as the measurement adds them.
  static void AddKernel(TIEImageVect* V, Integer Cx, Integer Cy, Integer R, Integer Percent, Integer Points = 300) {
    V->SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
    const hobj h = V->AddNewObject();
    V->SetObjPenColor(h, 0xFF0000);
    V->SetObjStyle(h, 9);
    V->SetObjPolylineClosed(h, true);
    V->SetObjName(h, std::to_string(Percent) + "%");
    V->SetObjTag(h, Percent);
    std::vector<TPoint> p;
    for (Integer i = 0; i < Points; ++i) {
      const double a = 2 * kPi * i / Points;
      p.push_back(TPoint{static_cast<LONG>(Cx + R * std::cos(a)), static_cast<LONG>(Cy + 0.6 * R * std::sin(a))});
    }
    V->SetObjPolylinePoints(h, p);
    V->SimplifyPolyline(h, 100);
  }
  static std::string Script(const char* Name) {
    return SourcePath(std::string("tests/image/view/") + Name);
  }
  static void SavePng(TIEBitmap& B, const std::string& Path) {
    TIEImageIO io(nullptr);
    io.SetAttachedIEBitmap(&B);
    io.SaveToFile(Path);
  }
};

// With the start-up steps of the text control and the vector view run around each test.
class VectUnitsTest : public VectViewTest {
 protected:
  void SetUp() override {
    VectViewTest::SetUp();
    TextControlUnit.Initialization();
    ImageVectUnit.Initialization();
  }
  void TearDown() override {
    VectViewTest::TearDown();
    ImageVectUnit.Finalization();
    TextControlUnit.Finalization();
  }
};
