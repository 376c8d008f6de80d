#pragma once
// The control library's units started, in the program's order, over a fresh application and screen
// on the headless host; finalized after each test.
#include <memory>

#include "controls/framework/FrameworkUnits.h"
#include "support/HeadlessForms.h"

class FrameworkTest : public HeadlessFormsTest {
 protected:
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    FUnits = std::make_unique<TStartupList>(TStartupList{
        uxEarlyThemeUnit, uiRegisteredClassesUnit, uiGeometryUnit, uxThemeBindingUnit, uxThemeManagerUnit, uiOffice11ColorsUnit,
        uiCanvasUnit, uiPaintersUnit, uiLookAndFeelUnit, uiBaseControlUnit, uxDesktopCompositionUnit, uiContainerUnit, uiBrushCacheUnit,
        uiSplitterUnit});
    FUnits->Initialize();
  }
  void TearDown() override {
    FUnits->Finalize();
    FUnits.reset();
    HeadlessFormsTest::TearDown();
  }
  std::unique_ptr<TStartupList> FUnits;
};
