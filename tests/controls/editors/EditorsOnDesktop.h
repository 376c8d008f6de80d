#pragma once
// The SDL2 host on a private X display with the control library's units up to the editors started,
// for the editors' desktop fixtures; Stop (or the destructor) finalizes them and gives the program
// its headless host again.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/formats/FormatController.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/DesktopHostScope.h"

class TEditorsOnDesktop {
 public:
  TEditorsOnDesktop() = default;
  TEditorsOnDesktop(const TEditorsOnDesktop&) = delete;
  TEditorsOnDesktop& operator=(const TEditorsOnDesktop&) = delete;
  ~TEditorsOnDesktop() { Stop(); }

  // Call through ASSERT_NO_FATAL_FAILURE. AMoreUnits start after the editor base, in their order.
  void Start(const std::string& ADisplay, std::initializer_list<const TUnitStep*> AMoreUnits = {}) {
    FScope = std::make_unique<TDesktopHostScope>(ADisplay);
    FHost = CreateDesktopHost();
    ASSERT_TRUE(FHost);
    ASSERT_EQ(dynamic_cast<THeadlessHost*>(FHost.get()), nullptr) << "a display exists: SDL2 is chosen";
    InitFormsUnit();
    FUnits = MakeEditorUnits();
    for (const TUnitStep* unit : AMoreUnits) FUnits->Add(*unit);
    FUnits->Initialize();
    EnsureEditorsResources();
  }

  // Starts one more unit after those already running.
  void StartUnit(const TUnitStep& AUnit) {
    FUnits->Add(AUnit);
    FUnits->Initialize();
  }

  void Stop() {
    if (FUnits) {
      FUnits->Finalize();
      DoneFormatsUnit();
      DoneFormsUnit();
    }
    FUnits.reset();
    FHost.reset();
    FScope.reset();
  }

 private:
  std::unique_ptr<TDesktopHostScope> FScope;
  std::unique_ptr<TUiHost> FHost;
  std::unique_ptr<TStartupList> FUnits;
};
