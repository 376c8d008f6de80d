#pragma once
// The control library's units up to the editor base started, in the program's order, over a fresh
// application and screen on the headless host; finalized after each test.
#include <cstdlib>
#include <memory>

#include "controls/editors/base/EditUnit.h"
#include "controls/editors/values/ValueTypeClassList.h"
#include "controls/framework/FrameworkUnits.h"
#include "platform/forms/Bitmap.h"
#include "support/HeadlessForms.h"

// The control library's units up to the editor base, in the program's order, not yet started.
inline std::unique_ptr<TStartupList> MakeEditorUnits() {
  return std::make_unique<TStartupList>(TStartupList{
      uiRegisteredClassesUnit, uiGeometryUnit, uxThemeBindingUnit, uxThemeManagerUnit, uiOffice11ColorsUnit,
      uiCanvasUnit, uiPaintersUnit, uiLookAndFeelUnit, uiBaseControlUnit, uxDesktopCompositionUnit, uiContainerUnit,
      uiValueTypesUnit, uiBrushCacheUnit, uiEditUnit});
}

class EditorsTest : public HeadlessFormsTest {
 protected:
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    FUnits = MakeEditorUnits();
    FUnits->Initialize();
  }
  void TearDown() override {
    if (FUnits) FUnits->Finalize();
    FUnits.reset();
    HeadlessFormsTest::TearDown();
  }
  // A shown form as the host displays it, into $UI_TEST_PICTURES/<AName>.bmp when that is set.
  static void SaveFormPicture(TForm* AForm, const char* AName) {
    const char* dir = std::getenv("UI_TEST_PICTURES");
    if (dir == nullptr) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(AForm->GetWidth(), AForm->GetHeight());
    for (int y = 0; y < AForm->GetHeight(); ++y)
      for (int x = 0; x < AForm->GetWidth(); ++x)
        b.Canvas()->SetPixel(x, y, TColor(Host().Pixel(AForm->Handle(), x, y)));
    b.SaveToFile(AnsiString(dir) + "/" + AName + ".bmp");
  }
  std::unique_ptr<TStartupList> FUnits;
};
