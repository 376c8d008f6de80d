#pragma once
// The control library's units up to the editor base started, in the program's order, over a fresh
// application and screen on the headless host; finalized after each test.
#include <memory>

#include "controls/editors/base/EditUnit.h"
#include "controls/editors/values/ValueTypeClassList.h"
#include "controls/framework/FrameworkUnits.h"
#include "support/HeadlessForms.h"

class EditorsTest : public HeadlessFormsTest {
 protected:
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    FUnits = std::make_unique<TStartupList>(TStartupList{
        uiRegisteredClassesUnit, uiGeometryUnit, uxThemeBindingUnit, uxThemeManagerUnit, uiOffice11ColorsUnit,
        uiCanvasUnit, uiPaintersUnit, uiLookAndFeelUnit, uiBaseControlUnit, uxDesktopCompositionUnit, uiContainerUnit,
        uiValueTypesUnit, uiBrushCacheUnit, uiEditUnit});
    FUnits->Initialize();
  }
  void TearDown() override {
    if (FUnits) FUnits->Finalize();
    FUnits.reset();
    HeadlessFormsTest::TearDown();
  }
  std::unique_ptr<TStartupList> FUnits;
};
