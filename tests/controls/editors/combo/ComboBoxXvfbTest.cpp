// A combo box on a real desktop: the SDL2 host on a private Xvfb server without a window manager.
// The list is opened with the mouse on the drop-down button, an item is clicked, the list closes
// and the keyboard stays with the editor.
#include <gtest/gtest.h>

#include <string>

#include "../EditorsFixture.h"
#include "controls/editors/combo/ComboBox.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/DesktopHostScope.h"
#include "support/PumpMessages.h"
#include "support/Tools.h"
#include "support/Xvfb.h"

namespace {

bool ClickAt(const TPoint& P) {
  return Sh("xdotool mousemove " + std::to_string(P.x) + " " + std::to_string(P.y) + " click 1");
}

TEST(ComboBoxXvfb, AMouseOpensTheListAClickTakesAnItemAndTheEditorKeepsTheKeyboard) {
  RequireTools({"Xvfb", "xdotool"});
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  TDesktopHostScope scope(server.Display());
  auto host = CreateDesktopHost();
  ASSERT_TRUE(host);
  ASSERT_EQ(dynamic_cast<THeadlessHost*>(host.get()), nullptr) << "a display exists: SDL2 is chosen";
  InitFormsUnit();
  TStartupList units{uiRegisteredClassesUnit, uiGeometryUnit, uxThemeBindingUnit, uxThemeManagerUnit,
                     uiOffice11ColorsUnit, uiCanvasUnit, uiPaintersUnit, uiLookAndFeelUnit, uiBaseControlUnit,
                     uxDesktopCompositionUnit, uiContainerUnit, uiValueTypesUnit, uiBrushCacheUnit, uiEditUnit,
                     uiComboBoxUnit};
  units.Initialize();
  {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 360, 300);
    auto* combo = new TuiComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(20, 20, 160, 21);
    for (int i = 0; i < 20; ++i) combo->GetProperties()->GetLookupItems()->Add("Item " + std::to_string(i));
    int closes = 0;
    combo->GetProperties()->OnCloseUp = [&](TObject*) { ++closes; };
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->HandleAllocated() && IsWindowVisible(form->Handle()); }));
    Pump(300);
    // The drop-down button is the rightmost part of the editor.
    const TRect button = combo->EditViewInfo()->ButtonInfos.at(0)->Bounds;
    ASSERT_TRUE(ClickAt(combo->ClientToScreen(TPoint{(button.left + button.right) / 2, (button.top + button.bottom) / 2})));
    ASSERT_TRUE(PumpUntil([&] { return combo->HasOpenPopup(); })) << "the list opens";
    TWinControl* list = combo->LookupData()->ListControl();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(list->Handle()); }));
    Pump(200);
    const TRect item = static_cast<TListBox*>(list)->ItemRect(3);
    ASSERT_TRUE(ClickAt(list->ClientToScreen(TPoint{item.left + 10, (item.top + item.bottom) / 2})));
    ASSERT_TRUE(PumpUntil([&] { return !combo->HasOpenPopup(); })) << "the list closes";
    Pump(200);
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(combo->GetText(), "Item 3");
    EXPECT_EQ(closes, 1);
    // The keyboard stays with the editor: its inner edit holds the focus.
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == combo->Handle() || IsChild(combo->Handle(), focus));
    EXPECT_TRUE(combo->Focused());
  }
  units.Finalize();
  DoneFormsUnit();
}

}  // namespace
